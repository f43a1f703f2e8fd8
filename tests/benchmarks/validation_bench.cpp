// Validation of a menu with unique names, as OK runs it, beside the pairwise form it
// replaced, at three lengths: the pairwise form grows with the square of the entries, the
// sorted index with n log n. Every name passes, so both examine the whole menu.
#include <string>

#include "control/tarvik.h"
#include "platform/sim/sim.h"
#include "tests/benchmarks/bench_support.h"
#include "tests/benchmarks/menu_plan.h"
#include "tests/benchmarks/pairwise_validation.h"

namespace {

using tarvik::TARVIK;

void validate(benchmark::State& state, int entries)
{
    sim::reset();
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::flat, entries);
    if (bench::pairwise_validation(list.data()).message != nullptr || TARVIK::VALIDATEMENU(nullptr, list.data()) != 1) {
        state.SkipWithError("the menu is not valid");
        return;
    }
    std::int16_t verdict = 0;
    auto pairwise = [&] { return bench::timed([&] { verdict = bench::pairwise_validation(list.data()).message ? 0 : 1; }); };
    auto sorted = [&] { return bench::timed([&] { verdict = TARVIK::VALIDATEMENU(nullptr, list.data()); }); };
    bench::alternate(state, "pairwise", pairwise, "sorted", sorted);
    benchmark::DoNotOptimize(verdict);
}

} // namespace

int main(int argc, char** argv)
{
    for (int entries : { 100, 333, tarvik::MAX_MENU_ITEMS })
        benchmark::RegisterBenchmark(("validate/" + std::to_string(entries)).c_str(), validate, entries)->Unit(benchmark::kMillisecond);
    return bench::run_benchmarks(argc, argv);
}

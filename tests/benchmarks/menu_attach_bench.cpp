// Attaching submenus: the sim's CreatePopupMenu and AppendMenu calls that build a list whose
// entries run 30 levels deep (levels 0, 1, ..., 29 over and over), for 10, 100 and 667
// entries, each timed per entry against the same calls for 10 entries. Building takes time
// linear in the entries when the ratio stays near 1 as the list grows.
#include <string>

#include "control/tarvik.h"
#include "platform/sim/sim.h"
#include "tests/benchmarks/bench_support.h"
#include "tests/benchmarks/menu_plan.h"

namespace {

using tarvik::TARVIK;

constexpr int kBaseEntries = 10;

// The calls that build the builder's tree of `count` entries, in its order.
bench::MenuPlan plan_for(int count, std::string& error)
{
    std::vector<tarvik::MenuItem> list = bench::shaped_list(bench::MenuShape::deep, count);
    std::int16_t position = 0;
    win16::HMENU built = TARVIK::BUILDMENU(list.data(), position);
    if (!built || position != count) {
        error = "the builder did not take every entry";
        return {};
    }
    bench::MenuPlan plan = bench::plan_of(built);
    win16::DestroyMenu(built);
    return plan;
}

void attach(benchmark::State& state)
{
    sim::reset();
    const int count = static_cast<int>(state.range(0));
    std::string error;
    const bench::MenuPlan plan = plan_for(count, error);
    const bench::MenuPlan base = plan_for(kBaseEntries, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<win16::HMENU> slots(static_cast<std::size_t>(std::max(plan.slots, base.slots)));
    // Seconds per entry of one build of the plan; the tree is taken down untimed.
    auto per_entry = [&](const bench::MenuPlan& p, int entries) {
        return [&p, &slots, entries] {
            win16::HMENU menu = nullptr;
            const double seconds = bench::timed([&] { menu = bench::replay(p, slots.data()); });
            win16::DestroyMenu(menu);
            return seconds / entries;
        };
    };
    bench::alternate(state, "entries", per_entry(plan, count), "ten", per_entry(base, kBaseEntries));
    state.counters["AppendMenu"] = plan.appends;
    if (sim::accounting().menus != 0)
        state.SkipWithError("menus were left behind");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("attach/deep30", attach)->Arg(10)->Arg(100)->Arg(667)->Unit(benchmark::kMicrosecond);
    return bench::run_benchmarks(argc, argv);
}

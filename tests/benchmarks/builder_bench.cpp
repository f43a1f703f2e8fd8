// Building the pop-up tree of a 667-entry list, against the same CreatePopupMenu and
// AppendMenu calls made bare on the same backend: the difference is the builder's own work.
// Only the building is timed; taking the tree down again is not.
#include <string>

#include "control/tarvik.h"
#include "platform/sim/sim.h"
#include "tests/benchmarks/bench_support.h"
#include "tests/benchmarks/menu_plan.h"

namespace {

using tarvik::TARVIK;

// The builder's tree and the plan of its calls, checked to make the same tree.
struct Workload {
    std::vector<tarvik::MenuItem> list;
    bench::MenuPlan plan;
    std::string error; // empty when the plan makes the builder's tree
};

Workload workload(bench::MenuShape shape)
{
    Workload w;
    w.list = bench::shaped_list(shape);
    std::int16_t position = 0;
    win16::HMENU built = TARVIK::BUILDMENU(w.list.data(), position);
    if (!built || position != tarvik::MAX_MENU_ITEMS) {
        w.error = "the builder did not take every entry";
        return w;
    }
    w.plan = bench::plan_of(built);
    std::vector<win16::HMENU> slots(static_cast<std::size_t>(w.plan.slots));
    win16::HMENU replayed = bench::replay(w.plan, slots.data());
    if (!bench::same_tree(built, replayed))
        w.error = "the bare calls made a different tree";
    win16::DestroyMenu(built);
    win16::DestroyMenu(replayed);
    return w;
}

// The builder and the bare calls in turns; each side takes its tree down untimed.
void build(benchmark::State& state, bench::MenuShape shape)
{
    sim::reset();
    const Workload w = workload(shape);
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    std::vector<win16::HMENU> slots(static_cast<std::size_t>(w.plan.slots));
    auto builder = [&] {
        win16::HMENU menu = nullptr;
        const double seconds = bench::timed([&] {
            std::int16_t position = 0;
            menu = TARVIK::BUILDMENU(w.list.data(), position);
        });
        win16::DestroyMenu(menu);
        return seconds;
    };
    auto bare = [&] {
        win16::HMENU menu = nullptr;
        const double seconds = bench::timed([&] { menu = bench::replay(w.plan, slots.data()); });
        win16::DestroyMenu(menu);
        return seconds;
    };
    bench::alternate(state, "builder", builder, "bare", bare);
    state.counters["CreatePopupMenu"] = w.plan.creates;
    state.counters["AppendMenu"] = w.plan.appends;
    if (sim::accounting().menus != 0)
        state.SkipWithError("menus were left behind");
}

} // namespace

int main(int argc, char** argv)
{
    for (const bench::MenuShapeInfo& info : bench::MENU_SHAPES)
        benchmark::RegisterBenchmark((std::string("build/") + info.name).c_str(), build, info.shape)->Unit(benchmark::kMicrosecond);
    return bench::run_benchmarks(argc, argv);
}

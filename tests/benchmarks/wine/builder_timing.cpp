// The menu-building figure on real Win32 (run under Wine), where Google Benchmark is not
// available: the builder and the same bare CreatePopupMenu / AppendMenu calls, on the Win32
// adapter, for the three 667-entry shapes. Each round times one build by each side, in turns
// of order; a side's figure is the median over the rounds, which a stray slow round (the
// Wine server busy, a page fault) does not move. Only the building is timed; taking the tree
// down again is not.
//
// Output: one JSON object per shape on its own line, for scripts/bench.sh:
//   {"name": "build/flat", "builder_ns": ..., "bare_ns": ..., "ratio": ..., "rounds": ...}
// Arguments: [rounds] (default 300).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/tarvik.h"
#include "tests/benchmarks/menu_plan.h"
#include "tests/benchmarks/wine/performance_counter.h"

namespace {

using tarvik::TARVIK;

template <typename Work>
double timed(Work&& work)
{
    const double start = bench::performance_counter_seconds();
    work();
    return bench::performance_counter_seconds() - start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int run_shape(const bench::MenuShapeInfo& info, int rounds)
{
    const std::vector<tarvik::MenuItem> list = bench::shaped_list(info.shape);
    std::int16_t position = 0;
    win16::HMENU built = TARVIK::BUILDMENU(list.data(), position);
    if (!built || position != tarvik::MAX_MENU_ITEMS) {
        std::fprintf(stderr, "%s: the builder did not take every entry\n", info.name);
        return 1;
    }
    const bench::MenuPlan plan = bench::plan_of(built);
    std::vector<win16::HMENU> slots(static_cast<std::size_t>(plan.slots));
    win16::HMENU replayed = bench::replay(plan, slots.data());
    const bool same = bench::same_tree(built, replayed);
    win16::DestroyMenu(built);
    win16::DestroyMenu(replayed);
    if (!same) {
        std::fprintf(stderr, "%s: the bare calls made a different tree\n", info.name);
        return 1;
    }

    auto builder = [&] {
        win16::HMENU menu = nullptr;
        const double seconds = timed([&] {
            std::int16_t p = 0;
            menu = TARVIK::BUILDMENU(list.data(), p);
        });
        win16::DestroyMenu(menu);
        return seconds;
    };
    auto bare = [&] {
        win16::HMENU menu = nullptr;
        const double seconds = timed([&] { menu = bench::replay(plan, slots.data()); });
        win16::DestroyMenu(menu);
        return seconds;
    };
    // A few rounds first, so that the Wine server and the heap have settled.
    for (int k = 0; k < 5; ++k) {
        builder();
        bare();
    }
    std::vector<double> builder_times;
    std::vector<double> bare_times;
    for (int k = 0; k < rounds; ++k) {
        if (k % 2 == 0) {
            builder_times.push_back(builder());
            bare_times.push_back(bare());
        } else {
            bare_times.push_back(bare());
            builder_times.push_back(builder());
        }
    }
    const double builder_ns = median(builder_times) * 1e9;
    const double bare_ns = median(bare_times) * 1e9;
    std::printf("{\"name\": \"build/%s\", \"builder_ns\": %.0f, \"bare_ns\": %.0f, \"ratio\": %.4f, \"rounds\": %d, "
                "\"CreatePopupMenu\": %d, \"AppendMenu\": %d}\n",
        info.name, builder_ns, bare_ns, builder_ns / bare_ns, rounds, plan.creates, plan.appends);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    int status = 0;
    for (const bench::MenuShapeInfo& info : bench::MENU_SHAPES)
        status |= run_shape(info, rounds);
    return status;
}

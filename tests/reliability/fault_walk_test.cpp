// Every allocation of a program's main uses of the control made to fail, one at a time: the
// old list and record stay intact, the answer is the one a failed allocation gives, nothing
// is left behind, and every allocation site of the module is reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include "tests/reliability/walk_scenarios.h"

namespace reliability {
namespace {

void print_walk(const WalkScenario& scenario, const WalkResult& result)
{
    std::cout << scenario.name << ": " << result.runs << " runs;";
    for (const auto& [kind, count] : result.allocations)
        std::cout << " " << name_of(kind) << " " << count;
    std::cout << "\n";
}

WalkResult walk_and_print(const WalkScenario& scenario)
{
    WalkResult result = walk(scenario);
    print_walk(scenario, result);
    return result;
}

TEST(FaultWalk, ResizeKeepsTheOldListWhenTheBlockCannotBeHad)
{
    for (const auto& [from, to] : { std::pair { 5, 8 }, { 5, 2 }, { 0, 3 }, { 5, 667 }, { 5, 0 } }) {
        const WalkResult result = walk_and_print(resize_scenario(from, to));
        EXPECT_EQ(result.allocations.at(FaultKind::heap), to == 0 ? 0 : 1) << "MenuItems " << from << " -> " << to << " allocates one block";
    }
}

TEST(FaultWalk, LoadWithoutMemoryLeavesTheControlWithoutTheSavedList)
{
    const WalkResult result = walk_and_print(load_scenario());
    EXPECT_GE(result.allocations.at(FaultKind::heap), 1);
    EXPECT_GE(result.allocations.at(FaultKind::window), 2) << "the form and its control have windows";
}

TEST(FaultWalk, OkThatCannotBuildTheListKeepsTheDialogOpenAndStoresNothing)
{
    const WalkResult result = walk_and_print(design_ok_scenario(true));
    EXPECT_GE(result.allocations.at(FaultKind::window), 3) << "the designer window, the dialog and its controls";
    EXPECT_GE(result.allocations.at(FaultKind::gdi), 1) << "the arrow buttons are painted";
}

TEST(FaultWalk, RefusedOkStoresNothingWhateverFails)
{
    walk_and_print(design_ok_scenario(false));
}

TEST(FaultWalk, APopupThatCannotBeMadeShowsNothingAndLeaksNothing)
{
    const WalkResult result = walk_and_print(show_scenario());
    EXPECT_EQ(result.allocations.at(FaultKind::menu), 2) << "the top menu and File's submenu";
    EXPECT_EQ(result.allocations.at(FaultKind::window), 1) << "the owner window";
    EXPECT_EQ(result.allocations.at(FaultKind::string), 1) << "MenuCommand's string";
}

TEST(FaultWalk, AnEmptyMenuThatCannotBeMadeShowsNothing)
{
    const WalkResult result = walk_and_print(show_empty_scenario());
    EXPECT_EQ(result.allocations.at(FaultKind::menu), 1);
}

TEST(FaultWalk, AModuleThatCannotMakeItsObjectRegistersNothing)
{
    walk_and_print(module_load_scenario());
}

TEST(FaultWalk, TextsThatCannotBeMadeReadAsEmpty)
{
    walk_and_print(read_texts_scenario());
}

// The census: every call of the module that asks for something to be made, and which of them
// the walk made fail.
TEST(FaultWalk, ReachesEveryAllocationSiteOfTheModule)
{
#ifdef __OPTIMIZE__
    GTEST_SKIP() << "sites are matched by return address, which tail calls and inlining of an optimised build hide";
#endif
    std::string error;
    const std::map<SiteOffset, Site> census = allocation_census(module_path(), &error);
    ASSERT_FALSE(census.empty()) << error;

    std::set<SiteOffset> reached;
    for (const WalkScenario& scenario : all_scenarios()) {
        const WalkResult result = walk_and_print(scenario);
        reached.insert(result.sites.begin(), result.sites.end());
    }
    int hits = 0;
    for (const auto& [offset, site] : census) {
        const bool hit = reached.count(offset) > 0;
        hits += hit ? 1 : 0;
        std::printf("%-8s %-26s %-40s %s\n", hit ? "reached" : "MISSED", site.callee.c_str(), source_of(module_path(), offset).c_str(),
            site.caller.substr(0, 60).c_str());
        EXPECT_TRUE(hit) << "the walk never made " << site.callee << " at " << source_of(module_path(), offset) << " fail";
    }
    // Calls that are no allocation of the module's own but led to one (the host's, say).
    for (SiteOffset offset : reached) {
        if (census.count(offset) == 0)
            std::printf("indirect %-26s %s\n", "", source_of(module_path(), offset).c_str());
    }
    std::printf("reached %d of %zu allocation sites\n", hits, census.size());
}

} // namespace
} // namespace reliability

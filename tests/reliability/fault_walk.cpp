// Running a scenario under every single allocation failure.
#include "tests/reliability/fault_walk.h"

#include <gtest/gtest.h>

#include "host/testing.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/sim.h"
#include "tests/reliability/world.h"

namespace reliability {

namespace {

constexpr int MAX_ALLOCATIONS_PER_KIND = 5000; // a step that makes more is a runaway

// Filled by the fault hooks and read by run_once(). It is a global because the hooks are plain
// functions with no way to pass a context; RunScope clears it for each run.
struct StrikeLog {
    int strikes = 0;
    SiteOffset site = 0;
};
StrikeLog s_log;

void record_strike()
{
    ++s_log.strikes;
    // The stack must be read here, while the failing call is still on it. A second strike would
    // overwrite the site, but run_once() expects exactly one.
    s_log.site = innermost_module_site(module_path());
}
void on_sim_fault(sim::Resource) { record_strike(); }
void on_string_fault() { record_strike(); }

// Strings have no sim resource; arm() sends them to the host instead and never asks here.
sim::Resource resource_of(FaultKind kind)
{
    switch (kind) {
    case FaultKind::heap: return sim::Resource::heap;
    case FaultKind::window: return sim::Resource::window;
    case FaultKind::menu: return sim::Resource::menu;
    case FaultKind::gdi: return sim::Resource::gdi;
    case FaultKind::string: break;
    }
    return sim::Resource::heap;
}

void arm(FaultKind kind, int n)
{
    if (kind == FaultKind::string)
        host::testing::fail_nth_string(n);
    else
        sim::fail_nth(resource_of(kind), n);
}

// A count of 0 means that no creation of that kind is to fail.
void disarm_all()
{
    for (FaultKind kind : FAULT_KINDS)
        arm(kind, 0);
}

// A run starts and ends with a reset window system, no input, no failures and the hooks set.
struct RunScope {
    RunScope()
    {
        sim::reset();
        sim::clear_track_history();
        s_log = {};
        sim::set_fault_hook(on_sim_fault);
        host::testing::set_string_fault_hook(on_string_fault);
    }
    ~RunScope()
    {
        // Faults and hooks go before the final reset, so that clearing up can't be made to fail or
        // be logged as a strike.
        disarm_all();
        sim::set_fault_hook(nullptr);
        host::testing::set_string_fault_hook(nullptr);
        sim::clear_actions();
        sim::clear_failures();
        sim::reset();
    }
};

// Runs the scenario once; answers whether an armed fault struck during the step.
bool run_once(const WalkScenario& scenario, Fault& fault)
{
    RunScope scope;
    const Live empty = live();
    scenario.prepare();
    // Armed only after the preparation, so that n counts the step's own allocations, and disarmed
    // right after the step, so that the check and the ending run without failures.
    if (fault.armed)
        arm(fault.kind, fault.n);
    scenario.step();
    disarm_all();
    const bool struck = s_log.strikes > 0;
    // The step made fewer than n allocations, so it ran as in the clean run. The check is skipped,
    // but the world is still ended.
    if (fault.armed && !struck) {
        scenario.finish();
        return false;
    }
    if (fault.armed) {
        EXPECT_EQ(s_log.strikes, 1) << "expected one fault to strike, got " << s_log.strikes;
        fault.site = s_log.site;
        fault.where = std::string(name_of(fault.kind)) + " #" + std::to_string(fault.n) + " at "
            + (fault.site ? source_of(module_path(), fault.site) : std::string("a call outside the module"));
    } else {
        fault.where = "no fault";
    }
    {
        SCOPED_TRACE(scenario.name + ", " + fault.where);
        if (!fault.armed) {
            EXPECT_TRUE(sim::failures().empty()) << "the clean run met: " << failures_text();
        }
        scenario.check(fault);
        scenario.finish();
        // Compared before RunScope resets the window system, which would hide whatever was left
        // behind.
        const Live after = live();
        EXPECT_EQ(after, empty) << "expected nothing left once the program ended: " << describe(empty) << ", got " << describe(after);
    }
    return struck;
}

} // namespace

const char* name_of(FaultKind kind)
{
    switch (kind) {
    case FaultKind::heap: return "heap";
    case FaultKind::window: return "window";
    case FaultKind::menu: return "menu";
    case FaultKind::gdi: return "gdi";
    case FaultKind::string: return "string";
    }
    return "?";
}

const std::string& module_path()
{
    static const std::string path = TARVIK_MODULE_PATH;
    return path;
}

// A step with two heap allocations and no others takes 8 runs: one clean, heap with n = 1, 2 and
// 3, where the third doesn't strike, and one for each of the other four kinds. The count for heap
// is then 3 - 1 = 2.
WalkResult walk(const WalkScenario& scenario)
{
    WalkResult result;
    Fault clean;
    run_once(scenario, clean);
    ++result.runs;
    for (FaultKind kind : FAULT_KINDS) {
        int n = 1;
        for (; n <= MAX_ALLOCATIONS_PER_KIND; ++n) {
            Fault fault { true, kind, n, 0, {} };
            const bool struck = run_once(scenario, fault);
            ++result.runs;
            if (!struck)
                break;
            if (fault.site != 0)
                result.sites.insert(fault.site);
            // Stops the whole walk early; the current kind then has no entry in the allocations.
            if (::testing::Test::HasFatalFailure())
                return result;
        }
        // If every run up to the limit strikes, n leaves the loop at 5001 and this fails. A run
        // that doesn't strike breaks out with n within the limit.
        EXPECT_LE(n, MAX_ALLOCATIONS_PER_KIND) << scenario.name << ": more than " << MAX_ALLOCATIONS_PER_KIND << " " << name_of(kind) << " allocations";
        result.allocations[kind] = n - 1;
    }
    return result;
}

} // namespace reliability

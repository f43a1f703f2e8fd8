// The fault walk: a scenario run once cleanly and then once for every allocation its step
// makes, the n-th allocation of each kind failing in run n, until a run in which no
// armed fault struck. Every run starts from a reset window system; the module's call that
// asked for the failing allocation is recorded as the run's site.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/reliability/allocation_sites.h"

namespace reliability {

enum class FaultKind { heap,
    window,
    menu,
    gdi,
    string };
constexpr FaultKind FAULT_KINDS[] = { FaultKind::heap, FaultKind::window, FaultKind::menu, FaultKind::gdi, FaultKind::string };
const char* name_of(FaultKind kind);

// What one run of a scenario's step met.
struct Fault {
    bool armed = false; // false for the clean run
    FaultKind kind = FaultKind::heap;
    int n = 0; // the n-th creation of that kind during the step failed
    SiteOffset site = 0; // the module's call that asked for it; 0 when outside the module
    std::string where; // "heap #3 at menu/menu_list.cpp:52", for messages
};

// A scenario of the walk. `prepare` builds the world up to the step, `step` is the walked
// operation, `check` looks at the outcome of the clean run (fault.armed false) or of a run
// in which `fault` struck; `finish` ends the world, after which nothing may be left.
struct WalkScenario {
    std::string name;
    std::function<void()> prepare;
    std::function<void()> step;
    std::function<void(const Fault& fault)> check;
    std::function<void()> finish;
};

struct WalkResult {
    std::map<FaultKind, int> allocations; // allocations of each kind the step makes
    std::set<SiteOffset> sites; // module sites at which a fault struck
    int runs = 0;
};

// Walks every fault kind over the scenario; each failed expectation names the run.
WalkResult walk(const WalkScenario& scenario);

// The module path that sites are read from.
const std::string& module_path();

} // namespace reliability

// The scenarios the fault walk runs: a program's main uses of the control through the
// loaded module and the host, each with what a failed allocation may and may not do to it.
#pragma once

#include <vector>

#include "tests/reliability/fault_walk.h"

namespace reliability {

// MenuItems := n on a list of `from` entries (0: no list).
WalkScenario resize_scenario(int from, int to);
// Loading a saved form whose control holds a menu.
WalkScenario load_scenario();
// OK in the design window after an edit; `valid` false: a menu OK refuses with a message.
WalkScenario design_ok_scenario(bool valid);
// Action with a pick two levels deep, and the Click it raises.
WalkScenario show_scenario();
// Action on a control without a list: an empty menu, dismissed.
WalkScenario show_empty_scenario();
// Loading the module itself (VBINITCC makes the control's one object).
WalkScenario module_load_scenario();
// Reading the entry's texts and the property window's text of Menu.
WalkScenario read_texts_scenario();

// All of them, the main ones first.
std::vector<WalkScenario> all_scenarios();

} // namespace reliability

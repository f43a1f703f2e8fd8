// The open menus of a cascade, as the tracking loop keeps them, and their text rendering.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/menu_inspect.h"

namespace sim::menus {

struct OpenMenu {
    CascadePlacement placement; // the menu and where it stands
    int highlight = -1; // the highlighted entry, -1 for none
    int parent_entry = -1; // the entry of the menu above that opened it; -1 for the top menu
};

// The cascade drawn as text (see menu_inspect.h for the form).
std::string render_cascade(const std::vector<OpenMenu>& cascade);

} // namespace sim::menus

// Menus several suites use as they are.
#pragma once

#include <vector>

#include "tests/support/menu_entries.h"

namespace support {

// A File menu of two levels with one checked entry.
inline const std::vector<Entry> FILE_MENU {
    { 0, "&File", "mnuFile" },
    { 1, "&Open", "mnuOpen" },
    { .indention = 1, .caption = "&Save", .name = "mnuSave", .checked = 1 },
    { 0, "E&xit", "mnuExit" },
};

} // namespace support

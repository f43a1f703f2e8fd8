// A Tarvik control's menu as its record holds it, read through the host (VBDerefControl)
// and the heap: every record of the block, also those behind an empty caption.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "host/program.h"
#include "control/menu/menu_item.h"

namespace tarvik_tool {

struct MenuSnapshot {
    bool defined = false; // the control has a list block
    int count = 0; // entries up to the first empty caption
    std::vector<tarvik::MenuItem> records; // every record of the block but the terminator
};

base::Result<MenuSnapshot> read_menu(host::Control control);

// The menu as an indented tree: "  0  &File  mnuFile", one entry a line, with its flags.
std::string menu_tree(const MenuSnapshot& menu);
// Warnings for what passes the design dialog's OK but is probably a mistake.
std::vector<std::string> lint_menu(const MenuSnapshot& menu);

} // namespace tarvik_tool

// The sim's menu records, shared by the menu model, its layout, its text rendering and the
// tracking loop. Private to platform/sim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/menu.h"

namespace sim::menus {

struct MenuEntry {
    win16::UINT flags = 0; // MF_* as appended, MF_BYPOSITION removed
    win16::UINT id = 0; // command identifier; 0xFFFF for a popup item
    win16::HMENU submenu = nullptr; // the popup item's submenu, null for other items
    std::string text; // copy of the caption; empty for separators
};

struct MenuRecord {
    std::vector<MenuEntry> entries; // in display order
    std::vector<win16::HMENU> parents; // the menus that hold this one as a submenu
};

// The live menu behind a handle, or null for a destroyed or forged handle.
MenuRecord* find_menu(win16::HMENU menu);

inline bool is_separator(const MenuEntry& entry) { return (entry.flags & win16::MF_SEPARATOR) != 0; }
inline bool is_popup(const MenuEntry& entry) { return (entry.flags & win16::MF_POPUP) != 0; }
inline bool is_unavailable(const MenuEntry& entry) { return (entry.flags & (win16::MF_GRAYED | win16::MF_DISABLED)) != 0; }

} // namespace sim::menus

// Sizes of menus and entries, and where the menus of a cascade go on the screen.
#pragma once

#include "platform/sim/menu_inspect.h"
#include "platform/sim/menu_model.h"

namespace sim::menus {

int entry_height(const MenuEntry& entry);
MenuSize size_of(const MenuRecord& menu);
MenuColumns columns_of(const MenuRecord& menu);

// The top menu for the point and the alignment flags of TrackPopupMenu.
CascadePlacement place_top_menu(win16::HMENU menu, MenuSize size, int x, int y, win16::UINT flags);
// A submenu opened from `entry_rect` (screen pixels) of the menu placed at `parent`.
CascadePlacement place_submenu(win16::HMENU menu, MenuSize size, const win16::RECT& parent, const win16::RECT& entry_rect);

// The screen rectangle of entry `index` of a menu placed at `menu_rect`.
win16::RECT entry_rect(const MenuRecord& menu, const win16::RECT& menu_rect, int index);
// The entry under a screen point, or -1 (outside, or on the frame). Entries cut off by a
// clamped menu are not under any point.
int entry_at_point(const MenuRecord& menu, const win16::RECT& menu_rect, int x, int y);

inline bool contains(const win16::RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace sim::menus

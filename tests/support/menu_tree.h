// A menu tree read back through the platform's menu functions as one line of text.
#pragma once

#include <cstdio>
#include <string>

#include "platform/api/menu.h"

namespace support {

// The tree as the platform reports it, one item after another:
//   a leaf     "caption=id", with '~' for MF_GRAYED and '*' for MF_CHECKED after the caption
//   a popup    "caption{items}", with the same marks
//   separator  "---"
// Any other state bit shows as "?0xNN"; a popup whose count byte disagrees with its item
// count shows "?count".
inline std::string tree_text(win16::HMENU menu)
{
    using namespace win16;
    std::string text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            text += "---";
            continue;
        }
        char caption[64] {};
        GetMenuString(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
        text += caption;
        HMENU submenu = GetSubMenu(menu, i);
        const UINT flags = submenu ? (state & 0xFF) : state;
        if (flags & MF_GRAYED)
            text += '~';
        if (flags & MF_CHECKED)
            text += '*';
        const UINT known = MF_GRAYED | MF_CHECKED | (submenu ? MF_POPUP : 0);
        if (flags & ~known) {
            char bits[16];
            std::snprintf(bits, sizeof bits, "?0x%02X", flags & ~known);
            text += bits;
        }
        if (submenu) {
            if ((state >> 8) != (GetMenuItemCount(submenu) & 0xFF))
                text += "?count";
            text += "{" + tree_text(submenu) + "}";
        } else {
            text += "=" + std::to_string(GetMenuItemID(menu, i));
        }
    }
    return text;
}

} // namespace support

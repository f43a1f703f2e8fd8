// Pop-up menus and their tracking.
#pragma once

#include "platform/api/types.h"

namespace win16 {

// AppendMenu / GetMenuState flags.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text);
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Tracks the menu modally; a picked entry reaches the owner as a posted WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

// Reading a menu back.
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position); // 0xFFFF for a submenu item
UINT GetMenuState(HMENU menu, UINT item, UINT flags); // 0xFFFF when there is no such item
int GetMenuString(HMENU menu, UINT item, char* buffer, int max_count, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);

} // namespace win16

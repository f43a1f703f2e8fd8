// The control's private window messages, all in one place so that no two share a number.
#pragma once

#include "platform/api/window.h"

namespace tarvik {

// Posted by the pop-up's owner window to the control's window with the chosen command; the
// control procedure raises Click from it.
constexpr win16::UINT WM_POPUPCHOICE = 0x0800;

// Posted by the designer window to itself, so that the design dialog opens after the
// request for the Menu editor has returned.
constexpr win16::UINT WM_OPENDESIGNER = win16::WM_USER + 1;

// Posted by the owner window to itself once TrackPopupMenu has returned. It queues behind
// any WM_COMMAND the menu posted, so a chosen command always arrives first; when the window
// is still alive at this message, no command came and the window releases itself.
constexpr win16::UINT WM_RELEASEOWNER = win16::WM_USER + 2;

} // namespace tarvik

// What the other sim modules (dialogs, controls, menus, GDI, input) need from the window
// store. Kept small and stable; everything here works on live windows only and answers
// null, empty or false for a handle that is not a window.
//
// Conventions of the store that these functions expose:
// - Window handles are 16-bit values (1..0xFFFE). A destroyed window's handle is not a
//   window; handle values are handed out round-robin, so one comes back only after about
//   65,000 later creations.
// - Children are kept in creation order, which is also their z-order and tab order.
//   Top-level windows are kept in creation order too (the last created is on top).
// - The destroy hooks run for every window that dies, children before their parent, after
//   its WM_NCDESTROY and while it is still a window, so a hook may still read its class,
//   text or extra bytes. A module that keeps per-window state in its own map registers one
//   to forget that state. sim::reset() destroys every window without sending messages but
//   runs the hooks all the same.
// - System classes (the standard controls, the dialog class) are registered once with
//   register_system_class: they survive sim::reset(), are not counted as registered classes
//   by sim::accounting(), and UnregisterClass refuses them.
// - Client areas: see GetClientRect in window.cpp; the non-client sizes come from
//   GetSystemMetrics (frame, caption, scroll bars).
#pragma once

#include <string>
#include <vector>

#include "platform/api/window.h"

namespace sim {

using WindowDestroyHook = void (*)(win16::HWND);
void add_window_destroy_hook(WindowDestroyHook hook);

// Registers a class that every test finds without registering it; answers its atom, or 0
// when the name is taken. Registering the same system class again answers its atom.
win16::ATOM register_system_class(const win16::WNDCLASS& window_class);

// The children of `parent` in creation order; a null parent gives the top-level windows.
std::vector<win16::HWND> child_windows(win16::HWND parent);
// The first direct child of `parent` whose control id is `id`, or null.
win16::HWND find_child(win16::HWND parent, int id);
// The class name as it was registered (its original spelling), empty for a non-window.
std::string window_class_name(win16::HWND hwnd);
// True when the window's class has that name (compared without regard to case).
bool is_window_of_class(win16::HWND hwnd, const char* class_name);

// Subclassing: answers the previous window procedure (null, and no change, for a
// non-window or a null procedure).
win16::WNDPROC set_window_procedure(win16::HWND hwnd, win16::WNDPROC procedure);

// The owner of a top-level window (the parent given to CreateWindow), null for children.
win16::HWND window_owner(win16::HWND hwnd);
// The top-level window that holds `hwnd` (itself when it is top-level).
win16::HWND root_window(win16::HWND hwnd);
// True when `ancestor` is `hwnd` or one of its parents.
bool is_same_or_ancestor(win16::HWND ancestor, win16::HWND hwnd);

// Replaces the window's border by the 2-pixel client edge (a dialog's bordered field).
void give_client_edge(win16::HWND hwnd);

// The active top-level window (the platform's GetActiveWindow), or null.
win16::HWND active_window();

// The deepest visible window under a screen point, searching the top-level windows from
// the top; null when the point is on no window. Disabled windows are found too.
win16::HWND window_at_point(win16::POINT screen_point);

// Painting state: InvalidateRect marks a window, UpdateWindow and the message loop's
// WM_PAINT clear the mark. The update rectangle is in client coordinates.
bool window_needs_paint(win16::HWND hwnd);
win16::RECT window_update_rect(win16::HWND hwnd);
void validate_window(win16::HWND hwnd);

} // namespace sim

// The records behind window and class handles, shared by class.cpp, window.cpp and
// message.cpp only. Other sim modules use window_internal.h.
#pragma once

#include <string>
#include <vector>

#include "platform/api/window.h"
#include "platform/sim/window_list.h"

namespace sim::store {

struct WindowClass {
    std::string name; // as registered; looked up without regard to case
    win16::ATOM atom = 0;
    win16::WNDCLASS description {}; // lpszClassName points into `name`
    bool system = false; // survives reset, not counted, cannot be unregistered
    int live_windows = 0; // windows of this class not yet destroyed
};

struct Window {
    win16::HWND handle = nullptr; // 16-bit value
    WindowClass* window_class = nullptr; // stable while the window lives
    win16::WNDPROC procedure = nullptr; // the class procedure unless subclassed
    win16::DWORD style = 0;
    bool client_edge = false; // the 2-pixel sunken edge of a dialog's bordered field in place of its border
    int id = 0; // control id of a child window
    win16::HWND parent = nullptr; // parent of a WS_CHILD window
    win16::HWND owner = nullptr; // owner of a top-level window
    win16::HMENU menu = nullptr; // menu of a top-level window
    win16::HINSTANCE instance = nullptr;
    win16::RECT rect {}; // in the parent's client coordinates for a child, else screen
    std::string text; // what WM_SETTEXT stored through DefWindowProc
    std::vector<unsigned char> extra; // cbWndExtra bytes, zeroed at creation
    WindowList children; // creation order = z-order = tab order
    bool destroying = false; // WM_DESTROY was sent; a second DestroyWindow does nothing
    bool needs_paint = false;
    win16::RECT update {}; // client coordinates, valid when needs_paint
};

// Classes (class.cpp). `name` may be an atom given as MAKEINTRESOURCE.
WindowClass* find_class(const char* name);
win16::ATOM register_class(const win16::WNDCLASS* description, bool system);
win16::BOOL unregister_class(const char* name, win16::HINSTANCE instance);
void forget_application_classes();

// Windows (window.cpp). Null for a handle that is not a live window.
Window* find_window(win16::HWND hwnd);

// Every live window, for walks over the whole store (any order).
std::vector<win16::HWND> all_windows();
// The top-level windows in creation order (the last one is on top).
const WindowList& top_level_windows();
win16::HWND to_handle(win16::WORD value);

// Geometry (window_geometry.cpp): the client rectangle in window coordinates.
win16::RECT client_area_in_window(const Window& window);
// The window's rectangle in screen coordinates.
win16::RECT screen_rect(const Window& window);

// Focus and activation (focus.cpp).
struct FocusState {
    win16::HWND focus = nullptr;
    win16::HWND active = nullptr;
};
FocusState& focus_state();
// What hiding or destroying a window does to the focus and the active window: a top-level
// window that is active hands activation on; a child window that has the focus itself gives
// it to its parent. A focus deeper inside stays where it is (on hiding) or is dropped without
// messages (on destroying) (WindowMessagesTest.FocusAndActivationFollowThePlatformsMessageOrder).
void release_focus_before_hide(win16::HWND hwnd);
// Called as a window's record goes away: a focus or activation left on it is dropped.
void forget_focus(win16::HWND hwnd);
// Sets the active window, sending WM_ACTIVATE; with `move_focus`, puts the focus into it.
win16::HWND set_active_window(win16::HWND hwnd, bool move_focus);

// The message loop's view of painting: the first visible window that needs painting.
win16::HWND first_window_to_paint();

// True when `name` is a string (not an atom) that names the class, whatever its case.
bool class_name_is(const std::string& class_name, const char* name);

} // namespace sim::store

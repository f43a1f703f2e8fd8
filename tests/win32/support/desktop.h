// The Wine desktop as a user sees it, from any thread: this process's open menus and
// dialogs, and input through SendInput (mouse clicks, keys, typed text).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/user_action.h"
#include "platform/win32/win32.h"

namespace wine_tests {

// Visible top-level windows of this process with that class, topmost first.
std::vector<HWND> visible_windows(const char* class_name);
// The open pop-up menu windows, the top menu first.
std::vector<HWND> menu_windows();
std::vector<RECT> window_rects(const std::vector<HWND>& windows);
// The topmost dialog (class #32770) of this process, or null.
HWND top_dialog();
// A dialog owned by another dialog (a message box over the design dialog), or null.
HWND owned_dialog();

// Waits, polling, until the condition holds; false when the time ran out.
bool wait_until(const std::function<bool()>& condition, int milliseconds = 5000);
// Lets the user-interface thread handle what was just sent.
void settle(int milliseconds = 80);

using base::MouseButton;
void click_at(int x, int y, MouseButton button = MouseButton::left);
// The pointer moved to a screen point, no button pressed.
void move_pointer(int x, int y);
// A key with modifiers held around it.
void tap_key(WORD virtual_key, bool shift = false, bool control = false, bool alt = false);
// A key stroke (Key { "Shift+Tab" }); false when the keyboard has no key for it.
bool press_key(const base::KeyStroke& stroke);
// Typed characters: '\t' is Tab, '\n' and '\r' are Enter.
void type_text(const std::string& text);

} // namespace wine_tests

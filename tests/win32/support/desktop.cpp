// Finding this process's menus and dialogs on the Wine desktop, and input through SendInput.
#include "support/desktop.h"

#include <algorithm>
#include <cstring>

#include "base/win32/send_input.h"

namespace wine_tests {
namespace {

// Finds this process's visible windows by class name and turns user actions into timed input.
// EnumWindows hands each top-level window to collect_window, which fills a Search; visible_windows
// returns the matches, and the menu and dialog lookups build on it. They keep no state, so a
// handle may be stale by the time it is used. The input functions pause after sending, because
// input is handled later on another thread; a caller that needs a certain result follows them with
// wait_until.
struct Search {
    const char* class_name;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_window(HWND hwnd, LPARAM lparam)
{
    auto* search = reinterpret_cast<Search*>(lparam);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    char name[64] = {};
    // The process check keeps out menus and dialogs of other programs, which use the same system
    // classes.
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) && ::GetClassNameA(hwnd, name, sizeof name) > 0
        && std::strcmp(name, search->class_name) == 0)
        search->found.push_back(hwnd);
    // Nonzero continues the enumeration, so that all matches are collected.
    return 1;
}

} // namespace

std::vector<HWND> visible_windows(const char* class_name)
{
    Search search { class_name, {} };
    ::EnumWindows(collect_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> menu_windows()
{
    // Submenus open above their parents: z-order from the bottom is the cascade's order.
    std::vector<HWND> menus = visible_windows("#32768");
    // The enumeration runs from the topmost window down, so it is reversed to make index 0 the
    // first menu and index 1 its submenu.
    std::reverse(menus.begin(), menus.end());
    return menus;
}

std::vector<RECT> window_rects(const std::vector<HWND>& windows)
{
    std::vector<RECT> rects;
    for (HWND hwnd : windows) {
        RECT r {};
        ::GetWindowRect(hwnd, &r);
        rects.push_back(r);
    }
    return rects;
}

HWND top_dialog()
{
    std::vector<HWND> dialogs = visible_windows("#32770");
    return dialogs.empty() ? nullptr : dialogs.front();
}

HWND owned_dialog()
{
    char name[64] = {};
    for (HWND dialog : visible_windows("#32770")) {
        HWND owner = ::GetWindow(dialog, GW_OWNER);
        if (owner != nullptr && ::GetClassNameA(owner, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0)
            return dialog;
    }
    return nullptr;
}

bool wait_until(const std::function<bool()>& condition, int milliseconds)
{
    // The condition is tested before the first sleep and once more after the last, so a time of 0
    // still tests it once. Only the sleeps are counted; a slow condition makes the wait longer.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (condition())
            return true;
        ::Sleep(10);
    }
    return condition();
}

void settle(int milliseconds) { ::Sleep(milliseconds); }

void click_at(int x, int y, MouseButton button)
{
    const bool left = button == MouseButton::left;
    move_pointer(x, y);
    // The pauses let the window under the pointer handle the move before the press, and the press
    // before the release. With the final rest a click takes at least 130 ms.
    settle(30);
    base::send_mouse(x, y, left ? base::MouseEvent::left_down : base::MouseEvent::right_down);
    settle(20);
    base::send_mouse(x, y, left ? base::MouseEvent::left_up : base::MouseEvent::right_up);
    settle();
}

void move_pointer(int x, int y) { base::send_mouse(x, y, base::MouseEvent::move); }

void tap_key(WORD virtual_key, bool shift, bool control, bool alt)
{
    base::tap_key(virtual_key, { shift, control, alt });
    settle(40);
}

bool press_key(const base::KeyStroke& stroke)
{
    bool pressed = base::send_key_stroke(stroke);
    settle(40);
    return pressed;
}

void type_text(const std::string& text)
{
    for (char c : text) {
        if (c == '\t') {
            tap_key(VK_TAB);
        } else if (c == '\n' || c == '\r') {
            tap_key(VK_RETURN);
        } else if (base::send_character(c)) {
            settle(40);
        }
    }
    settle();
}

} // namespace wine_tests

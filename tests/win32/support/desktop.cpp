// Finding this process's menus and dialogs on the Wine desktop, and input through SendInput.
#include "support/desktop.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace wine_tests {
namespace {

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
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) && ::GetClassNameA(hwnd, name, sizeof name) > 0
        && std::strcmp(name, search->class_name) == 0)
        search->found.push_back(hwnd);
    return 1;
}

// Every mouse event carries its absolute position: a button event without one lands where
// the system last saw the pointer, which SetCursorPos does not always update in time.
void send_mouse(int x, int y, DWORD flags)
{
    const int width = ::GetSystemMetrics(win16::SM_CXSCREEN);
    const int height = ::GetSystemMetrics(win16::SM_CYSCREEN);
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = static_cast<LONG>((y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
}

void send_key(WORD virtual_key, bool up)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
}

struct NamedKey {
    const char* name;
    WORD virtual_key;
};
constexpr NamedKey kNamedKeys[] = {
    { "Enter", VK_RETURN }, { "Esc", VK_ESCAPE }, { "Tab", VK_TAB }, { "Up", VK_UP }, { "Down", VK_DOWN },
    { "Left", VK_LEFT }, { "Right", VK_RIGHT }, { "Home", VK_HOME }, { "End", VK_END }, { "Space", VK_SPACE },
    { "Backspace", VK_BACK }, { "Delete", VK_DELETE },
};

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
    send_mouse(x, y, 0);
    settle(30);
    const bool left = button == MouseButton::left;
    send_mouse(x, y, left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
    settle(20);
    send_mouse(x, y, left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    settle();
}

void tap_key(WORD virtual_key, bool shift, bool control, bool alt)
{
    if (shift)
        send_key(VK_SHIFT, false);
    if (control)
        send_key(VK_CONTROL, false);
    if (alt)
        send_key(VK_MENU, false);
    send_key(virtual_key, false);
    send_key(virtual_key, true);
    if (alt)
        send_key(VK_MENU, true);
    if (control)
        send_key(VK_CONTROL, true);
    if (shift)
        send_key(VK_SHIFT, true);
    settle(40);
}

bool press_named_key(const std::string& name)
{
    bool shift = false;
    bool alt = false;
    std::string key = name;
    if (key.rfind("Shift+", 0) == 0) {
        shift = true;
        key = key.substr(6);
    } else if (key.rfind("Alt+", 0) == 0) {
        alt = true;
        key = key.substr(4);
    }
    if (alt && key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        tap_key(static_cast<WORD>(std::toupper(static_cast<unsigned char>(key[0]))), false, false, true);
        return true;
    }
    if (alt && key == "F4") {
        tap_key(VK_F4, false, false, true);
        return true;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (key == named.name) {
            tap_key(named.virtual_key, shift, false, alt);
            return true;
        }
    }
    return false;
}

void type_text(const std::string& text)
{
    for (char c : text) {
        if (c == '\t') {
            tap_key(VK_TAB);
        } else if (c == '\n' || c == '\r') {
            tap_key(VK_RETURN);
        } else {
            SHORT scan = ::VkKeyScanA(c);
            if (scan == -1)
                continue;
            const int state = (scan >> 8) & 0xFF;
            tap_key(static_cast<WORD>(scan & 0xFF), (state & 1) != 0, (state & 2) != 0, (state & 4) != 0);
        }
    }
    settle();
}

} // namespace wine_tests

// The demo's self-driving mode: SendInput clicks and keys, as a user would make them.
#include "tools/demo/automation.h"

#include <cstdio>
#include <cstring>
#include <thread>

#include "base/win32/send_input.h"

namespace demo {
namespace {

// Drives the demo from a second thread with synthetic input and judges progress by which windows
// of the process are visible. run opens the menu or the design window, or picks a menu entry and
// prints the status line, and then posts WM_CLOSE to the demo window. The pauses after each input
// give the user-interface thread time to react. For the two views that are shown,
// announce_and_wait holds the screen still through a pair of marker files.
void click(int x, int y)
{
    for (base::MouseEvent event : { base::MouseEvent::move, base::MouseEvent::left_down, base::MouseEvent::left_up }) {
        base::send_mouse(x, y, event);
        ::Sleep(60);
    }
    ::Sleep(300);
}

void escape()
{
    base::tap_key(VK_ESCAPE);
    ::Sleep(200);
}

// Visible windows of this process of a class, topmost first.
struct Found {
    // Carries the class name into the EnumWindows callback and the matches out. Windows come in Z
    // order, so hwnd[0] is the topmost; after eight matches the rest are ignored.
    const char* class_name;
    HWND hwnd[8];
    int count;
};
BOOL CALLBACK find(HWND hwnd, LPARAM lparam)
{
    auto* found = reinterpret_cast<Found*>(lparam);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    char name[32] = {};
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) && ::GetClassNameA(hwnd, name, sizeof name)
        && std::strcmp(name, found->class_name) == 0 && found->count < 8)
        found->hwnd[found->count++] = hwnd;
    // Nonzero keeps the enumeration going, even after a match.
    return 1;
}
int count_windows(const char* class_name, HWND* topmost = nullptr)
{
    Found found { class_name, {}, 0 };
    ::EnumWindows(find, reinterpret_cast<LPARAM>(&found));
    if (topmost)
        *topmost = found.count ? found.hwnd[0] : nullptr;
    return found.count;
}

bool wait_for(const char* class_name, int count)
{
    // Polls up to 100 times, 50 ms apart, so it gives up after about five seconds.
    for (int waited = 0; waited < 5000; waited += 50) {
        if (count_windows(class_name) >= count)
            return true;
        ::Sleep(50);
    }
    return false;
}

// Clicks the entry of the topmost open menu at this position.
bool click_menu_entry(int position)
{
    HWND window = nullptr;
    count_windows("#32768", &window);
    // Asks the menu window which menu it shows. The thread that owns the window has to answer,
    // which it does from its menu loop.
    auto menu = reinterpret_cast<HMENU>(::SendMessageA(window, 0x01E1 /*MN_GETHMENU*/, 0, 0));
    RECT r {};
    // With a null window the rectangle of a pop-up entry comes in screen coordinates, which the
    // click needs. Positions count from 0.
    if (!::GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &r))
        return false;
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return true;
}

// The caret blinks, so a screenshot would show it or not by chance: it is hidden for the
// picture. HideCaret works only in the caret's own thread, so the window holding it gets a
// procedure that hides it on a private message, sent (run by that thread) from here.
constexpr UINT WM_HIDE_CARET = WM_APP + 1;
WNDPROC s_caret_window_procedure = nullptr;

LRESULT CALLBACK caret_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_HIDE_CARET) {
        ::HideCaret(hwnd);
        return 0;
    }
    return ::CallWindowProcA(s_caret_window_procedure, hwnd, message, wparam, lparam);
}

void hide_caret(HWND window)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndCaret)
        return;
    s_caret_window_procedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(info.hwndCaret, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(caret_window_procedure)));
    ::SendMessageA(info.hwndCaret, WM_HIDE_CARET, 0, 0);
    ::SetWindowLongPtrA(info.hwndCaret, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_caret_window_procedure));
}

void announce_and_wait(const std::string& signal)
{
    if (FILE* ready = std::fopen((signal + ".ready").c_str(), "w"))
        std::fclose(ready);
    const std::string done = signal + ".done";
    // After 300 tries of 100 ms the wait ends as if the .done file had appeared, so the demo still
    // closes when nobody answers.
    for (int waited = 0; waited < 30000; waited += 100) {
        if (FILE* file = std::fopen(done.c_str(), "r")) {
            std::fclose(file);
            return;
        }
        ::Sleep(100);
    }
}

void run(Automation automation)
{
    ::Sleep(800);
    RECT client {};
    ::GetClientRect(automation.window, &client);
    POINT point { 60, 40 };
    ::ClientToScreen(automation.window, &point);
    if (automation.show == Show::popup) {
        // The pop-up at the pointer, then File and its Open Recent submenu cascaded.
        click(point.x, point.y);
        if (wait_for("#32768", 1) && click_menu_entry(0) && wait_for("#32768", 2) && click_menu_entry(2))
            wait_for("#32768", 3);
        ::Sleep(400);
        announce_and_wait(automation.signal);
        while (count_windows("#32768") > 0)
            escape();
    } else if (automation.show == Show::pick) {
        click(point.x, point.y);
        if (wait_for("#32768", 1) && click_menu_entry(0) && wait_for("#32768", 2))
            click_menu_entry(0);
        ::Sleep(500);
        char text[256] = {};
        ::GetWindowTextA(automation.status, text, sizeof text);
        std::printf("%s\n", text);
        std::fflush(stdout);
    } else {
        RECT button {};
        ::GetWindowRect(automation.menu_button, &button);
        click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        HWND dialog = nullptr;
        if (wait_for("#32770", 1))
            ::Sleep(600);
        if (count_windows("#32770", &dialog) > 0)
            hide_caret(dialog);
        announce_and_wait(automation.signal);
        if (count_windows("#32770", &dialog) > 0)
            ::PostMessageA(dialog, win16::WM_COMMAND, win16::IDCANCEL, 0);
        ::Sleep(300);
    }
    ::PostMessageA(automation.window, win16::WM_CLOSE, 0, 0);
}

} // namespace

void start_automation(const Automation& automation)
{
    // The thread gets its own copy of the settings, so the caller's object may go away. It is
    // detached, so nothing joins it.
    std::thread(run, automation).detach();
}

} // namespace demo

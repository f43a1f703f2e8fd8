// Windows: creation, destruction, state, geometry, extra bytes, text and focus.
#include "platform/win32/win32.h"

namespace win16 {

// Forwards the window calls of the API to the system's functions of the same purpose. A handle
// goes in through win32::sys and a returned window comes back through win32::api, both keeping the
// full value, while yes-or-no answers are folded to exactly TRUE or FALSE. No state is kept here,
// so order and lifetime are the system's: a handle is usable from CreateWindow until
// DestroyWindow.
HWND CreateWindow(const char* class_name, const char* window_name, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // The window procedure already runs inside this call (WM_CREATE among others), before the
    // caller has the handle. The leading 0 is the extended style, which the API has no parameter
    // for.
    return win32::api(::CreateWindowExA(0, class_name, window_name, style, x, y, width, height, win32::sys(parent),
        win32::sys(menu), win32::sys(instance), param));
}

BOOL DestroyWindow(HWND hwnd) { return ::DestroyWindow(win32::sys(hwnd)) ? TRUE : FALSE; }
BOOL IsWindow(HWND hwnd) { return ::IsWindow(win32::sys(hwnd)) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) { return ::IsWindowVisible(win32::sys(hwnd)) ? TRUE : FALSE; }
BOOL IsWindowEnabled(HWND hwnd) { return ::IsWindowEnabled(win32::sys(hwnd)) ? TRUE : FALSE; }
// The answer is the earlier state, not success: TRUE means the window was disabled before the
// call.
BOOL EnableWindow(HWND hwnd, BOOL enable) { return ::EnableWindow(win32::sys(hwnd), enable) ? TRUE : FALSE; }
// Likewise the earlier state: TRUE when the window was visible before.
BOOL ShowWindow(HWND hwnd, int command) { return ::ShowWindow(win32::sys(hwnd), command) ? TRUE : FALSE; }

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return ::MoveWindow(win32::sys(hwnd), x, y, width, height, repaint) ? TRUE : FALSE;
}

// The system writes straight into the caller's record, which relies on the layout assertions in
// win32.h.
BOOL GetWindowRect(HWND hwnd, RECT* rect) { return ::GetWindowRect(win32::sys(hwnd), win32::sys(rect)) ? TRUE : FALSE; }
BOOL GetClientRect(HWND hwnd, RECT* rect) { return ::GetClientRect(win32::sys(hwnd), win32::sys(rect)) ? TRUE : FALSE; }
BOOL ClientToScreen(HWND hwnd, POINT* point) { return ::ClientToScreen(win32::sys(hwnd), win32::sys(point)) ? TRUE : FALSE; }
BOOL ScreenToClient(HWND hwnd, POINT* point) { return ::ScreenToClient(win32::sys(hwnd), win32::sys(point)) ? TRUE : FALSE; }

// Index 0 and up are the caller's extra bytes; the negative indices are the system's.
LONG SetWindowLong(HWND hwnd, int index, LONG value) { return ::SetWindowLongA(win32::sys(hwnd), index, value); }
// 0 is both a possible stored value and the failure answer.
LONG GetWindowLong(HWND hwnd, int index) { return ::GetWindowLongA(win32::sys(hwnd), index); }

HWND GetParent(HWND hwnd) { return win32::api(::GetParent(win32::sys(hwnd))); }
int GetDlgCtrlID(HWND hwnd) { return ::GetDlgCtrlID(win32::sys(hwnd)); }

BOOL SetWindowText(HWND hwnd, const char* text) { return ::SetWindowTextA(win32::sys(hwnd), text) ? TRUE : FALSE; }
// max_count includes the terminator: with 5, "Caption" is cut to "Capt" and the answer is 4.
int GetWindowText(HWND hwnd, char* buffer, int max_count) { return ::GetWindowTextA(win32::sys(hwnd), buffer, max_count); }
int GetWindowTextLength(HWND hwnd) { return ::GetWindowTextLengthA(win32::sys(hwnd)); }

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // A null rect stays null through the cast and means the whole client area.
    return ::InvalidateRect(win32::sys(hwnd), win32::sys(rect), erase) ? TRUE : FALSE;
}
BOOL UpdateWindow(HWND hwnd) { return ::UpdateWindow(win32::sys(hwnd)) ? TRUE : FALSE; }

// Answers the window that had the focus before, or null if there was none or the call failed.
HWND SetFocus(HWND hwnd) { return win32::api(::SetFocus(win32::sys(hwnd))); }
HWND GetFocus() { return win32::api(::GetFocus()); }
HWND SetActiveWindow(HWND hwnd) { return win32::api(::SetActiveWindow(win32::sys(hwnd))); }
BOOL SetForegroundWindow(HWND hwnd) { return ::SetForegroundWindow(win32::sys(hwnd)) ? TRUE : FALSE; }

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

} // namespace win16

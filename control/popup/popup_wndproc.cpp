// The window procedure of CLASS_TEMP_TARVIK: the pop-up's owner window and the designer
// window share it.
#include "control/tarvik.h"
#include "control/popup/popup.h"

namespace tarvik {

using namespace win16;

namespace {

// The chosen command reaches the owner: hand it to the control's window, then go. A control
// destroyed meanwhile has no window (the host refuses its stale handle): nothing is posted.
LRESULT on_command(HWND hwnd, WPARAM wparam, LPARAM)
{
    const auto control = static_cast<HCTL>(GetWindowLong(hwnd, 0));
    if (control != 0) {
        if (HWND target = VBGetControlHwnd(control))
            PostMessage(target, WM_POPUPCHOICE, wparam, 0);
    }
    DestroyWindow(hwnd);
    return 0;
}

// No command came before this message: the menu closed without a choice.
LRESULT on_release_owner(HWND hwnd, WPARAM, LPARAM)
{
    DestroyWindow(hwnd);
    return 0;
}

LRESULT on_show_window(HWND hwnd, WPARAM wparam, LPARAM lparam) { return TARVIK::DESIGNERSHOWWINDOW(hwnd, wparam, lparam); }
LRESULT on_open_designer(HWND hwnd, WPARAM, LPARAM) { return TARVIK::DESIGNEROPEN(hwnd); }

using RouteHandler = LRESULT (*)(HWND hwnd, WPARAM wparam, LPARAM lparam);

struct Route {
    UINT message;
    RouteHandler handler;
};

constexpr Route s_routes[] = {
    { WM_COMMAND, on_command },
    { WM_RELEASEOWNER, on_release_owner },
    { WM_SHOWWINDOW, on_show_window },
    { WM_OPENDESIGNER, on_open_designer },
};

} // namespace

LRESULT TARVIK::POPUPWNDPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    for (const Route& route : s_routes) {
        if (route.message == message)
            return route.handler(hwnd, wparam, lparam);
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace tarvik

TARVIK_EXPORT win16::LRESULT TARVIK_POPUPWNDPROC(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam)
{
    return tarvik::TARVIK::POPUPWNDPROC(hwnd, message, wparam, lparam);
}

// The designer window: the request for the Menu editor makes a hidden window that opens the
// design dialog once a message loop runs, and notes the control whose Menu it edits.
#include "control/designer/designer.h"

namespace tarvik {

using namespace win16;

namespace {

HCTL s_designer_control = 0; // the control whose Menu the dialog edits

constexpr const char* DESIGN_TEMPLATE = "DESIGN";

} // namespace

HCTL designer_control() { return s_designer_control; }
void set_designer_control(HCTL hctl) { s_designer_control = hctl; }

win16::LONG TARVIK::INITPROPPOPUP(std::uint16_t index)
{
    if (index != PROP_MENU)
        return NOT_HANDLED;
    s_designer_control = hctl;
    HWND window = CreateWindow(CLASS_TEMP_TARVIK, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
        library_instance(), nullptr);
    return window != nullptr ? window_handle_to_word(window) : 0;
}

// Shown by the host: hide again and open the dialog from the message loop, not inside the
// host's call that shows the window.
LRESULT TARVIK::DESIGNERSHOWWINDOW(HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    if (wparam == 0)
        return DefWindowProc(hwnd, WM_SHOWWINDOW, wparam, lparam);
    ShowWindow(hwnd, SW_HIDE);
    PostMessage(hwnd, WM_OPENDESIGNER, 0, 0);
    return 0;
}

// The window is not used once the dialog has ended: the host may release it at once.
LRESULT TARVIK::DESIGNEROPEN(HWND)
{
    VBDialogBoxParam(library_instance(), DESIGN_TEMPLATE, TARVIK_DLGPROC, 0);
    return 0;
}

} // namespace tarvik

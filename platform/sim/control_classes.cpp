// Registration of the standard classes, and the small helpers the controls share.
#include <cctype>

#include "platform/sim/control_classes.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

// System classes survive sim::reset() and are not counted as registered classes, so they
// are registered once, when the library loads.
struct Registration {
    Registration()
    {
        for (const auto& descriptor : s_standard_classes) {
            WNDCLASS wc {};
            wc.lpfnWndProc = descriptor.procedure;
            wc.cbWndExtra = descriptor.extra_bytes;
            wc.lpszClassName = descriptor.name;
            register_system_class(wc);
        }
    }
};
const Registration s_registration;

} // namespace

void notify_parent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return;
    auto id = static_cast<WPARAM>(GetDlgCtrlID(control));
    SendMessage(parent, WM_COMMAND, id, MAKELPARAM(window_handle_to_word(control), code));
}

bool is_push_button(HWND hwnd)
{
    if (!is_window_of_class(hwnd, "BUTTON"))
        return false;
    DWORD kind = button_kind(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)));
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

} // namespace sim::controls

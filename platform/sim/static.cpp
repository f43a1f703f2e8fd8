// The static control: a label. It keeps no state beyond its window text, which the window
// store holds; the dialog manager reads the text for its mnemonic and passes the focus on
// to the next tab stop, so a static never takes the focus itself.
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

LRESULT on_paint(HWND hwnd)
{
    sim::validate_window(hwnd);
    return 0;
}

} // namespace

LRESULT static_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: return on_paint(hwnd);
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace sim::controls

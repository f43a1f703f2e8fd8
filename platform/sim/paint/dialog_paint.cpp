// The dialog window: its modal frame and caption (window_frame_paint.cpp), in the inactive
// colours while another window, a message box, is active; the face behind the controls;
// then each visible control (DesignPictureTest compares the picture with the platform's
// capture). An overlapped window: its sizing frame and caption, and its client area black,
// as the platform under Wine shows a client that no one erased or painted.
#include "platform/sim/paint/dialog_paint.h"

#include "platform/api/window.h"
#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/paint/control_paint.h"
#include "platform/sim/paint/drawing.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/paint/window_frame_paint.h"
#include "platform/sim/window_internal.h"

namespace sim::paint {

using namespace win16;

void paint_dialog(gdi::Surface& surface, HWND dialog, bool active)
{
    RECT r {};
    if (!GetWindowRect(dialog, &r))
        return;
    paint_window_frame(surface, r, window_text(dialog), active, FrameKind::dialog);
    for (HWND child : child_windows(dialog)) {
        if (IsWindowVisible(child))
            paint_control(surface, child, active && GetFocus() == child);
    }
}

void paint_overlapped_window(gdi::Surface& surface, HWND window, bool active)
{
    RECT r {};
    RECT client {};
    POINT origin {};
    if (!GetWindowRect(window, &r) || !GetClientRect(window, &client) || !ClientToScreen(window, &origin))
        return;
    paint_window_frame(surface, r, window_text(window), active, FrameKind::sizing);
    surface.fill(origin.x, origin.y, origin.x + client.right, origin.y + client.bottom, RGB(0, 0, 0));
}

} // namespace sim::paint

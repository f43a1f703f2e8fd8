// A dialog painted into the screen's surface as the platform paints it with its default
// setup (docs/PAINTING.md): the frame and the caption, then each visible control.
#pragma once

#include <string>

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

// `active`: the caption in the active colours and the focus shown, else the inactive
// colours and no focus (it is in the window over the dialog).
void paint_dialog(gdi::Surface& surface, win16::HWND dialog, bool active);
// An overlapped window with a sizing frame and a caption (the host's form window) that
// paints nothing itself: its frame and caption, its client area black.
void paint_overlapped_window(gdi::Surface& surface, win16::HWND window, bool active);

} // namespace sim::paint

// A dialog painted into the screen's surface as the platform paints it with its default
// setup (docs/PAINTING.md): the frame and the caption, then each visible control.
#pragma once

#include <string>

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

// `active`: the caption in the active colours and the focus shown, else the inactive
// colours and no focus (it is in the window over the dialog).
void paint_dialog(gdi::Surface& surface, win16::HWND dialog, bool active);
// The frame, the caption bar with `title` and the close button of a dialog-framed window
// at `window` (screen pixels), the face inside.
void paint_window_frame(gdi::Surface& surface, const win16::RECT& window, const std::string& title, bool active);

} // namespace sim::paint

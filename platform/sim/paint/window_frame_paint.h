// The frame and caption of a top-level window, painted as the platform paints them in its
// default setup: a dialog's modal frame, or an overlapped window's sizing frame with its
// small icon and its minimise and maximise buttons.
#pragma once

#include <string>

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

enum class FrameKind {
    dialog, // 3 pixels; the title and the close button
    sizing, // 4 pixels; the small icon, the title, minimise, maximise and close
};

// The frame and caption bar of a window at `window` (screen pixels), the face inside;
// `active`: the caption in the active colours, else the inactive ones.
void paint_window_frame(gdi::Surface& surface, const win16::RECT& window, const std::string& title, bool active, FrameKind kind);

} // namespace sim::paint

// A dialog painted into the screen's surface as the platform paints it with its default
// setup (docs/PAINTING.md): the frame and the caption, then each visible control.
#pragma once

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

void paint_dialog(gdi::Surface& surface, win16::HWND dialog);

} // namespace sim::paint

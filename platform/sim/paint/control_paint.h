// The standard controls of a dialog painted into the screen's surface: statics, edit fields,
// push buttons (the default one framed), check boxes, list boxes with their scroll bar, and
// owner-drawn buttons as their owner painted them.
#pragma once

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

void paint_control(gdi::Surface& surface, win16::HWND control);

} // namespace sim::paint

// The platform's icons, painted with their top-left at (left, top): the stop icon over a
// message box's face, the default small application icon over a window's caption.
#pragma once

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

constexpr int small_icon_size = 16; // SM_CXSMICON

void paint_stop_icon(gdi::Surface& surface, int left, int top);
void paint_small_application_icon(gdi::Surface& surface, int left, int top);

} // namespace sim::paint

// The platform's stop icon, painted with its top-left at (left, top) over a message box's face.
#pragma once

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

void paint_stop_icon(gdi::Surface& surface, int left, int top);

} // namespace sim::paint

// A vertical scroll bar of the platform's default look painted into the screen's surface.
#pragma once

#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

// What the bar scrolls: `count` lines, `page` of them in view, the first in view `top`.
struct ScrollRange {
    int count = 0;
    int page = 0;
    int top = 0;
};

// The bar at `bar` (screen pixels, SM_CXVSCROLL wide): the track in the face colour, an
// arrow button at each end, and the thumb between them while not every line is in view.
void paint_vertical_scroll_bar(gdi::Surface& surface, const win16::RECT& bar, const ScrollRange& range);

} // namespace sim::paint

// Test and tool access to the screen in pixels: what the user of the sim would see, painted
// as the platform paints it (docs/PAINTING.md says what is painted and how).
#pragma once

#include "platform/sim/gdi_inspect.h"
#include "platform/sim/menu_inspect.h"

namespace sim {

// The screen now: the desktop, the open menus over it.
PixelImage screen_pixels();
// The screen with the menus a finished TrackPopupMenu call had open just before it closed
// (the pick or the dismissal), as they were then.
PixelImage screen_pixels(const TrackRecord& record);

// The system colour the sim paints with for a platform colour index (GetSysColor's);
// 0 for an index the platform does not answer.
win16::COLORREF system_color(int index);

} // namespace sim

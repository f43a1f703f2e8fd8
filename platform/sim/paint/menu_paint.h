// One open pop-up menu painted into the screen's surface as the platform paints its flat
// menus (docs/PAINTING.md).
#pragma once

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/menu_model.h"

namespace sim::paint {

// `rect` is the menu's screen rectangle; `highlight` the highlighted entry or -1.
void paint_menu(gdi::Surface& surface, const menus::MenuRecord& menu, const win16::RECT& rect, int highlight);

} // namespace sim::paint

// The message box shown now, painted over the dialogs as the platform paints it
// (docs/PAINTING.md): its frame and active caption, the icon, the text and the buttons.
#pragma once

#include "platform/sim/dialog_inspect.h"
#include "platform/sim/gdi/gdi_internal.h"

namespace sim::paint {

void paint_message_box(gdi::Surface& surface, const MessageBoxRecord& box);

} // namespace sim::paint

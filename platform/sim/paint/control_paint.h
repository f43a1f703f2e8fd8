// The standard controls of a dialog painted into the screen's surface: statics, edit fields,
// push buttons (the default one framed), check boxes, list boxes with their scroll bar, and
// owner-drawn buttons as their owner painted them.
#pragma once

#include <string>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/text/font_engine.h"

namespace sim::paint {

// `focused`: the control has the focus in the active window (its focus rectangle, caret and
// selection show).
void paint_control(gdi::Surface& surface, win16::HWND control, bool focused);

// A push button at `r`: raised on the face, its caption centred; the default one in a frame
// of the window-frame colour; with the focus, the focus rectangle 3 pixels inside.
void paint_push_button(gdi::Surface& surface, const win16::RECT& r, const text::FontSpec& font, const std::string& caption, bool is_default,
    bool focused);

} // namespace sim::paint

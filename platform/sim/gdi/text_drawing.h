// Text drawn into the sim's pixel surfaces with the sim's fonts (platform/sim/text).
#pragma once

#include <string_view>

#include "platform/api/types.h"
#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/text/font_engine.h"

namespace sim::gdi {

// Draws the string with the top-left of its first character cell at (x, y), as TextOut
// does with a transparent background: only the glyphs' pixels are painted, in `color`, and
// none outside `clip` (surface coordinates, right and bottom exclusive) when one is given.
// Answers how far the pen moved (the drawn advances; see text::Glyph), whatever was clipped.
int draw_text(Surface& surface, const text::FontSpec& font, int x, int y, std::string_view text, win16::COLORREF color,
    const win16::RECT* clip = nullptr);

} // namespace sim::gdi

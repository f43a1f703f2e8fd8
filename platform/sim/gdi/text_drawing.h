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

// A smoothed symbol (text::grey_glyph) with its cell's top-left at (x, y): each pixel moved
// from what is there towards `color` by its grey level, along the platform's ramp of
// levels (not in proportion: level 10 of 16 covers only about a third of the way).
void draw_smoothed_text(Surface& surface, const text::FontSpec& font, int x, int y, std::string_view text, win16::COLORREF color);
// A smoothed symbol drawn where no grey can show, as into the platform's one-bit bitmaps:
// every pixel of a level of at least `min_level` in `color`.
void draw_smoothed_text_solid(Surface& surface, const text::FontSpec& font, int x, int y, std::string_view text, win16::COLORREF color,
    int min_level);

} // namespace sim::gdi

// Drawing pieces shared by the sim's painters: frames, the platform's 3-D edges and text
// with its mnemonic underlined.
#pragma once

#include <string>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/text/font_engine.h"

namespace sim::paint {

// One-pixel ring: `top_left` on the top row and the left column, `bottom_right` on the others.
void ring(gdi::Surface& surface, const win16::RECT& r, win16::COLORREF top_left, win16::COLORREF bottom_right);
win16::RECT inset(const win16::RECT& r, int by);

// Two rings as the platform draws them: raised (a button), sunken (a field's client edge).
void raised_edge(gdi::Surface& surface, const win16::RECT& r);
void sunken_edge(gdi::Surface& surface, const win16::RECT& r);

// A caption with '&' markers: the shown text with its top-left at (x, y) and the mnemonic
// underlined one pixel below the baseline, one pixel less than its advance wide.
void draw_caption(gdi::Surface& surface, const text::FontSpec& font, int x, int y, const std::string& caption, win16::COLORREF color,
    const win16::RECT* clip = nullptr);
int caption_width(const text::FontSpec& font, const std::string& caption);

// The window's text, empty for a window without one.
std::string window_text(win16::HWND hwnd);

} // namespace sim::paint

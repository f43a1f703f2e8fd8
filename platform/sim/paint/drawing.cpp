// Rings, edges and captions for the sim's painters.
#include "platform/sim/paint/drawing.h"

#include <algorithm>

#include "base/text.h"
#include "platform/api/window.h"
#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/paint/system_colors.h"

namespace sim::paint {

using namespace win16;

// Fills along four sides of `r`, whose right and bottom lie just outside it. The top row and left
// column stop one pixel short, so the top-right and bottom-left corners take `bottom_right`. For a
// rectangle 0, 0, 4, 3 the top row covers x 0 to 2 and the right column x 3.
void ring(gdi::Surface& surface, const RECT& r, COLORREF top_left, COLORREF bottom_right)
{
    surface.fill(r.left, r.top, r.right - 1, r.top + 1, top_left);
    surface.fill(r.left, r.top, r.left + 1, r.bottom - 1, top_left);
    surface.fill(r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
    surface.fill(r.right - 1, r.top, r.right, r.bottom, bottom_right);
}

RECT inset(const RECT& r, int by) { return RECT { r.left + by, r.top + by, r.right - by, r.bottom - by }; }

void raised_edge(gdi::Surface& surface, const RECT& r)
{
    ring(surface, r, system_color(SystemColor::button_highlight), system_color(SystemColor::dark_shadow));
    ring(surface, inset(r, 1), system_color(SystemColor::light), system_color(SystemColor::button_shadow));
}

void sunken_edge(gdi::Surface& surface, const RECT& r)
{
    ring(surface, r, system_color(SystemColor::button_shadow), system_color(SystemColor::button_highlight));
    ring(surface, inset(r, 1), system_color(SystemColor::dark_shadow), system_color(SystemColor::light));
}

void draw_caption(gdi::Surface& surface, const text::FontSpec& font, int x, int y, const std::string& caption, COLORREF color, const RECT* clip)
{
    // "E&xit" reads as "Exit" with position 1, so the underline starts after the width of "E". A
    // negative position means there is no letter to underline.
    const base::Mnemonic read = base::read_mnemonic(caption);
    gdi::draw_text(surface, font, x, y, read.shown, color, clip);
    if (read.position < 0)
        return;
    const int start = x + text::extent(font, std::string_view(read.shown).substr(0, static_cast<std::size_t>(read.position))).width;
    const int width = text::advance(font, static_cast<unsigned char>(read.letter())) - 1;
    const int line = y + text::metrics(font).ascent + 1;
    int right = start + width;
    // The underline is a plain fill that knows nothing of `clip`, so its right end is cut here.
    if (clip)
        right = std::min<int>(right, clip->right);
    surface.fill(start, line, right, line + 1, color);
}

int caption_width(const text::FontSpec& font, const std::string& caption)
{
    // Measures the shown text, so a '&' marker adds no width.
    return text::extent(font, base::read_mnemonic(caption).shown).width;
}

std::string window_text(HWND hwnd)
{
    // One character more than the length leaves room for the terminator, and a negative length
    // counts as 0.
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLength(hwnd), 0)) + 1, '\0');
    // Cuts the buffer to the count actually copied, which drops the terminator: length 5 gives a
    // buffer of 6 and a string of 5.
    text.resize(static_cast<std::size_t>(std::max(GetWindowText(hwnd, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

} // namespace sim::paint

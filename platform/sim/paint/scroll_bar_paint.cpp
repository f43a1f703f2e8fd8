// The scroll bar as the platform's default look draws it, measured on its captures:
// - the arrow buttons and the thumb are the same white box with a rounded outline, drawn
//   with smoothed corners whose grey levels differ slightly from corner to corner;
// - each arrow button holds a smoothed chevron, the same whether the bar can scroll or not;
// - the thumb fills the track in the share of the lines in view (MulDiv, rounded), placed
//   in the share of the lines above the view; no thumb while every line is in view.
// The grey levels are the platform's pixels: its look draws them from images, not from a
// rule the sim could follow.
#include "platform/sim/paint/scroll_bar_paint.h"

#include <algorithm>

#include "platform/sim/paint/system_colors.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int arrow_button = 17; // SM_CYVSCROLL
constexpr int min_thumb = 6; // the shortest thumb of a very long list (not measured)
constexpr int skip = -1; // a corner pixel that shows the track behind the box

// The box's three top and three bottom rows at the bar's width: its two ends, then
// `fill` across the middle. The other rows are the outline's grey, white inside.
struct BoxRow {
    int left[3];
    int fill;
    int right[3];
};
constexpr BoxRow box_top[3] = {
    { { skip, 195, 176 }, 174, { 176, 196, skip } },
    { { 195, 217, 253 }, 255, { 253, 216, 196 } },
    { { 176, 253, 255 }, 255, { 255, 253, 176 } },
};
constexpr BoxRow box_bottom[3] = {
    { { 176, 253, 255 }, 255, { 255, 253, 176 } },
    { { 196, 216, 253 }, 255, { 253, 216, 196 } },
    { { skip, 196, 176 }, 174, { 176, 196, skip } },
};
constexpr BoxRow box_middle = { { 174, 255, 255 }, 255, { 255, 255, 174 } };

// The chevrons: 11 x 5 grey levels, 3 pixels from the button's left and 6 from its top.
constexpr int chevron_left = 3;
constexpr int chevron_top = 6;
constexpr int chevron_up[5][11] = {
    { 255, 255, 255, 255, 254, 138, 255, 255, 255, 255, 255 },
    { 255, 255, 255, 249, 93, 68, 97, 250, 255, 255, 255 },
    { 255, 255, 238, 71, 165, 255, 160, 73, 240, 255, 255 },
    { 255, 228, 64, 192, 255, 255, 255, 188, 60, 226, 255 },
    { 255, 231, 216, 255, 255, 255, 255, 255, 211, 226, 255 },
};
constexpr int chevron_down[5][11] = {
    { 255, 227, 211, 255, 255, 255, 255, 255, 216, 231, 255 },
    { 255, 229, 61, 182, 255, 255, 255, 198, 57, 219, 255 },
    { 255, 255, 243, 77, 154, 255, 172, 66, 235, 255, 255 },
    { 255, 255, 255, 251, 103, 72, 86, 246, 255, 255, 255 },
    { 255, 255, 255, 255, 254, 135, 254, 255, 255, 255, 255 },
};

COLORREF grey(int level) { return RGB(level, level, level); }

void box_row(gdi::Surface& surface, int left, int right, int y, const BoxRow& row)
{
    surface.fill(left + 3, y, right - 3, y + 1, grey(row.fill));
    for (int i = 0; i < 3; ++i) {
        if (row.left[i] != skip)
            surface.set_pixel(left + i, y, grey(row.left[i]));
        if (row.right[i] != skip)
            surface.set_pixel(right - 3 + i, y, grey(row.right[i]));
    }
}

void rounded_box(gdi::Surface& surface, int left, int right, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        const int from_top = y - top;
        const int from_bottom = bottom - 1 - y;
        box_row(surface, left, right, y, from_top < 3 ? box_top[from_top] : from_bottom < 3 ? box_bottom[2 - from_bottom]
                                                                                            : box_middle);
    }
}

void chevron(gdi::Surface& surface, int left, int top, const int (&levels)[5][11])
{
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x)
            surface.set_pixel(left + chevron_left + x, top + chevron_top + y, grey(levels[y][x]));
}

// The platform's MulDiv for non-negative figures: a * b / c rounded half up.
int mul_div(int a, int b, int c) { return c > 0 ? (a * b + c / 2) / c : 0; }

} // namespace

void paint_vertical_scroll_bar(gdi::Surface& surface, const RECT& bar, const ScrollRange& range)
{
    surface.fill(bar.left, bar.top, bar.right, bar.bottom, system_color(SystemColor::button_face));
    rounded_box(surface, bar.left, bar.right, bar.top, bar.top + arrow_button);
    chevron(surface, bar.left, bar.top, chevron_up);
    rounded_box(surface, bar.left, bar.right, bar.bottom - arrow_button, bar.bottom);
    chevron(surface, bar.left, bar.bottom - arrow_button, chevron_down);
    const int track = bar.bottom - bar.top - 2 * arrow_button;
    if (range.count <= range.page || range.page <= 0 || track <= 0)
        return;
    const int thumb = std::min(std::max(mul_div(track, range.page, range.count), min_thumb), track);
    const int top = bar.top + arrow_button + mul_div(track - thumb, std::clamp(range.top, 0, range.count - range.page), range.count - range.page);
    rounded_box(surface, bar.left, bar.right, top, top + thumb);
}

} // namespace sim::paint

// Drawing on a DC: pixels, lines, rectangles, filled rectangles and the focus rectangle.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/gdi_inspect.h"

namespace sim::gdi {

namespace {

// The DC's surface, or null for an invalid DC or a window that is gone.
Surface* surface_of(win16::HDC dc, DeviceContext** context = nullptr)
{
    auto* found = find_dc(dc);
    if (context)
        *context = found;
    return found ? dc_surface(*found) : nullptr;
}

// The colour the DC's pen paints, or nothing for the null pen.
bool pen_color(const DeviceContext& dc, win16::COLORREF& color)
{
    auto* pen = find_pen(dc.pen);
    if (!pen || pen->style == PS_NULL)
        return false;
    color = pen->color;
    return true;
}

// Bresenham's line from (x0, y0) towards (x1, y1), the end point left out.
void draw_line(Surface& surface, int x0, int y0, int x1, int y1, win16::COLORREF color)
{
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int step_x = x0 < x1 ? 1 : -1;
    int step_y = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        surface.set_pixel(x0, y0, color);
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y0 += step_y;
        }
    }
}

// Coordinates are 16-bit on this platform; larger values are clamped to that range, which
// also bounds the work of a line.
int coordinate(int value) { return std::clamp(value, -32768, 32767); }

} // namespace

} // namespace sim::gdi

namespace win16 {

using namespace sim::gdi;

COLORREF GetPixel(HDC dc, int x, int y)
{
    auto* surface = surface_of(dc);
    return surface ? surface->pixel(x, y) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    auto* surface = surface_of(dc);
    if (!surface || !surface->contains(x, y))
        return CLR_INVALID;
    surface->set_pixel(x, y, color & 0x00FFFFFF);
    return color & 0x00FFFFFF;
}

DWORD MoveTo(HDC dc, int x, int y)
{
    auto* found = find_dc(dc);
    if (!found)
        return 0;
    POINT previous = found->position;
    found->position = POINT { x, y };
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC dc, int x, int y)
{
    DeviceContext* context = nullptr;
    auto* surface = surface_of(dc, &context);
    if (!surface)
        return FALSE;
    COLORREF color = 0;
    x = coordinate(x);
    y = coordinate(y);
    if (pen_color(*context, color))
        draw_line(*surface, coordinate(context->position.x), coordinate(context->position.y), x, y, color);
    context->position = POINT { x, y };
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = nullptr;
    auto* surface = surface_of(dc, &context);
    if (!surface)
        return FALSE;
    left = coordinate(left);
    top = coordinate(top);
    right = coordinate(right);
    bottom = coordinate(bottom);
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    COLORREF frame = 0;
    bool framed = pen_color(*context, frame);
    auto* brush = find_brush(context->brush);
    if (brush && !brush->hollow) {
        // With the null pen the filled area is one pixel smaller on the right and bottom
        // (DrawingTest.RectanglePaintsFrameInsideAndNothingOutside).
        if (framed)
            surface->fill(left + 1, top + 1, right - 1, bottom - 1, brush->color);
        else
            surface->fill(left, top, right - 1, bottom - 1, brush->color);
    }
    if (framed && right > left && bottom > top) {
        surface->fill(left, top, right, top + 1, frame);
        surface->fill(left, bottom - 1, right, bottom, frame);
        surface->fill(left, top, left + 1, bottom, frame);
        surface->fill(right - 1, top, right, bottom, frame);
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    auto* surface = surface_of(dc);
    auto* fill = find_brush(brush);
    if (!surface || !rect || !fill)
        return 0;
    if (!fill->hollow)
        surface->fill(rect->left, rect->top, rect->right, rect->bottom, fill->color);
    return 1;
}

void DrawFocusRect(HDC dc, const RECT* rect)
{
    auto* surface = surface_of(dc);
    if (!surface || !rect)
        return;
    const RECT r { coordinate(rect->left), coordinate(rect->top), coordinate(rect->right), coordinate(rect->bottom) };
    sim::for_each_focus_rect_pixel(r, [&](int x, int y) {
        if (surface->contains(x, y))
            surface->set_pixel(x, y, surface->pixel(x, y) ^ 0x00FFFFFF);
    });
}

} // namespace win16

namespace sim {

// The frame is walked as the platform draws it with an alternating pen: from the top-right
// pixel leftwards along the top, down the left side, rightwards along the bottom and up the
// right side, each pixel once; every other pixel, the first included, is inverted
// (DrawingTest.FocusRectInvertsEveryOtherFramePixelInTheRectanglesPhase). So a second call
// restores the picture.
void for_each_focus_rect_pixel(const win16::RECT& rect, const std::function<void(int x, int y)>& visit)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const int left = rect.left, top = rect.top, right = rect.right - 1, bottom = rect.bottom - 1;
    int step = 0;
    auto walk = [&](int x, int y) {
        if (step++ % 2 == 0)
            visit(x, y);
    };
    for (int x = right; x >= left; --x)
        walk(x, top);
    for (int y = top + 1; y <= bottom; ++y)
        walk(left, y);
    if (bottom > top) {
        for (int x = left + 1; x <= right; ++x)
            walk(x, bottom);
    }
    if (right > left) {
        for (int y = bottom - 1; y > top; --y)
            walk(right, y);
    }
}

bool focus_rect_inverts(const win16::RECT& rect, int x, int y)
{
    bool found = false;
    for_each_focus_rect_pixel(rect, [&](int px, int py) { found = found || (px == x && py == y); });
    return found;
}

} // namespace sim

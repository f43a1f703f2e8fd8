// Pixel surfaces (windows, bitmaps) and the screen's surface.
#include <algorithm>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/sim.h"

namespace sim::gdi {

namespace {

constexpr win16::COLORREF SCREEN_BACKGROUND = 0x00FFFFFF; // white, as a cleared desktop

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
Surface& screen()
{
    static Surface s;
    return s;
}

struct Registration {
    Registration()
    {
        // Drops everything drawn on the screen; screen_surface sizes it again on its next call.
        add_reset_hook([] { screen() = Surface {}; });
    }
};
const Registration s_registration;

} // namespace

// A negative side counts as 0, so -5 x 10 holds no pixels. The pixel count uses the clamped
// members, which must therefore be declared before m_pixels.
Surface::Surface(int width, int height, win16::COLORREF fill)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
}

win16::COLORREF Surface::pixel(int x, int y) const
{
    if (!contains(x, y))
        return CLR_INVALID;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

// Points outside are ignored, which draw_text relies on when it has no clip rectangle.
void Surface::set_pixel(int x, int y, win16::COLORREF color)
{
    if (contains(x, y))
        m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = color;
}

// Right and bottom are exclusive. The rectangle is cut to the surface first: on a width of 10,
// left -3 and right 4 paint columns 0 to 3. An empty or inverted rectangle paints nothing.
void Surface::fill(int left, int top, int right, int bottom, win16::COLORREF color)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = color;
}

void Surface::resize(int width, int height, win16::COLORREF fill)
{
    if (width == m_width && height == m_height)
        return;
    // Starts filled, then takes over the shared top-left part: going from 4 x 4 to 6 x 3 keeps 4 x
    // 3 pixels, and columns 4 and 5 show the fill colour.
    Surface resized(width, height, fill);
    for (int y = 0; y < std::min(m_height, resized.m_height); ++y)
        for (int x = 0; x < std::min(m_width, resized.m_width); ++x)
            resized.set_pixel(x, y, pixel(x, y));
    *this = std::move(resized);
}

// Follows the current screen size on each call. Drawing survives while the size is unchanged, and
// the reference names the same object each time.
Surface& screen_surface()
{
    auto& surface = screen();
    surface.resize(screen_width(), screen_height(), SCREEN_BACKGROUND);
    return surface;
}

} // namespace sim::gdi

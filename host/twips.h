// Twips and screen pixels for several values at once: the screen's resolution is asked for
// once (one device context) instead of once per value, with the same rules as the
// VBXTwipsToPixels family (truncation toward zero, a result clamped to 16 bits).
#pragma once

#include <algorithm>
#include <cstdint>

namespace host {

constexpr std::int64_t twips_per_inch = 1440;

struct ScreenScale {
    int x_per_inch;
    int y_per_inch;
    // Inline: a load converts four values for every control it makes.
    std::int16_t x_pixels(std::int32_t twips) const { return pixels(twips, x_per_inch); }
    std::int16_t y_pixels(std::int32_t twips) const { return pixels(twips, y_per_inch); }

    static std::int16_t pixels(std::int32_t twips, int per_inch)
    {
        const std::int64_t value = static_cast<std::int64_t>(twips) * per_inch / twips_per_inch;
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
    }
};

// The screen's pixels per inch on each axis, as they are now.
ScreenScale screen_scale();

// Twips to pixels for the places of many windows by one scale, each of the four values' last
// conversion kept: the controls of a form most often share their sizes, and many a Left or
// a Top.
class PlaceScale {
public:
    explicit PlaceScale(ScreenScale scale)
        : m_scale(scale)
    {
    }
    std::int16_t left(std::int32_t twips) { return m_left.pixels(twips, m_scale.x_per_inch); }
    std::int16_t top(std::int32_t twips) { return m_top.pixels(twips, m_scale.y_per_inch); }
    std::int16_t width(std::int32_t twips) { return m_width.pixels(twips, m_scale.x_per_inch); }
    std::int16_t height(std::int32_t twips) { return m_height.pixels(twips, m_scale.y_per_inch); }

private:
    struct Kept {
        std::int32_t twips = 0;
        std::int16_t value = 0; // 0 twips are 0 pixels at any scale
        std::int16_t pixels(std::int32_t given, int per_inch)
        {
            if (given != twips) {
                twips = given;
                value = ScreenScale::pixels(given, per_inch);
            }
            return value;
        }
    };
    ScreenScale m_scale;
    Kept m_left, m_top, m_width, m_height;
};

} // namespace host

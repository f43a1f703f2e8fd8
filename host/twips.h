// Twips and screen pixels for several values at once: the screen's resolution is asked for
// once (one device context) instead of once per value, with the same rules as the
// VBXTwipsToPixels family (truncation toward zero, a result clamped to 16 bits).
#pragma once

#include <cstdint>

namespace host {

struct ScreenScale {
    int x_per_inch;
    int y_per_inch;
    std::int16_t x_pixels(std::int32_t twips) const;
    std::int16_t y_pixels(std::int32_t twips) const;
};

// The screen's pixels per inch on each axis, as they are now.
ScreenScale screen_scale();

} // namespace host

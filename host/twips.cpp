// Twips (1440 per inch) and screen pixels, at the screen's resolution on each axis.
//
// Conversions truncate toward zero, negative values too (-15 twips at 96 pixels per inch is
// -1 pixel; -14 is 0), and a pixel result is clamped to the 16-bit range the API answers in.
#include <algorithm>
#include <cstdint>

#include "host/api/control_api.h"
#include "host/program.h"
#include "host/twips.h"
#include "platform/api/gdi.h"

namespace host {

namespace {

// Takes the place of a resolution that is missing or not positive, so a conversion can go on and
// never divides by zero.
constexpr int fallback_pixels_per_inch = 96;

int pixels_per_inch(win16::HDC dc, int index)
{
    // Without a device context the query is skipped, and the 0 then takes the same path to the
    // fallback as a zero or negative answer.
    int value = dc ? win16::GetDeviceCaps(dc, index) : 0;
    return value > 0 ? value : fallback_pixels_per_inch;
}

int screen_pixels_per_inch(int index)
{
    win16::HDC dc = win16::GetDC(nullptr);
    int value = pixels_per_inch(dc, index);
    if (dc)
        win16::ReleaseDC(nullptr, dc);
    return value;
}

std::int32_t pixels_to_twips(std::int32_t pixels, int pixels_per_inch)
{
    if (pixels_per_inch <= 0)
        pixels_per_inch = fallback_pixels_per_inch;
    // The way back does not restore what truncation dropped: those 6 pixels give 8640 / 96 = 90
    // twips, not 100.
    std::int64_t twips = static_cast<std::int64_t>(pixels) * twips_per_inch / pixels_per_inch;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(twips, INT32_MIN, INT32_MAX));
}

} // namespace

ScreenScale screen_scale()
{
    win16::HDC dc = win16::GetDC(nullptr);
    // Both axes are read from one context; if there is none, each becomes 96.
    ScreenScale scale { pixels_per_inch(dc, win16::LOGPIXELSX), pixels_per_inch(dc, win16::LOGPIXELSY) };
    if (dc)
        win16::ReleaseDC(nullptr, dc);
    return scale;
}

} // namespace host

extern "C" {

std::int16_t VBXTwipsToPixels(std::int32_t twips)
{
    return host::ScreenScale::pixels(twips, host::screen_pixels_per_inch(win16::LOGPIXELSX));
}

std::int16_t VBYTwipsToPixels(std::int32_t twips)
{
    return host::ScreenScale::pixels(twips, host::screen_pixels_per_inch(win16::LOGPIXELSY));
}

std::int32_t VBXPixelsToTwips(std::int16_t pixels)
{
    return host::pixels_to_twips(pixels, host::screen_pixels_per_inch(win16::LOGPIXELSX));
}

std::int32_t VBYPixelsToTwips(std::int16_t pixels)
{
    return host::pixels_to_twips(pixels, host::screen_pixels_per_inch(win16::LOGPIXELSY));
}
}

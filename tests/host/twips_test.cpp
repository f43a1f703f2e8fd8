// Twips and pixels at the screen's resolution.
#include "host/twips.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

using TwipsTest = HostFixture;

// An inch is 1440 twips, so a pixel is 15 twips at 96 ppi and 12 at 120 ppi. Truncation shows on
// the negative rows: -29 / 15 gives -1, where rounding down would give -2.
TEST_F(TwipsTest, TwipsToPixelsTruncatesTowardZero)
{
    struct Case {
        int pixels_per_inch;
        std::int32_t twips;
        std::int16_t pixels;
    };
    // The clamped rows also exercise the intermediate product: 100000000 * 96 is 9600000000, more
    // than 32 bits hold, and the quotient 6666666 is far above 32767.
    const Case cases[] = {
        { 96, 0, 0 },
        { 96, 1440, 96 },
        { 96, 15, 1 },
        { 96, 14, 0 },
        { 96, 29, 1 },
        { 96, -15, -1 },
        { 96, -14, 0 },
        { 96, -29, -1 },
        { 96, 32767, 2184 },
        { 96, -32768, -2184 },
        { 96, 100000000, 32767 }, // clamped to the 16-bit result
        { 96, -100000000, -32768 },
        { 120, 1440, 120 },
        { 120, 11, 0 },
        { 120, 12, 1 },
        { 120, -25, -2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.twips) + " twips at " + std::to_string(c.pixels_per_inch) + " ppi");
        // The resolution must be set before each conversion, since it is not an argument. Both
        // axes share it here, so X and Y must agree.
        sim::set_screen(640, 480, c.pixels_per_inch);
        EXPECT_EQ(VBXTwipsToPixels(c.twips), c.pixels);
        EXPECT_EQ(VBYTwipsToPixels(c.twips), c.pixels);
    }
}

TEST_F(TwipsTest, PixelsToTwips)
{
    struct Case {
        int pixels_per_inch;
        std::int16_t pixels;
        std::int32_t twips;
    };
    // The result needs 32 bits: 32767 * 15 is 491505. At 72 ppi a pixel is 20 twips, so -3 gives
    // -60.
    const Case cases[] = {
        { 96, 1, 15 },
        { 96, -1, -15 },
        { 96, 32767, 491505 },
        { 120, 1, 12 },
        { 72, -3, -60 },
        { 144, 1, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels) + " pixels at " + std::to_string(c.pixels_per_inch) + " ppi");
        sim::set_screen(640, 480, c.pixels_per_inch);
        EXPECT_EQ(VBXPixelsToTwips(c.pixels), c.twips);
        EXPECT_EQ(VBYPixelsToTwips(c.pixels), c.twips);
    }
}

// The conversions a load keeps from one control to the next: each value as the scale makes
// it afresh, whether it repeats the one before, changes, or comes back; the two axes apart.
TEST(PlaceScaleTest, EveryValueIsTheScalesWhetherItRepeatsOrNot)
{
    const host::ScreenScale screen { 96, 120 };
    host::PlaceScale place(screen);
    for (std::int32_t twips : { 0, 480, 480, 721, 480, -31, 0, 2'000'000, 2'000'000, 15 }) {
        SCOPED_TRACE(std::to_string(twips) + " twips");
        EXPECT_EQ(place.left(twips), screen.x_pixels(twips));
        EXPECT_EQ(place.width(twips), screen.x_pixels(twips));
        EXPECT_EQ(place.top(twips), screen.y_pixels(twips));
        EXPECT_EQ(place.height(twips + 1), screen.y_pixels(twips + 1));
    }
}

} // namespace
} // namespace host_test

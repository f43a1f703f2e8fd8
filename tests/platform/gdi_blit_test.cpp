// BitBlt between memory DCs and onto a window: copying, clipping, overlap, refusals.
#include "tests/platform/gdi_support.h"

namespace gdi_test {
namespace {

// A 4 x 3 source in which every pixel differs.
COLORREF source_colour(int x, int y) { return RGB(static_cast<BYTE>(10 + x), static_cast<BYTE>(20 + y), 0x30); }

// The bitmap stays selected in the returned DC, and its handle goes back through the pointer.
// SetPixel draws into the selected bitmap, so the selection has to come before the loops.
HDC source_dc(HBITMAP* bitmap)
{
    HDC dc = CreateCompatibleDC(nullptr);
    *bitmap = sim::create_bitmap(4, 3, 0);
    SelectObject(dc, *bitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(dc, x, y, source_colour(x, y));
    return dc;
}

struct BlitCase {
    const char* name;
    int x, y, width, height, source_x, source_y;
};

// The destination is 8 x 6. At -1, -2 only the source pixels 1 to 3 of row 2 land inside it,
// starting at its corner; at 6, 4 only a 2 x 2 corner does. The empty block must still succeed.
const BlitCase s_blit_cases[] = {
    { "whole source", 2, 1, 4, 3, 0, 0 },
    { "part of the source", 0, 0, 2, 2, 1, 1 },
    { "clipped at the destination's top-left", -1, -2, 4, 3, 0, 0 },
    { "clipped at the destination's bottom-right", 6, 4, 4, 3, 0, 0 },
    { "larger than the source", 1, 1, 6, 5, 0, 0 },
    { "source origin outside", 0, 0, 3, 3, -1, -1 },
    { "nothing", 3, 3, 0, 0, 0, 0 },
};

// GdiTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in twice.
class BitBltTest : public GdiTest, public ::testing::WithParamInterface<BlitCase> { };

TEST_P(BitBltTest, CopiesTheSourceBlockAndNothingElse)
{
    const auto& c = GetParam();
    HBITMAP source_bitmap = nullptr;
    HDC source = source_dc(&source_bitmap);
    HDC dest = memory_dc(8, 6, WHITE);
    ASSERT_TRUE(BitBlt(dest, c.x, c.y, c.width, c.height, source, c.source_x, c.source_y, SRCCOPY)) << c.name;
    auto image = *sim::dc_pixels(dest);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Maps a destination pixel back to its source. For the whole source placed at 2, 1,
            // pixel (3, 2) comes from (1, 1).
            int sx = x - c.x + c.source_x, sy = y - c.y + c.source_y;
            bool in_block = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            bool in_source = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
            // Pixels inside the block but without a source stay white. In the oversized case (5,
            // 1) maps to sx = 4, one past the source's last column.
            COLORREF expected = in_block && in_source ? source_colour(sx, sy) : WHITE;
            EXPECT_EQ(hex(image.at(x, y)), hex(expected)) << c.name << " at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BitBltTest, ::testing::ValuesIn(s_blit_cases));

// The block 0 to 3 moves one pixel to the right over itself. A plain left-to-right copy in place
// would spread the first pixel and give 0, 0, 0, 0, 0, 5.
TEST_F(GdiTest, BitBltWithinOneSurfaceReadsTheOldPixels)
{
    HDC dc = memory_dc(6, 1, WHITE);
    for (int x = 0; x < 6; ++x)
        SetPixel(dc, x, 0, RGB(static_cast<BYTE>(x), 0, 0));
    ASSERT_TRUE(BitBlt(dc, 1, 0, 4, 1, dc, 0, 0, SRCCOPY));
    const BYTE expected[] = { 0, 0, 1, 2, 3, 5 };
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(GetRValue(GetPixel(dc, x, 0)), expected[x]) << "x=" << x;
}

TEST_F(GdiTest, BitBltRefusesOtherOperationsAndInvalidDcs)
{
    HBITMAP bitmap = nullptr;
    HDC source = source_dc(&bitmap);
    HDC dest = memory_dc(4, 3, WHITE);
    EXPECT_FALSE(BitBlt(dest, 0, 0, 4, 3, source, 0, 0, 0x00660046)) << "only SRCCOPY";
    EXPECT_FALSE(BitBlt(dest, 0, 0, 4, 3, reinterpret_cast<HDC>(0x999), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(reinterpret_cast<HDC>(0x999), 0, 0, 4, 3, source, 0, 0, SRCCOPY));
    // A negative width is refused, unlike the zero width in the table above, which succeeds and
    // copies nothing.
    EXPECT_FALSE(BitBlt(dest, 0, 0, -1, 3, source, 0, 0, SRCCOPY));
    EXPECT_EQ(hex(GetPixel(dest, 0, 0)), hex(WHITE)) << "a refused copy changes nothing";
}

TEST_F(GdiTest, BitBltOntoAWindowPaintsItsClientArea)
{
    HWND window = make_window(10, 8);
    ASSERT_NE(window, nullptr);
    HBITMAP bitmap = nullptr;
    HDC source = source_dc(&bitmap);
    HDC dc = GetDC(window);
    ASSERT_TRUE(BitBlt(dc, 3, 2, 4, 3, source, 0, 0, SRCCOPY));
    // The pixels are read only after the DC has been released, so the drawing has to last in the
    // window itself.
    ReleaseDC(window, dc);
    auto pixels = sim::window_pixels(window);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(hex(pixels->at(3, 2)), hex(source_colour(0, 0)));
    // The last source pixel, (3, 2), lands at 3 + 3, 2 + 2. The check after it looks just left of
    // the block, which must stay untouched.
    EXPECT_EQ(hex(pixels->at(6, 4)), hex(source_colour(3, 2)));
    EXPECT_EQ(hex(pixels->at(2, 2)), hex(WHITE));
}

} // namespace
} // namespace gdi_test

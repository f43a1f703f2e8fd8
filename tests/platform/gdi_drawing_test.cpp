// Rectangle, MoveTo/LineTo, pixels, FillRect and DrawFocusRect on a memory DC, where the sim
// answers more than the platform's pixels show (those are conformance cases:
// tests/conformance/drawing_test.cpp).

#include "tests/platform/gdi_support.h"

namespace gdi_test {
namespace {

TEST_F(GdiTest, RectangleOnAnInvalidDcFails)
{
    EXPECT_FALSE(Rectangle(reinterpret_cast<HDC>(0x7777), 0, 0, 4, 4));
}

TEST_F(GdiTest, ConsecutiveLinesJoinWithoutAGap)
{
    // The bevel pattern: each LineTo starts where the last one stopped, so corners are filled.
    HDC dc = memory_dc(6, 6, WHITE);
    // The four lines run round the ring and back to its start. LineTo stops short of its end
    // point: the first line paints (1, 4), (1, 3) and (1, 2), and corner (1, 1) is filled because
    // the second line starts there.
    MoveTo(dc, 1, 4);
    LineTo(dc, 1, 1);
    LineTo(dc, 4, 1);
    LineTo(dc, 4, 4);
    LineTo(dc, 1, 4);
    auto image = *sim::dc_pixels(dc);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The range checks on both axes are needed because x == 1 alone would also accept (1,
            // 0) and (1, 5), which lie outside the ring.
            bool ring = (x == 1 || x == 4 || y == 1 || y == 4) && x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(hex(image.at(x, y)), hex(ring ? BLACK : WHITE)) << "at (" << x << ", " << y << ")";
        }
}

TEST_F(GdiTest, MoveToAnswersThePreviousPositionAsTwoSixteenBitHalves)
{
    HDC dc = memory_dc(4, 4, WHITE);
    EXPECT_EQ(MoveTo(dc, 10, 20), 0u) << "a new DC starts at (0, 0)";
    // x sits in the low half and y in the high half, so (10, 20) comes back as 0x0014000A.
    EXPECT_EQ(MoveTo(dc, -1, -2), static_cast<DWORD>(MAKELONG(10, 20)));
    // Each half is cut to 16 bits on its own: -1 gives 0xFFFF in the low half and -2 gives 0xFFFE
    // in the high half, with no borrow between them.
    EXPECT_EQ(MoveTo(dc, 0, 0), 0xFFFEFFFFu);
}

TEST_F(GdiTest, NullPenMovesWithoutPainting)
{
    HDC dc = memory_dc(6, 6, WHITE);
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 2);
    ASSERT_TRUE(LineTo(dc, 5, 2));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(hex(GetPixel(dc, x, 2)), hex(WHITE)) << "x=" << x;
    // MoveTo serves as the query here: the line painted nothing, yet the position must have
    // advanced to its end point.
    EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(5, 2)));
}

TEST_F(GdiTest, CreatedPenPaintsItsColour)
{
    HDC dc = memory_dc(6, 6, WHITE);
    HPEN pen = CreatePen(PS_SOLID, 1, DARK_GRAY);
    ASSERT_NE(pen, nullptr);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveTo(dc, 0, 0);
    LineTo(dc, 3, 0);
    // The line ends before (3, 0), so (2, 0) is the last pixel it paints.
    EXPECT_EQ(hex(GetPixel(dc, 2, 0)), hex(DARK_GRAY));
    // The pen must leave the DC first, because DeleteObject refuses a selected object.
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(GdiTest, PixelsOutsideTheSurfaceAreInvalid)
{
    HDC dc = memory_dc(4, 3, WHITE);
    EXPECT_EQ(SetPixel(dc, 1, 1, RED), RED);
    EXPECT_EQ(GetPixel(dc, 1, 1), RED);
    // One point just past each edge: on a 4 x 3 surface, x = 4 and y = 3 are the first coordinates
    // outside.
    const POINT outside[] = { { -1, 0 }, { 0, -1 }, { 4, 0 }, { 0, 3 } };
    for (auto p : outside) {
        EXPECT_EQ(SetPixel(dc, p.x, p.y, RED), 0xFFFFFFFFu) << p.x << "," << p.y;
        EXPECT_EQ(GetPixel(dc, p.x, p.y), 0xFFFFFFFFu) << p.x << "," << p.y;
    }
}

TEST_F(GdiTest, FillRectUsesTheGivenBrushNotTheSelectedOne)
{
    HDC dc = memory_dc(6, 6, WHITE);
    HBRUSH red = CreateSolidBrush(RED);
    // Right and bottom are exclusive, so the fill covers x 1 to 3 and y 1 to 2. The DC still has
    // its default white brush, so red can come only from the argument.
    RECT r { 1, 1, 4, 3 };
    EXPECT_EQ(FillRect(dc, &r, red), 1);
    EXPECT_EQ(hex(GetPixel(dc, 1, 1)), hex(RED));
    EXPECT_EQ(hex(GetPixel(dc, 3, 2)), hex(RED));
    EXPECT_EQ(hex(GetPixel(dc, 4, 2)), hex(WHITE)) << "right edge is outside";
    EXPECT_EQ(hex(GetPixel(dc, 3, 3)), hex(WHITE)) << "bottom edge is outside";
    EXPECT_TRUE(DeleteObject(red));
}

// A picture in which every pixel differs, so an inverted pixel cannot look unchanged.
void paint_pattern(HDC dc, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc, x, y, RGB(static_cast<BYTE>(x * 20), static_cast<BYTE>(y * 20), 0x55));
}

struct FocusCase {
    const char* name;
    RECT rect;
};

// The first two corners differ in parity (2 + 2 is even, 1 + 2 is odd), which matters for a
// pattern of alternating pixels. The last case has left equal to right, so it has height but no
// width.
const FocusCase s_focus_cases[] = {
    { "ordinary", { 2, 2, 9, 7 } },
    { "odd corner", { 1, 2, 8, 9 } },
    { "one pixel wide", { 4, 1, 5, 8 } },
    { "one pixel tall", { 1, 4, 9, 5 } },
    { "single pixel", { 3, 4, 4, 5 } },
    { "partly outside the surface", { -2, -2, 5, 5 } },
    { "empty", { 5, 5, 5, 9 } },
};

class FocusRectTest : public GdiTest, public ::testing::WithParamInterface<FocusCase> { };

// The expected pixels come from focus_rect_inverts, so this test ties DrawFocusRect to that rule
// instead of to a fixed picture. Checking the whole surface also catches pixels changed inside or
// outside the frame.
TEST_P(FocusRectTest, InvertsEveryOtherFramePixelOnlyAndASecondCallRestores)
{
    const auto& c = GetParam();
    HDC dc = memory_dc(10, 10, WHITE);
    paint_pattern(dc, 10, 10);
    auto before = *sim::dc_pixels(dc);
    DrawFocusRect(dc, &c.rect);
    auto after = *sim::dc_pixels(dc);
    const RECT& r = c.rect;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool inverted = sim::focus_rect_inverts(r, x, y);
            // The XOR flips the three colour bytes and leaves the top byte 0. Pixel (2, 2) starts
            // as 0x00552828 and becomes 0x00AAD7D7.
            COLORREF expected = inverted ? (before.at(x, y) ^ 0x00FFFFFF) : before.at(x, y);
            EXPECT_EQ(hex(after.at(x, y)), hex(expected)) << c.name << " at (" << x << ", " << y << ")";
        }
    }
    // XOR is its own inverse, so the same rectangle drawn again must give back the first picture
    // exactly.
    DrawFocusRect(dc, &c.rect);
    EXPECT_EQ(sim::dc_pixels(dc)->pixels, before.pixels) << c.name << ": drawing twice restores";
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusRectTest, ::testing::ValuesIn(s_focus_cases));

TEST_F(GdiTest, RectangleHelpers)
{
    RECT r {};
    EXPECT_TRUE(SetRect(&r, 1, 2, 10, 20));
    RECT copy {};
    EXPECT_TRUE(CopyRect(&copy, &r));
    // A negative amount moves each edge inwards by 5: { 1, 2, 10, 20 } becomes { 6, 7, 5, 15 }.
    // The left edge passes the right one, and the result is neither clamped nor swapped.
    EXPECT_TRUE(InflateRect(&copy, -5, -5));
    EXPECT_EQ(copy.left, 6);
    EXPECT_EQ(copy.top, 7);
    EXPECT_EQ(copy.right, 5);
    EXPECT_EQ(copy.bottom, 15);
    EXPECT_EQ(r.left, 1) << "the source is untouched";
    EXPECT_FALSE(CopyRect(nullptr, &r));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    // Left and top belong to the rectangle, right and bottom do not: (9, 19) is the last point
    // inside, while x = 10 or y = 20 is already out.
    struct {
        POINT p;
        BOOL inside;
    } points[] = { { { 1, 2 }, TRUE }, { { 9, 19 }, TRUE }, { { 10, 5 }, FALSE }, { { 5, 20 }, FALSE }, { { 0, 5 }, FALSE } };
    for (auto& c : points)
        EXPECT_EQ(PtInRect(&r, c.p), c.inside) << "(" << c.p.x << ", " << c.p.y << ")";
}

} // namespace
} // namespace gdi_test

// Rectangle, MoveTo/LineTo, pixels, FillRect and DrawFocusRect on a memory DC.
#include <vector>

#include "tests/platform/gdi_support.h"

namespace gdi_test {
namespace {

struct Probe {
    int x, y;
    COLORREF expected;
};

struct RectangleCase {
    const char* name;
    int pen;  // stock pen index
    int brush;  // stock brush index
    RECT rect;
    std::vector<Probe> probes;
};

// A 12 x 10 white bitmap; the frame is black and the fill light grey unless a case says.
const RectangleCase s_rectangle_cases[] = {
    { "black pen, grey brush", BLACK_PEN, LTGRAY_BRUSH, { 2, 3, 8, 7 },
        { { 2, 3, BLACK }, { 7, 3, BLACK }, { 2, 6, BLACK }, { 7, 6, BLACK }, { 5, 3, BLACK }, { 2, 5, BLACK },
            { 3, 4, LIGHT_GRAY }, { 6, 5, LIGHT_GRAY },
            { 8, 6, WHITE }, { 7, 7, WHITE }, { 1, 3, WHITE }, { 2, 2, WHITE }, { 8, 7, WHITE } } },
    { "corners given right to left, bottom to top", BLACK_PEN, LTGRAY_BRUSH, { 8, 7, 2, 3 },
        { { 2, 3, BLACK }, { 7, 6, BLACK }, { 4, 4, LIGHT_GRAY }, { 8, 6, WHITE }, { 7, 7, WHITE } } },
    { "null pen fills one pixel less on the right and bottom", NULL_PEN, LTGRAY_BRUSH, { 2, 3, 8, 7 },
        { { 2, 3, LIGHT_GRAY }, { 6, 5, LIGHT_GRAY }, { 7, 5, WHITE }, { 6, 6, WHITE }, { 1, 3, WHITE } } },
    { "null brush leaves the inside", BLACK_PEN, NULL_BRUSH, { 2, 3, 8, 7 },
        { { 2, 3, BLACK }, { 7, 6, BLACK }, { 3, 4, WHITE }, { 6, 5, WHITE } } },
    { "two pixels wide is all frame", BLACK_PEN, LTGRAY_BRUSH, { 4, 4, 6, 8 },
        { { 4, 4, BLACK }, { 5, 5, BLACK }, { 4, 7, BLACK }, { 6, 5, WHITE }, { 5, 8, WHITE } } },
    { "clipped at the bitmap's edges", BLACK_PEN, LTGRAY_BRUSH, { -3, -3, 5, 20 },
        { { 4, 0, BLACK }, { 0, 0, LIGHT_GRAY }, { 3, 9, LIGHT_GRAY }, { 5, 0, WHITE } } },
};

class RectangleTest : public GdiTest, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleTest, PaintsFrameInsideAndNothingOutside)
{
    const auto& c = GetParam();
    HDC dc = memory_dc(12, 10, WHITE);
    SelectObject(dc, GetStockObject(c.pen));
    SelectObject(dc, GetStockObject(c.brush));
    ASSERT_TRUE(Rectangle(dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
    for (const auto& p : c.probes)
        EXPECT_EQ(hex(GetPixel(dc, p.x, p.y)), hex(p.expected)) << c.name << " at (" << p.x << ", " << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, RectangleTest, ::testing::ValuesIn(s_rectangle_cases));

TEST_F(GdiTest, RectangleOnAnInvalidDcFails)
{
    EXPECT_FALSE(Rectangle(reinterpret_cast<HDC>(0x7777), 0, 0, 4, 4));
}

// The sloped lines' pixels are those measured on the platform (tests/probes/gdi_probe.cpp).
struct LineCase {
    const char* name;
    POINT from, to;
    std::vector<POINT> painted;  // every pixel the line paints, in any order
};

const LineCase s_line_cases[] = {
    { "rightward", { 1, 2 }, { 5, 2 }, { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 } } },
    { "leftward", { 5, 2 }, { 1, 2 }, { { 5, 2 }, { 4, 2 }, { 3, 2 }, { 2, 2 } } },
    { "downward", { 3, 1 }, { 3, 4 }, { { 3, 1 }, { 3, 2 }, { 3, 3 } } },
    { "upward", { 3, 4 }, { 3, 1 }, { { 3, 4 }, { 3, 3 }, { 3, 2 } } },
    { "diagonal", { 0, 0 }, { 4, 4 }, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } } },
    { "shallow slope", { 0, 0 }, { 6, 2 }, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 2 } } },
    { "shallow slope drawn backwards", { 6, 2 }, { 0, 0 }, { { 6, 2 }, { 5, 2 }, { 4, 1 }, { 3, 1 }, { 2, 1 }, { 1, 0 } } },
    { "steep slope", { 1, 0 }, { 3, 6 }, { { 1, 0 }, { 1, 1 }, { 2, 2 }, { 2, 3 }, { 2, 4 }, { 3, 5 } } },
    { "zero length paints nothing", { 4, 4 }, { 4, 4 }, {} },
};

class LineToTest : public GdiTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineToTest, PaintsFromTheStartUpToButNotIncludingTheEnd)
{
    const auto& c = GetParam();
    HDC dc = memory_dc(8, 8, WHITE);
    MoveTo(dc, c.from.x, c.from.y);
    ASSERT_TRUE(LineTo(dc, c.to.x, c.to.y));
    auto image = *sim::dc_pixels(dc);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool expected = false;
            for (auto p : c.painted)
                expected = expected || (p.x == x && p.y == y);
            EXPECT_EQ(hex(image.at(x, y)), hex(expected ? BLACK : WHITE)) << c.name << " at (" << x << ", " << y << ")";
        }
    }
    // The current position moved to the end point.
    EXPECT_EQ(MoveTo(dc, 0, 0), static_cast<DWORD>(MAKELONG(static_cast<WORD>(c.to.x), static_cast<WORD>(c.to.y)))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineToTest, ::testing::ValuesIn(s_line_cases));

TEST_F(GdiTest, ConsecutiveLinesJoinWithoutAGap)
{
    // The bevel pattern: each LineTo starts where the last one stopped, so corners are filled.
    HDC dc = memory_dc(6, 6, WHITE);
    MoveTo(dc, 1, 4);
    LineTo(dc, 1, 1);
    LineTo(dc, 4, 1);
    LineTo(dc, 4, 4);
    LineTo(dc, 1, 4);
    auto image = *sim::dc_pixels(dc);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool ring = (x == 1 || x == 4 || y == 1 || y == 4) && x >= 1 && x <= 4 && y >= 1 && y <= 4;
            EXPECT_EQ(hex(image.at(x, y)), hex(ring ? BLACK : WHITE)) << "at (" << x << ", " << y << ")";
        }
}

TEST_F(GdiTest, MoveToAnswersThePreviousPositionAsTwoSixteenBitHalves)
{
    HDC dc = memory_dc(4, 4, WHITE);
    EXPECT_EQ(MoveTo(dc, 10, 20), 0u) << "a new DC starts at (0, 0)";
    EXPECT_EQ(MoveTo(dc, -1, -2), static_cast<DWORD>(MAKELONG(10, 20)));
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
    EXPECT_EQ(hex(GetPixel(dc, 2, 0)), hex(DARK_GRAY));
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(GdiTest, PixelsOutsideTheSurfaceAreInvalid)
{
    HDC dc = memory_dc(4, 3, WHITE);
    EXPECT_EQ(SetPixel(dc, 1, 1, RED), RED);
    EXPECT_EQ(GetPixel(dc, 1, 1), RED);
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

const FocusCase s_focus_cases[] = {
    { "ordinary", { 2, 2, 9, 7 } },
    { "odd corner", { 1, 2, 8, 9 } },
    { "one pixel wide", { 4, 1, 5, 8 } },
    { "one pixel tall", { 1, 4, 9, 5 } },
    { "single pixel", { 3, 4, 4, 5 } },
    { "partly outside the surface", { -2, -2, 5, 5 } },
    { "empty", { 5, 5, 5, 9 } },
};

class FocusRectTest : public GdiTest, public ::testing::WithParamInterface<FocusCase> {};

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
            COLORREF expected = inverted ? (before.at(x, y) ^ 0x00FFFFFF) : before.at(x, y);
            EXPECT_EQ(hex(after.at(x, y)), hex(expected)) << c.name << " at (" << x << ", " << y << ")";
        }
    }
    DrawFocusRect(dc, &c.rect);
    EXPECT_EQ(sim::dc_pixels(dc)->pixels, before.pixels) << c.name << ": drawing twice restores";
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusRectTest, ::testing::ValuesIn(s_focus_cases));

// Which frame pixels the platform inverts, as tests/probes/win32_focus_rect_probe.cpp showed
// on a light-grey memory DC ('i' inverted): the phase follows the rectangle, not x + y.
struct MeasuredFocusRect {
    RECT rect;
    const char* rows[8];
};
const MeasuredFocusRect s_measured_focus_rects[] = {
    { { 0, 0, 7, 6 }, { "i.i.i.i.", "........", "i.....i.", "........", "i.....i.", ".i.i.i..", "........" } },
    { { 1, 1, 8, 7 }, { ".........", ".i.i.i.i.", ".........", ".i.....i.", ".........", ".i.....i.", "..i.i.i..", "........." } },
    { { 2, 1, 8, 7 }, { ".........", "...i.i.i.", "..i......", ".......i.", "..i......", ".......i.", "..i.i.i..", "........." } },
};

TEST_F(GdiTest, FocusRectInvertsThePixelsThePlatformInverts)
{
    for (const MeasuredFocusRect& c : s_measured_focus_rects) {
        HDC dc = memory_dc(10, 10, LIGHT_GRAY);
        DrawFocusRect(dc, &c.rect);
        auto after = *sim::dc_pixels(dc);
        for (int y = 0; y < 8 && c.rows[y]; ++y) {
            for (int x = 0; c.rows[y][x]; ++x) {
                const COLORREF expected = c.rows[y][x] == 'i' ? (LIGHT_GRAY ^ 0x00FFFFFF) : LIGHT_GRAY;
                EXPECT_EQ(hex(after.at(x, y)), hex(expected)) << "rect " << c.rect.left << "," << c.rect.top << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(GdiTest, RectangleHelpers)
{
    RECT r {};
    EXPECT_TRUE(SetRect(&r, 1, 2, 10, 20));
    RECT copy {};
    EXPECT_TRUE(CopyRect(&copy, &r));
    EXPECT_TRUE(InflateRect(&copy, -5, -5));
    EXPECT_EQ(copy.left, 6);
    EXPECT_EQ(copy.top, 7);
    EXPECT_EQ(copy.right, 5);
    EXPECT_EQ(copy.bottom, 15);
    EXPECT_EQ(r.left, 1) << "the source is untouched";
    EXPECT_FALSE(CopyRect(nullptr, &r));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    struct {
        POINT p;
        BOOL inside;
    } points[] = { { { 1, 2 }, TRUE }, { { 9, 19 }, TRUE }, { { 10, 5 }, FALSE }, { { 5, 20 }, FALSE }, { { 0, 5 }, FALSE } };
    for (auto& c : points)
        EXPECT_EQ(PtInRect(&r, c.p), c.inside) << "(" << c.p.x << ", " << c.p.y << ")";
}

} // namespace
} // namespace gdi_test

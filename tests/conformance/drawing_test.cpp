// Drawing on both backends, read back with GetPixel from a window's client area: the
// frame and fill of Rectangle (the null pen too), the pixels of lines, and the frame pixels
// DrawFocusRect inverts.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/conformance/backend.h"
#include "tests/conformance/message_trace.h"

namespace conformance {
namespace {

using namespace win16;

constexpr COLORREF WHITE = 0x00FFFFFF;
constexpr COLORREF BLACK = 0x00000000;
constexpr COLORREF LIGHT_GRAY = 0x00C0C0C0;
constexpr int kWidth = 12;
constexpr int kHeight = 10;

std::string hex(COLORREF c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c));
    return text;
}

struct Probe {
    int x, y;
    COLORREF expected;
};

struct RectangleCase {
    const char* name;
    int pen; // stock pen index
    int brush; // stock brush index
    RECT rect;
    std::vector<Probe> probes;
};

// On a 12 x 10 white client area; the frame is black and the fill light grey unless a case says.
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
    { "clipped at the client area's edges", BLACK_PEN, LTGRAY_BRUSH, { -3, -3, 5, 20 },
        { { 4, 0, BLACK }, { 0, 0, LIGHT_GRAY }, { 3, 9, LIGHT_GRAY }, { 5, 0, WHITE } } },
};

struct LineCase {
    const char* name;
    POINT from, to;
    std::vector<POINT> painted; // every pixel the line paints, in any order
};

// Every pixel a line paints: from the start up to but not including the end.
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

// Which frame pixels DrawFocusRect inverts on light grey ('i' inverted): the phase follows
// the rectangle, not x + y.
struct FocusRectPicture {
    RECT rect;
    const char* rows[8];
};
const FocusRectPicture s_focus_rect_pictures[] = {
    { { 0, 0, 7, 6 }, { "i.i.i.i.", "........", "i.....i.", "........", "i.....i.", ".i.i.i..", "........" } },
    { { 1, 1, 8, 7 }, { ".........", ".i.i.i.i.", ".........", ".i.....i.", ".........", ".i.....i.", "..i.i.i..", "........." } },
    { { 2, 1, 8, 7 }, { ".........", "...i.i.i.", "..i......", ".......i.", "..i......", ".......i.", "..i.i.i..", "........." } },
};

// A visible pop-up of kWidth x kHeight client pixels (no frame), its DC filled with one colour.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_test();
        m_trace.emplace();
        m_window = MessageTrace::popup(WS_VISIBLE, 300, 300, kWidth, kHeight);
        ASSERT_NE(m_window, nullptr) << backend_name();
        MessageTrace::pump(); // its first paint, before the test draws
        m_dc = GetDC(m_window);
        ASSERT_NE(m_dc, nullptr) << backend_name();
    }
    void TearDown() override
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
        if (m_window)
            DestroyWindow(m_window);
        MessageTrace::pump();
        m_trace.reset();
    }
    void fill(COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all { 0, 0, kWidth, kHeight };
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }

    std::optional<MessageTrace> m_trace; // made after start_test, which resets the sim
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

TEST_F(DrawingTest, RectanglePaintsFrameInsideAndNothingOutside)
{
    for (const RectangleCase& c : s_rectangle_cases) {
        fill(WHITE);
        HGDIOBJ old_pen = SelectObject(m_dc, GetStockObject(c.pen));
        HGDIOBJ old_brush = SelectObject(m_dc, GetStockObject(c.brush));
        EXPECT_TRUE(Rectangle(m_dc, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom)) << backend_name() << ": " << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(hex(GetPixel(m_dc, p.x, p.y)), hex(p.expected)) << backend_name() << ": " << c.name << " at (" << p.x << ", " << p.y << ")";
        SelectObject(m_dc, old_pen);
        SelectObject(m_dc, old_brush);
    }
}

TEST_F(DrawingTest, LineToPaintsFromTheStartUpToButNotIncludingTheEnd)
{
    for (const LineCase& c : s_line_cases) {
        fill(WHITE);
        HGDIOBJ old_pen = SelectObject(m_dc, GetStockObject(BLACK_PEN));
        MoveTo(m_dc, c.from.x, c.from.y);
        EXPECT_TRUE(LineTo(m_dc, c.to.x, c.to.y)) << backend_name() << ": " << c.name;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                bool expected = false;
                for (POINT p : c.painted)
                    expected = expected || (p.x == x && p.y == y);
                EXPECT_EQ(hex(GetPixel(m_dc, x, y)), hex(expected ? BLACK : WHITE)) << backend_name() << ": " << c.name << " at (" << x << ", " << y << ")";
            }
        }
        SelectObject(m_dc, old_pen);
    }
}

TEST_F(DrawingTest, FocusRectInvertsEveryOtherFramePixelInTheRectanglesPhase)
{
    for (const FocusRectPicture& c : s_focus_rect_pictures) {
        fill(LIGHT_GRAY);
        DrawFocusRect(m_dc, &c.rect);
        for (int y = 0; y < 8 && c.rows[y]; ++y) {
            for (int x = 0; c.rows[y][x]; ++x) {
                const COLORREF expected = c.rows[y][x] == 'i' ? (LIGHT_GRAY ^ 0x00FFFFFF) : LIGHT_GRAY;
                EXPECT_EQ(hex(GetPixel(m_dc, x, y)), hex(expected))
                    << backend_name() << ": rect " << c.rect.left << "," << c.rect.top << " at (" << x << ", " << y << ")";
            }
        }
    }
}

} // namespace
} // namespace conformance

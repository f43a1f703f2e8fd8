// The design window's four arrow buttons as they are on the screen, pixel by pixel, on both
// backends: the black frame, the raised bevel, the arrow picture and the focus rectangle.
// The expected image is drawn here from the painting rules, for the button's own size.
#include "tests/conformance/conformance_fixture.h"

namespace conformance {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLightGrey = 0xC0C0C0;
constexpr std::uint32_t kDarkGrey = 0x808080;
constexpr int kPicture = 15; // the arrow bitmaps are 15 x 15

// Black columns per row of the up and left arrows (first, last; -1 for none). The down arrow
// is the up arrow upside down, the right arrow the left one mirrored.
struct Span {
    int first;
    int last;
};
constexpr Span kUp[kPicture] = {
    { -1, -1 },
    { 7, 7 },
    { 6, 8 },
    { 5, 9 },
    { 4, 10 },
    { 3, 11 },
    { 2, 12 },
    { 6, 8 },
    { 6, 8 },
    { 6, 8 },
    { 6, 8 },
    { 6, 8 },
    { 6, 8 },
    { 6, 8 },
    { -1, -1 },
};
constexpr Span kLeft[kPicture] = {
    { -1, -1 },
    { -1, -1 },
    { 6, 6 },
    { 5, 6 },
    { 4, 6 },
    { 3, 6 },
    { 2, 13 },
    { 1, 13 },
    { 2, 13 },
    { 3, 6 },
    { 4, 6 },
    { 5, 6 },
    { 6, 6 },
    { -1, -1 },
    { -1, -1 },
};

bool in(const Span& span, int column) { return span.first >= 0 && column >= span.first && column <= span.last; }

struct ArrowButton {
    int id;
    const char* arrow;
};
constexpr ArrowButton kButtons[] = { { 1000, "left" }, { 1001, "right" }, { 1002, "up" }, { 1003, "down" } };

bool arrow_black(int id, int row, int column)
{
    switch (id) {
    case 1000: return in(kLeft[row], column);
    case 1001: return in(kLeft[row], kPicture - 1 - column);
    case 1002: return in(kUp[row], column);
    default: return in(kUp[kPicture - 1 - row], column);
    }
}

// A canvas with the platform's line rule: LineTo leaves out the end point.
class Canvas {
public:
    Canvas(int width, int height)
        : m_pixels { width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, kLightGrey) }
    {
    }
    void set(int x, int y, std::uint32_t color)
    {
        if (x >= 0 && y >= 0 && x < m_pixels.width && y < m_pixels.height)
            m_pixels.colors[static_cast<std::size_t>(y) * m_pixels.width + x] = color;
    }
    std::uint32_t get(int x, int y) const { return m_pixels.at(x, y); }
    void move_to(int x, int y) { m_x = x, m_y = y; }
    void line_to(int x, int y, std::uint32_t color)
    {
        const int dx = (x > m_x) - (x < m_x);
        const int dy = (y > m_y) - (y < m_y);
        for (int px = m_x, py = m_y; px != x || py != y; px += dx, py += dy)
            set(px, py, color);
        move_to(x, y);
    }
    const Pixels& pixels() const { return m_pixels; }

private:
    Pixels m_pixels;
    int m_x = 0;
    int m_y = 0;
};

// A raised button of this size: frame, two bevel rings, the arrow, the focus rectangle.
Pixels expected_button(int id, int width, int height, bool focused)
{
    Canvas canvas(width, height);
    for (int x = 0; x < width; ++x)
        canvas.set(x, 0, kBlack), canvas.set(x, height - 1, kBlack);
    for (int y = 0; y < height; ++y)
        canvas.set(0, y, kBlack), canvas.set(width - 1, y, kBlack);
    for (int i = 0; i < 2; ++i) {
        canvas.move_to(1 + i, height - 2 - i);
        canvas.line_to(1 + i, 1 + i, kWhite);
        canvas.line_to(width - 2 - i, 1 + i, kWhite);
        canvas.line_to(width - 2 - i, height - 2 - i, kDarkGrey);
        canvas.line_to(1 + i, height - 2 - i, kDarkGrey);
    }
    const int left = (width - kPicture + 1) / 2 - 1;
    const int top = (height - kPicture + 1) / 2;
    for (int row = 0; row < kPicture; ++row)
        for (int column = 0; column < kPicture; ++column)
            canvas.set(left + column, top + row, arrow_black(id, row, column) ? kBlack : kLightGrey);
    if (focused) {
        // The dotted rectangle 5 pixels inside: walking its frame from the top-right pixel
        // leftwards, down, rightwards and up, every other pixel is inverted, the first one
        // included (DrawingTest.FocusRectInvertsEveryOtherFramePixelInTheRectanglesPhase).
        const int l = 5, t = 5, r = width - 6, b = height - 6;
        std::vector<std::pair<int, int>> frame;
        for (int x = r; x >= l; --x)
            frame.emplace_back(x, t);
        for (int y = t + 1; y <= b; ++y)
            frame.emplace_back(l, y);
        for (int x = l + 1; x <= r; ++x)
            frame.emplace_back(x, b);
        for (int y = b - 1; y > t; --y)
            frame.emplace_back(r, y);
        for (std::size_t i = 0; i < frame.size(); i += 2)
            canvas.set(frame[i].first, frame[i].second, canvas.get(frame[i].first, frame[i].second) ^ 0xFFFFFF);
    }
    return canvas.pixels();
}

char symbol(std::uint32_t color)
{
    switch (color) {
    case kBlack: return '#';
    case kWhite: return 'w';
    case kLightGrey: return '.';
    case kDarkGrey: return 'd';
    case kLightGrey ^ 0xFFFFFF: return 'i';
    default: return '?';
    }
}

std::string picture(const Pixels& pixels)
{
    std::string text;
    for (int y = 0; y < pixels.height; ++y) {
        text += "\n  ";
        for (int x = 0; x < pixels.width; ++x)
            text += symbol(pixels.at(x, y));
    }
    return text;
}

void expect_same(const Pixels& seen, const Pixels& expected, const std::string& label)
{
    int wrong = 0;
    for (std::size_t i = 0; i < seen.colors.size() && i < expected.colors.size(); ++i)
        wrong += seen.colors[i] != expected.colors[i];
    EXPECT_EQ(wrong, 0) << label << ": " << wrong << " pixels differ; expected" << picture(expected) << "\ngot" << picture(seen);
}

class ArrowButtonsTest : public ConformanceTest {
protected:
    void SetUp() override { start(host::Mode::design); }
};

TEST_F(ArrowButtonsTest, RaisedAndFocusedButtonsPixelByPixel)
{
    host::Control control = add_tarvik({ { 0, "&File", "mnuFile" }, { 1, "&Open", "mnuOpen" } });
    std::vector<std::optional<Pixels>> raised;
    std::optional<Pixels> focused;
    int focus = 0;
    auto capture = [](int id) { return client_pixels(win16::GetDlgItem(open_dialog(), id)); };
    // Five tab stops lead from the caption field to the first arrow button.
    open_designer(control, {
                               Look { [&] {
                                   for (const ArrowButton& button : kButtons)
                                       raised.push_back(capture(button.id));
                               } },
                               Key { "Tab" },
                               Key { "Tab" },
                               Key { "Tab" },
                               Key { "Tab" },
                               Key { "Tab" },
                               Look { [&] {
                                   focus = focused_control_id();
                                   focused = capture(1000);
                               } },
                               Key { "Esc" },
                           });
    ASSERT_EQ(raised.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string label = std::string(backend_name()) + ": " + kButtons[i].arrow + " arrow, raised";
        ASSERT_TRUE(raised[i].has_value()) << label;
        // 15 x 15 dialog units at the dialog font's base units: 6 (its letters' mean
        // advance) by its cell height.
        EXPECT_EQ(raised[i]->width, 23) << label;
        EXPECT_EQ(raised[i]->height, (15 * text_font(TextFont::dialog).height + 4) / 8) << label;
        expect_same(*raised[i], expected_button(kButtons[i].id, raised[i]->width, raised[i]->height, false), label);
    }
    EXPECT_EQ(focus, 1000);
    ASSERT_TRUE(focused.has_value());
    expect_same(*focused, expected_button(1000, focused->width, focused->height, true), std::string(backend_name()) + ": left arrow, focused");
}

} // namespace
} // namespace conformance

// Golden pictures of the arrow buttons at the dialog's size (22 x 24 client area): frame,
// bevel rings, the picture of each id at its raised or pressed place, the focus rectangle.
#include "tests/painting/arrow_table.h"
#include "tests/painting/painting_fixture.h"

namespace painting_test {
namespace {

// The raised face: black frame; white left and top rings, dark-grey right and bottom rings.
const std::vector<std::string> s_raised_face = {
    "KKKKKKKKKKKKKKKKKKKKKK",
    "KWWWWWWWWWWWWWWWWWWWDK",
    "KWWWWWWWWWWWWWWWWWWDDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWW................DDK",
    "KWWDDDDDDDDDDDDDDDDDDK",
    "KWDDDDDDDDDDDDDDDDDDDK",
    "KKKKKKKKKKKKKKKKKKKKKK",
};

// The pressed face: a black border two pixels wide, no white or dark grey.
const std::vector<std::string> s_pressed_face = {
    "KKKKKKKKKKKKKKKKKKKKKK",
    "KKKKKKKKKKKKKKKKKKKKKK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KK..................KK",
    "KKKKKKKKKKKKKKKKKKKKKK",
    "KKKKKKKKKKKKKKKKKKKKKK",
};

struct ButtonCase {
    const char* name;
    int id;
    Arrow arrow;
};

const ButtonCase s_buttons[] = {
    { "outdent", IDC_OUTDENT, Arrow::left },
    { "indent", IDC_INDENT, Arrow::right },
    { "move up", IDC_MOVEUP, Arrow::up },
    { "move down", IDC_MOVEDOWN, Arrow::down },
};

struct StateCase {
    const char* name;
    UINT state;
};

const StateCase s_states[] = {
    { "raised", 0 },
    { "pressed", ODS_SELECTED },
    { "raised and focused", ODS_FOCUS },
    { "pressed and focused", ODS_SELECTED | ODS_FOCUS },
};

// The expected picture: the face, the 15 x 15 arrow with its top-left at (3, 5) raised or
// (5, 7) pressed, and the focus rectangle 5 pixels inside (inverting the frame pixels whose
// x + y is odd).
sim::PixelImage expected_button(Arrow arrow, UINT state)
{
    bool pressed = (state & ODS_SELECTED) != 0;
    auto image = image_from_text(pressed ? s_pressed_face : s_raised_face);
    int left = pressed ? 5 : 3, top = pressed ? 7 : 5;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 15; ++column)
            image.pixels[static_cast<std::size_t>((top + row) * image.width + left + column)]
                = arrow_black(arrow, column, row) ? BLACK : LIGHT_GRAY;
    if (state & ODS_FOCUS) {
        const RECT focus { 5, 5, 17, 19 };
        sim::for_each_focus_rect_pixel(focus, [&](int x, int y) {
            image.pixels[static_cast<std::size_t>(y * image.width + x)] ^= 0x00FFFFFF;
        });
    }
    return image;
}

class ArrowButtonTest : public PaintingTest, public ::testing::WithParamInterface<std::tuple<ButtonCase, StateCase>> { };

TEST_P(ArrowButtonTest, PaintsTheGoldenPicture)
{
    auto [button, state] = GetParam();
    auto actual = painted(22, 24, button.id, state.state);
    auto expected = expected_button(button.arrow, state.state);
    EXPECT_EQ(text_of(actual), text_of(expected)) << button.name << ", " << state.name
                                                  << " (K black, W white, D dark grey, . light grey; _ and d inverted light and dark grey)";
    EXPECT_EQ(actual.pixels, expected.pixels) << button.name << ", " << state.name << ": exact colours";
}

INSTANTIATE_TEST_SUITE_P(Buttons, ArrowButtonTest, ::testing::Combine(::testing::ValuesIn(s_buttons), ::testing::ValuesIn(s_states)));

TEST_F(PaintingTest, EveryRequestRepaintsTheWholeButton)
{
    // A focus change alone arrives as ODA_FOCUS; the button is still painted in full, so a
    // picture left over from earlier paints disappears.
    HWND button = make_button(22, 24);
    HDC dc = GetDC(button);
    paint(button, dc, IDC_MOVEUP, ODS_SELECTED | ODS_FOCUS);
    paint(button, dc, IDC_MOVEUP, ODS_FOCUS);
    paint(button, dc, IDC_MOVEUP, 0);
    ReleaseDC(button, dc);
    auto expected = expected_button(Arrow::up, 0);
    EXPECT_EQ(text_of(*sim::window_pixels(button)), text_of(expected));
}

struct MissingCase {
    const char* name;
    int id;
    int failing_creation; // which GDI creation of the paint fails (0: none)
};

// A paint creates the dark-grey pen, then the bitmap, then the memory DC.
const MissingCase s_missing_cases[] = {
    { "an owner-drawn id without a picture", 1234, 0 },
    { "the bitmap cannot be loaded", IDC_MOVEUP, 2 },
    { "the memory DC cannot be made", IDC_MOVEUP, 3 },
};

class MissingPictureTest : public PaintingTest, public ::testing::WithParamInterface<MissingCase> { };

TEST_P(MissingPictureTest, PaintsFrameBevelAndFocusWithoutAPicture)
{
    const auto& c = GetParam();
    for (UINT state : { UINT { 0 }, UINT { ODS_FOCUS } }) {
        HWND button = make_button(22, 24);
        HDC dc = GetDC(button);
        auto before = sim::accounting();
        if (c.failing_creation)
            sim::fail_nth(sim::Resource::gdi, c.failing_creation);
        paint(button, dc, c.id, state);
        EXPECT_EQ(sim::accounting(), before) << c.name << ": " << sim::describe(sim::accounting());
        ReleaseDC(button, dc);
        auto expected = image_from_text(s_raised_face);
        if (state & ODS_FOCUS) {
            sim::for_each_focus_rect_pixel(RECT { 5, 5, 17, 19 }, [&](int x, int y) {
                expected.pixels[static_cast<std::size_t>(y * 22 + x)] ^= 0x00FFFFFF;
            });
        }
        EXPECT_EQ(text_of(*sim::window_pixels(button)), text_of(expected)) << c.name << (state ? ", focused" : "");
        DestroyWindow(button);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingPictureTest, ::testing::ValuesIn(s_missing_cases));

TEST_F(PaintingTest, WithoutTheDarkGreyPenTheBevelIsStillPaintedAndNothingLeaks)
{
    HWND button = make_button(22, 24);
    HDC dc = GetDC(button);
    auto before = sim::accounting();
    sim::fail_nth(sim::Resource::gdi, 1);
    paint(button, dc, IDC_MOVEUP, 0);
    EXPECT_EQ(sim::accounting(), before) << sim::describe(sim::accounting());
    EXPECT_EQ(sim::refused_deletions(), 0);
    auto pixels = *sim::window_pixels(button);
    EXPECT_EQ(pixels.at(1, 1), WHITE);
    EXPECT_EQ(pixels.at(3, 6), LIGHT_GRAY) << "the picture is still copied";
    ReleaseDC(button, dc);
}

} // namespace
} // namespace painting_test

// What one paint makes and gives back: nothing outlives it, stock objects are never
// deleted, the DC keeps its selection and mode, and nothing is cached between paints. Also
// the geometry at sizes other than the dialog's.
#include "tests/painting/arrow_table.h"
#include "tests/painting/painting_fixture.h"

namespace painting_test {
namespace {

TEST_F(PaintingTest, AThousandPaintsLeaveNoObjectAndTheDcAsItWas)
{
    HWND button = make_button(22, 24);
    HDC dc = GetDC(button);
    // The DC comes with a pen and a brush of the caller's own, which must be back afterwards.
    HPEN own_pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH own_brush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ original_pen = SelectObject(dc, own_pen);
    HGDIOBJ original_brush = SelectObject(dc, own_brush);
    const auto before = sim::accounting();
    const auto state_before = *sim::device_context_state(dc);
    const int ids[] = { IDC_OUTDENT, IDC_INDENT, IDC_MOVEUP, IDC_MOVEDOWN };
    const UINT states[] = { 0, ODS_SELECTED, ODS_FOCUS, ODS_SELECTED | ODS_FOCUS };
    for (int n = 0; n < 1000; ++n) {
        int creations = sim::creations(sim::Resource::gdi);
        paint(button, dc, ids[n % 4], states[(n / 4) % 4]);
        // The pen, the bitmap (loaded afresh every time) and the memory DC.
        ASSERT_EQ(sim::creations(sim::Resource::gdi) - creations, 3) << "paint " << n;
        auto after = sim::accounting();
        ASSERT_EQ(after, before) << "paint " << n << ": " << sim::describe(after);
        auto state = *sim::device_context_state(dc);
        ASSERT_EQ(state.pen, state_before.pen) << "paint " << n;
        ASSERT_EQ(state.brush, state_before.brush) << "paint " << n;
        ASSERT_EQ(state.map_mode, state_before.map_mode) << "paint " << n;
    }
    EXPECT_EQ(sim::refused_deletions(), 0) << "no stock or selected object was given to DeleteObject";
    SelectObject(dc, original_pen);
    SelectObject(dc, original_brush);
    EXPECT_TRUE(DeleteObject(own_pen));
    EXPECT_TRUE(DeleteObject(own_brush));
    ReleaseDC(button, dc);
    DestroyWindow(button);
    EXPECT_EQ(sim::accounting().gdi_objects, 0);
    EXPECT_EQ(sim::accounting().device_contexts, 0);
}

struct Probe {
    int x, y;
    COLORREF expected;
    const char* what;
};

struct SizeCase {
    const char* name;
    int width, height;
    int id;
    UINT state;
    std::vector<Probe> probes;
};

// Rings and picture places follow the client size; the centring divides with truncation
// toward zero, which shows when the button is narrower than its picture.
const SizeCase s_size_cases[] = {
    { "wide raised", 40, 20, IDC_MOVEUP, 0,
        { { 0, 0, BLACK, "frame" }, { 39, 19, BLACK, "frame" }, { 1, 18, WHITE, "outer left ring" },
            { 2, 17, WHITE, "inner left ring" }, { 38, 1, DARK_GRAY, "outer right ring top end" },
            { 37, 2, DARK_GRAY, "inner right ring top end" }, { 37, 17, DARK_GRAY, "inner bottom ring" },
            { 38, 18, DARK_GRAY, "outer bottom ring" }, { 3, 3, LIGHT_GRAY, "face" },
            // Picture at x = (40 - 15 + 1) / 2 - 1 = 12, y = (20 - 15 + 1) / 2 = 3: the tip at (19, 4).
            { 19, 4, BLACK, "arrow tip" }, { 19, 3, LIGHT_GRAY, "above the tip" }, { 18, 4, LIGHT_GRAY, "left of the tip" } } },
    { "wide pressed", 40, 20, IDC_MOVEUP, ODS_SELECTED,
        { { 1, 1, BLACK, "inner frame" }, { 38, 18, BLACK, "inner frame" }, { 2, 2, LIGHT_GRAY, "face" },
            { 21, 6, BLACK, "arrow tip two pixels right and down" }, { 19, 4, LIGHT_GRAY, "the raised tip's place" } } },
    { "narrower than the picture", 13, 14, IDC_INDENT, 0,
        // x = (13 - 15 + 1) / 2 - 1 = 0 - 1 = -1 (toward zero; flooring would give -2), y = 0:
        // the right arrow's pixel (8, 2) is black and lands at (7, 2), its neighbours are grey.
        { { 7, 2, BLACK, "right arrow (8, 2)" }, { 6, 2, LIGHT_GRAY, "right arrow (7, 2)" },
            { 8, 2, LIGHT_GRAY, "right arrow (9, 2)" } } },
};

class SizeTest : public PaintingTest, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(SizeTest, RingsAndPictureFollowTheClientSize)
{
    const auto& c = GetParam();
    auto image = painted(c.width, c.height, c.id, c.state);
    for (const auto& p : c.probes)
        EXPECT_EQ(letter_of(image.at(p.x, p.y)), letter_of(p.expected)) << c.name << ": " << p.what << " at (" << p.x << ", " << p.y << ")\n"
                                                                        << text_of(image);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeTest, ::testing::ValuesIn(s_size_cases));

TEST_F(PaintingTest, TheFocusRectangleFollowsTheItemRectangleNotTheClientArea)
{
    // rcItem is where the focus goes; the face uses the client rectangle of hwndItem.
    HWND button = make_button(22, 24);
    HDC dc = GetDC(button);
    paint(button, dc, IDC_MOVEUP, 0);
    auto plain = *sim::window_pixels(button);
    DRAWITEMSTRUCT item {};
    item.CtlID = IDC_MOVEUP;
    item.itemState = ODS_FOCUS;
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = RECT { 2, 2, 20, 20 };
    TARVIK::DRAWARROWBUTTON(&item);
    auto focused = *sim::window_pixels(button);
    ReleaseDC(button, dc);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 22; ++x) {
            const bool inverted = sim::focus_rect_inverts(RECT { 7, 7, 15, 15 }, x, y);
            COLORREF expected = inverted ? plain.at(x, y) ^ 0x00FFFFFF : plain.at(x, y);
            EXPECT_EQ(focused.at(x, y), expected) << "(" << x << ", " << y << ")";
        }
}

} // namespace
} // namespace painting_test

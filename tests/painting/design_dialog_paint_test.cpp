// The arrow buttons inside the DESIGN dialog: the owner-drawn buttons ask the dialog to paint
// them, and what lands in each button is what the painting code paints for its id.
#include <map>

#include "platform/sim/input.h"
#include "tests/painting/painting_fixture.h"

namespace painting_test {
namespace {

const int s_arrow_ids[] = { IDC_OUTDENT, IDC_INDENT, IDC_MOVEUP, IDC_MOVEDOWN };

std::map<int, sim::PixelImage>& shown()
{
    static std::map<int, sim::PixelImage> images;
    return images;
}

// Paints the arrow buttons as the design dialog does; at Cancel keeps what they show.
LRESULT painting_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return 1;
    case WM_DRAWITEM:
        return 0;
    case WM_COMMAND:
        if (wparam == IDCANCEL) {
            for (int id : s_arrow_ids)
                if (auto pixels = sim::window_pixels(GetDlgItem(dialog, id)))
                    shown()[id] = *pixels;
            EndDialog(dialog, IDCANCEL);
        }
        return 1;
    default:
        return 0;
    }
}

LRESULT drawing_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DRAWITEM) {
        TARVIK::DRAWARROWBUTTON(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return 1;
    }
    return painting_procedure(dialog, message, wparam, lparam);
}

TEST_F(PaintingTest, TheDialogsArrowButtonsShowTheirPictures)
{
    shown().clear();
    sim::queue_action(sim::Key { "Esc" });
    ASSERT_EQ(DialogBoxParam(test_instance(), "DESIGN", nullptr, drawing_procedure, 0), IDCANCEL);
    EXPECT_TRUE(sim::failures().empty());
    for (int id : s_arrow_ids) {
        ASSERT_EQ(shown().count(id), 1u) << "button " << id << " was never painted";
        const auto& image = shown()[id];
        ASSERT_GT(image.width, 15) << "button " << id;
        ASSERT_GT(image.height, 15) << "button " << id;
        auto expected = painted(image.width, image.height, id, 0);
        EXPECT_EQ(text_of(image), text_of(expected)) << "button " << id;
    }
    EXPECT_EQ(sim::accounting().gdi_objects, 0) << sim::describe(sim::accounting());
    EXPECT_EQ(sim::accounting().device_contexts, 0) << sim::describe(sim::accounting());
}

} // namespace
} // namespace painting_test

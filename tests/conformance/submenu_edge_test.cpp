// Where a submenu opens beside the screen's right edge, on both backends: one that ends
// exactly on the edge still opens to the right of its parent; one pixel further it opens to
// the left. The positions are found from the menus' own sizes on the backend that runs.
#include <string>

#include "tests/conformance/conformance_fixture.h"

namespace conformance {
namespace {

class SubmenuEdgeTest : public ConformanceTest {
protected:
    // The top menu at (x, 100) with its cascade opened by the keyboard: the open menus' rects.
    std::vector<win16::RECT> cascade_at(int x)
    {
        win16::HMENU submenu = win16::CreatePopupMenu();
        win16::AppendMenu(submenu, win16::MF_STRING, 101, "A submenu entry");
        win16::AppendMenu(submenu, win16::MF_STRING, 102, "Two");
        win16::HMENU menu = win16::CreatePopupMenu();
        win16::AppendMenu(menu, win16::MF_STRING, 100, "One");
        win16::AppendMenu(menu, win16::MF_POPUP, reinterpret_cast<win16::UINT_PTR>(submenu), "Cascade");
        std::vector<win16::RECT> seen;
        expect_clean_run(run_with_user({ Key { "End" }, Key { "Right" }, Look { [&] { seen = open_menus(); } }, Dismiss {} },
            [&] { win16::TrackPopupMenu(menu, win16::TPM_LEFTALIGN, x, 100, 0, form().hwnd(), nullptr); }));
        win16::DestroyMenu(menu);
        return seen;
    }
};

std::string rect_text(const win16::RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

TEST_F(SubmenuEdgeTest, SubmenuEndingOnTheRightEdgeOpensToTheRight)
{
    SCOPED_TRACE(backend_name());
    const int screen_right = win16::GetSystemMetrics(win16::SM_CXSCREEN);
    // Away from the edge: the submenu's width and where it stands against its parent.
    const std::vector<win16::RECT> free = cascade_at(100);
    ASSERT_EQ(free.size(), 2u);
    const int into_parent = free[0].right - free[1].left; // the overlap with the parent
    ASSERT_GT(free[1].left, free[0].left) << "expected the submenu to the right: " << rect_text(free[0]) << " / " << rect_text(free[1]);
    const int exact = 100 + screen_right - free[1].right;

    const std::vector<win16::RECT> on_edge = cascade_at(exact);
    ASSERT_EQ(on_edge.size(), 2u);
    EXPECT_EQ(on_edge[1].right, screen_right) << rect_text(on_edge[1]);
    EXPECT_EQ(on_edge[0].right - on_edge[1].left, into_parent) << "expected it still to the right of " << rect_text(on_edge[0]) << ", found " << rect_text(on_edge[1]);

    const std::vector<win16::RECT> past = cascade_at(exact + 1);
    ASSERT_EQ(past.size(), 2u);
    EXPECT_LT(past[1].left, past[0].left) << "expected it to the left of " << rect_text(past[0]) << ", found " << rect_text(past[1]);
    EXPECT_LE(past[1].right, screen_right);
}

} // namespace
} // namespace conformance

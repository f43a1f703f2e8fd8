// Where TrackPopupMenu puts the menu and its submenus on the 640 x 480 screen.
#include "tests/platform/menu_support.h"

namespace menu_test {
namespace {

using MenuPlacementTest = MenuTest;

// `count` entries with captions of `length` letters m (9 pixels each in the menu font):
// 38 + 9 * length wide, 6 + 17 * count high.
std::vector<Item> entries(int count, int length, UINT first_id = 1)
{
    std::vector<Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({ std::string(static_cast<std::size_t>(length), 'm'), MF_STRING, static_cast<UINT>(first_id + i) });
    return items;
}

std::string describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

struct Expected {
    RECT rect;
    bool flipped_left = false;
    bool moved_up = false;
    bool shifted = false;
    bool clamped = false;
};

void expect_placement(const sim::CascadePlacement& got, const Expected& want)
{
    EXPECT_EQ(describe(got.rect), describe(want.rect));
    EXPECT_EQ(got.flipped_left, want.flipped_left);
    EXPECT_EQ(got.moved_up, want.moved_up);
    EXPECT_EQ(got.shifted, want.shifted);
    EXPECT_EQ(got.clamped, want.clamped);
}

TEST_F(MenuPlacementTest, SizeFollowsTheWidestShownCaption)
{
    HMENU menu = build({ { "&Open", MF_STRING, 1 }, separator(), { "Salt && Pepper", MF_STRING, 2 }, { "x", MF_STRING, 3 } });
    const auto size = sim::menu_size(menu);
    EXPECT_EQ(size.width, 38 + 70) << "\"Salt & Pepper\" is 70 pixels wide in the menu font";
    EXPECT_EQ(size.height, 6 + sim::menu_entry_height() * 3 + 9);
    HMENU empty = CreatePopupMenu();
    EXPECT_EQ(sim::menu_size(empty).width, 38);
    EXPECT_EQ(sim::menu_size(empty).height, 6);
}

TEST_F(MenuPlacementTest, TopMenuIsAlignedOnThePointAndKeptOnTheScreen)
{
    struct Row {
        const char* label;
        int count; // entries of 4 characters: the menu is 74 wide
        int x, y;
        UINT flags;
        Expected expected;
    };
    const Row rows[] = {
        { "left", 3, 100, 50, TPM_LEFTALIGN, { { 100, 50, 174, 107 } } },
        { "centred", 3, 100, 50, TPM_CENTERALIGN, { { 63, 50, 137, 107 } } },
        { "right", 3, 100, 50, TPM_RIGHTALIGN, { { 26, 50, 100, 107 } } },
        { "right button changes nothing", 3, 100, 50, TPM_RIGHTBUTTON, { { 100, 50, 174, 107 } } },
        { "crosses the right edge", 3, 600, 50, TPM_LEFTALIGN, { .rect = { 566, 50, 640, 107 }, .shifted = true } },
        { "crosses the left edge", 3, 50, 50, TPM_RIGHTALIGN, { .rect = { 0, 50, 74, 107 }, .shifted = true } },
        { "crosses the bottom", 3, 100, 450, TPM_LEFTALIGN, { .rect = { 100, 423, 174, 480 }, .shifted = true } },
        { "off the top-left", 3, -20, -10, TPM_LEFTALIGN, { .rect = { 0, 0, 74, 57 }, .shifted = true } },
        { "exactly fits the corner", 3, 566, 423, TPM_LEFTALIGN, { { 566, 423, 640, 480 } } },
        { "past the corner", 3, 640, 480, TPM_CENTERALIGN, { .rect = { 566, 423, 640, 480 }, .shifted = true } },
        { "taller than the screen", 40, 100, 200, TPM_LEFTALIGN, { .rect = { 100, 0, 174, 480 }, .clamped = true } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        sim::reset();
        SetUp();
        HMENU menu = build(entries(row.count, 4));
        queue({ sim::Dismiss {} });
        EXPECT_TRUE(TrackPopupMenu(menu, row.flags, row.x, row.y, 0, m_owner, nullptr));
        ASSERT_NE(sim::last_track(), nullptr);
        ASSERT_EQ(sim::last_track()->placement.size(), 1u);
        expect_placement(sim::last_track()->placement[0], row.expected);
    }
}

TEST_F(MenuPlacementTest, SubmenusCascadeRightOrLeftAndMoveUpToStayOnTheScreen)
{
    struct Row {
        const char* label;
        int parent_length; // caption length of the parent's entries
        int x, y; // where the parent is shown, left aligned
        int entry; // the parent entry opening the submenu (of 3)
        int sub_count; // entries of 4 characters in the submenu: 74 wide
        Expected parent;
        Expected sub;
    };
    const Row rows[] = {
        // Entry 1 of a parent at (100, 50): entry top 50 + 3 + 17 = 70; the submenu starts 4
        // pixels inside the parent's right edge, 3 above the entry's top; opened to the left
        // it ends 3 pixels inside the parent's left edge.
        { "to the right", 4, 100, 50, 1, 3, { { 100, 50, 174, 107 } }, { { 170, 67, 244, 124 } } },
        { "flipped left", 4, 500, 50, 1, 3, { { 500, 50, 574, 107 } }, { .rect = { 429, 67, 503, 124 }, .flipped_left = true } },
        // Entry 2 of a parent at y 400: entry 437..454; 434 + 57 crosses 480, so the submenu's
        // bottom goes to 454 + 3.
        { "moved up", 4, 100, 400, 2, 3, { { 100, 400, 174, 457 } }, { .rect = { 170, 400, 244, 457 }, .moved_up = true } },
        { "flipped and moved up", 4, 500, 400, 2, 3, { { 500, 400, 574, 457 } }, { .rect = { 429, 400, 503, 457 }, .flipped_left = true, .moved_up = true } },
        // A parent of 614 pixels at 0: no room on either side, so the submenu is shifted to
        // touch the right edge.
        { "no room on either side", 64, 0, 50, 0, 3, { { 0, 50, 614, 107 } }, { .rect = { 566, 50, 640, 107 }, .shifted = true } },
        // A parent of 506 pixels at 71 leaves no room on the right; opened to the left the
        // submenu starts exactly on the left edge, which it may. One pixel further left it
        // would cross that edge, so it is shifted onto the screen from the right instead.
        { "flipped onto the left edge", 52, 71, 50, 1, 3, { { 71, 50, 577, 107 } }, { .rect = { 0, 67, 74, 124 }, .flipped_left = true } },
        { "one pixel past the left edge", 52, 70, 50, 1, 3, { { 70, 50, 576, 107 } }, { .rect = { 566, 67, 640, 124 }, .shifted = true } },
        // 27 entries (465 high) from entry 0 at y 103: moving up would cross the top, so it is
        // shifted to touch the bottom.
        { "no room above", 4, 100, 100, 0, 27, { { 100, 100, 174, 157 } }, { .rect = { 170, 15, 244, 480 }, .shifted = true } },
        { "taller than the screen", 4, 100, 50, 0, 40, { { 100, 50, 174, 107 } }, { .rect = { 170, 0, 244, 480 }, .clamped = true } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        sim::reset();
        SetUp();
        std::vector<Item> parent = entries(3, row.parent_length, 1);
        parent[static_cast<std::size_t>(row.entry)] = Item { std::string(static_cast<std::size_t>(row.parent_length), 's'), MF_POPUP, 0, entries(row.sub_count, 4, 100) };
        HMENU menu = build(parent);
        queue({ sim::PickPath { { "#" + std::to_string(row.entry), "#0" } } });
        EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, row.x, row.y, 0, m_owner, nullptr));
        ASSERT_NE(sim::last_track(), nullptr);
        EXPECT_EQ(sim::last_track()->outcome, sim::TrackOutcome::picked) << failures_text();
        ASSERT_EQ(sim::last_track()->placement.size(), 2u);
        expect_placement(sim::last_track()->placement[0], row.parent);
        expect_placement(sim::last_track()->placement[1], row.sub);
    }
}

} // namespace
} // namespace menu_test

// The run-time pop-up on both backends: where the menu and its submenu open on a 640 x 480
// screen, the flags the properties give (alignment, mouse button), the click region, and
// Click raised only after the menu has closed.
#include <algorithm>

#include "tests/conformance/conformance_fixture.h"

namespace conformance {
namespace {

// The platform's menu metrics, measured: an entry is the menu font's cell plus 4 pixels
// high, a separator 9, the frame 3 pixels; a submenu overlaps its parent by 4 pixels on the
// right and by 3 when it opens to the left.
const int kEntry = text_font(TextFont::menu).height + 4;
constexpr int kSeparator = 9;
constexpr int kFrame = 3;
constexpr int kOverlapRight = 4;
constexpr int kOverlapLeft = 3;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTwipsPerPixel = 15;

const std::vector<Entry> kFlatMenu = {
    { 0, "&Open", "mnuOpen" },
    { 0, "&Save", "mnuSave" },
    { 0, "E&xit", "mnuExit" },
};

// "More" is the fourth row: two entries and a separator stand above it.
const std::vector<Entry> kCascade = {
    { 0, "One", "mnuOne" },
    { 0, "Two", "mnuTwo" },
    { 0, "-", "mnuBar" },
    { 0, "More", "mnuMore" },
    { 1, "Sub one", "mnuSubOne" },
    { 1, "Sub two", "mnuSubTwo" },
};
const int kMoreTop = kFrame + 2 * kEntry + kSeparator; // from the top menu's top

int width(const win16::RECT& r) { return r.right - r.left; }
int height(const win16::RECT& r) { return r.bottom - r.top; }

class PopupTest : public ConformanceTest {
protected:
    host::Control menu_at(const std::vector<Entry>& entries, int x, int y, int alignment = 0, int mouse_button = 0)
    {
        host::Control control = add_tarvik(entries);
        set(control, "MenuX", x * kTwipsPerPixel);
        set(control, "MenuY", y * kTwipsPerPixel);
        set(control, "MenuAlignment", alignment);
        set(control, "MouseButton", mouse_button);
        return control;
    }
};

// The top menu: the point is its top-left, top-centre or top-right corner; a menu that
// would cross an edge is shifted to touch it.
struct PlacementRow {
    const char* label;
    int alignment; // MenuAlignment: 0 left, 1 right, 2 centred
    int x;
    int y;
};
const PlacementRow kPlacementRows[] = {
    { "left aligned", 0, 200, 100 },
    { "right aligned", 1, 200, 100 },
    { "centred", 2, 200, 100 },
    { "left aligned across the right and bottom edges", 0, 630, 470 },
    { "right aligned across the left edge", 1, 5, 5 },
    { "centred across the right edge", 2, 635, 50 },
};

TEST_F(PopupTest, TopMenuPlacement)
{
    for (const PlacementRow& row : kPlacementRows) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + row.label);
        host::Control control = menu_at(kFlatMenu, row.x, row.y, row.alignment);
        std::vector<win16::RECT> seen;
        show_menu(control, { Look { [&] { seen = open_menus(); } }, Dismiss {} });
        ASSERT_EQ(seen.size(), 1u);
        const win16::RECT& r = seen[0];
        const int w = width(r);
        int left = row.alignment == 0 ? row.x : row.alignment == 1 ? row.x - w
                                                                   : row.x - w / 2;
        left = std::clamp(left, 0, kScreenWidth - w);
        const int top = std::clamp(row.y, 0, kScreenHeight - height(r));
        EXPECT_EQ(r.left, left) << describe(r);
        EXPECT_EQ(r.top, top) << describe(r);
        EXPECT_EQ(height(r), 2 * kFrame + 3 * kEntry) << describe(r);
        EXPECT_TRUE(clicks().empty());
        EXPECT_TRUE(form().remove_control(control).ok());
    }
}

// MenuHWnd holds a window handle in 16 bits: the point is then relative to that window's
// client area, which the cut handle still names.
TEST_F(PopupTest, PointRelativeToAWindowNamedBySixteenBits)
{
    host::Control control = menu_at(kFlatMenu, 30, 20);
    set(control, "MenuHWnd", static_cast<std::int32_t>(win16::window_handle_to_word(form().hwnd())));
    win16::POINT origin { 0, 0 };
    win16::ClientToScreen(form().hwnd(), &origin);
    std::vector<win16::RECT> seen;
    show_menu(control, { Look { [&] { seen = open_menus(); } }, Dismiss {} });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].left, origin.x + 30) << describe(seen[0]) << ", client origin " << origin.x << "," << origin.y;
    EXPECT_EQ(seen[0].top, origin.y + 20) << describe(seen[0]) << ", client origin " << origin.x << "," << origin.y;
}

// A submenu opens beside its entry, overlapping the parent; at the right edge it opens to
// the left of the parent; at the bottom it is moved up to end at its entry's bottom plus the
// frame.
struct SubmenuRow {
    const char* label;
    int x;
    int y;
    bool opens_left = false;
    bool moved_up = false;
};
const SubmenuRow kSubmenuRows[] = {
    { .label = "room on the right and below", .x = 100, .y = 100 },
    { .label = "at the right edge", .x = 560, .y = 100, .opens_left = true },
    { .label = "at the bottom edge", .x = 100, .y = 417, .moved_up = true },
    { .label = "at the bottom right corner", .x = 579, .y = 417, .opens_left = true, .moved_up = true },
};

TEST_F(PopupTest, SubmenuPlacement)
{
    for (const SubmenuRow& row : kSubmenuRows) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + row.label);
        host::Control control = menu_at(kCascade, row.x, row.y);
        const std::size_t before = clicks().size();
        show_menu(control, { PickPath { { "More", "Sub two" } } });
        std::vector<win16::RECT> seen = last_menus();
        ASSERT_EQ(seen.size(), 2u);
        const win16::RECT& parent = seen[0];
        const win16::RECT& sub = seen[1];
        EXPECT_EQ(parent.left, std::min(row.x, kScreenWidth - width(parent))) << describe(parent);
        if (row.opens_left)
            EXPECT_EQ(sub.right, parent.left + kOverlapLeft) << "parent " << describe(parent) << ", submenu " << describe(sub);
        else
            EXPECT_EQ(sub.left, parent.right - kOverlapRight) << "parent " << describe(parent) << ", submenu " << describe(sub);
        const int entry_top = parent.top + kMoreTop;
        if (row.moved_up)
            EXPECT_EQ(sub.bottom, entry_top + kEntry + kFrame) << "parent " << describe(parent) << ", submenu " << describe(sub);
        else
            EXPECT_EQ(sub.top, entry_top - kFrame) << "parent " << describe(parent) << ", submenu " << describe(sub);
        EXPECT_EQ(height(sub), 2 * kFrame + 2 * kEntry) << describe(sub);
        ASSERT_EQ(clicks().size(), before + 1);
        EXPECT_EQ(clicks().back().index, 5);
        EXPECT_EQ(clicks().back().command, "mnuSubTwo");
        EXPECT_TRUE(form().remove_control(control).ok());
    }
}

// A pick raises Click after TrackPopupMenu has returned, with the entry's index and name.
TEST_F(PopupTest, ClickComesAfterTheMenuHasClosed)
{
    host::Control control = menu_at(kFlatMenu, 200, 100);
    set(control, "MenuIndex", 2);
    show_menu(control, { PickPath { { "Save" } } });
    ASSERT_EQ(clicks().size(), 1u);
    EXPECT_EQ(clicks()[0].index, 1);
    EXPECT_EQ(clicks()[0].command, "mnuSave");
    EXPECT_FALSE(clicks()[0].menu_was_open) << "Click ran while the menu was still open";
    EXPECT_EQ(get_number(control, "MenuIndex"), 2) << "a pick leaves MenuIndex alone";

    show_menu(control, { Dismiss {} });
    EXPECT_EQ(clicks().size(), 1u) << "a dismissed menu raises no Click";
}

// MouseButton: a right click on an entry picks it only when the menu tracks the right
// button; otherwise it is ignored and the menu stays open.
struct ButtonRow {
    const char* label;
    int mouse_button;
    bool right_click_picks;
};
const ButtonRow kButtonRows[] = {
    { "left-button menu", 0, false },
    { "right-button menu", 1, true },
};

TEST_F(PopupTest, RightClickOnAnEntry)
{
    for (const ButtonRow& row : kButtonRows) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + row.label);
        host::Control control = menu_at(kFlatMenu, 200, 100, /*alignment=*/0, row.mouse_button);
        const int first_entry_y = 100 + kFrame + kEntry / 2;
        bool still_open = false;
        std::vector<Step> steps = { ClickPoint { 220, first_entry_y, MouseButton::right } };
        if (!row.right_click_picks)
            steps.insert(steps.end(), { Look { [&] { still_open = menu_open(); } }, Dismiss {} });
        const std::size_t before = clicks().size();
        show_menu(control, steps);
        if (row.right_click_picks) {
            ASSERT_EQ(clicks().size(), before + 1);
            EXPECT_EQ(clicks().back().command, "mnuOpen");
        } else {
            EXPECT_TRUE(still_open) << "the right click closed the menu";
            EXPECT_EQ(clicks().size(), before);
        }
    }
}

// UseClickRegion: a click inside the rectangle (screen pixels, given in twips) leaves the
// menu open; a click outside it closes the menu without a choice.
TEST_F(PopupTest, ClickRegionKeepsTheMenuOpen)
{
    host::Control control = menu_at(kFlatMenu, 200, 100);
    set(control, "UseClickRegion", -1);
    set(control, "ClickLeft", 400 * kTwipsPerPixel);
    set(control, "ClickTop", 300 * kTwipsPerPixel);
    set(control, "ClickRight", 560 * kTwipsPerPixel);
    set(control, "ClickBottom", 420 * kTwipsPerPixel);
    bool open_after_inside = false;
    bool open_after_outside = true;
    show_menu(control, {
                           ClickPoint { 480, 360 },
                           Look { [&] { open_after_inside = menu_open(); } },
                           ClickPoint { 600, 460 },
                       });
    open_after_outside = menu_open();
    EXPECT_TRUE(open_after_inside) << "a click inside the region closed the menu";
    EXPECT_FALSE(open_after_outside);
    EXPECT_TRUE(clicks().empty());
}

TEST_F(PopupTest, ClickOutsideWithoutRegionClosesTheMenu)
{
    host::Control control = menu_at(kFlatMenu, 200, 100);
    show_menu(control, { ClickPoint { 480, 360 } });
    EXPECT_FALSE(menu_open());
    EXPECT_TRUE(clicks().empty());
}

// Keys and clicks that close the menu without a choice, or leave it open: Enter with nothing
// highlighted, Enter on a grayed entry (Down highlights it: the keyboard does not skip
// grayed entries), and a right click outside a menu that tracks the left button only.
struct NoChoiceRow {
    const char* label;
    std::vector<Entry> entries;
    std::vector<Step> steps;
};

TEST_F(PopupTest, KeysAndClicksThatMakeNoChoice)
{
    const std::vector<Entry> grayed_first = {
        { .caption = "&Open", .name = "mnuOpen", .enabled = 0 },
        { 0, "&Save", "mnuSave" },
    };
    bool open_after_right_click = false;
    const NoChoiceRow rows[] = {
        { "Enter with nothing highlighted", kFlatMenu, { Key { "Enter" } } },
        { "Enter on a grayed entry", grayed_first, { Key { "Down" }, Key { "Enter" } } },
        { "a right click outside a left-button menu", kFlatMenu,
            { ClickPoint { 600, 460, MouseButton::right }, Look { [&] { open_after_right_click = menu_open(); } }, Dismiss {} } },
    };
    for (const NoChoiceRow& row : rows) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + row.label);
        host::Control control = menu_at(row.entries, 200, 100);
        show_menu(control, row.steps);
        EXPECT_TRUE(clicks().empty());
        EXPECT_TRUE(form().remove_control(control).ok());
    }
    EXPECT_TRUE(open_after_right_click) << backend_name() << ": the right click outside closed the menu";
}

// Keys that pick: Up from nothing highlighted wraps to the last entry; Down skips a
// separator, Right opens a submenu and Esc closes that level only; a letter picks the
// first entry after the highlight whose mnemonic it is, so a shared mnemonic picks the
// next one once the first is highlighted.
struct KeyPickRow {
    const char* label;
    std::vector<Entry> entries;
    std::vector<Step> steps;
    const char* picked;
};

TEST_F(PopupTest, KeysThatPick)
{
    const std::vector<Entry> shared_mnemonic = {
        { 0, "&Open", "mnuOpen" },
        { 0, "&Other", "mnuOther" },
        { 0, "O&ver", "mnuOver" },
        { 0, "&Over", "mnuOver2" },
    };
    const KeyPickRow rows[] = {
        { "Up wraps to the last entry", kFlatMenu, { Key { "Up" }, Key { "Enter" } }, "mnuExit" },
        { "Esc in a submenu closes that level only", kCascade,
            { Key { "Down" }, Key { "Down" }, Key { "Down" }, Key { "Right" }, Key { "Esc" }, Key { "Up" }, Key { "Enter" } }, "mnuTwo" },
        { "a letter picks the first entry with that mnemonic", shared_mnemonic, { Key { "o" } }, "mnuOpen" },
        { "whatever entry is highlighted", shared_mnemonic, { Key { "Down" }, Key { "o" } }, "mnuOpen" },
        { "whatever entry is highlighted, further down", shared_mnemonic, { Key { "Down" }, Key { "Down" }, Key { "o" } }, "mnuOpen" },
    };
    for (const KeyPickRow& row : rows) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + row.label);
        host::Control control = menu_at(row.entries, 200, 100);
        const std::size_t before = clicks().size();
        show_menu(control, row.steps);
        ASSERT_EQ(clicks().size(), before + 1);
        EXPECT_EQ(clicks().back().command, row.picked);
        EXPECT_TRUE(form().remove_control(control).ok());
    }
}

} // namespace
} // namespace conformance

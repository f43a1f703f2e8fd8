// The menu tree built from the flat list: levels, kinds of entries, identifiers, flags.
#include "tests/popup/popup_fixture.h"

namespace popup_test {
namespace {

// Builds menus from flat lists with TARVIK::BUILDMENU and compares the result, written out by
// tree_text, with the expected tree. The position goes in as the entry to start at and comes back
// as the entry at which building stopped. On failure the answer is null, the position stays where
// it was and no menu is left alive, which the tests check through sim::accounting(). Since the sim
// counts menus for the whole process, each test starts and ends with a reset.
class BuildMenuTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

// One list and what must become of it. In the tree text "A=0" is a leaf with its identifier,
// "A{...}" an item with a submenu, "~" marks a disabled and "*" a checked entry, and "---" is a
// separator. The number of menus is one for the top level plus one for each pair of braces.
struct BuildCase {
    const char* label;
    std::vector<Entry> entries;
    const char* tree; // tree_text of the built menu
    std::int16_t end; // the running position afterwards
    int menus; // live menus while the tree exists
};

TEST_F(BuildMenuTest, LevelsKindsAndIdentifiers)
{
    // An entry opens a submenu when the next one has a higher level, and a submenu ends at the
    // first entry below its own level. In 0,3,3,1 the entry B sets the submenu's level to 3, so D
    // at 1 ends it and joins the top menu, although 1 is more than A's 0. Identifiers are
    // positions in the whole list, so D is 3 there, and hidden entries still use up their number.
    // An empty caption ends the list at every level, and the position stays on it.
    const BuildCase cases[] = {
        { "one level: identifiers are list positions", { { 0, "A" }, { 0, "B" }, { 0, "C" } }, "A=0 B=1 C=2", 3, 1 },
        { "0,1,1,0: a submenu of two, then a leaf", { { 0, "A" }, { 1, "B" }, { 1, "C" }, { 0, "D" } }, "A{B=1 C=2} D=3", 4, 2 },
        { "0,3,3,1: any deeper level opens a submenu; 1 ends it", { { 0, "A" }, { 3, "B" }, { 3, "C" }, { 1, "D" } }, "A{B=1 C=2} D=3", 4, 2 },
        { "0,2,1: levels are relative", { { 0, "A" }, { 2, "B" }, { 1, "C" } }, "A{B=1} C=2", 3, 2 },
        { "2,2,1,2: a lower level ends the top menu", { { 2, "A" }, { 2, "B" }, { 1, "C" }, { 2, "D" } }, "A=0 B=1", 2, 1 },
        { "0,-1: the comparison is signed", { { 0, "A" }, { -1, "B" } }, "A=0", 1, 1 },
        { "-3,-2: negative levels nest too", { { -3, "A" }, { -2, "B" } }, "A{B=1}", 2, 2 },
        { "three levels deep", { { 0, "A" }, { 1, "B" }, { 2, "C" }, { 3, "D" }, { 0, "E" } }, "A{B{C{D=3}}} E=4", 5, 4 },
        { "a deep level closes every level above it", { { 0, "A" }, { 1, "B" }, { 2, "C" }, { 0, "D" } }, "A{B{C=2}} D=3", 4, 3 },
        { "a hidden leaf keeps the others' identifiers", { { 0, "A" }, { .caption = "B", .visible = 0 }, { 0, "C" } }, "A=0 C=2", 3, 1 },
        { "a hidden submenu takes its entries with it", { { 0, "A" }, { .caption = "B", .visible = 0 }, { 1, "C" }, { 1, "D" }, { 0, "E" } }, "A=0 E=4", 5, 1 },
        { "a hidden entry inside a submenu", { { 0, "A" }, { .indention = 1, .caption = "B", .visible = 0 }, { 1, "C" } }, "A{C=2}", 3, 2 },
        { "flags of a leaf", { { .caption = "A", .enabled = 0 }, { .caption = "B", .checked = 1 }, { .caption = "C", .enabled = 0, .checked = 1 } }, "A~=0 B*=1 C~*=2", 3, 1 },
        { "any non-zero flag counts as set", { { .caption = "A", .visible = 7, .enabled = -1, .checked = 2 } }, "A*=0", 1, 1 },
        { "a disabled submenu item", { { .caption = "A", .enabled = 0 }, { 1, "B" } }, "A~{B=1}", 2, 2 },
        { "a disabled and checked submenu item", { { .caption = "A", .enabled = 0, .checked = 1 }, { 1, "B" } }, "A~*{B=1}", 2, 2 },
        { "separators, whatever their flags say", { { 0, "A" }, { .caption = "-", .visible = 0, .enabled = 0, .checked = 1 }, { 0, "B" } }, "A=0 --- B=2", 3, 1 },
        { "a caption beginning with a hyphen is a separator", { { 0, "--" }, { 0, "-text" } }, "--- ---", 2, 1 },
        { "a hyphen followed by a deeper entry is a submenu item", { { 0, "-" }, { 1, "B" } }, "-{B=1}", 2, 2 },
        { "the last entry opens no submenu", { { 0, "A" }, { 1, "B" } }, "A{B=1}", 2, 2 },
        { "0,1 with an empty caption at 1: a leaf, and the end", { { 0, "A" }, { 1, "" }, { 1, "C" } }, "A=0", 1, 1 },
        { "an empty caption inside a submenu ends every level", { { 0, "A" }, { 1, "B" }, { 1, "" }, { 1, "C" }, { 0, "D" } }, "A{B=1}", 2, 2 },
        { "captions are kept as they are", { { 0, "&Open\tCtrl+O" } }, "&Open\tCtrl+O=0", 1, 1 },
        { "a first entry with an empty caption: an empty menu", { { 0, "" }, { 0, "B" } }, "", 0, 1 },
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the sim's counts, so that a menu left over by one case cannot be taken for one of
        // the next.
        sim::reset();
        HGLOBAL block = make_list(c.entries);
        std::int16_t position = 0;
        HMENU menu = TARVIK::BUILDMENU(tarvik::menu_list(block), position);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(tree_text(menu), c.tree);
        EXPECT_EQ(position, c.end);
        // Counted while the tree is alive: a submenu that was created but never attached makes the
        // number too high.
        EXPECT_EQ(sim::accounting().menus, c.menus) << "menus left unattached or missing";
        DestroyMenu(menu);
        // DestroyMenu takes attached submenus with it, so zero here also shows that every submenu
        // hangs in the tree.
        EXPECT_EQ(sim::accounting().menus, 0);
        GlobalFree(block);
    }
}

// A loaded record may hold a caption with no terminator in its field: the entry shows the
// field's 50 characters, not the name and flags behind them.
TEST_F(BuildMenuTest, ACaptionWithoutTerminatorEndsWithItsField)
{
    HGLOBAL block = make_list({ { 0, "A", "mnuA" }, { 1, "B", "mnuB" } });
    tarvik::MenuItem* list = tarvik::menu_list(block);
    for (tarvik::MenuItem* item : { &list[0], &list[1] })
        std::memset(item->caption, 'x', sizeof item->caption);
    std::int16_t position = 0;
    HMENU menu = TARVIK::BUILDMENU(list, position);
    ASSERT_NE(menu, nullptr);
    const std::string caption(tarvik::MENU_CAPTION_SIZE, 'x');
    EXPECT_EQ(tree_text(menu), caption + "{" + caption + "=1}");
    DestroyMenu(menu);
}

TEST_F(BuildMenuTest, NoListGivesAnEmptyMenu)
{
    std::int16_t position = 0;
    HMENU menu = TARVIK::BUILDMENU(nullptr, position);
    // A missing list is not a failure: the caller gets a real menu without items, while null is
    // kept for menus that could not be created.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_EQ(position, 0);
    DestroyMenu(menu);
}

TEST_F(BuildMenuTest, ALevelStartsAtTheRunningPosition)
{
    HGLOBAL block = make_list({ { 0, "A" }, { 1, "B" }, { 1, "C" }, { 0, "D" } });
    // Building starts at B, whose level 1 becomes the level of the returned menu. D at level 0 is
    // lower and ends it, so the position comes back as 3, and A does not appear at all.
    std::int16_t position = 1;
    HMENU menu = TARVIK::BUILDMENU(tarvik::menu_list(block), position);
    EXPECT_EQ(tree_text(menu), "B=1 C=2");
    EXPECT_EQ(position, 3);
    DestroyMenu(menu);
    GlobalFree(block);
}

TEST_F(BuildMenuTest, NoMenuWhenTheTopLevelCannotBeCreated)
{
    HGLOBAL block = make_list({ { 0, "A" }, { 0, "B" } });
    // The first menu created is the top level itself, so there is nothing to clean up and the
    // position must not move.
    sim::fail_nth(sim::Resource::menu, 1);
    std::int16_t position = 0;
    EXPECT_EQ(TARVIK::BUILDMENU(tarvik::menu_list(block), position), nullptr);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(sim::accounting().menus, 0);
    GlobalFree(block);
}

TEST_F(BuildMenuTest, NoMenuWhenASubmenuCannotBeCreated)
{
    // A tree without that branch would show the branch's entries one level too high.
    HGLOBAL block = make_list({ { 0, "A" }, { 0, "B" }, { 1, "C" }, { 2, "D" }, { 0, "E" } });
    // The complete tree takes three menus: the top level, the submenu of B and the submenu of C.
    // The first is covered by the test above, so 2 and 3 fail here. When the third fails, two
    // menus already exist and both have to go.
    for (int failing = 2; failing <= 3; ++failing) {
        SCOPED_TRACE("menu creation " + std::to_string(failing) + " fails");
        sim::fail_nth(sim::Resource::menu, failing);
        std::int16_t position = 0;
        EXPECT_EQ(TARVIK::BUILDMENU(tarvik::menu_list(block), position), nullptr);
        // Entries had been passed before the failure, yet the caller's position must still be the
        // one it handed in.
        EXPECT_EQ(position, 0);
        EXPECT_EQ(sim::accounting().menus, 0) << "the menus already made are destroyed";
    }
    GlobalFree(block);
}

} // namespace
} // namespace popup_test

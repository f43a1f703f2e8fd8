// The menu model: building menus, reading them back, destroying them.
#include <cstring>

#include "tests/platform/menu_support.h"

namespace menu_test {
namespace {

using MenuModelTest = MenuTest;

// Positions count from 0 and the separator takes one too, so row i of the table describes position
// i of the menu.
TEST_F(MenuModelTest, ItemsReadBackWithTheirStateIdAndText)
{
    HMENU menu = build({
        { "&Open", MF_STRING, 7 },
        { "Gray", MF_GRAYED, 8 },
        { "Check", MF_CHECKED, 9 },
        { "Both", MF_GRAYED | MF_CHECKED, 10 },
        separator(),
        { "&Sub", MF_POPUP, 0, { { "a", MF_STRING, 1 }, { "b", MF_STRING, 2 }, { "c", MF_STRING, 3 } } },
        { "Off", MF_POPUP | MF_GRAYED | MF_CHECKED, 0, { { "x", MF_STRING, 4 }, { "y", MF_STRING, 5 } } },
    });
    struct Row {
        UINT state; // GetMenuState by position
        UINT id; // GetMenuItemID
        const char* text; // GetMenuString by position
        bool submenu;
    };
    // The low byte holds the flags: MF_GRAYED 1 plus MF_CHECKED 8 gives 0x09. A popup item adds
    // MF_POPUP 0x10 and its entry count in the high byte, so "&Sub" with three children reads
    // 0x0310 and "Off" with two, grayed and checked, reads 0x0219. A popup item has no id of its
    // own and answers 0xFFFF.
    const Row expected[] = {
        { 0x0000, 7, "&Open", false },
        { 0x0001, 8, "Gray", false },
        { 0x0008, 9, "Check", false },
        { 0x0009, 10, "Both", false },
        { 0x0803, 0, "", false }, // a separator reads back grayed and disabled
        { 0x0310, 0xFFFF, "&Sub", true }, // high byte: the submenu's item count
        { 0x0219, 0xFFFF, "Off", true },
    };
    // This must stop the test on a mismatch: the loop below runs to the menu's count and indexes
    // expected[] with it.
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(std::size(expected)));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const Row& row = expected[i];
        char text[32];
        // The fill makes the call prove that it writes the text and its terminating zero. With a
        // zeroed buffer the separator's empty text would match even if nothing were written.
        std::memset(text, 'X', sizeof text);
        EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION), row.state);
        EXPECT_EQ(GetMenuItemID(menu, i), row.id);
        EXPECT_EQ(GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION), static_cast<int>(std::strlen(row.text)));
        EXPECT_STREQ(text, row.text);
        EXPECT_EQ(GetSubMenu(menu, i) != nullptr, row.submenu);
    }
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 5)), 3);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 6), 1), 5);
}

// Id 42 exists only inside the submenu, so a lookup that stopped at the top level would answer
// 0xFFFF.
TEST_F(MenuModelTest, ByCommandSearchesTheSubmenus)
{
    HMENU menu = build({ { "a", MF_STRING, 1 }, { "Sub", MF_POPUP, 0, { { "deep", MF_CHECKED, 42 } } } });
    char text[16] {};
    EXPECT_EQ(GetMenuState(menu, 42, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuString(menu, 42, text, sizeof text, MF_BYCOMMAND), 4);
    EXPECT_STREQ(text, "deep");
    EXPECT_EQ(GetMenuState(menu, 43, MF_BYCOMMAND), 0xFFFF);
    EXPECT_EQ(GetMenuString(menu, 43, text, sizeof text, MF_BYCOMMAND), 0);
    // The buffer still held "deep" from the successful lookup, so the empty string shows that a
    // failed lookup clears it.
    EXPECT_STREQ(text, "");
}

TEST_F(MenuModelTest, MissingItemsAndMenusAnswerTheErrorValues)
{
    HMENU menu = build({ { "a", MF_STRING, 1 } });
    // A handle made from a number, not obtained from CreatePopupMenu. Each call below must turn it
    // down by its answer alone.
    HMENU forged = reinterpret_cast<HMENU>(std::uintptr_t { 0x7777 });
    EXPECT_EQ(GetMenuItemID(menu, 1), 0xFFFF);
    EXPECT_EQ(GetMenuItemID(menu, -1), 0xFFFF);
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), 0xFFFF);
    // Null has two causes here: position 0 exists but is a plain command, and position 3 is past
    // the end.
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    EXPECT_EQ(GetSubMenu(menu, 3), nullptr);
    // The count is -1 and not 0, because 0 is the answer for a live menu without entries.
    EXPECT_EQ(GetMenuItemCount(forged), -1);
    EXPECT_EQ(GetMenuItemID(forged, 0), 0xFFFF);
    EXPECT_EQ(GetMenuState(forged, 0, MF_BYPOSITION), 0xFFFF);
    EXPECT_FALSE(IsMenu(forged));
    EXPECT_FALSE(AppendMenu(forged, MF_STRING, 1, "x"));
    EXPECT_FALSE(DestroyMenu(forged));
}

TEST_F(MenuModelTest, MenuStringIsCutToTheBufferAndMeasuredWithoutOne)
{
    HMENU menu = build({ { "Caption", MF_STRING, 1 } });
    char text[8];
    std::memset(text, 'X', sizeof text);
    // The size counts the terminating zero: 4 bytes take "Cap" and the zero at text[3], and the
    // answer counts the 3 letters alone. text[4] is the first byte the call may not touch.
    EXPECT_EQ(GetMenuString(menu, 0, text, 4, MF_BYPOSITION), 3);
    EXPECT_STREQ(text, "Cap");
    EXPECT_EQ(text[4], 'X') << "wrote beyond the given size";
    // Without a buffer the answer is the full caption length, 7, not a cut one.
    EXPECT_EQ(GetMenuString(menu, 0, nullptr, 0, MF_BYPOSITION), 7);
}

TEST_F(MenuModelTest, TheTextIsCopied)
{
    HMENU menu = CreatePopupMenu();
    char caption[] = "First";
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, 1, caption));
    // The new text has the same length as the old one, so it fits the array, and a menu that kept
    // the pointer would now read back "Later".
    std::strcpy(caption, "Later");
    char text[16] {};
    GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "First");
}

TEST_F(MenuModelTest, DestroyingAMenuDestroysItsAttachedSubmenus)
{
    // Taken before build(), so the comparison at the end covers what the whole tree used, not only
    // its top menu.
    const auto before = sim::accounting();
    HMENU menu = build({ { "Sub", MF_POPUP, 0, { { "Deeper", MF_POPUP, 0, { { "leaf", MF_STRING, 1 } } } } }, { "x", MF_STRING, 2 } });
    // The submenu handles have to be fetched while the tree is alive; afterwards there is no menu
    // left to ask for them.
    HMENU sub = GetSubMenu(menu, 0);
    HMENU deeper = GetSubMenu(sub, 0);
    // Three menus: the top one, "Sub" and "Deeper". The entries "leaf" and "x" are not menus.
    EXPECT_EQ(sim::accounting().menus, before.menus + 3);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(IsMenu(deeper));
    EXPECT_EQ(sim::accounting(), before) << sim::describe(sim::accounting());
    EXPECT_FALSE(DestroyMenu(menu)) << "a destroyed handle is not a menu";
}

TEST_F(MenuModelTest, ASubmenuDestroyedFirstIsSkippedWithItsParent)
{
    HMENU menu = build({ { "Sub", MF_POPUP, 0, { { "leaf", MF_STRING, 1 } } } });
    // The parent's item still carries the dead handle after this, and destroying the parent has to
    // succeed regardless.
    EXPECT_TRUE(DestroyMenu(GetSubMenu(menu, 0)));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(sim::accounting().menus, 0);
}

TEST_F(MenuModelTest, APopupItemNeedsALiveMenuThatDoesNotContainItsParent)
{
    HMENU top = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(gone), "gone"));
    EXPECT_FALSE(AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "itself"));
    // Order matters: only once sub hangs below top does appending top to sub close a loop.
    ASSERT_TRUE(AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub"));
    EXPECT_FALSE(AppendMenu(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "cycle"));
    // Two levels down, and through a submenu that a second menu holds too.
    HMENU leaf = CreatePopupMenu();
    HMENU other = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(other, MF_POPUP, reinterpret_cast<UINT_PTR>(leaf), "shared"));
    ASSERT_TRUE(AppendMenu(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(leaf), "leaf"));
    EXPECT_FALSE(AppendMenu(leaf, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "two levels up"));
    EXPECT_FALSE(AppendMenu(leaf, MF_POPUP, reinterpret_cast<UINT_PTR>(other), "its other holder"));
    // The refused appends must leave no item behind, so each count covers only the successful
    // ones.
    EXPECT_EQ(GetMenuItemCount(top), 1);
    EXPECT_EQ(GetMenuItemCount(sub), 1);
    EXPECT_EQ(GetMenuItemCount(leaf), 0);
    // This takes the shared leaf along, so destroying top afterwards meets a submenu that is
    // already gone.
    DestroyMenu(other);
    DestroyMenu(top);
    EXPECT_EQ(sim::accounting().menus, 0);
}

TEST_F(MenuModelTest, CreationFailsWhenTheFaultIsInjected)
{
    // The fault hits the second creation only: the third succeeds again, which leaves two live
    // menus.
    sim::fail_nth(sim::Resource::menu, 2);
    HMENU first = CreatePopupMenu();
    HMENU second = CreatePopupMenu();
    HMENU third = CreatePopupMenu();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(sim::accounting().menus, 2);
}

TEST_F(MenuModelTest, ResetForgetsEveryMenu)
{
    HMENU menu = build({ { "a", MF_STRING, 1 } });
    sim::reset();
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(sim::accounting().menus, 0);
}

TEST_F(MenuModelTest, ReadBackTreeHoldsEveryLevel)
{
    HMENU menu = build({ { "&File", MF_POPUP, 0, { { "&Open", MF_GRAYED, 3 }, separator() } }, { "E&xit", MF_CHECKED, 9 } });
    auto tree = sim::read_menu(menu);
    ASSERT_TRUE(tree);
    // Positions restart at #0 in each submenu, and each level indents by two spaces. A popup line
    // shows no id, and captions keep their '&'.
    EXPECT_EQ(sim::describe(*tree),
        "#0 \"&File\" popup\n"
        "  #0 \"&Open\" id=3 grayed\n"
        "  #1 separator\n"
        "#1 \"E&xit\" id=9 checked\n");
    DestroyMenu(menu);
    EXPECT_FALSE(sim::read_menu(menu));
}

} // namespace
} // namespace menu_test

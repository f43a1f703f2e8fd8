// The fields of the current entry: MenuCaption, MenuName, the three flags, MenuIndention
// and reading CurrentMenu.
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

using namespace tarvik;

// One stored number goes into all three flags, but the expected reads differ: for a stored 5,
// enabled and visible read -1 while checked reads 1.
struct FlagReadCase {
    const char* label;
    std::int16_t stored; // all three flags
    std::int16_t enabled, visible, checked; // read back
};

TEST_F(MenuFixture, FlagsReadBackAsTheHostsBooleans)
{
    const FlagReadCase cases[] = {
        { "set", 1, -1, -1, 1 },
        { "clear", 0, 0, 0, 0 },
        { "any non-zero is set", 5, -1, -1, 1 },
        { "negative is set", -1, -1, -1, 1 },
    };
    for (const FlagReadCase& row : cases) {
        SCOPED_TRACE(row.label);
        // give_list only overwrites the handle, so the block of the previous row has to be freed
        // first; otherwise TearDown would still count it on the heap.
        control().FREEMENULIST();
        give_list(make_list({ { .caption = "Open", .name = "mnuOpen", .visible = row.stored, .enabled = row.stored, .checked = row.stored } }));
        EXPECT_EQ(get(PROP_MENUENABLED), std::make_pair(win16::LONG { 0 }, row.enabled));
        EXPECT_EQ(get(PROP_MENUVISIBLE), std::make_pair(win16::LONG { 0 }, row.visible));
        EXPECT_EQ(get(PROP_MENUCHECKED), std::make_pair(win16::LONG { 0 }, row.checked));
    }
}

// What is stored and what is read back are checked apart, because a flag set to 5 is kept as 1 and
// MenuEnabled then reads it as -1. An indention keeps its number, sign included.
struct FieldSetCase {
    std::uint16_t index;
    std::int32_t value;
    std::int16_t stored;
    std::int16_t reads;
};

TEST_F(MenuFixture, FlagAndLevelSettersStoreWhatTheyRead)
{
    const FieldSetCase cases[] = {
        { PROP_MENUENABLED, 5, 1, -1 },
        { PROP_MENUENABLED, 0, 0, 0 },
        { PROP_MENUVISIBLE, -1, 1, -1 },
        { PROP_MENUVISIBLE, 0x10000, 0, 0 }, // only the low 16 bits count
        { PROP_MENUCHECKED, -1, 1, 1 },
        { PROP_MENUCHECKED, 0, 0, 0 },
        { PROP_MENUINDENTION, -3, -3, -3 },
        { PROP_MENUINDENTION, 32767, 32767, 32767 },
    };
    // Both entries are given, and the second is made current, so that a setter working on entry 0
    // shows up. The 7 is a value no setter here would store in a flag, so it proves that entry 0
    // was neither written nor normalised.
    give_list(make_list({ { .caption = "Open", .name = "mnuOpen", .visible = 7, .enabled = 7, .checked = 7 }, { 0, "Save", "mnuSave" } }));
    data().menuIndex = 1;
    for (const FieldSetCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "index " << row.index << " := " << row.value);
        control().dirty = 0;
        EXPECT_EQ(set(row.index, row.value), 0);
        const MenuItem& entry = items()[1];
        // Any index that is not one of the three flags falls through to the indention, so a row
        // for another property needs its own branch here.
        const std::int16_t stored = row.index == PROP_MENUENABLED ? entry.enabled
            : row.index == PROP_MENUVISIBLE                       ? entry.visible
            : row.index == PROP_MENUCHECKED                       ? entry.checked
                                                                  : entry.indention;
        EXPECT_EQ(stored, row.stored);
        EXPECT_EQ(get(row.index).second, row.reads);
        // Choosing another entry changes menuIndex and does mark the control dirty; writing a
        // field of an entry must not.
        EXPECT_EQ(control().dirty, 0) << "expected no write-back for a change inside the block";
    }
    EXPECT_EQ(items()[0].enabled, 7) << "expected the other entry untouched";
}

TEST_F(MenuFixture, TextsOfTheCurrentEntry)
{
    give_list(make_list({ { 0, "Open", "mnuOpen" }, { 0, "Save &As...", "mnuSaveAs" } }));
    data().menuIndex = 1;
    EXPECT_EQ(get_text(PROP_MENUCAPTION), std::make_pair(win16::LONG { 0 }, std::string("Save &As...")));
    EXPECT_EQ(get_text(PROP_MENUNAME), std::make_pair(win16::LONG { 0 }, std::string("mnuSaveAs")));
    EXPECT_EQ(get_text(PROP_CURRENTMENU), get_text(PROP_MENUNAME)) << "expected CurrentMenu to read as MenuName";
}

TEST_F(MenuFixture, TextSetterKeepsTheBytesBehindTheTerminator)
{
    give_list(make_list({ { 0, "Properties", "mnuProperties" } }));
    ASSERT_EQ(set_text(PROP_MENUCAPTION, "Open"), 0);
    ASSERT_EQ(set_text(PROP_MENUNAME, "mnuOpen"), 0);
    // "Open" and its terminator replace the first 5 of the 11 bytes of "Properties", leaving
    // "rties" and the old terminator. The explicit length is needed because the literal has a zero
    // byte inside.
    EXPECT_EQ(std::string(items()[0].caption, 11), std::string("Open\0rties\0", 11));
    EXPECT_EQ(std::string(items()[0].name, 14), std::string("mnuOpen\0rties\0", 14));
    EXPECT_EQ(control().dirty, 0);
}

// The count of entries is not stored apart: it ends at the first empty caption. Emptying B of A,
// B, C leaves a count of 1, and giving it a caption again brings the count back to 3, since C was
// never touched.
TEST_F(MenuFixture, EmptyingTheCaptionEndsTheListThere)
{
    give_list(make_list({ { 0, "A", "a" }, { 0, "B", "b" }, { 0, "C", "c" } }));
    data().menuIndex = 1;
    ASSERT_EQ(set_text(PROP_MENUCAPTION, ""), 0);
    EXPECT_EQ(get(PROP_MENUITEMS).second, 1) << "expected MenuItems to read menuIndex";
    // The entry is still inside its block, so the program can give its caption back.
    EXPECT_EQ(get_text(PROP_MENUCAPTION), std::make_pair(win16::LONG { 0 }, std::string()));
    ASSERT_EQ(set_text(PROP_MENUCAPTION, "B"), 0);
    EXPECT_EQ(get(PROP_MENUITEMS).second, 3);
}

// Starts without a list, so setting MenuItems makes the block and menuIndex is still 0. The count
// follows the captions, not the size asked for: it reads 1 after the first caption and 2 after the
// second.
TEST_F(MenuFixture, AGrownListIsFilledFromEntryZero)
{
    ASSERT_EQ(set(PROP_MENUITEMS, 2), 0);
    EXPECT_EQ(set_text(PROP_MENUCAPTION, "First"), 0);
    EXPECT_EQ(set_text(PROP_MENUNAME, "mnuFirst"), 0);
    EXPECT_EQ(set(PROP_MENUVISIBLE, -1), 0);
    EXPECT_EQ(get(PROP_MENUITEMS).second, 1);
    EXPECT_EQ(set(PROP_MENUINDEX, 1), 0) << "entry 1 is in the block, blank";
    EXPECT_EQ(set_text(PROP_MENUCAPTION, "Second"), 0);
    EXPECT_EQ(get(PROP_MENUITEMS).second, 2);
}

TEST_F(MenuFixture, OverlongTextsAreRefused)
{
    // The longest texts that fit: 49 characters and a terminator fill the 50-byte caption, 39 and
    // a terminator the 40-byte name.
    const std::string caption49(49, 'c');
    const std::string name39(39, 'n');
    give_list(make_list({ { 0, "Open", "mnuOpen" } }));
    // Taken before the refused calls, so that a setter which copies part of a text and only then
    // refuses it is caught.
    const std::vector<unsigned char> before = block_bytes(data().menuList);

    EXPECT_EQ(set_text(PROP_MENUCAPTION, caption49 + "x"), ERR_INVALID_PROPERTY_VALUE);
    EXPECT_EQ(set_text(PROP_MENUNAME, name39 + "x"), ERR_INVALID_PROPERTY_VALUE);
    EXPECT_EQ(set_text(PROP_MENUCAPTION, std::string(5000, 'z')), ERR_INVALID_PROPERTY_VALUE);
    EXPECT_EQ(block_bytes(data().menuList), before) << "expected a refused text to change nothing";

    EXPECT_EQ(set_text(PROP_MENUCAPTION, caption49), 0);
    EXPECT_EQ(set_text(PROP_MENUNAME, name39), 0);
    EXPECT_EQ(get_text(PROP_MENUCAPTION).second, caption49);
    EXPECT_EQ(get_text(PROP_MENUNAME).second, name39);
    EXPECT_EQ(items()[0].visible, 1) << "expected the fields behind the texts untouched";
}

TEST_F(MenuFixture, UnterminatedFieldsReadNoFurtherThanTheField)
{
    // A record loaded from a form file may fill a field to its last byte.
    MenuItem item = item_of(Entry {});
    // Every byte is filled, leaving no terminator, so a read that relied on one would run from the
    // caption into the fields behind it.
    std::memset(item.caption, 'c', sizeof item.caption);
    std::memset(item.name, 'n', sizeof item.name);
    give_list(make_block({ item }));
    EXPECT_EQ(get_text(PROP_MENUCAPTION).second, std::string(50, 'c'));
    EXPECT_EQ(get_text(PROP_MENUNAME).second, std::string(40, 'n'));
    // A name of 40 characters is too long to be assigned to MenuName, yet it must still select an
    // entry whose name field is full.
    EXPECT_EQ(set_text(PROP_CURRENTMENU, std::string(40, 'n')), 0);
}

// The entry properties, read and set, when there is no entry at menuIndex to act on.
const std::uint16_t ENTRY_PROPERTIES[] = {
    PROP_CURRENTMENU,
    PROP_MENUCAPTION,
    PROP_MENUNAME,
    PROP_MENUENABLED,
    PROP_MENUVISIBLE,
    PROP_MENUCHECKED,
    PROP_MENUINDENTION,
};

// With the two-entry list used below, index 2 is the terminating record: it lies inside the block
// but is not an entry.
struct NoEntryCase {
    const char* label;
    bool with_list;
    std::int16_t menu_index;
};

TEST_F(MenuFixture, NoEntryAtMenuIndexTouchesNothing)
{
    const NoEntryCase cases[] = {
        { "no list", false, 0 },
        { "negative index", true, -1 },
        { "the terminating record", true, 2 },
        { "past the block", true, 200 },
    };
    for (const NoEntryCase& row : cases) {
        SCOPED_TRACE(row.label);
        control().FREEMENULIST();
        if (row.with_list)
            give_list(make_list({ { 0, "A", "a" }, { 0, "B", "b" } }));
        data().menuIndex = row.menu_index;
        // Without a list this is an empty vector, so the comparison after the loop holds for that
        // row too.
        const std::vector<unsigned char> before = block_bytes(data().menuList);
        for (std::uint16_t index : ENTRY_PROPERTIES) {
            SCOPED_TRACE(index);
            std::int16_t slot = POISON16;
            EXPECT_EQ(control().GETPROPERTY(index, reinterpret_cast<win16::LPARAM>(&slot)), ERR_BAD_MENU_INDEX);
            EXPECT_EQ(slot, POISON16) << "expected the slot unwritten";
            if (index == PROP_CURRENTMENU)
                continue; // setting it selects by name
            const bool text = index == PROP_MENUCAPTION || index == PROP_MENUNAME;
            // The two texts travel as a pointer in the LPARAM and the other properties as a plain
            // number, so each needs its own helper; a 1 given to a text property would be taken
            // for an address.
            EXPECT_EQ(text ? set_text(index, "X") : set(index, 1), ERR_BAD_MENU_INDEX);
        }
        EXPECT_EQ(block_bytes(data().menuList), before);
        EXPECT_EQ(control().dirty, 0);
    }
}

TEST_F(MenuFixture, OtherPropertiesAreLeftToTheHost)
{
    give_list(make_list({ { 0, "A", "a" } }));
    for (std::uint16_t index = 0; index <= 40; ++index) {
        // MenuIndex lies inside the range but is kept in the loop, because the host reads it
        // itself and the control must leave that read unhandled.
        if (index >= PROP_MENUITEMS && index <= PROP_MENUINDENTION && index != PROP_MENUINDEX)
            continue;
        SCOPED_TRACE(index);
        EXPECT_EQ(get(index), std::make_pair(NOT_HANDLED, POISON16));
        // Assigning is narrower than reading: the control does handle setting MenuIndex, so the
        // whole range is left out here, and Action is checked only for its read.
        if (index != PROP_ACTION && (index < PROP_MENUITEMS || index > PROP_MENUINDENTION)) {
            EXPECT_EQ(set(index, 1), NOT_HANDLED);
        }
    }
    EXPECT_EQ(control().dirty, 0);
}

} // namespace
} // namespace menu_test

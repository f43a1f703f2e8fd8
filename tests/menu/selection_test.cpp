// MenuIndex and CurrentMenu: choosing the current entry by position and by name.
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

using tarvik::ERR_BAD_MENU_INDEX;
using tarvik::PROP_CURRENTMENU;
using tarvik::PROP_MENUINDEX;

// Writes the two properties through set and set_text against small hand-built lists, then checks
// the answer, the stored menuIndex and, in most tests, the dirty flag. The table tests reset index
// and flag before each row, so no row depends on the one before. An accepted write answers 0 and
// sets dirty; a refused one leaves both untouched.
struct PositionCase {
    std::int32_t value;
    win16::LONG answer;
};

TEST_F(MenuFixture, MenuIndexAcceptsPositionsInsideTheList)
{
    const PositionCase cases[] = {
        { 0, 0 }, { 2, 0 }, { 3, ERR_BAD_MENU_INDEX }, { -1, ERR_BAD_MENU_INDEX }, { 0x10001, 0 }, // low 16 bits: 1
    };
    // A block with room for five whose count is 3: the count, not the block, bounds it.
    give_list(make_list({ { 0, "A", "a" }, { 0, "B", "b" }, { 0, "C", "c" }, {}, {} }));
    for (const PositionCase& row : cases) {
        SCOPED_TRACE(row.value);
        // Neither refused value, 3 or -1, equals this start, so a refusal that still stored its
        // value would show.
        data().menuIndex = 1;
        control().dirty = 0;
        EXPECT_EQ(set(PROP_MENUINDEX, row.value), row.answer);
        // An accepted value is stored as 16 bits: 0x10001 becomes 1, which is below the count of
        // 3.
        const std::int16_t expected = row.answer == 0 ? static_cast<std::int16_t>(row.value) : 1;
        EXPECT_EQ(data().menuIndex, expected);
        EXPECT_EQ(control().dirty != 0, row.answer == 0);
    }
}

TEST_F(MenuFixture, MenuIndexWithoutAListIsRefused)
{
    EXPECT_EQ(set(PROP_MENUINDEX, 0), ERR_BAD_MENU_INDEX);
    EXPECT_EQ(control().dirty, 0);
}

TEST_F(MenuFixture, MenuIndexIsReadByTheHost)
{
    // The host reads offset 22 itself; the control does not answer the read.
    give_list(make_list({ { 0, "A", "a" } }));
    EXPECT_EQ(get(PROP_MENUINDEX).first, tarvik::NOT_HANDLED);
}

struct NameCase {
    const char* label;
    const char* name;
    win16::LONG answer;
    std::int16_t index; // menuIndex afterwards
};

TEST_F(MenuFixture, CurrentMenuSelectsTheFirstEqualName)
{
    const NameCase cases[] = {
        { "first of two equal names", "mnuSame", 0, 1 },
        { "unique name", "mnuLast", 0, 3 },
        { "letter case differs", "MNUSAME", ERR_BAD_MENU_INDEX, 9 },
        { "prefix only", "mnuSam", ERR_BAD_MENU_INDEX, 9 },
        { "behind the empty caption", "mnuHidden", ERR_BAD_MENU_INDEX, 9 },
        { "empty name matches no named entry", "", ERR_BAD_MENU_INDEX, 9 },
    };
    // Position 4 has an empty caption and ends the search. "After" at position 5 has a caption and
    // the wanted name, yet must stay unreachable.
    give_list(make_list({ { 0, "Top", "mnuTop" }, { 0, "One", "mnuSame" }, { 0, "Two", "mnuSame" }, { 0, "Last", "mnuLast" }, { 0, "", "mnuHidden" }, { 0, "After", "mnuHidden" } }));
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.label);
        // Position 9 lies beyond the six entries, so no match can produce it.
        data().menuIndex = 9;
        control().dirty = 0;
        EXPECT_EQ(set_text(PROP_CURRENTMENU, row.name), row.answer);
        EXPECT_EQ(data().menuIndex, row.index);
        EXPECT_EQ(control().dirty != 0, row.answer == 0);
    }
}

TEST_F(MenuFixture, CurrentMenuWithoutEntriesIsRefused)
{
    EXPECT_EQ(set_text(PROP_CURRENTMENU, "mnuAny"), ERR_BAD_MENU_INDEX) << "no list";
    // Blank entries end the list at position 0, so even an empty name finds nothing to equal.
    give_list(make_list({ {}, {} }));
    EXPECT_EQ(set_text(PROP_CURRENTMENU, ""), ERR_BAD_MENU_INDEX) << "a list of no entries";
    EXPECT_EQ(data().menuIndex, 0);
}

} // namespace
} // namespace menu_test

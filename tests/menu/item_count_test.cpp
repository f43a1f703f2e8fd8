// MenuItems: the count rule and resizing the list.
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

using tarvik::PROP_MENUITEMS;

// The entries differ in text, level and flags so that the byte comparison after a resize would
// reveal a field that was lost or taken from the wrong record.
const std::vector<Entry> FIVE = {
    { 0, "One", "mnuOne" },
    { .indention = 1, .caption = "Two", .name = "mnuTwo", .enabled = 0, .checked = 1 },
    { .indention = 1, .caption = "Three", .name = "mnuThree", .visible = 0 },
    { .caption = "Four", .name = "mnuFour", .checked = 1 },
    { 0, "Five", "mnuFive" },
};

// The count comes from the captions and not from the block size: the block has room for all four
// records and a terminator, yet only the first two count.
TEST_F(MenuFixture, CountStopsAtTheFirstEmptyCaption)
{
    // Record 2 ends the list; the text behind it is not part of it.
    give_list(make_list({ { 0, "Open", "mnuOpen" }, { 0, "Save", "mnuSave" }, { 0, "", "mnuGap" }, { 0, "Quit", "mnuQuit" } }));
    auto [answer, count] = get(PROP_MENUITEMS);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(count, 2) << "expected the count to stop at the empty caption";
    EXPECT_EQ(TARVIK::COUNTITEMS(items()), 2);
}

TEST_F(MenuFixture, CountOfNoList)
{
    auto [answer, count] = get(PROP_MENUITEMS);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(TARVIK::COUNTITEMS(nullptr), 0);
}

// A list of n entries takes n + 1 records, the last one blank to end it, so n = 3 gives
// block_records 4. A list of no entries has no block at all.
struct ResizeCase {
    const char* label;
    bool with_list; // start from FIVE, else from no list
    std::int32_t n;
    win16::LONG answer;
    int block_records; // records of the resulting block, 0 for no list
    int kept; // leading records equal to the old list's
    std::int16_t count; // MenuItems afterwards
    bool dirty;
};

// Accepted values run from 0 to 667. A record is 98 bytes, so 668 records take 65464 bytes, while
// one more would pass 65536. Each accepted value marks the control dirty, even when the size is
// unchanged or there was nothing to free.
const ResizeCase RESIZE_CASES[] = {
    { "shrink five to three", true, 3, 0, 4, 3, 3, true },
    { "grow five to seven", true, 7, 0, 8, 5, 5, true },
    { "same size", true, 5, 0, 6, 5, 5, true },
    { "to zero frees the list", true, 0, 0, 0, 0, 0, true },
    { "grow no list", false, 3, 0, 4, 0, 0, true },
    { "zero on no list", false, 0, 0, 0, 0, 0, true },
    { "largest list", false, 667, 0, 668, 0, 0, true },
    { "one past the largest", true, 668, ERR_INVALID_PROPERTY_VALUE, 6, 5, 5, false },
    { "negative", true, -1, ERR_INVALID_PROPERTY_VALUE, 6, 5, 5, false },
    { "most negative", false, -32768, ERR_INVALID_PROPERTY_VALUE, 0, 0, 0, false },
};

TEST_F(MenuFixture, ResizeKeepsAndDrops)
{
    for (const ResizeCase& row : RESIZE_CASES) {
        SCOPED_TRACE(row.label);
        control().FREEMENULIST();
        if (row.with_list)
            give_list(make_list(FIVE));
        // Copied out now because an accepted resize frees this block.
        const std::vector<unsigned char> before = block_bytes(data().menuList);
        // Index 4 falls outside the list in several rows, for example after shrinking to three.
        // The resize must not adjust it.
        data().menuIndex = 4;
        control().dirty = 0;

        EXPECT_EQ(set(PROP_MENUITEMS, row.n), row.answer);

        const std::vector<unsigned char> after = block_bytes(data().menuList);
        EXPECT_EQ(after.size(), static_cast<std::size_t>(row.block_records) * sizeof(MenuItem));
        const std::size_t kept_bytes = static_cast<std::size_t>(row.kept) * sizeof(MenuItem);
        // Must stop the test on failure, since the comparison below would otherwise step past the
        // end of the shorter vector. Shrinking to three keeps 3 * 98 = 294 bytes, and the
        // remaining 98 must be zero.
        ASSERT_GE(after.size(), kept_bytes);
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + kept_bytes, before.begin())) << "expected the kept records byte for byte";
        if (row.answer == 0) {
            for (std::size_t i = kept_bytes; i < after.size(); ++i)
                ASSERT_EQ(after[i], 0) << "expected zero at byte " << i << " behind the kept records";
        } else {
            EXPECT_EQ(after, before) << "expected a refused value to change nothing";
        }
        EXPECT_EQ(get(PROP_MENUITEMS).second, row.count);
        EXPECT_EQ(control().dirty != 0, row.dirty);
        EXPECT_EQ(data().menuIndex, 4) << "expected MenuIndex to stay as it was";
        EXPECT_EQ(sim::accounting().heap_blocks, row.block_records > 0 ? 1 : 0) << "expected the old block freed";
    }
}

// Only counted entries are copied. The count here is 1, so "mnuGap" and "Quit" are dropped, and
// records 1 to 4 of the new five-record block are blank.
TEST_F(MenuFixture, ResizeCopiesNothingBehindAGap)
{
    give_list(make_list({ { 0, "Open", "mnuOpen" }, { 0, "", "mnuGap" }, { 0, "Quit", "mnuQuit" } }));
    EXPECT_EQ(set(PROP_MENUITEMS, 4), 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(item_bytes(items()[i]), item_bytes(MenuItem {})) << "expected record " << i << " blank";
    EXPECT_STREQ(items()[0].caption, "Open");
}

TEST_F(MenuFixture, ResizeThatCannotAllocateChangesNothing)
{
    give_list(make_list(FIVE));
    const win16::HGLOBAL old_block = data().menuList;
    const std::vector<unsigned char> before = block_bytes(old_block);
    // Armed after the list is built, so that the allocation to fail is the one for the new block.
    // The old block may be given up only once the new one exists.
    sim::fail_nth(sim::Resource::heap, 1);

    // The answer 0 does not prove that the resize happened; the unchanged handle and the clear
    // dirty flag are what show that it did not.
    EXPECT_EQ(set(PROP_MENUITEMS, 7), 0) << "expected a failed allocation to stay silent";

    EXPECT_EQ(data().menuList, old_block);
    EXPECT_EQ(block_bytes(old_block), before);
    EXPECT_EQ(control().dirty, 0);
    EXPECT_EQ(sim::accounting().heap_blocks, 1);
}

} // namespace
} // namespace menu_test

// The Menu property's form-file record, its property-window text and its editor.
#include "host/form_io.h"
#include "host/strings.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

using namespace tarvik;
using Bytes = std::vector<std::uint8_t>;

// Runs the control's record handlers against in-memory form files, so tests can compare exact
// bytes. Lists are set up and freed through the base fixture.
class MenuRecord : public MenuFixture {
protected:
    // What SAVEPROPERTY writes for the property index, and its answer.
    std::pair<win16::LONG, Bytes> save(std::uint16_t index = PROP_MENU)
    {
        // The session holds the bytes and must outlive the handle opened on it. It is closed
        // before the bytes are handed back.
        host::FormFileWriteSession session;
        HFORMFILE file = host::open_write_session(session);
        win16::LONG answer = control().SAVEPROPERTY(index, file);
        host::close_session(file);
        return { answer, session.bytes };
    }

    win16::LONG load(const Bytes& bytes, std::uint16_t index = PROP_MENU)
    {
        host::FormFileReadSession session;
        // The input has to be in place before the handle is opened. The session is local, so the
        // control must have read what it needs by the time LOADPROPERTY returns.
        session.bytes = bytes;
        HFORMFILE file = host::open_read_session(session);
        win16::LONG answer = control().LOADPROPERTY(index, file);
        host::close_session(file);
        return answer;
    }

    std::pair<win16::LONG, std::string> property_text(std::uint16_t index = PROP_MENU)
    {
        // An index the control does not handle leaves the poison in place, which hsz_text reports
        // as text instead of treating it as a handle.
        HSZ slot = POISON_HSZ;
        win16::LONG answer = control().GETPROPERTYHSZ(index, reinterpret_cast<win16::LPARAM>(&slot));
        return { answer, hsz_text(slot) };
    }
};

// Low byte first: 668 is 0x029C and becomes 9C 02, and -1 becomes FF FF.
Bytes count_bytes(std::int16_t count)
{
    return { static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>((count >> 8) & 0xFF) };
}

// The count is deliberately not checked against the entries, so tests can build records that
// contradict themselves, such as a count of 3 followed by two entries.
Bytes record_of(std::int16_t count, const std::vector<MenuItem>& items)
{
    Bytes bytes = count_bytes(count);
    for (const MenuItem& item : items) {
        std::vector<unsigned char> raw = item_bytes(item);
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    return bytes;
}

// The argument must not be empty. Taking it by value leaves the caller's record whole.
Bytes without_last_byte(Bytes bytes)
{
    bytes.pop_back();
    return bytes;
}

// An entry whose text fields hold old text behind their terminators.
MenuItem used_item(const char* caption, const char* name, std::int16_t indention)
{
    MenuItem item = item_of({ .indention = indention, .caption = "Leftover caption text", .name = "leftoverName", .enabled = 0, .checked = 1 });
    // Copying a shorter text leaves the old tail: "Open" and its terminator cover five bytes, and
    // "ver caption text" stays behind them. Code that copied strings instead of whole records
    // would fail the byte comparisons.
    std::strcpy(item.caption, caption);
    std::strcpy(item.name, name);
    return item;
}

TEST_F(MenuRecord, NoListSavesACountOfZero)
{
    EXPECT_EQ(save(), std::make_pair(win16::LONG { 0 }, Bytes { 0x00, 0x00 }));
}

// 198 bytes are 2 for the count and 2 * 98 for the entries. The terminating record is not written.
TEST_F(MenuRecord, SavesTheCountThenTheRawEntries)
{
    const MenuItem first = used_item("Open", "mnuOpen", 0);
    const MenuItem second = used_item("Recent", "mnuRecent", 1);
    give_list(make_block({ first, second }));
    auto [answer, bytes] = save();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(bytes.size(), 198u);
    EXPECT_EQ(bytes, record_of(2, { first, second }));
}

// Saving uses the same count rule as MenuItems, so the gap and the "D" entry behind it are not
// written, although they are in the block.
TEST_F(MenuRecord, SavesOnlyTheEntriesBeforeAnEmptyCaption)
{
    const MenuItem first = used_item("A", "a", 0);
    const MenuItem second = used_item("B", "b", 0);
    const MenuItem gap = item_of({ .name = "gap" });
    const MenuItem behind = used_item("D", "d", 0);
    give_list(make_block({ first, second, gap, behind }));
    EXPECT_EQ(save().second, record_of(2, { first, second }));
}

TEST_F(MenuRecord, AWriteTheHostRefusesIsAnsweredWithItsError)
{
    give_list(make_list({ { 0, "Open", "mnuOpen" } }));
    host::FormFileWriteSession session;
    const HFORMFILE closed = host::open_write_session(session);
    // Closing first makes the handle stale, so the write has to fail. The answer must be a real
    // error: NOT_HANDLED would instead pass the property on to the host.
    host::close_session(closed);
    const win16::LONG answer = control().SAVEPROPERTY(PROP_MENU, closed);
    EXPECT_NE(answer, 0) << "expected a failed save not reported as success";
    EXPECT_NE(answer, NOT_HANDLED);
}

TEST_F(MenuRecord, RoundTripIsByteExact)
{
    const std::vector<MenuItem> items = { used_item("Open", "mnuOpen", 0), used_item("Files", "mnuFiles", 0), used_item("Recent", "mnuRecent", 1) };
    give_list(make_block(items));
    const Bytes saved = save().second;
    // With the old list gone, whatever the block holds after loading must have come from the saved
    // bytes.
    control().FREEMENULIST();

    control().dirty = 0;
    EXPECT_EQ(load(saved), 0);

    EXPECT_NE(control().dirty, 0) << "expected the new list to be written back";
    std::vector<MenuItem> expected = items;
    // Loading adds the blank terminator that the file lacks, so three saved entries become a block
    // of four records.
    expected.push_back(MenuItem {});
    std::vector<unsigned char> expected_bytes;
    for (const MenuItem& item : expected) {
        std::vector<unsigned char> raw = item_bytes(item);
        expected_bytes.insert(expected_bytes.end(), raw.begin(), raw.end());
    }
    EXPECT_EQ(block_bytes(data().menuList), expected_bytes);
}

// A different handle together with a heap count of one shows that loading builds a new block and
// releases the old one, rather than leaking it or writing into it.
TEST_F(MenuRecord, LoadReplacesAndFreesTheOldList)
{
    give_list(make_list({ { 0, "Old", "mnuOld" } }));
    const win16::HGLOBAL old_block = data().menuList;
    EXPECT_EQ(load(record_of(1, { used_item("New", "mnuNew", 0) })), 0);
    EXPECT_NE(data().menuList, old_block);
    EXPECT_STREQ(items()[0].caption, "New");
    EXPECT_EQ(sim::accounting().heap_blocks, 1) << "expected the replaced list freed";
}

// A count of zero leaves the working list alone and does not mark it for write-back. This differs
// from assigning 0 to MenuItems, which frees the list.
TEST_F(MenuRecord, LoadOfZeroKeepsTheList)
{
    give_list(make_list({ { 0, "Kept", "mnuKept" } }));
    const win16::HGLOBAL block = data().menuList;
    control().dirty = 0;
    EXPECT_EQ(load(count_bytes(0)), 0);
    EXPECT_EQ(data().menuList, block);
    EXPECT_EQ(control().dirty, 0);
}

// The largest list a block holds loads whole; one entry more is refused below.
TEST_F(MenuRecord, RecordOfTheLargestListLoads)
{
    const std::vector<MenuItem> items(MAX_MENU_ITEMS, used_item("X", "x", 0));
    EXPECT_EQ(load(record_of(MAX_MENU_ITEMS, items)), 0);
    const std::vector<unsigned char> block = block_bytes(data().menuList);
    // 668 records, including the added terminator, make 65464 bytes. Stopping here on a mismatch
    // keeps the count scan below from running over a block of the wrong size.
    ASSERT_EQ(block.size(), (MAX_MENU_ITEMS + 1) * sizeof(MenuItem));
    EXPECT_EQ(TARVIK::COUNTITEMS(menu_list(data().menuList)), MAX_MENU_ITEMS);
    EXPECT_EQ(save().second, record_of(MAX_MENU_ITEMS, items));
}

struct BadRecordCase {
    const char* label;
    Bytes bytes;
};

TEST_F(MenuRecord, BadRecordsAreRefusedAndChangeNothing)
{
    const MenuItem item = used_item("X", "x", 0);
    // The rows fail at different points: two while reading the count, two with a count out of
    // range, and two while reading entries. The cut entry has 97 of its 98 bytes, so a short final
    // read must be refused as well.
    const BadRecordCase cases[] = {
        { "no bytes at all", {} },
        { "half a count", { 0x01 } },
        { "negative count", record_of(-1, { item }) },
        { "count past the largest list", record_of(668, { item }) },
        { "count 3, two entries", record_of(3, { item, item }) },
        { "count 1, a cut entry", without_last_byte(record_of(1, { item })) },
    };
    for (const BadRecordCase& row : cases) {
        SCOPED_TRACE(row.label);
        control().FREEMENULIST();
        give_list(make_list({ { 0, "Kept", "mnuKept" } }));
        // The handle is kept as well as the bytes, to show that the list was not replaced by an
        // equal copy.
        const win16::HGLOBAL block = data().menuList;
        const std::vector<unsigned char> before = block_bytes(block);
        control().dirty = 0;

        EXPECT_EQ(load(row.bytes), ERR_INVALID_PROPERTY_VALUE);

        EXPECT_EQ(data().menuList, block);
        EXPECT_EQ(block_bytes(block), before);
        EXPECT_EQ(control().dirty, 0);
        EXPECT_EQ(sim::accounting().heap_blocks, 1) << "expected no block kept from the refused record";
    }
}

TEST_F(MenuRecord, LoadThatCannotAllocateChangesNothing)
{
    // There is no list beforehand, so a handle still at 0 shows that nothing was installed. As
    // with a resize, the answer 0 alone does not mean that a list was loaded.
    sim::fail_nth(sim::Resource::heap, 1);
    EXPECT_EQ(load(record_of(1, { used_item("X", "x", 0) })), 0) << "expected a failed allocation to stay silent";
    EXPECT_EQ(data().menuList, 0u);
    EXPECT_EQ(control().dirty, 0);
}

// "Defined" depends on there being a block, not on its entries. Three blank entries count as none,
// so the saved record holds zero, and loading that creates no block: the property comes back as
// "Undefined".
TEST_F(MenuRecord, GrownEmptyListIsDefinedAndSavesZero)
{
    EXPECT_EQ(property_text(), std::make_pair(win16::LONG { 0 }, std::string("Undefined")));
    ASSERT_EQ(set(PROP_MENUITEMS, 3), 0);
    EXPECT_EQ(property_text(), std::make_pair(win16::LONG { 0 }, std::string("Defined"))) << "the test is on the reference alone";
    const Bytes saved = save().second;
    EXPECT_EQ(saved, count_bytes(0));

    control().FREEMENULIST();
    EXPECT_EQ(load(saved), 0);
    EXPECT_EQ(data().menuList, 0u);
    EXPECT_EQ(property_text().second, "Undefined");
}

TEST_F(MenuRecord, OtherPropertiesGoToTheHost)
{
    give_list(make_list({ { 0, "A", "a" } }));
    for (std::uint16_t index : { 0, 8, 10, 14, 21, 29 }) {
        SCOPED_TRACE(index);
        host::FormFileWriteSession written;
        HFORMFILE file = host::open_write_session(written);
        EXPECT_EQ(control().SAVEPROPERTY(index, file), NOT_HANDLED);
        host::close_session(file);
        EXPECT_TRUE(written.bytes.empty());
        // The record itself is valid, so the refusal can only be due to the index, and the list
        // must still hold "A".
        EXPECT_EQ(load(record_of(1, { used_item("B", "b", 0) }), index), NOT_HANDLED);
        EXPECT_STREQ(items()[0].caption, "A");
        EXPECT_EQ(property_text(index).second, "<slot not written>");
        EXPECT_EQ(control().QUERYPROPEDITOR(index), NOT_HANDLED);
    }
    EXPECT_EQ(control().QUERYPROPEDITOR(PROP_MENU), 0);
}

} // namespace
} // namespace menu_test

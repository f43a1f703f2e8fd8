// The control procedure's table: which messages reach a handler, what the host is answered,
// and which go on to default processing.
#include "host/form_io.h"
#include "tests/control/control_fixture.h"

namespace control_test {
namespace {

using namespace tarvik;

// What a row passes in lParam.
enum class Param {
    none,
    slot, // a result slot
    value, // the number 5
    save_file, // a form-file handle open for writing
    load_file, // a form-file handle open for reading a count of 0
};

// When `to_default` is set, `answer` is not looked at: the test then expects the recording
// default's own answer, so those rows simply hold 0.
struct DispatchCase {
    const char* label;
    std::uint16_t msg;
    std::uint16_t wparam;
    Param param;
    bool to_default; // the message reaches default processing and its answer is returned
    win16::LONG answer; // otherwise the answer
};

// All rows run in this order on one instance that is not reset between them. The rows "without a
// list", and the save row that expects a count of 0, hold because no row before them gives the
// instance a list; a row that sets MenuItems would have to come last or have its own test.
const DispatchCase DISPATCH_CASES[] = {
    { "WM_DESTROY", win16::WM_DESTROY, 0, Param::none, true, 0 },
    { "WM_PAINT", 0x000F, 0, Param::none, true, 0 },
    { "unknown host message", 0x1FFF, 9, Param::none, true, 0 },
    { "Click choice", WM_POPUPCHOICE, 0, Param::none, false, 0 },
    { "Click choice past the list", WM_POPUPCHOICE, 0xFFFF, Param::none, false, 0 },
    { "get MenuItems", VBM_GETPROPERTY, PROP_MENUITEMS, Param::slot, false, 0 },
    { "get MenuIndex", VBM_GETPROPERTY, PROP_MENUINDEX, Param::slot, true, 0 },
    { "get MenuX", VBM_GETPROPERTY, PROP_MENUX, Param::slot, true, 0 },
    { "get CtlName", VBM_GETPROPERTY, 0, Param::slot, true, 0 },
    { "get MenuCaption without a list", VBM_GETPROPERTY, PROP_MENUCAPTION, Param::slot, false, ERR_BAD_MENU_INDEX },
    { "set MenuIndex without a list", VBM_SETPROPERTY, PROP_MENUINDEX, Param::value, false, ERR_BAD_MENU_INDEX },
    { "set MenuX", VBM_SETPROPERTY, PROP_MENUX, Param::value, true, 0 },
    { "set ClickBottom", VBM_SETPROPERTY, PROP_CLICKBOTTOM, Param::value, true, 0 },
    { "save Menu", VBM_SAVEPROPERTY, PROP_MENU, Param::save_file, false, 0 },
    { "save MenuAlignment", VBM_SAVEPROPERTY, PROP_MENUALIGNMENT, Param::save_file, true, 0 },
    { "load Menu", VBM_LOADPROPERTY, PROP_MENU, Param::load_file, false, 0 },
    { "load MouseButton", VBM_LOADPROPERTY, PROP_MOUSEBUTTON, Param::load_file, true, 0 },
    { "property text of Menu", VBM_GETPROPERTYHSZ, PROP_MENU, Param::slot, false, 0 },
    { "property text of another", VBM_GETPROPERTYHSZ, PROP_MENUALIGNMENT, Param::slot, false, 0 },
    { "editor of another", VBM_INITPROPPOPUP, PROP_MENUALIGNMENT, Param::none, true, 0 },
    { "editor offered for Menu", VBM_QUERYPROPEDITOR, PROP_MENU, Param::none, false, 0 },
    { "editor offered for another", VBM_QUERYPROPEDITOR, PROP_MENUX, Param::none, true, 0 },
    { "VBN_COMMAND", VBN_COMMAND, 0, Param::value, false, 0 },
};

// Each row is served through the control's own table, with a fresh slot and fresh form-file
// sessions, and is then judged by two things: whether the recording default was called, and which
// answer came back. The last checks look at what the handler wrote through lParam.
TEST_F(ControlFixture, MessagesReachTheirHandlersOrDefaultProcessing)
{
    const HCTL hctl = add_instance();
    for (const DispatchCase& row : DISPATCH_CASES) {
        SCOPED_TRACE(row.label);
        default_calls().clear();
        // A pattern no handler is expected to write, so a slot left alone can be told from one
        // that was given 0.
        std::uint32_t slot = 0x5A5A5A5A;
        host::FormFileWriteSession written;
        const std::uint8_t zero_count[] = { 0, 0 };
        host::FormFileReadSession read;
        read.bytes = zero_count;
        // Stays 0 in rows without a form file, which is how the close below knows there is nothing
        // to close.
        HFORMFILE file = 0;
        win16::LPARAM lparam = 0;
        switch (row.param) {
        case Param::none:
            break;
        case Param::slot:
            lparam = reinterpret_cast<win16::LPARAM>(&slot);
            break;
        case Param::value:
            lparam = 5;
            break;
        case Param::save_file:
            file = host::open_write_session(written);
            lparam = win16::MAKELPARAM(file, 0x1234); // only the low half names the file
            break;
        case Param::load_file:
            file = host::open_read_session(read);
            lparam = win16::MAKELPARAM(file, 0x1234);
            break;
        }

        const win16::LONG answer = serve(hctl, row.msg, row.wparam, lparam);

        // Closed ahead of the checks, because a failing ASSERT_EQ below returns from the test at
        // once and would leave the session open.
        if (file != 0)
            host::close_session(file);
        if (row.to_default) {
            // An ASSERT and not an EXPECT, since the next line takes element 0 and must not run on
            // an empty list.
            ASSERT_EQ(default_calls().size(), 1u) << "expected the message to reach default processing";
            const DefaultCall& call = default_calls()[0];
            EXPECT_EQ(call.hctl, hctl);
            EXPECT_EQ(call.msg, row.msg);
            EXPECT_EQ(call.wparam, row.wparam);
            EXPECT_EQ(call.lparam, lparam) << "expected the arguments passed on unchanged";
            EXPECT_EQ(answer, DEFAULT_ANSWER);
        } else {
            EXPECT_TRUE(default_calls().empty()) << "expected no default processing";
            EXPECT_EQ(answer, row.answer);
        }
        // The message is answered 0 for such a property as well, so the answer alone cannot show
        // that no text was given; the unchanged pattern in the slot does.
        if (row.msg == VBM_GETPROPERTYHSZ && row.wparam != PROP_MENU) {
            EXPECT_EQ(slot, 0x5A5A5A5Au) << "expected the slot untouched";
        }
        // For Menu the slot receives a string handle that now belongs to the caller, so the test
        // destroys it after reading it.
        if (row.msg == VBM_GETPROPERTYHSZ && row.wparam == PROP_MENU) {
            EXPECT_STREQ(VBDerefHsz(slot), "Undefined");
            VBDestroyHsz(slot);
        }
        // An instance without a list saves a two-byte count of 0, the same bytes the load row
        // reads back.
        if (row.msg == VBM_SAVEPROPERTY && !row.to_default) {
            EXPECT_EQ(written.bytes, (std::vector<std::uint8_t> { 0, 0 }));
        }
    }
}

// The control procedure finds rows by an index on the messages' low bits: each row must be
// found, and a message that only shares those bits with a row must find none.
TEST(DispatchRowTest, EachMessageFindsItsOwnRowOnly)
{
    // Addresses are compared, not contents, so the lookup has to return the row inside the table
    // itself and not a copy of it.
    for (const DispatchRow& row : dispatch_table()) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(dispatch_row(row.message), &row);
        // Each flip changes one bit above the low six. WM_DESTROY, 0x0002, gives 0x0042, 0x1002
        // and 0x8002: all three agree with it in the low six bits, so a lookup that trusted its
        // index without comparing the whole message number would wrongly return the WM_DESTROY
        // row.
        const std::uint16_t sharing[] = { static_cast<std::uint16_t>(row.message ^ 0x40), static_cast<std::uint16_t>(row.message ^ 0x1000), static_cast<std::uint16_t>(row.message ^ 0x8000) };
        for (std::uint16_t other : sharing)
            EXPECT_EQ(dispatch_row(other), nullptr) << other;
    }
    // WM_NCDESTROY is 0x0082 and so shares its low bits with WM_DESTROY, 0x0002. The values 0 and
    // 0xFFFF are the ends of the range, where an unused place in an index could be mistaken for a
    // row.
    const std::uint16_t unhandled[] = { win16::WM_CREATE, win16::WM_SIZE, win16::WM_MOVE, win16::WM_SHOWWINDOW, win16::WM_NCDESTROY, 0, 0xFFFF };
    for (std::uint16_t msg : unhandled)
        EXPECT_EQ(dispatch_row(msg), nullptr) << msg;
}

TEST_F(ControlFixture, PropertyTextIsAnsweredZeroForEveryIndex)
{
    const HCTL hctl = add_instance();
    // The slot starts at 0, so a handle is destroyed just where one was given. The recorded calls
    // are not cleared inside the loop, so the check after it covers all forty indices.
    for (std::uint16_t index = 0; index < 40; ++index) {
        SCOPED_TRACE(index);
        HSZ slot = 0;
        EXPECT_EQ(serve(hctl, VBM_GETPROPERTYHSZ, index, reinterpret_cast<win16::LPARAM>(&slot)), 0);
        if (slot != 0)
            VBDestroyHsz(slot);
    }
    EXPECT_TRUE(default_calls().empty());
}

// A handler's changes are normally written back after default processing, as the answer rule test
// below shows. Destroying is different: the null list must already be in the record when default
// processing runs, or that would see a handle to a freed list. The recording default copies the
// record at the moment it is called, which makes the order visible.
TEST_F(ControlFixture, DestroyFreesTheListAndClearsTheRecordBeforeDefaultProcessing)
{
    const HCTL hctl = add_instance();
    ASSERT_EQ(set(hctl, PROP_MENUITEMS, 4), 0);
    ASSERT_NE(record_of(hctl).menuList, 0u);
    // The four entries share one heap block, so the count can later fall to 0 by a single free.
    ASSERT_EQ(sim::accounting().heap_blocks, 1);

    EXPECT_EQ(serve(hctl, win16::WM_DESTROY, 0, 0), DEFAULT_ANSWER);

    ASSERT_EQ(default_calls().size(), 1u);
    EXPECT_EQ(default_calls()[0].record.menuList, 0u) << "expected the null list in the record when default processing runs";
    EXPECT_EQ(record_of(hctl).menuList, 0u);
    EXPECT_EQ(sim::accounting().heap_blocks, 0) << "expected the list freed";
    // A window destroyed without a list only runs default processing.
    EXPECT_EQ(serve(hctl, win16::WM_DESTROY, 0, 0), DEFAULT_ANSWER);
    // The second WM_DESTROY finds a null list and must free nothing. The fixture's teardown relies
    // on this too, as it sends the message again to each instance.
    EXPECT_EQ(default_calls().size(), 2u);
}

TEST_F(ControlFixture, ChangesReachTheRecordAfterDefaultProcessing)
{
    const HCTL hctl = add_instance();
    // MenuIndex is read by the host: the accepted value is in the record when the message ends.
    ASSERT_EQ(set(hctl, PROP_MENUITEMS, 2), 0);
    ASSERT_EQ(set_text(hctl, PROP_MENUCAPTION, "A"), 0);
    ASSERT_EQ(set(hctl, PROP_MENUINDEX, 0), 0);
    ASSERT_EQ(set(hctl, PROP_MENUINDEX, 2), ERR_BAD_MENU_INDEX); // past the list's two entries
    EXPECT_EQ(record_of(hctl).menuIndex, 0);
    // Two entries were set but one has a caption, and MenuItems reads back 1. The refused index 2
    // has changed neither this nor the MenuIndex in the record.
    EXPECT_EQ(get(hctl, PROP_MENUITEMS), std::optional<std::int16_t>(1));
}

// Both instances are served by the same object, so its copy of the record has to be loaded anew
// for each message and written back to the instance it came from. Alternating between an instance
// with a list and one without shows either going wrong.
TEST_F(ControlFixture, TwoInstancesKeepTheirOwnRecords)
{
    const HCTL first = add_instance();
    const HCTL second = add_instance();
    const ControlData second_before = record_of(second);

    ASSERT_EQ(set(first, PROP_MENUITEMS, 3), 0);
    ASSERT_EQ(set_text(first, PROP_MENUCAPTION, "Open"), 0);
    EXPECT_NE(record_of(first).menuList, 0u) << "expected the first instance's change in its record at once";
    EXPECT_TRUE(same_record(record_of(second), second_before)) << "expected the second record untouched";

    EXPECT_EQ(get(second, PROP_MENUITEMS), std::optional<std::int16_t>(0));
    EXPECT_EQ(set(second, PROP_MENUINDEX, 0), ERR_BAD_MENU_INDEX);
    EXPECT_EQ(set_text(second, PROP_MENUCAPTION, "Other"), ERR_BAD_MENU_INDEX);
    EXPECT_EQ(get(first, PROP_MENUITEMS), std::optional<std::int16_t>(1));
    // Refused changes count as well: the two error answers above must not have left anything in
    // the second record.
    EXPECT_TRUE(same_record(record_of(second), second_before));
}

// The object has just served a live instance and may still hold that one's data. A message for a
// handle without a record must not run a handler on those leftovers, so the handle is made stale
// while the served instance keeps its list.
TEST_F(ControlFixture, AnInstanceWithoutARecordActsOnNothing)
{
    const HCTL served = add_instance();
    ASSERT_EQ(set(served, PROP_MENUITEMS, 2), 0);
    ASSERT_EQ(set_text(served, PROP_MENUCAPTION, "Open"), 0);
    const ControlData before = record_of(served);
    const HCTL stale = served ^ 0x00010000; // another generation of the same slot
    ASSERT_EQ(VBDerefControl(stale), nullptr);

    struct Message {
        std::uint16_t msg;
        std::uint16_t wparam;
    };
    // Apart from WM_DESTROY, these are messages that the table answers itself for a live instance,
    // so reaching default processing shows the handler was passed over. WM_DESTROY reaches it
    // either way; for that one the heap count at the end tells whether the other instance's list
    // was freed.
    const Message messages[] = {
        { VBM_GETPROPERTY, PROP_MENUITEMS },
        { VBM_SETPROPERTY, PROP_MENUITEMS },
        { VBM_GETPROPERTYHSZ, PROP_MENU },
        { win16::WM_DESTROY, 0 },
        { VBN_COMMAND, 0 },
        { WM_POPUPCHOICE, 0 },
    };
    for (const Message& message : messages) {
        SCOPED_TRACE(message.msg);
        default_calls().clear();
        std::uint32_t slot = 0x5A5A5A5A;
        EXPECT_EQ(serve(stale, message.msg, message.wparam, reinterpret_cast<win16::LPARAM>(&slot)), DEFAULT_ANSWER);
        EXPECT_EQ(default_calls().size(), 1u) << "expected default processing only";
        EXPECT_EQ(slot, 0x5A5A5A5Au) << "expected nothing read from the instance served before";
    }
    EXPECT_TRUE(same_record(record_of(served), before));
    EXPECT_EQ(sim::accounting().heap_blocks, 1) << "expected the served instance's list kept";
}

// The answer rules, with rows of the test's own whose handlers answer what a row says.
win16::LONG s_handler_answer = 0;
int s_handler_calls = 0;
// Makes the same change on each call and returns whatever the current case asks for, so the cases
// differ just in the answer and in the rule applied to it.
win16::LONG answering_handler(TARVIK& control, win16::HWND, std::uint16_t, win16::LPARAM)
{
    ++s_handler_calls;
    control.data.clickLeft = 77; // a change the write-back must carry after default processing
    control.dirty = 1;
    return s_handler_answer;
}

constexpr std::uint16_t MSG_RESULT = 0x1100;
constexpr std::uint16_t MSG_ZERO = 0x1101;
constexpr std::uint16_t MSG_NO_HANDLER = 0x1102;
// `serve_message` takes the table as an argument, which lets these rows stand in for the control's
// own. With `handler_result` the handler's answer decides; with `zero` the host gets 0 whatever
// the handler returned, and the handler may be null.
constexpr DispatchRow RULE_ROWS[] = {
    { MSG_RESULT, answering_handler, AnswerRule::handler_result },
    { MSG_ZERO, answering_handler, AnswerRule::zero },
    { MSG_NO_HANDLER, nullptr, AnswerRule::zero },
};

struct RuleCase {
    const char* label;
    std::uint16_t msg;
    win16::LONG handler_answer;
    bool to_default;
    win16::LONG answer;
};

// The answer -1 is 0xFFFFFFFF, both halves 0xFFFF, and means "not handled here". A value with
// 0xFFFF in one half, such as 0x0000FFFF, is an ordinary answer and must be returned whole, so the
// test has to be on all 32 bits.
TEST_F(ControlFixture, OnlyMinusOneInBothHalvesGoesToDefaultProcessing)
{
    const RuleCase cases[] = {
        { "-1", MSG_RESULT, -1, true, DEFAULT_ANSWER },
        { "0xFFFF in the low half only", MSG_RESULT, 0x0000FFFF, false, 0x0000FFFF },
        { "0xFFFF in the high half only", MSG_RESULT, static_cast<win16::LONG>(0xFFFF0000u), false, static_cast<win16::LONG>(0xFFFF0000u) },
        { "an error number", MSG_RESULT, 30002, false, 30002 },
        { "done", MSG_RESULT, 0, false, 0 },
        { "zero rule over -1", MSG_ZERO, -1, false, 0 },
        { "zero rule over an error", MSG_ZERO, 380, false, 0 },
        { "zero rule without a handler", MSG_NO_HANDLER, -1, false, 0 },
        { "no row", 0x1103, -1, true, DEFAULT_ANSWER },
    };
    const HCTL hctl = add_instance();
    for (const RuleCase& row : cases) {
        SCOPED_TRACE(row.label);
        default_calls().clear();
        s_handler_calls = 0;
        s_handler_answer = row.handler_answer;
        // Clears the 77 an earlier case wrote back, so that the value found below comes from this
        // case.
        std::memset(VBDerefControl(hctl), 0, sizeof(ControlData));

        const win16::LONG answer = serve_message(&object(), RULE_ROWS, recording_default, hctl, nullptr, row.msg, 0, 0);

        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(default_calls().size(), row.to_default ? 1u : 0u);
        const bool handled = row.msg == MSG_RESULT || row.msg == MSG_ZERO;
        EXPECT_EQ(s_handler_calls, handled ? 1 : 0);
        // In the "-1" case the handler sets `clickLeft` to 77 in the object's copy, default
        // processing still finds 0 in the record, and the record holds 77 once the message ends.
        if (row.to_default && handled) {
            EXPECT_EQ(default_calls()[0].record.clickLeft, 0) << "expected default processing before the write-back";
        }
        EXPECT_EQ(record_of(hctl).clickLeft, handled ? 77 : 0);
    }
}

// A message without a row (a window's sizing, say) can arrive while a handler runs, for
// the same instance or another: it goes to default processing and leaves the copy the
// handler is working on, and the change the handler made before it still reaches the record.
TARVIK* s_nesting_object = nullptr;
// The handler is a plain function with a fixed signature, so the object and the nested message's
// target reach it through these statics, which the test sets before each pass.
HCTL s_nested_hctl = 0;
constexpr std::uint16_t MSG_NESTING = 0x1104;
constexpr std::uint16_t MSG_WITHOUT_ROW = 0x0005; // WM_SIZE
// `control` refers to the very object the nested message is served with. If that message loaded
// its own instance's record into the object, the 77 would be lost, and the 88 would be written
// into the wrong data.
win16::LONG nesting_handler(TARVIK& control, win16::HWND, std::uint16_t, win16::LPARAM)
{
    control.data.clickLeft = 77;
    control.dirty = 1;
    serve_message(s_nesting_object, dispatch_table(), recording_default, s_nested_hctl, nullptr, MSG_WITHOUT_ROW, 0, 0);
    control.data.clickTop = 88; // read and written after the nested message
    return 0;
}
// The zero rule keeps the outer message from default processing, so the one call the test expects
// there can come from the nested message alone.
constexpr DispatchRow NESTING_ROWS[] = { { MSG_NESTING, nesting_handler, AnswerRule::zero } };

TEST_F(ControlFixture, AMessageWithoutARowLeavesTheCopyOfTheMessageBeingServed)
{
    const HCTL served = add_instance();
    const HCTL other = add_instance();
    // A value that differs from the zeroed record of the served instance, so that one record
    // copied over the other would show.
    static_cast<ControlData*>(VBDerefControl(other))->clickLeft = 5;
    for (const HCTL nested : { other, served }) {
        SCOPED_TRACE(nested == served ? "the same instance" : "another instance");
        std::memset(VBDerefControl(served), 0, sizeof(ControlData));
        const ControlData other_before = record_of(other);
        default_calls().clear();
        s_nesting_object = &object();
        s_nested_hctl = nested;

        EXPECT_EQ(serve_message(&object(), NESTING_ROWS, recording_default, served, nullptr, MSG_NESTING, 0, 0), 0);

        ASSERT_EQ(default_calls().size(), 1u) << "expected the nested message at default processing";
        EXPECT_EQ(default_calls()[0].msg, MSG_WITHOUT_ROW);
        EXPECT_EQ(record_of(served).clickLeft, 77) << "expected the change made before the nested message kept";
        EXPECT_EQ(record_of(served).clickTop, 88);
        EXPECT_TRUE(same_record(record_of(other), other_before)) << "expected the other record untouched";
    }
}

// With no object there is no place to load a record into, so no handler may run, even for messages
// that have a row.
TEST_F(ControlFixture, WithoutTheObjectEveryMessageGoesToDefaultProcessing)
{
    const HCTL hctl = add_instance();
    for (std::uint16_t msg : { VBN_COMMAND, VBM_GETPROPERTYHSZ, WM_POPUPCHOICE, VBM_SETPROPERTY }) {
        SCOPED_TRACE(msg);
        default_calls().clear();
        // All four messages get the same arguments. For VBM_SETPROPERTY they mean "set MenuItems
        // to 3", which would create a list; the null list checked after the loop shows that it did
        // not happen.
        EXPECT_EQ(serve_message(nullptr, dispatch_table(), recording_default, hctl, nullptr, msg, PROP_MENUITEMS, 3), DEFAULT_ANSWER);
        EXPECT_EQ(default_calls().size(), 1u);
    }
    EXPECT_EQ(record_of(hctl).menuList, 0u);
}

} // namespace
} // namespace control_test

// The edit control in a dialog: notifications of programmatic and typed changes, reading
// the text back with a limit, the editing keys and the selection, clicks and text limits.
#include <cstring>

#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

// The platform's EN_SETFOCUS, EN_CHANGE and EN_UPDATE. EN_UPDATE has the higher number but is
// reported before EN_CHANGE.
constexpr WORD en_setfocus = 0x100;
constexpr WORD en_change = 0x300;
constexpr WORD en_update = 0x400;

// Works only while a dialog is open, so it is called from observations. The buffer holds 511
// characters and the terminator, enough for the 300 of the longest text used here; anything longer
// would be cut without notice.
std::string field_text(int id)
{
    char text[512] {};
    GetDlgItemText(sim::open_dialog(), id, text, sizeof text);
    return text;
}

// Start in the low word, end in the high word, so 0 means an empty selection at the start of the
// text.
DWORD selection_of(int id) { return static_cast<DWORD>(SendDlgItemMessage(sim::open_dialog(), id, EM_GETSEL, 0, 0)); }

TEST_F(DialogTest, SettingTheTextReportsUpdateAndChangeEvenWhenUnchanged)
{
    std::vector<Command> commands;
    observe([&] {
        recorder().commands.clear();
        SetDlgItemText(sim::open_dialog(), 201, "abc");
        // The same text again, this time by the message itself. The control does not compare old
        // and new text, so this gives a second pair of reports and four in all.
        SendDlgItemMessage(sim::open_dialog(), 201, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
        // Copied while the dialog is still open, so that nothing reported while it closes gets
        // into the comparison.
        commands = recorder().commands;
        EXPECT_EQ(selection_of(201), 0u) << "the caret is at the start, nothing selected";
    });
    end_with(0);
    run_small();
    const std::vector<Command> expected = { { 201, en_update }, { 201, en_change }, { 201, en_update }, { 201, en_change } };
    EXPECT_EQ(commands, expected) << "expected " << describe(expected) << ", got " << describe(commands);
}

TEST_F(DialogTest, EachTypedCharacterReportsUpdateThenChange)
{
    std::vector<Command> commands;
    // Queued ahead of the typing to drop the reports from opening the dialog, such as the field
    // receiving the focus.
    observe([] { recorder().commands.clear(); });
    queue(sim::TypeText { "ab" });
    observe([&] {
        commands = recorder().commands;
        EXPECT_EQ(field_text(201), "ab");
        // The caret stands after the second character and nothing is selected, so start and end
        // are both 2.
        EXPECT_EQ(selection_of(201), static_cast<DWORD>(MAKELONG(2, 2)));
    });
    end_with(0);
    run_small();
    const std::vector<Command> expected = { { 201, en_update }, { 201, en_change }, { 201, en_update }, { 201, en_change } };
    EXPECT_EQ(commands, expected) << "expected " << describe(expected) << ", got " << describe(commands);
}

TEST_F(DialogTest, TypingAfterTabbingInReplacesTheWholeText)
{
    // TRUE lets the dialog manager focus the field and select "old text". The typed "n" then
    // replaces the selection, and "e" and "w" are added after it.
    recorder().on_init = [](HWND dialog) -> LRESULT {
        SetDlgItemText(dialog, 201, "old text");
        return TRUE;
    };
    queue(sim::TypeText { "new" });
    observe([] { EXPECT_EQ(field_text(201), "new"); });
    end_with(0);
    run_small();
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

TEST_F(DialogTest, TextIsReadBackWithinTheGivenLimit)
{
    observe([] {
        HWND dialog = sim::open_dialog();
        SetDlgItemText(dialog, 201, "abcdef");
        char buffer[16];
        // The filler shows which bytes a call has written; with a zeroed buffer a missing
        // terminator would go unnoticed.
        std::memset(buffer, 'X', sizeof buffer);
        // The limit counts the terminator but the result does not: a limit of 3 copies "ab" and
        // answers 2.
        EXPECT_EQ(SendDlgItemMessage(dialog, 201, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
        EXPECT_STREQ(buffer, "ab") << "limit - 1 characters and the terminator";
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(SendDlgItemMessage(dialog, 201, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
        EXPECT_EQ(buffer[0], 'X') << "a limit of 0 writes nothing";
        EXPECT_EQ(SendDlgItemMessage(dialog, 201, WM_GETTEXTLENGTH, 0, 0), 6);
        std::memset(buffer, 'X', sizeof buffer);
        // Unlike the limit of 0 above, a missing control still has the buffer terminated, so a
        // caller that ignores the result reads an empty string.
        EXPECT_EQ(GetDlgItemText(dialog, 999, buffer, sizeof buffer), 0);
        EXPECT_EQ(buffer[0], '\0') << "no such control: an empty text";
    });
    end_with(0);
    run_small();
}

// One key press on the text "abcdef". The selection before the key has a direction, from anchor to
// caret, while the expected one is ordered as EM_GETSEL answers it.
struct EditKeyCase {
    const char* label;
    int anchor, caret; // the selection before: EM_SETSEL anchor, caret
    base::KeyStroke key;
    const char* expected_text;
    int expected_start, expected_end;
    int expected_changes; // EN_CHANGE reports
};

// Positions count the gaps between characters, 0 to 6. In "Delete removes the selection" the
// anchor 4 lies after the caret 1; "bcd" goes, "aef" is left, and the caret stands at 1. Removing
// or replacing a selection counts as one change however long it is, and a key that changes nothing
// reports none.
const EditKeyCase s_edit_keys[] = {
    { "Home", 3, 3, "Home", "abcdef", 0, 0, 0 },
    { "End", 3, 3, "End", "abcdef", 6, 6, 0 },
    { "Shift+Home selects to the start", 3, 3, "Shift+Home", "abcdef", 0, 3, 0 },
    { "Shift+End selects to the end", 3, 3, "Shift+End", "abcdef", 3, 6, 0 },
    { "Left", 3, 3, "Left", "abcdef", 2, 2, 0 },
    { "Left with a selection moves from the caret end", 2, 4, "Left", "abcdef", 3, 3, 0 },
    { "Right at the end stays", 6, 6, "Right", "abcdef", 6, 6, 0 },
    { "Shift+Right grows the selection", 3, 3, "Shift+Right", "abcdef", 3, 4, 0 },
    { "Backspace", 3, 3, "Backspace", "abdef", 2, 2, 1 },
    { "Backspace at the start does nothing", 0, 0, "Backspace", "abcdef", 0, 0, 0 },
    { "Backspace removes the selection", 1, 3, "Backspace", "adef", 1, 1, 1 },
    { "Delete", 3, 3, "Delete", "abcef", 3, 3, 1 },
    { "Delete at the end does nothing", 6, 6, "Delete", "abcdef", 6, 6, 0 },
    { "Delete removes the selection", 4, 1, "Delete", "aef", 1, 1, 1 },
    { "Space types a blank over the selection", 0, 6, "Space", " ", 1, 1, 1 },
};

TEST_F(DialogTest, EditingKeysMoveTheCaretAndChangeTheText)
{
    for (const auto& row : s_edit_keys) {
        SCOPED_TRACE(row.label);
        recorder() = Recorder {};
        observe([&row] {
            // Setting the text moves the caret to the start, so the selection has to follow it.
            // The commands are cleared last because SetDlgItemText itself reports a change.
            SetDlgItemText(sim::open_dialog(), 201, "abcdef");
            SendDlgItemMessage(sim::open_dialog(), 201, EM_SETSEL, static_cast<WPARAM>(row.anchor), row.caret);
            recorder().commands.clear();
        });
        queue(sim::Key { row.key });
        observe([&row] {
            EXPECT_EQ(field_text(201), row.expected_text);
            DWORD selection = selection_of(201);
            EXPECT_EQ(LOWORD(selection), row.expected_start);
            EXPECT_EQ(HIWORD(selection), row.expected_end);
            // EN_UPDATE and focus reports may be in the record too, so only the EN_CHANGE entries
            // are counted.
            auto changes = std::count(recorder().commands.begin(), recorder().commands.end(), Command { 201, en_change });
            EXPECT_EQ(changes, row.expected_changes) << describe(recorder().commands);
        });
        end_with(0);
        run_small();
    }
    // Checked once for the whole table; the failures are not cleared between rows, so one from any
    // row still shows here.
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

TEST_F(DialogTest, SelectionMessagesFollowThePlatform)
{
    observe([] {
        HWND field = item(201);
        SetWindowText(field, "abcdef");
        // The anchor is 4 and the caret 1. The answer is ordered, 1 to 4, but the control
        // remembers which end is the caret, and the next step relies on that: -1 collapses the
        // selection to 1, not to 4.
        SendMessage(field, EM_SETSEL, 4, 1);
        EXPECT_EQ(selection_of(201), static_cast<DWORD>(MAKELONG(1, 4))) << "answered in order";
        SendMessage(field, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        EXPECT_EQ(selection_of(201), static_cast<DWORD>(MAKELONG(1, 1))) << "-1 keeps only the caret";
        SendMessage(field, EM_SETSEL, 2, -1);
        EXPECT_EQ(selection_of(201), static_cast<DWORD>(MAKELONG(2, 6))) << "-1 is the end of the text";
        SendMessage(field, EM_SETSEL, 0, 99);
        EXPECT_EQ(selection_of(201), static_cast<DWORD>(MAKELONG(0, 6))) << "cut to the text";
    });
    end_with(0);
    run_small();
}

TEST_F(DialogTest, ClickOnAFieldFocusesItWithTheCaretAfterTheText)
{
    std::vector<Command> commands;
    recorder().on_init = [](HWND dialog) -> LRESULT {
        SetDlgItemText(dialog, 201, "abc");
        // The focus starts on the check box and FALSE keeps it there, so it is the click that
        // brings it to the field.
        SetFocus(GetDlgItem(dialog, 202));
        return FALSE;
    };
    observe([] { recorder().commands.clear(); });
    // The field has no caption to be found by, so it is addressed by its id.
    queue(sim::ClickControl { "201" });
    observe([&commands] {
        commands = recorder().commands;
        EXPECT_EQ(focus_id(), 201);
        EXPECT_EQ(selection_of(201), static_cast<DWORD>(MAKELONG(3, 3)));
    });
    // With nothing selected the letter is added after "abc"; had the click selected the text, only
    // "d" would be left.
    queue(sim::TypeText { "d" });
    observe([] { EXPECT_EQ(field_text(201), "abcd"); });
    end_with(0);
    run_small();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], (Command { 201, en_setfocus })) << describe(commands);
}

TEST_F(DialogTest, FieldTakesAnyLengthUnlessLimited)
{
    const std::string long_text(300, 'x');
    queue(sim::TypeText { long_text });
    observe([&long_text] {
        EXPECT_EQ(field_text(201), long_text) << "no limit by default";
        // The field is emptied before the limit is set, and the commands are cleared last, so the
        // 300 typed characters and the emptying do not count below.
        SetDlgItemText(sim::open_dialog(), 201, "");
        SendDlgItemMessage(sim::open_dialog(), 201, EM_LIMITTEXT, 3, 0);
        recorder().commands.clear();
    });
    queue(sim::TypeText { "abcd" });
    observe([] {
        EXPECT_EQ(field_text(201), "abc") << "the fourth character is refused";
        auto changes = std::count(recorder().commands.begin(), recorder().commands.end(), Command { 201, en_change });
        // One report for each accepted character; the refused "d" brings no EN_CHANGE.
        EXPECT_EQ(changes, 3);
    });
    end_with(0);
    run_small();
}

} // namespace
} // namespace dialogtest

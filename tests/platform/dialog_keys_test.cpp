// The dialog manager's keys on the DESIGN template: where the focus goes and which commands
// reach the dialog procedure, one row per case.
#include "control/resource_ids.h"
#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

constexpr WORD focus_in = 0x100; // EN_SETFOCUS
constexpr WORD focus_out = 0x200; // EN_KILLFOCUS
constexpr WORD list_focus_in = 4; // LBN_SETFOCUS

// One dialog run: the focus is placed, the actions are played, then the focus and the commands are
// compared. Expecting the exact list also catches commands that should not have been sent.
struct KeyCase {
    const char* label;
    int start_focus; // given with a plain SetFocus
    std::vector<sim::Action> actions;
    // -1 is the id that the static labels have.
    int expected_focus;
    std::vector<Command> expected_commands; // every WM_COMMAND, in order
};

// Lets the rows write a key as text, such as key("Shift+Tab"), and gives the result the common
// action type.
sim::Action key(base::KeyStroke stroke) { return sim::Key { stroke }; }

const std::vector<KeyCase>& key_cases()
{
    // Push buttons and check boxes send no focus notifications here, so a move from a field to a
    // button lists only the field's focus_out. The mnemonic search begins at the focused control
    // and goes forward, wrapping at the end: Alt+C from the caption field finds Checked, but from
    // Enabled, which comes after Checked, it finds Cancel. The default button follows the focus
    // among push buttons: one Tab from Next makes Insert the default, two more pass Delete and
    // reach the list, and Enter presses Next again.
    static const std::vector<KeyCase> cases = {
        { "Enter in the caption field presses the default button, Next", IDC_CAPTION, { key("Enter") }, IDC_CAPTION, { { IDC_NEXT, BN_CLICKED } } },
        { "Escape sends Cancel", IDC_CAPTION, { key("Esc") }, IDC_CAPTION, { { IDCANCEL, BN_CLICKED } } },
        { "the system menu's Close sends Cancel", IDC_CAPTION, { key("Close") }, IDC_CAPTION, { { IDCANCEL, BN_CLICKED } } },
        { "Tab goes from the caption field to the name field", IDC_CAPTION, { key("Tab") }, IDC_NAME,
            { { IDC_CAPTION, focus_out }, { IDC_NAME, focus_in } } },
        { "Shift+Tab goes back", IDC_NAME, { key("Shift+Tab") }, IDC_CAPTION, { { IDC_NAME, focus_out }, { IDC_CAPTION, focus_in } } },
        { "Shift+Tab from the first tab stop wraps to the last", IDC_CAPTION, { key("Shift+Tab") }, IDCANCEL, { { IDC_CAPTION, focus_out } } },
        { "Tab from the last tab stop wraps to the first", IDCANCEL, { key("Tab") }, IDC_CAPTION, { { IDC_CAPTION, focus_in } } },
        { "Tab from Delete goes on to the list", IDC_DELETE, { key("Tab") }, IDC_LIST, { { IDC_LIST, list_focus_in } } },
        { "Alt+label letter focuses the field after the label", IDC_CAPTION, { key("Alt+M") }, IDC_NAME,
            { { IDC_CAPTION, focus_out }, { IDC_NAME, focus_in } } },
        { "Alt+P from the name field goes back to the caption field", IDC_NAME, { key("Alt+p") }, IDC_CAPTION,
            { { IDC_NAME, focus_out }, { IDC_CAPTION, focus_in } } },
        { "Alt+C from a field clicks Checked, the first C after the focus", IDC_CAPTION, { key("Alt+C") }, IDC_CHECKED,
            { { IDC_CAPTION, focus_out }, { IDC_CHECKED, BN_CLICKED } } },
        { "Alt+C on Checked counts Checked itself", IDC_CHECKED, { key("Alt+C") }, IDC_CHECKED, { { IDC_CHECKED, BN_CLICKED } } },
        { "Alt+C after Checked clicks Cancel", IDC_ENABLED, { key("Alt+C") }, IDCANCEL, { { IDCANCEL, BN_CLICKED } } },
        { "Alt+letter that no control has does nothing", IDC_CAPTION, { key("Alt+Z") }, IDC_CAPTION, {} },
        { "a push button reached by Tab becomes the default", IDC_NEXT, { key("Tab"), key("Enter") }, IDC_INSERT, { { IDC_INSERT, BN_CLICKED } } },
        { "leaving the push buttons gives the default back to Next", IDC_NEXT, { key("Tab"), key("Tab"), key("Tab"), key("Enter") }, IDC_LIST,
            { { IDC_LIST, list_focus_in }, { IDC_NEXT, BN_CLICKED } } },
        { "a button clicked by its mnemonic does not become the default", IDC_NAME, { key("Alt+D"), key("Enter") }, IDC_DELETE,
            { { IDC_NAME, focus_out }, { IDC_DELETE, BN_CLICKED }, { IDC_NEXT, BN_CLICKED } } },
        { "a letter typed at a button works as a mnemonic", IDOK, { sim::TypeText { "c" } }, IDCANCEL, { { IDCANCEL, BN_CLICKED } } },
        { "Space clicks the focused check box", IDC_CHECKED, { key("Space") }, IDC_CHECKED, { { IDC_CHECKED, BN_CLICKED } } },
        { "Right on a check box moves within the group", IDC_ENABLED, { key("Right") }, IDC_VISIBLE, {} },
        { "Left on a check box goes to the field before it", IDC_CHECKED, { key("Left") }, IDC_NAME, { { IDC_NAME, focus_in } } },
        { "Right on the last control wraps within the group to its label", IDCANCEL, { key("Right") }, -1, {} },
        { "Tab from a label goes on to the next tab stop", IDCANCEL, { key("Right"), key("Tab") }, IDC_NAME, { { IDC_NAME, focus_in } } },
        { "Up in a field stays in the field", IDC_CAPTION, { key("Up") }, IDC_CAPTION, {} },
    };
    return cases;
}

TEST_F(DialogTest, DialogManagerKeysMoveTheFocusAndSendCommands)
{
    for (const auto& row : key_cases()) {
        SCOPED_TRACE(row.label);
        recorder() = Recorder {};
        // The failures outlast a run, so they are cleared for each row; the check at the end of
        // the loop then speaks for this row alone.
        sim::clear_failures();
        observe([&row] {
            // This move sends notifications of its own. They are cleared right after it, so the
            // expected lists begin with the first key.
            SetFocus(item(row.start_focus));
            recorder().commands.clear();
        });
        for (const auto& action : row.actions)
            queue(action);
        int focus = 0;
        std::vector<Command> commands;
        // Queued after the keys and before end_with(0), so the focus is read while the dialog
        // still has one.
        observe([&] {
            focus = focus_id();
            commands = recorder().commands;
        });
        end_with(0);
        run_design();
        EXPECT_EQ(focus, row.expected_focus);
        EXPECT_EQ(commands, row.expected_commands) << "expected " << describe(row.expected_commands) << ", got " << describe(commands);
        EXPECT_TRUE(sim::failures().empty()) << failures_text();
    }
}

TEST_F(DialogTest, FocusMovedByTheDialogManagerSelectsTheFieldButSetFocusKeepsItsSelection)
{
    // The actions differ only in how the focus reaches the name field, so a different selection
    // can come only from the way it was moved.
    struct Case {
        const char* label;
        sim::Action move; // from the caption field to the name field
        DWORD expected_selection;
    };
    // "mnuNew" has six characters, so a full selection is 0 to 6. A plain SetFocus leaves the
    // caret where it was put, at 2. That step is wrapped in an Observe action so that it can be
    // queued like the keys.
    const Case cases[] = {
        { "Tab", key("Tab"), static_cast<DWORD>(MAKELONG(0, 6)) },
        { "Alt+label", key("Alt+M"), static_cast<DWORD>(MAKELONG(0, 6)) },
        { "plain SetFocus", sim::Observe { "SetFocus", [] { SetFocus(item(IDC_NAME)); } }, static_cast<DWORD>(MAKELONG(2, 2)) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        observe([] {
            // The order is needed: setting the text resets the caret, so 2, 2 is set after it, and
            // the focus goes to the caption field last so that each move starts outside the name
            // field.
            SetDlgItemText(sim::open_dialog(), IDC_NAME, "mnuNew");
            SendDlgItemMessage(sim::open_dialog(), IDC_NAME, EM_SETSEL, 2, 2);
            SetFocus(item(IDC_CAPTION));
        });
        queue(row.move);
        DWORD selection = 0;
        int focus = 0;
        observe([&] {
            focus = focus_id();
            selection = static_cast<DWORD>(SendDlgItemMessage(sim::open_dialog(), IDC_NAME, EM_GETSEL, 0, 0));
        });
        end_with(0);
        run_design();
        EXPECT_EQ(focus, IDC_NAME);
        EXPECT_EQ(selection, row.expected_selection) << "expected " << LOWORD(row.expected_selection) << "-" << HIWORD(row.expected_selection)
                                                     << ", got " << LOWORD(selection) << "-" << HIWORD(selection);
    }
}

TEST_F(DialogTest, TabInADialogWithoutTabStopsDoesNothing)
{
    // The first three keys find nothing to act on and must neither send a command nor stop the
    // loop. Enter is the only one with an effect.
    queue(key("Tab"));
    queue(key("Shift+Tab"));
    queue(key("Alt+O"));
    queue(key("Enter"));
    end_with(0);
    EXPECT_EQ(DialogBoxParam(test_module(), "NOTEXT", nullptr, recording_procedure, 0), 0);
    // The whole list is compared, so a command from either Tab or from Alt+O would fail the test
    // as well.
    EXPECT_EQ(recorder().commands, (std::vector<Command> { { IDOK, BN_CLICKED } })) << "Enter without a default button sends IDOK; got "
                                                                                    << describe(recorder().commands);
}

} // namespace
} // namespace dialogtest

// The dialog manager's keys on the DESIGN template: where the focus goes and which commands
// reach the dialog procedure, one row per case.
#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

constexpr WORD focus_in = 0x100;  // EN_SETFOCUS
constexpr WORD focus_out = 0x200;  // EN_KILLFOCUS
constexpr WORD list_focus_in = 4;  // LBN_SETFOCUS

struct KeyCase {
    const char* label;
    int start_focus;  // given with a plain SetFocus
    std::vector<sim::Action> actions;
    int expected_focus;
    std::vector<Command> expected_commands;  // every WM_COMMAND, in order
};

sim::Action key(base::KeyStroke stroke) { return sim::Key { stroke }; }

const std::vector<KeyCase>& key_cases()
{
    static const std::vector<KeyCase> cases = {
        { "Enter in the caption field presses the default button, Next", 101, { key("Enter") }, 101, { { 1008, BN_CLICKED } } },
        { "Escape sends Cancel", 101, { key("Esc") }, 101, { { IDCANCEL, BN_CLICKED } } },
        { "the system menu's Close sends Cancel", 101, { key("Close") }, 101, { { IDCANCEL, BN_CLICKED } } },
        { "Tab goes from the caption field to the name field", 101, { key("Tab") }, 102,
            { { 101, focus_out }, { 102, focus_in } } },
        { "Shift+Tab goes back", 102, { key("Shift+Tab") }, 101, { { 102, focus_out }, { 101, focus_in } } },
        { "Shift+Tab from the first tab stop wraps to the last", 101, { key("Shift+Tab") }, IDCANCEL, { { 101, focus_out } } },
        { "Tab from the last tab stop wraps to the first", IDCANCEL, { key("Tab") }, 101, { { 101, focus_in } } },
        { "Tab from Delete goes on to the list", 1009, { key("Tab") }, 1010, { { 1010, list_focus_in } } },
        { "Alt+label letter focuses the field after the label", 101, { key("Alt+M") }, 102,
            { { 101, focus_out }, { 102, focus_in } } },
        { "Alt+P from the name field goes back to the caption field", 102, { key("Alt+p") }, 101,
            { { 102, focus_out }, { 101, focus_in } } },
        { "Alt+C from a field clicks Checked, the first C after the focus", 101, { key("Alt+C") }, 1004,
            { { 101, focus_out }, { 1004, BN_CLICKED } } },
        { "Alt+C on Checked counts Checked itself", 1004, { key("Alt+C") }, 1004, { { 1004, BN_CLICKED } } },
        { "Alt+C after Checked clicks Cancel", 1005, { key("Alt+C") }, IDCANCEL, { { IDCANCEL, BN_CLICKED } } },
        { "Alt+letter that no control has does nothing", 101, { key("Alt+Z") }, 101, {} },
        { "a push button reached by Tab becomes the default", 1008, { key("Tab"), key("Enter") }, 1007, { { 1007, BN_CLICKED } } },
        { "leaving the push buttons gives the default back to Next", 1008, { key("Tab"), key("Tab"), key("Tab"), key("Enter") }, 1010,
            { { 1010, list_focus_in }, { 1008, BN_CLICKED } } },
        { "a button clicked by its mnemonic does not become the default", 102, { key("Alt+D"), key("Enter") }, 1009,
            { { 102, focus_out }, { 1009, BN_CLICKED }, { 1008, BN_CLICKED } } },
        { "a letter typed at a button works as a mnemonic", IDOK, { sim::TypeText { "c" } }, IDCANCEL, { { IDCANCEL, BN_CLICKED } } },
        { "Space clicks the focused check box", 1004, { key("Space") }, 1004, { { 1004, BN_CLICKED } } },
        { "Right on a check box moves within the group", 1005, { key("Right") }, 1006, {} },
        { "Left on a check box goes to the field before it", 1004, { key("Left") }, 102, { { 102, focus_in } } },
        { "Right on the last control wraps within the group to its label", IDCANCEL, { key("Right") }, -1, {} },
        { "Tab from a label goes on to the next tab stop", IDCANCEL, { key("Right"), key("Tab") }, 102, { { 102, focus_in } } },
        { "Up in a field stays in the field", 101, { key("Up") }, 101, {} },
    };
    return cases;
}

TEST_F(DialogTest, DialogManagerKeysMoveTheFocusAndSendCommands)
{
    for (const auto& row : key_cases()) {
        SCOPED_TRACE(row.label);
        recorder() = Recorder {};
        sim::clear_failures();
        observe([&row] {
            SetFocus(item(row.start_focus));
            recorder().commands.clear();
        });
        for (const auto& action : row.actions)
            queue(action);
        int focus = 0;
        std::vector<Command> commands;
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
    struct Case {
        const char* label;
        sim::Action move;  // from the caption field to the name field
        DWORD expected_selection;
    };
    const Case cases[] = {
        { "Tab", key("Tab"), static_cast<DWORD>(MAKELONG(0, 6)) },
        { "Alt+label", key("Alt+M"), static_cast<DWORD>(MAKELONG(0, 6)) },
        { "plain SetFocus", sim::Observe { "SetFocus", [] { SetFocus(item(102)); } }, static_cast<DWORD>(MAKELONG(2, 2)) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        observe([] {
            SetDlgItemText(sim::open_dialog(), 102, "mnuNew");
            SendDlgItemMessage(sim::open_dialog(), 102, EM_SETSEL, 2, 2);
            SetFocus(item(101));
        });
        queue(row.move);
        DWORD selection = 0;
        int focus = 0;
        observe([&] {
            focus = focus_id();
            selection = static_cast<DWORD>(SendDlgItemMessage(sim::open_dialog(), 102, EM_GETSEL, 0, 0));
        });
        end_with(0);
        run_design();
        EXPECT_EQ(focus, 102);
        EXPECT_EQ(selection, row.expected_selection) << "expected " << LOWORD(row.expected_selection) << "-" << HIWORD(row.expected_selection)
                                                     << ", got " << LOWORD(selection) << "-" << HIWORD(selection);
    }
}

TEST_F(DialogTest, TabInADialogWithoutTabStopsDoesNothing)
{
    queue(key("Tab"));
    queue(key("Shift+Tab"));
    queue(key("Alt+O"));
    queue(key("Enter"));
    end_with(0);
    EXPECT_EQ(DialogBoxParam(test_module(), "NOTEXT", nullptr, recording_procedure, 0), 0);
    EXPECT_EQ(recorder().commands, (std::vector<Command> { { IDOK, BN_CLICKED } })) << "Enter without a default button sends IDOK; got "
                                                                                   << describe(recorder().commands);
}

} // namespace
} // namespace dialogtest

// The design window on both backends, driven by the keyboard and the mouse as a programmer
// uses it: focus and selection moving through the fields, Enter running Next, the check box
// mnemonics, OK storing the edited menu, the three validation messages, and where the
// template places the controls.
#include "control/resource_ids.h"
#include "tests/conformance/conformance_fixture.h"

namespace conformance {
namespace {

constexpr int kCaption = 101;
constexpr int kName = 102;
constexpr int kChecked = 1004;
constexpr int kList = 1010;

// What the design window showed at one point of the script.
struct DialogState {
    bool open = false;
    int focus = 0; // the focused control's id
    std::string caption; // the caption field
    std::string name; // the name field
    int lines = -1; // lines in the list box
    int selected = -1; // the list box's selection
    int selection_start = -1; // the focused edit field's selection
    int selection_end = -1;
    int checked = -1; // the Checked box
    std::vector<std::string> texts; // the list box's lines, trailing blanks cut
};

DialogState look_at_dialog()
{
    DialogState state;
    win16::HWND dialog = open_dialog();
    if (dialog == nullptr)
        return state;
    state.open = true;
    state.focus = focused_control_id();
    char text[64] = {};
    win16::GetDlgItemText(dialog, kCaption, text, sizeof text);
    state.caption = text;
    win16::GetDlgItemText(dialog, kName, text, sizeof text);
    state.name = text;
    state.lines = win16::SendDlgItemMessage(dialog, kList, win16::LB_GETCOUNT, 0, 0);
    state.selected = win16::SendDlgItemMessage(dialog, kList, win16::LB_GETCURSEL, 0, 0);
    if (state.focus == kCaption || state.focus == kName) {
        auto selection = static_cast<win16::DWORD>(win16::SendDlgItemMessage(dialog, state.focus, win16::EM_GETSEL, 0, 0));
        state.selection_start = win16::LOWORD(selection);
        state.selection_end = win16::HIWORD(selection);
    }
    state.checked = static_cast<int>(win16::IsDlgButtonChecked(dialog, kChecked));
    for (int i = 0; i < state.lines; ++i) {
        char line[256] = {};
        win16::SendDlgItemMessage(dialog, kList, win16::LB_GETTEXT, static_cast<win16::WPARAM>(i), reinterpret_cast<win16::LPARAM>(line));
        std::string text = line;
        text.erase(text.find_last_not_of(' ') + 1);
        state.texts.push_back(text);
    }
    return state;
}

std::string lines_text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  [" + line + "]";
    return text;
}

std::string describe(const DialogState& s)
{
    return std::string(s.open ? "open" : "closed") + " focus " + std::to_string(s.focus) + " caption \"" + s.caption + "\" name \""
        + s.name + "\" lines " + std::to_string(s.lines) + " selected " + std::to_string(s.selected) + " selection "
        + std::to_string(s.selection_start) + "-" + std::to_string(s.selection_end) + " checked " + std::to_string(s.checked)
        + lines_text(s.texts);
}

class DesignerTest : public ConformanceTest {
protected:
    void SetUp() override { start(host::Mode::design); }

    // A Look step that appends what the window shows to states().
    Look snapshot()
    {
        return Look { [this] { m_states.push_back(look_at_dialog()); } };
    }
    const std::vector<DialogState>& states() const { return m_states; }

private:
    std::vector<DialogState> m_states;
};

// The first tab stop, the caption field, has the focus with line 0 loaded; Enter there runs
// Next (the default button), not OK: a new line is appended and the caption field keeps the
// focus with its text selected; Tab moves to the name field with its text selected, so
// typing replaces what the fields held.
TEST_F(DesignerTest, KeyboardFlowEnterRunsNext)
{
    host::Control control = add_tarvik({ { 0, "&File", "mnuFile" } });
    open_designer(control, {
                               snapshot(),
                               Key { "Enter" },
                               snapshot(),
                               TypeText { "&Edit" },
                               Key { "Tab" },
                               snapshot(),
                               TypeText { "mnuEdit" },
                               Key { "Enter" },
                               snapshot(),
                               ClickControl { "&OK" },
                           });
    ASSERT_EQ(states().size(), 4u);
    const DialogState& opened = states()[0];
    EXPECT_TRUE(opened.open);
    EXPECT_EQ(opened.focus, kCaption) << describe(opened);
    EXPECT_EQ(opened.caption, "&File") << describe(opened);
    EXPECT_EQ(opened.name, "mnuFile") << describe(opened);
    EXPECT_EQ(opened.lines, 1) << describe(opened);
    EXPECT_EQ(opened.selected, 0) << describe(opened);

    const DialogState& after_enter = states()[1];
    EXPECT_TRUE(after_enter.open) << "Enter closed the dialog: it ran OK, not Next";
    EXPECT_EQ(after_enter.lines, 2) << describe(after_enter);
    EXPECT_EQ(after_enter.selected, 1) << describe(after_enter);
    EXPECT_EQ(after_enter.focus, kCaption) << describe(after_enter);
    // Next appended a blank line without reloading the fields; the caption field's text is
    // selected, so what is typed next replaces it.
    EXPECT_EQ(after_enter.caption, "&File") << describe(after_enter);
    EXPECT_EQ(after_enter.selection_start, 0) << describe(after_enter);
    EXPECT_EQ(after_enter.selection_end, 5) << describe(after_enter);

    const DialogState& after_tab = states()[2];
    EXPECT_EQ(after_tab.focus, kName) << describe(after_tab);
    EXPECT_EQ(after_tab.caption, "&Edit") << describe(after_tab);
    EXPECT_EQ(after_tab.selection_start, 0) << describe(after_tab);
    EXPECT_EQ(after_tab.selection_end, static_cast<int>(after_tab.name.size())) << "Tab selects the whole field: " << describe(after_tab);

    const DialogState& after_second_enter = states()[3];
    EXPECT_EQ(after_second_enter.lines, 3) << describe(after_second_enter);
    EXPECT_EQ(after_second_enter.selected, 2) << describe(after_second_enter);

    // OK stores the lines up to the blank one that the last Next appended.
    const std::vector<Entry> expected = { { 0, "&File", "mnuFile" }, { 0, "&Edit", "mnuEdit" } };
    EXPECT_EQ(entries_of(control), expected) << describe(entries_of(control));
    EXPECT_TRUE(form().changed());
}

// Alt+C from a field clicks Checked (the first "C" mnemonic in tab order after the focus) and
// moves the focus to it; Alt+P goes back to the caption field with its text selected.
TEST_F(DesignerTest, MnemonicsToggleAndMoveTheFocus)
{
    host::Control control = add_tarvik({ { 0, "Open", "mnuOpen" } });
    open_designer(control, {
                               Key { "Alt+C" },
                               snapshot(),
                               Key { "Alt+P" },
                               snapshot(),
                               ClickControl { "&OK" },
                           });
    ASSERT_EQ(states().size(), 2u);
    EXPECT_EQ(states()[0].focus, kChecked) << describe(states()[0]);
    EXPECT_EQ(states()[0].checked, 1) << describe(states()[0]);
    EXPECT_EQ(states()[1].focus, kCaption) << describe(states()[1]);
    EXPECT_EQ(states()[1].selection_start, 0) << describe(states()[1]);
    EXPECT_EQ(states()[1].selection_end, 4) << describe(states()[1]);
    const std::vector<Entry> expected = { { .caption = "Open", .name = "mnuOpen", .checked = 1 } };
    EXPECT_EQ(entries_of(control), expected) << describe(entries_of(control));
}

// OK on an invalid menu shows one message box, captioned "Tarvik Error", selects the failing
// line and keeps the dialog open; Cancel then leaves the control's menu as it was.
struct ValidationRow {
    const char* label;
    std::vector<Entry> entries;
    const char* message;
    int failing_line;
};
const ValidationRow kValidationRows[] = {
    { "a level two deeper than the entry before", { { 0, "A", "a" }, { 2, "B", "b" } }, "Invalid indention level for menu", 1 },
    { "a first entry below the top level", { { 1, "A", "a" } }, "Invalid indention level for menu", 0 },
    { "an empty name", { { 0, "A", "a" }, { 0, "B", "" } }, "All menu items must have names", 1 },
    { "a name used twice", { { 0, "A", "x" }, { 0, "B", "y" }, { 0, "C", "x" } }, "All menu items must have unique names", 0 },
};

TEST_F(DesignerTest, ValidationMessages)
{
    for (const ValidationRow& row : kValidationRows) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + row.label);
        host::Control control = add_tarvik(row.entries);
        const std::size_t boxes_before = message_boxes().size();
        const std::size_t states_before = states().size();
        open_designer(control, {
                                   snapshot(),
                                   ClickControl { "&OK" },
                                   AnswerMessageBox { win16::IDOK },
                                   snapshot(),
                                   ClickControl { "&Cancel" },
                               });
        ASSERT_EQ(message_boxes().size(), boxes_before + 1) << describe(states().back());
        EXPECT_EQ(message_boxes().back().text, row.message);
        EXPECT_EQ(message_boxes().back().caption, "Tarvik Error");
        ASSERT_EQ(states().size(), states_before + 2);
        const DialogState& after = states().back();
        EXPECT_TRUE(after.open) << "the dialog closed after the message";
        EXPECT_EQ(after.selected, row.failing_line) << describe(after);
        EXPECT_EQ(after.caption, row.entries[static_cast<std::size_t>(row.failing_line)].caption) << describe(after);
        EXPECT_EQ(entries_of(control), row.entries) << describe(entries_of(control));
        EXPECT_TRUE(form().remove_control(control).ok());
    }
}

// The design window's controls where its template puts them: dialog units turned into
// pixels with the dialog font's base units, x by MulDiv(x, base x, 4) and y by
// MulDiv(y, base y, 8), relative to the client area.
TEST_F(DesignerTest, ControlsArePlacedInDialogUnits)
{
    struct Placed {
        const char* name;
        int id;
        win16::RECT rect;
    };
    const Placed expected[] = {
        { "Caption", IDC_CAPTION, { 68, 8, 259, 28 } },
        { "Name", IDC_NAME, { 68, 33, 259, 53 } },
        { "Outdent", IDC_OUTDENT, { 8, 80, 31, 104 } },
        { "Indent", IDC_INDENT, { 32, 80, 55, 104 } },
        { "Move up", IDC_MOVEUP, { 56, 80, 79, 104 } },
        { "Move down", IDC_MOVEDOWN, { 80, 80, 103, 104 } },
        { "Checked", IDC_CHECKED, { 9, 59, 71, 74 } },
        { "Enabled", IDC_ENABLED, { 105, 59, 167, 74 } },
        { "Visible", IDC_VISIBLE, { 194, 59, 256, 74 } },
        { "Insert", IDC_INSERT, { 155, 81, 197, 104 } },
        { "Next", IDC_NEXT, { 107, 81, 149, 104 } },
        { "Delete", IDC_DELETE, { 203, 81, 245, 104 } },
        { "List", IDC_LIST, { 6, 111, 252, 195 } },
        { "OK", win16::IDOK, { 6, 203, 68, 232 } },
        { "Cancel", win16::IDCANCEL, { 75, 203, 137, 232 } },
    };
    host::Control control = add_tarvik({ { 0, "Open", "mnuOpen" } });
    win16::RECT client {};
    std::vector<win16::RECT> seen;
    open_designer(control, {
                               Look { [&] {
                                   win16::HWND dialog = open_dialog();
                                   win16::GetClientRect(dialog, &client);
                                   for (const Placed& p : expected) {
                                       win16::RECT r {};
                                       win16::GetWindowRect(win16::GetDlgItem(dialog, p.id), &r);
                                       win16::POINT top_left { r.left, r.top };
                                       win16::POINT bottom_right { r.right, r.bottom };
                                       win16::ScreenToClient(dialog, &top_left);
                                       win16::ScreenToClient(dialog, &bottom_right);
                                       seen.push_back({ top_left.x, top_left.y, bottom_right.x, bottom_right.y });
                                   }
                               } },
                               ClickControl { "Cancel" },
                           });
    EXPECT_EQ(client.right, 264) << backend_name();
    EXPECT_EQ(client.bottom, 239) << backend_name();
    ASSERT_EQ(seen.size(), std::size(expected)) << backend_name();
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(conformance::describe(seen[i]), conformance::describe(expected[i].rect)) << backend_name() << ": " << expected[i].name;
}

} // namespace
} // namespace conformance

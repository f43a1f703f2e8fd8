// The list box in a dialog: lines and the selection as the program changes them (no
// notification) and as the user does (LBN_SELCHANGE), and its errors.
#include <algorithm>

#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

// The id of the LISTBOX control in the SMALL template. The click targets below spell it out as
// "204#1", so the number has to change in both places.
constexpr int s_list = 204;

// Sends to the dialog that is open at the moment of the call, so it belongs inside a queued
// callback: the body of a test runs before run_small has opened one.
LRESULT list(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendDlgItemMessage(sim::open_dialog(), s_list, message, wparam, lparam);
}

// Appends in the order given, and the tests count on that order staying: with "zero", "one", "two"
// the line "two" has to be index 2, which a sorted list would not give.
void add_lines(std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
}

// Turns a refused index into the text "<LB_ERR>", so that success and failure compare the same
// way. The "poison" filling shows up in the comparison if LB_GETTEXT reports success without
// writing. The message carries no buffer size, so a line has to fit in 256 bytes with its
// terminator.
std::string line_text(int index)
{
    char buffer[256] = "poison";
    if (list(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)) == LB_ERR)
        return "<LB_ERR>";
    return buffer;
}

// Counts since the commands were last cleared, matching both id and code, so the list's
// LBN_SETFOCUS is left out. Clear the recorder first when only one step is to be counted.
long selection_changes()
{
    return std::count(recorder().commands.begin(), recorder().commands.end(), Command { s_list, LBN_SELCHANGE });
}

TEST_F(DialogTest, ProgramChangesOfTheListSendNoNotification)
{
    observe([] {
        // The check at the end wants an empty record, so whatever was recorded while the dialog
        // opened has to go first.
        recorder().commands.clear();
        add_lines({ "zero", "one", "two" });
        EXPECT_EQ(list(LB_GETCURSEL), LB_ERR) << "no selection at first";
        EXPECT_EQ(list(LB_SETCURSEL, 1), 1);
        EXPECT_EQ(list(LB_GETCURSEL), 1);
        EXPECT_EQ(list(LB_SETCURSEL, 7), LB_ERR) << "no such line";
        EXPECT_EQ(list(LB_GETCURSEL), 1) << "a failed LB_SETCURSEL keeps the selection";
        // An index of 7 and an index of -1 both answer LB_ERR, but only -1 alters the selection.
        // The answer cannot tell them apart, which is why LB_GETCURSEL is asked after both.
        EXPECT_EQ(list(LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR) << "-1 answers LB_ERR (WindowRulesTest.ListBoxSelectionFollowsItsLine)";
        EXPECT_EQ(list(LB_GETCURSEL), LB_ERR) << "and clears the selection";
        EXPECT_TRUE(recorder().commands.empty()) << describe(recorder().commands);
    });
    // The callback above is only queued so far. DialogBoxParam returns once the dialog has ended,
    // so the script needs its ending in place before run_small starts.
    end_with(0);
    run_small();
}

TEST_F(DialogTest, LinesAreInsertedDeletedAndReadBack)
{
    observe([] {
        add_lines({ "a", "b" });
        EXPECT_EQ(list(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("c")), 2) << "-1 appends";
        EXPECT_EQ(list(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
        // The list holds first, a, b, c at this point, so index 9 lies beyond the append position
        // 4. The count of 4 checked next shows that the refused line was not added.
        EXPECT_EQ(list(LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("far")), LB_ERR);
        EXPECT_EQ(list(LB_GETCOUNT), 4);
        EXPECT_EQ(line_text(0), "first");
        EXPECT_EQ(line_text(3), "c");
        EXPECT_EQ(line_text(4), "<LB_ERR>");
        EXPECT_EQ(line_text(-1), "<LB_ERR>");
        EXPECT_EQ(list(LB_GETTEXTLEN, 0), 5);
        EXPECT_EQ(list(LB_GETTEXTLEN, 4), LB_ERR);
        // Removes "a" and leaves first, b, c. Index 3 was "c" a moment ago and is now past the
        // end, so the next deletion has to fail.
        EXPECT_EQ(list(LB_DELETESTRING, 1), 3) << "answers the lines left";
        EXPECT_EQ(list(LB_DELETESTRING, 3), LB_ERR);
        EXPECT_EQ(line_text(1), "b");
        list(LB_RESETCONTENT);
        EXPECT_EQ(list(LB_GETCOUNT), 0);
        EXPECT_EQ(line_text(0), "<LB_ERR>");
    });
    end_with(0);
    run_small();
}

TEST_F(DialogTest, SelectionFollowsItsLineAndGoesWithItWhenDeleted)
{
    struct Case {
        const char* label;
        std::function<void()> change;
        int expected_selection;
    };
    const Case cases[] = {
        { "a line inserted before it", [] { list(LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new")); }, 3 },
        { "a line inserted after it", [] { list(LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("new")); }, 2 },
        { "a line deleted before it", [] { list(LB_DELETESTRING, 0); }, 1 },
        { "the selected line deleted", [] { list(LB_DELETESTRING, 2); }, LB_ERR },
        { "a line deleted after it", [] { list(LB_DELETESTRING, 3); }, 2 },
        { "the list emptied", [] { list(LB_RESETCONTENT); }, LB_ERR },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        // None of the rows expects 0, so a callback that never ran shows up as a mismatch.
        LRESULT selection = 0;
        // Capturing by reference works because run_small, further down in the same pass, runs the
        // callback before row and selection go out of scope. Each pass opens a new dialog and
        // fills its list anew.
        observe([&] {
            add_lines({ "0", "1", "2", "3" });
            list(LB_SETCURSEL, 2);
            row.change();
            selection = list(LB_GETCURSEL);
        });
        end_with(0);
        run_small();
        EXPECT_EQ(selection, row.expected_selection);
    }
}

TEST_F(DialogTest, ClickOnALineSelectsItAndNotifiesEveryTime)
{
    std::vector<Command> commands;
    observe([] {
        add_lines({ "zero", "one", "two" });
        recorder().commands.clear();
    });
    // The number after # is the line, counted from 0, so this is "one". The second click hits the
    // line already selected and still has to bring its own LBN_SELCHANGE.
    queue(sim::ClickControl { "204#1" });
    queue(sim::ClickControl { "204#1" });
    observe([&commands] {
        // Copied while the dialog is still open, so that nothing recorded as it closes can enter
        // the comparison.
        commands = recorder().commands;
        EXPECT_EQ(list(LB_GETCURSEL), 1);
        EXPECT_EQ(focus_id(), s_list);
    });
    end_with(0);
    run_small();
    // Only the first click moves the focus: 201 reports first, then the list reports LBN_SETFOCUS
    // and the change. The second click adds nothing but another change.
    const std::vector<Command> expected = { { 201, 0x200 }, { s_list, LBN_SETFOCUS }, { s_list, LBN_SELCHANGE }, { s_list, LBN_SELCHANGE } };
    EXPECT_EQ(commands, expected) << "expected " << describe(expected) << ", got " << describe(commands);
}

TEST_F(DialogTest, ClickAtAScreenPointHitsTheLineThere)
{
    observe([] {
        add_lines({ "zero", "one", "two" });
        POINT point { 5, 12 + 6 }; // the middle of line 1: lines are 12 pixels high
        ClientToScreen(item(s_list), &point);
        recorder().commands.clear();
        queue(sim::ClickPoint { point.x, point.y });
        queue(sim::Observe { "after the click", [] {
                                EXPECT_EQ(list(LB_GETCURSEL), 1);
                                EXPECT_EQ(selection_changes(), 1);
                            } });
        queue(sim::ClickPoint { 639, 479 });
        // The ending is queued here, behind the clicks. An end_with in the test body would enter
        // the queue before them and close the dialog too early.
        queue(sim::Observe { "end", [] { EndDialog(sim::open_dialog(), 0); } });
    });
    run_small();
    // An ASSERT, because the next line indexes the first entry. The one failure belongs to the
    // click at 639, 479; the click on the line must not add another.
    ASSERT_EQ(sim::failures().size(), 1u) << failures_text();
    EXPECT_NE(sim::failures()[0].find("outside the dialog"), std::string::npos) << failures_text();
}

TEST_F(DialogTest, ClickOnAMissingLineIsReported)
{
    observe([] { add_lines({ "zero" }); });
    queue(sim::ClickControl { "204#3" });
    end_with(0);
    run_small();
    ASSERT_EQ(sim::failures().size(), 1u) << failures_text();
    EXPECT_NE(sim::failures()[0].find("line 3"), std::string::npos) << failures_text();
}

struct ArrowCase {
    const char* label;
    int start; // LB_SETCURSEL before the key; -1 for none
    base::KeyStroke key;
    int expected;
    // The number of LBN_SELCHANGE commands the key causes, which is 1 even in the rows where the
    // selection stays where it was.
    long expected_changes;
};

const ArrowCase s_arrow_cases[] = {
    { "Down moves to the next line", 0, "Down", 1, 1 },
    { "Up moves to the line before", 2, "Up", 1, 1 },
    { "Up on the first line stays and still notifies", 0, "Up", 0, 1 },
    { "Down on the last line stays and still notifies", 2, "Down", 2, 1 },
    { "Down with nothing selected selects the caret's line", -1, "Down", 1, 1 },
    { "End goes to the last line", 0, "End", 2, 1 },
    { "a typed letter goes to the next line that begins with it", 0, "t", 2, 1 },
};

TEST_F(DialogTest, ArrowKeysInTheListMoveTheSelectionWithNotification)
{
    for (const auto& row : s_arrow_cases) {
        SCOPED_TRACE(row.label);
        // SetUp runs once for the whole test, not once per row, so the loop clears the record of
        // the row before by itself.
        recorder() = Recorder {};
        observe([&row] {
            add_lines({ "zero", "one", "two" });
            list(LB_SETCURSEL, 1); // puts the caret on line 1
            list(LB_SETCURSEL, static_cast<WPARAM>(row.start));
            // The key goes to the control with the focus, so the list must have it first. Taking
            // the focus is itself reported as a command, hence the clearing afterwards.
            SetFocus(item(s_list));
            recorder().commands.clear();
        });
        queue(sim::Key { row.key });
        LRESULT selection = 0;
        long changes = 0;
        observe([&] {
            selection = list(LB_GETCURSEL);
            changes = selection_changes();
        });
        end_with(0);
        run_small();
        EXPECT_EQ(selection, row.expected);
        EXPECT_EQ(changes, row.expected_changes);
    }
}

TEST_F(DialogTest, ListScrollsToShowTheSelection)
{
    observe([] {
        for (int i = 0; i < 12; ++i)
            add_lines({ "line" });
        auto view = sim::render_dialog(sim::open_dialog());
        EXPECT_NE(view.find("top 0 rows 3"), std::string::npos) << view;
        list(LB_SETCURSEL, 10);
        EXPECT_EQ(list(LB_GETTOPINDEX), 8) << "the selected line is the last one in view";
        list(LB_SETCURSEL, 1);
        EXPECT_EQ(list(LB_GETTOPINDEX), 1);
    });
    end_with(0);
    run_small();
}

} // namespace
} // namespace dialogtest

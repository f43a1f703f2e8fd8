// DialogBoxParam: layout in dialog units, initialisation and the default focus, the modal
// loop's end (EndDialog, an empty script), the owner, and what is left afterwards.
#include <algorithm>

#include "control/resource_ids.h"
#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

// GetWindowRect answers in screen coordinates, so the client origin is mapped to the screen and
// subtracted. With the client area at x = 60, a control at screen x 128 comes out as 68. The
// dialog's own window rectangle would not do as the base, since it starts at the frame.
RECT rect_in_dialog_client(HWND dialog, HWND control)
{
    RECT r {};
    GetWindowRect(control, &r);
    POINT origin { 0, 0 };
    ClientToScreen(dialog, &origin);
    return RECT { r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y };
}

// Control rectangles of the DESIGN template with the 6 x 13 base units, relative to the
// dialog's client area (on both backends: DesignerTest.ControlsArePlacedInDialogUnits).
struct PlacedControl {
    int id;
    RECT expected;
};
// Pixels are units * 6 / 4 across and units * 13 / 8 down, rounded to the nearest with halves
// going up: 45 units give 67.5, hence 68, and 12 units give 19.5, hence 20. Position and size are
// rounded separately and then added. The caption field's right edge is therefore 68 + 191 = 259,
// not the 258 that 45 + 127 = 172 units would give.
constexpr PlacedControl s_design_layout[] = {
    { IDC_CAPTION, { 68, 8, 68 + 191, 8 + 20 } }, // caption field: 45, 5, 127, 12 units
    { IDC_OUTDENT, { 8, 80, 8 + 23, 80 + 24 } }, // an arrow button: 5, 49, 15, 15
    { 1, { 6, 203, 6 + 62, 203 + 29 } }, // OK: 4, 125, 41, 18
};

TEST_F(DialogTest, DesignTemplateIsLaidOutInDialogUnitsAsOnThePlatform)
{
    // The checks are queued before the dialog is opened and run inside its modal loop, because
    // run_design() returns only when the dialog has ended.
    observe([] {
        HWND dialog = sim::open_dialog();
        RECT client {};
        GetClientRect(dialog, &client);
        // 176 * 6 / 4 is exactly 264; below, 147 * 13 / 8 = 238.875 is rounded up to 239.
        EXPECT_EQ(client.right, 264) << "176 units wide";
        EXPECT_EQ(client.bottom, 239) << "147 units high";
        RECT window {};
        GetWindowRect(dialog, &window);
        // 40 units are 60 pixels, and the 3-pixel frame begins that much further left: 60 - 3 =
        // 57.
        EXPECT_EQ(window.left, 57) << "the template's 40 units place the client area, the frame lies outside";
        EXPECT_EQ(window.right - window.left, 270) << "client plus a 3-pixel frame on each side";
        for (const auto& control : s_design_layout) {
            RECT r = rect_in_dialog_client(dialog, GetDlgItem(dialog, control.id));
            EXPECT_EQ(r.left, control.expected.left) << "control " << control.id;
            EXPECT_EQ(r.top, control.expected.top) << "control " << control.id;
            EXPECT_EQ(r.right, control.expected.right) << "control " << control.id;
            EXPECT_EQ(r.bottom, control.expected.bottom) << "control " << control.id;
        }
        auto units = sim::dialog_base_units(dialog);
        EXPECT_EQ(units.x, 6);
        EXPECT_EQ(units.y, 13);
    });
    end_with(1);
    EXPECT_EQ(run_design(), 1) << failures_text();
}

TEST_F(DialogTest, InitDialogGetsTheFirstTabStopAndTheParameter)
{
    observe([] {
        // WM_INITDIALOG brings the control that is to get the default focus in its wParam. The
        // recorded word is turned back into a window handle before it is compared.
        EXPECT_EQ(window_handle_from_word(recorder().init_wparam), item(201));
        EXPECT_EQ(recorder().init_param, 0x1234);
        EXPECT_EQ(recorder().init_count, 1);
    });
    end_with(0);
    run_small(0x1234);
}

TEST_F(DialogTest, NonZeroInitAnswerFocusesTheFirstTabStopWithItsTextSelected)
{
    // Answering TRUE leaves the focus to the dialog manager, which selects the text of the field
    // it focuses. The text has to be set here, before that happens, for the selection to cover it.
    recorder().on_init = [](HWND dialog) -> LRESULT {
        SetDlgItemText(dialog, 201, "hello");
        return TRUE;
    };
    observe([] {
        EXPECT_EQ(focus_id(), 201);
        // With both pointer arguments 0 the selection comes back only in the result: the start in
        // the low word, the end in the high word. For "hello" that is 0 and 5.
        auto selection = static_cast<DWORD>(SendMessage(item(201), EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), 5) << "the whole text is selected";
    });
    end_with(0);
    run_small();
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

TEST_F(DialogTest, ZeroInitAnswerKeepsTheFocusTheProcedureChose)
{
    // FALSE tells the dialog manager that the procedure has placed the focus itself, so the list
    // 204 keeps it and the field is not selected.
    recorder().on_init = [](HWND dialog) -> LRESULT {
        SetDlgItemText(dialog, 201, "hello");
        SetFocus(GetDlgItem(dialog, 204));
        return FALSE;
    };
    observe([] {
        EXPECT_EQ(focus_id(), 204);
        auto selection = static_cast<DWORD>(SendMessage(item(201), EM_GETSEL, 0, 0));
        EXPECT_EQ(selection, 0u) << "the field was not selected";
    });
    end_with(0);
    run_small();
}

TEST_F(DialogTest, DialogBoxParamAnswersTheEndDialogValueAndLeavesNothingBehind)
{
    // Taken before the dialog opens, so that the comparison at the end finds any resource the run
    // did not give back.
    auto before = sim::accounting();
    recorder().on_command = [](HWND dialog, const Command& command) -> LRESULT {
        // The notification code is tested along with the id because WM_COMMAND carries other
        // notifications too, such as focus changes.
        if (command.id == 205 && command.code == BN_CLICKED)
            EndDialog(dialog, 77);
        return TRUE;
    };
    queue(sim::ClickControl { "Go" });
    EXPECT_EQ(run_small(), 77) << failures_text();
    EXPECT_EQ(sim::open_dialog(), nullptr);
    EXPECT_EQ(sim::accounting(), before) << sim::describe(sim::accounting());
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

TEST_F(DialogTest, EndDialogHidesTheDialogAtOnceAndDestroysItAfterTheLoop)
{
    // Kept outside the lambda so that the handle can still be examined after the dialog has been
    // destroyed.
    HWND dialog = nullptr;
    observe([&dialog] {
        dialog = sim::open_dialog();
        // This call ends the run by itself, so no end_with() is queued; its 5 becomes the result
        // of run_small().
        EXPECT_TRUE(EndDialog(dialog, 5));
        EXPECT_TRUE(IsWindow(dialog)) << "still a window until the loop returns";
        EXPECT_FALSE(IsWindowVisible(dialog));
    });
    EXPECT_EQ(run_small(), 5);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(EndDialog(dialog, 1)) << "not a dialog any more";
}

TEST_F(DialogTest, MissingTemplateOrModuleAnswersMinusOne)
{
    EXPECT_EQ(DialogBoxParam(test_module(), "NOSUCH", nullptr, recording_procedure, 0), -1);
    // "SMALL" does exist in test_module(), so here the module handle alone makes the call fail.
    EXPECT_EQ(DialogBoxParam(reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x7300 }), "SMALL", nullptr, recording_procedure, 0), -1);
    EXPECT_EQ(recorder().init_count, 0);
    EXPECT_EQ(sim::accounting().windows, 0);
}

TEST_F(DialogTest, ControlThatCannotBeCreatedFailsTheDialogWithNothingLeft)
{
    // SMALL needs nine windows, the dialog and its eight controls, so each creation fails once. A
    // control that fails late must also take down the windows made before it.
    for (int failing = 1; failing <= 9; ++failing) {
        sim::fail_nth(sim::Resource::window, failing);
        EXPECT_EQ(run_small(), -1) << "creation " << failing << " fails";
        EXPECT_EQ(sim::accounting().windows, 0) << "creation " << failing << " fails";
    }
    // WM_INITDIALOG is not sent until all the controls exist, so the procedure was not initialised
    // in any of the nine runs.
    EXPECT_EQ(recorder().init_count, 0);
}

TEST_F(DialogTest, EmptyScriptCancelsTheDialogAndRecordsTheFailure)
{
    // Nothing is queued in this test. When the loop finds no action it sends IDCANCEL, and the
    // handler's 9 shows that the procedure still decides the result.
    recorder().on_command = [](HWND dialog, const Command& command) -> LRESULT {
        if (command.id == IDCANCEL)
            EndDialog(dialog, 9);
        return TRUE;
    };
    EXPECT_EQ(run_small(), 9) << "the procedure's own answer to IDCANCEL";
    auto cancels = std::count(recorder().commands.begin(), recorder().commands.end(), Command { IDCANCEL, BN_CLICKED });
    EXPECT_EQ(cancels, 1) << describe(recorder().commands);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(sim::failures().size(), 1u);
    EXPECT_NE(sim::failures()[0].find("SMALL"), std::string::npos) << sim::failures()[0];
    EXPECT_EQ(sim::accounting().windows, 0);
}

TEST_F(DialogTest, EmptyScriptEndsEvenADialogThatIgnoresCancel)
{
    // No handler calls EndDialog here, so the loop has to end the dialog itself, with IDCANCEL as
    // the result. The failure is still recorded just once.
    EXPECT_EQ(run_small(), IDCANCEL);
    EXPECT_EQ(sim::failures().size(), 1u) << failures_text();
    EXPECT_EQ(sim::accounting().windows, 0);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRunsAndEnabledAfterwards)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DialogOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    // A plain popup has no frame, so its client area begins at its window position, 100, 50. The
    // expected left edge below is thus 100 + 60 - 3 = 157.
    HWND owner = CreateWindow("DialogOwner", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200, nullptr, nullptr, nullptr, nullptr);
    observe([owner] {
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_EQ(GetParent(sim::open_dialog()), owner);
        RECT window {};
        GetWindowRect(sim::open_dialog(), &window);
        EXPECT_EQ(window.left, 100 + 60 - 3) << "placed relative to the owner's client area";
    });
    end_with(0);
    DialogBoxParam(design_module(), "DESIGN", owner, recording_procedure, 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(DialogTest, ActionsThatDoNotApplyToADialogAreReportedAndSkipped)
{
    // Each of these four actions adds one failure and the loop goes on to the next, so end_with(3)
    // is still reached. Failures are stored in script order, which is why index 2 belongs to
    // Dismiss and index 3 to the unknown control.
    queue(sim::AnswerMessageBox { IDOK });
    queue(sim::PickPath { { "File" } });
    queue(sim::Dismiss {});
    queue(sim::ClickControl { "Nothing" });
    end_with(3);
    EXPECT_EQ(run_small(), 3);
    ASSERT_EQ(sim::failures().size(), 4u) << failures_text();
    EXPECT_NE(sim::failures()[2].find("dismiss"), std::string::npos) << failures_text();
    EXPECT_NE(sim::failures()[3].find("Nothing"), std::string::npos) << failures_text();
}

TEST_F(DialogTest, NestedDialogsRunInsideEachOtherAndTheInnerOneIsOpen)
{
    HWND outer = nullptr;
    // The first click opens the inner dialog from within the outer one's command handler. The
    // inner loop then takes the rest of the script: the second observation and the second click,
    // which ends it with 1. Only then does the outer handler go on and end with 1 + 100 = 101.
    recorder().on_command = [&outer](HWND dialog, const Command& command) -> LRESULT {
        if (command.id == 205 && dialog == outer) {
            int inner = DialogBoxParam(test_module(), "SMALL", dialog, recording_procedure, 0);
            EndDialog(dialog, inner + 100);
        } else if (command.id == 205) {
            EndDialog(dialog, 1);
        }
        return TRUE;
    };
    // Must come before the first click: while outer is still null the handler would take the
    // second branch and end the outer dialog with 1.
    observe([&outer] { outer = sim::open_dialog(); });
    queue(sim::ClickControl { "Go" });
    observe([&outer] {
        EXPECT_NE(sim::open_dialog(), outer);
        EXPECT_EQ(GetParent(sim::open_dialog()), outer);
    });
    queue(sim::ClickControl { "Go" });
    EXPECT_EQ(run_small(), 101) << failures_text();
    EXPECT_EQ(sim::accounting().windows, 0);
}

TEST_F(DialogTest, EndDialogDuringInitialisationEndsBeforeTheDialogIsShown)
{
    bool shown = false;
    // The visibility is read after EndDialog but still inside the initialisation. No action is
    // queued, and the empty failure list shows that the loop did not ask for one.
    recorder().on_init = [&shown](HWND dialog) -> LRESULT {
        EndDialog(dialog, 3);
        shown = IsWindowVisible(dialog) != FALSE;
        return TRUE;
    };
    EXPECT_EQ(run_small(), 3);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(sim::failures().empty()) << "no input was needed: " << failures_text();
    EXPECT_EQ(sim::accounting().windows, 0);
}

TEST_F(DialogTest, StandardClassesSurviveResetAndAreNotCounted)
{
    sim::reset();
    EXPECT_EQ(sim::accounting().classes, 0);
    // The lower-case "edit" checks that class names are matched without regard to case. WS_POPUP
    // lets the controls be created without a parent.
    for (const char* name : { "STATIC", "EDIT", "BUTTON", "LISTBOX", "edit" }) {
        HWND hwnd = CreateWindow(name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr) << name;
        DestroyWindow(hwnd);
    }
    EXPECT_FALSE(UnregisterClass("EDIT", nullptr));
}

} // namespace
} // namespace dialogtest

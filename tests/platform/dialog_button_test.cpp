// Buttons in a dialog: checks set by the program (no notification) and by a click, clicks
// on disabled buttons, and the draw requests of an owner-drawn button.
#include <algorithm>

#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

// Ids in the SMALL template: 202 is the check box "&Flag", 203 the owner-drawn button "Art" that
// follows it in the tab order.
constexpr int s_flag = 202;
constexpr int s_art = 203;

TEST_F(DialogTest, ProgramSetsChecksWithoutNotification)
{
    observe([] {
        HWND dialog = sim::open_dialog();
        // Drops what opening the dialog reported, so that the final check sees only what the calls
        // below cause.
        recorder().commands.clear();
        SendDlgItemMessage(dialog, s_flag, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, s_flag), BST_CHECKED);
        EXPECT_TRUE(CheckDlgButton(dialog, s_flag, BST_UNCHECKED));
        EXPECT_EQ(SendDlgItemMessage(dialog, s_flag, BM_GETCHECK, 0, 0), 0);
        // 2 is BST_INDETERMINATE, a state that only three-state boxes have.
        SendDlgItemMessage(dialog, s_flag, BM_SETCHECK, 2, 0);
        EXPECT_EQ(IsDlgButtonChecked(dialog, s_flag), 1u) << "a two-state box takes 2 as checked";
        // An id without a control makes the call fail and, as the last check shows, reports
        // nothing either.
        EXPECT_FALSE(CheckDlgButton(dialog, 999, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 205), 0u) << "a push button is never checked";
        EXPECT_TRUE(recorder().commands.empty()) << describe(recorder().commands);
    });
    end_with(0);
    run_small();
}

TEST_F(DialogTest, ClickTogglesAnAutoCheckBoxAndReportsIt)
{
    std::vector<UINT> checks;
    // The order matters: the click checks the box and gives it the focus, and Space goes to the
    // focused control, so it toggles the same box back. The states seen are therefore 1, then 0.
    queue(sim::ClickControl { "&Flag" });
    observe([&checks] { checks.push_back(IsDlgButtonChecked(sim::open_dialog(), s_flag)); });
    queue(sim::Key { "Space" });
    observe([&checks] {
        checks.push_back(IsDlgButtonChecked(sim::open_dialog(), s_flag));
        EXPECT_EQ(focus_id(), s_flag) << "a click moves the focus to the box";
    });
    end_with(0);
    run_small();
    EXPECT_EQ(checks, (std::vector<UINT> { 1, 0 }));
    // Counted rather than compared as a whole list, since moving the focus out of the edit field
    // adds a notification of its own.
    EXPECT_EQ(std::count(recorder().commands.begin(), recorder().commands.end(), Command { s_flag, BN_CLICKED }), 2)
        << describe(recorder().commands);
}

TEST_F(DialogTest, DisabledButtonIgnoresClicksAndMnemonics)
{
    // Both ways of reaching button 206, "&Off", are tried. The control is found, so unlike a click
    // on an unknown label this does not count as a failure.
    queue(sim::ClickControl { "Off" });
    queue(sim::Key { "Alt+O" });
    end_with(0);
    run_small();
    EXPECT_EQ(std::count(recorder().commands.begin(), recorder().commands.end(), Command { 206, BN_CLICKED }), 0)
        << describe(recorder().commands);
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

TEST_F(DialogTest, CommandCarriesTheControlHandleInItsLowWord)
{
    HWND go = nullptr;
    HWND field = nullptr;
    // The handles are read while the dialog is open, for comparison after it has gone. Replacing
    // the recorder drops the commands from opening, so index 0 below is the first command the
    // click causes.
    observe([&] {
        go = item(205);
        field = item(201);
        recorder() = Recorder {};
    });
    queue(sim::ClickControl { "Go" });
    end_with(0);
    run_small();
    // The click takes the focus from the field before the button reports, which makes two
    // commands. command_controls runs parallel to commands, so the same index gives the handle
    // that came with a command.
    ASSERT_EQ(recorder().commands.size(), 2u) << describe(recorder().commands);
    EXPECT_EQ(recorder().commands[1], (Command { 205, BN_CLICKED })) << "after the field's EN_KILLFOCUS";
    EXPECT_EQ(recorder().command_controls[1], go);
    EXPECT_EQ(recorder().command_controls[0], field);
}

TEST_F(DialogTest, OwnerDrawnButtonIsDrawnWholeWhenShown)
{
    observe([] {
        // ASSERT leaves only this lambda when it fails; the queued end_with(0) still closes the
        // dialog.
        ASSERT_EQ(recorder().draws.size(), 1u) << describe(recorder().events);
        const auto& draw = recorder().draws[0];
        EXPECT_EQ(draw.wparam, s_art);
        EXPECT_EQ(draw.item.CtlType, ODT_BUTTON);
        EXPECT_EQ(draw.item.CtlID, static_cast<UINT>(s_art));
        EXPECT_EQ(draw.item.itemAction, ODA_DRAWENTIRE);
        EXPECT_EQ(draw.item.itemState, 0u);
        EXPECT_EQ(draw.item.hwndItem, item(s_art));
        EXPECT_NE(draw.item.hDC, nullptr);
        RECT client {};
        GetClientRect(item(s_art), &client);
        EXPECT_EQ(draw.item.rcItem.right, client.right);
        EXPECT_EQ(draw.item.rcItem.bottom, client.bottom);
        EXPECT_EQ(client.right, 23) << "15 units";
        // Counted while the procedure was handling the draw request; the count on the next line is
        // taken afterwards and must be back at 0.
        EXPECT_EQ(draw.live_device_contexts, 1) << "drawn with a DC of its own";
        EXPECT_EQ(sim::accounting().device_contexts, 0) << "released afterwards";
    });
    end_with(0);
    run_small();
}

// Focus and press states of the owner-drawn button as the platform reports them.
struct DrawCase {
    const char* label;
    std::vector<sim::Action> actions; // from the focus on the check box before it
    std::vector<Event> expected;
};

// The expected state is the button's whole state after the change, not just the part that changed.
Event draw(UINT action, UINT state) { return Event { Event::draw, s_art, action, state }; }
Event clicked() { return Event { Event::command, s_art, BN_CLICKED, 0 }; }

const std::vector<DrawCase>& draw_cases()
{
    constexpr UINT focus = ODS_FOCUS;
    // A pressed button also has the focus, so both bits are set. On release ODS_SELECTED goes and
    // ODS_FOCUS stays, still reported as ODA_SELECT.
    constexpr UINT pressed = ODS_FOCUS | ODS_SELECTED;
    // The click and Space rows differ only in how the button is reached. In both, the release is
    // drawn before BN_CLICKED is sent, so a handler runs with the button already shown as up.
    static const std::vector<DrawCase> cases = {
        { "Tab onto it draws the focus", { sim::Key { "Tab" } }, { draw(ODA_FOCUS, focus) } },
        { "Tab off it draws the focus away, then the whole button", { sim::Key { "Tab" }, sim::Key { "Tab" } },
            { draw(ODA_FOCUS, focus), draw(ODA_FOCUS, 0), draw(ODA_DRAWENTIRE, 0) } },
        { "a click focuses, presses and releases it", { sim::ClickControl { "203" } },
            { draw(ODA_FOCUS, focus), draw(ODA_SELECT, pressed), draw(ODA_SELECT, focus), clicked() } },
        { "Space presses and releases it", { sim::Key { "Tab" }, sim::Key { "Space" } },
            { draw(ODA_FOCUS, focus), draw(ODA_SELECT, pressed), draw(ODA_SELECT, focus), clicked() } },
    };
    return cases;
}

TEST_F(DialogTest, OwnerDrawnButtonIsAskedToDrawFocusAndPressChanges)
{
    for (const auto& row : draw_cases()) {
        SCOPED_TRACE(row.label);
        // All rows share one fixture, so the record of the previous row has to go before the next
        // dialog opens.
        recorder() = Recorder {};
        observe([] {
            // Starting from the check box puts the owner-drawn button exactly one Tab away.
            // Clearing the events afterwards removes the first full drawing, which would otherwise
            // head every row.
            SetFocus(item(s_flag));
            recorder().events.clear();
        });
        for (const auto& action : row.actions)
            queue(action);
        std::vector<Event> events;
        observe([&events] {
            for (const auto& e : recorder().events) {
                // Other controls report as well, for example the list when the second Tab gives it
                // the focus, so only the events of the button under test are kept.
                if (e.id == s_art)
                    events.push_back(e);
            }
        });
        end_with(0);
        run_small();
        EXPECT_EQ(events, row.expected) << "expected " << describe(row.expected) << ", got " << describe(events);
        EXPECT_EQ(sim::accounting().device_contexts, 0);
    }
}

} // namespace
} // namespace dialogtest

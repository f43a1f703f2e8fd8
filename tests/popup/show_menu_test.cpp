// Showing the menu: the flags, the point and the click rectangle TrackPopupMenu is given, the
// owner window's life, and the choice posted to the control's window.
#include "control/popup/popup.h"
#include "tests/popup/popup_fixture.h"

namespace popup_test {
namespace {

using sim::Dismiss;
using sim::PickPath;

const std::vector<Entry> three { { 0, "One", "mnuOne" }, { 0, "Two", "mnuTwo" }, { 0, "Three", "mnuThree" } };

// Each test starts with one control whose three-entry list is loaded. The baseline is taken last
// in SetUp, so it includes that control and its window, and a later difference comes from the
// showing or from what the test itself created or removed.
class ShowMenuTest : public PopupFixture {
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        m_control = add_instance();
        load(m_control, three);
        m_baseline = sim::accounting();
    }

    // Shows the menu with the scripted user's actions queued; answers the call's record.
    const sim::TrackRecord& show(std::vector<sim::Action> actions)
    {
        // Actions are queued before SHOWMENU because it does not return until the menu has closed.
        for (auto& action : actions)
            sim::queue_action(std::move(action));
        const std::size_t calls = sim::track_history().size();
        // The helper expects exactly one tracking call and then dereferences its record. Tests in
        // which nothing is tracked call SHOWMENU directly instead.
        object().SHOWMENU();
        EXPECT_EQ(sim::track_history().size(), calls + 1) << "expected one TrackPopupMenu call";
        return *sim::last_track();
    }

    host::Control m_control;
    sim::Accounting m_baseline;
};

TEST_F(ShowMenuTest, AlignmentAndMouseButtonMapToTheTrackingFlags)
{
    struct Row {
        std::uint8_t alignment;
        std::uint8_t mouse_button;
        UINT flags;
    };
    // The alignment and button flags are combined: 2 with button 1 gives 0x0004 | 0x0002 = 0x0006,
    // and 1 with button 1 gives 0x0008 | 0x0002 = 0x000A. Alignments from 2 up all centre, and a
    // nonzero button value selects the right button.
    const Row rows[] = {
        { 0, 0, TPM_LEFTALIGN },
        { 1, 0, TPM_RIGHTALIGN }, // 0x0008: the property's order is not the flags' order
        { 2, 0, TPM_CENTERALIGN }, // 0x0004
        { 3, 0, TPM_CENTERALIGN },
        { 255, 0, TPM_CENTERALIGN },
        { 0, 1, TPM_RIGHTBUTTON },
        { 0, 200, TPM_RIGHTBUTTON },
        { 2, 1, 0x0006 },
        { 1, 1, 0x000A },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("alignment " + std::to_string(row.alignment) + ", mouse button " + std::to_string(row.mouse_button));
        object().data.menuAlignment = row.alignment;
        object().data.mouseButton = row.mouse_button;
        EXPECT_EQ(show({ Dismiss {} }).flags, row.flags);
        // The owner window outlives SHOWMENU and goes when its messages are delivered, so pumping
        // here keeps owners from piling up from row to row.
        sim::pump_messages();
    }
}

TEST_F(ShowMenuTest, PointAndClickRegionAreConvertedFromTwipsWithTheirSigns)
{
    // 96 pixels per inch: 15 twips to the pixel, truncated toward zero.
    object().data.menuX = 1500;
    object().data.menuY = -750;
    // A nonzero value switches the region on; -1 is how Basic stores True.
    object().data.useClickRegion = -1;
    object().data.clickLeft = -300;
    object().data.clickTop = 150;
    // 32767 / 15 is 2184.47 and -32768 / 15 is -2184.53. Truncation gives 2184 and -2184, where
    // rounding down would give -2185. The bottom edge ends up above the top one, and the rectangle
    // is passed on without being reordered.
    object().data.clickRight = 32767;
    object().data.clickBottom = -32768;
    const auto& record = show({ Dismiss {} });
    EXPECT_EQ(record.x, 100);
    EXPECT_EQ(record.y, -50);
    ASSERT_TRUE(record.rect) << "expected a click rectangle";
    EXPECT_EQ(record.rect->left, -20);
    EXPECT_EQ(record.rect->top, 10);
    EXPECT_EQ(record.rect->right, 2184);
    EXPECT_EQ(record.rect->bottom, -2184);
    EXPECT_EQ(record.reserved, 0);
}

TEST_F(ShowMenuTest, NoClickRegionWithoutUseClickRegion)
{
    // Two edges are filled in, so the absent rectangle can only be due to the switch being off,
    // not to an empty region.
    object().data.clickLeft = 150;
    object().data.clickRight = 300;
    EXPECT_FALSE(show({ Dismiss {} }).rect);
}

TEST_F(ShowMenuTest, MenuHWndMovesThePointButNotTheRectangle)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "POPUP_TEST_FRAME";
    ASSERT_NE(RegisterClass(&wc), 0);
    // A WS_POPUP window without a border has its client area at its own corner, so the client
    // origin is exactly (50, 60) and the expected point needs no frame metrics.
    HWND frame = CreateWindow("POPUP_TEST_FRAME", nullptr, WS_POPUP, 50, 60, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    object().data.menuHWnd = window_handle_to_word(frame);
    object().data.menuX = 150;
    object().data.menuY = -30;
    object().data.useClickRegion = 1;
    // In pixels the edges are 1, 2, 3 and 4. Had the frame's origin been added to them as it is to
    // the point, they would be 51, 62, 53 and 64.
    object().data.clickLeft = 15;
    object().data.clickTop = 30;
    object().data.clickRight = 45;
    object().data.clickBottom = 60;
    const auto& record = show({ Dismiss {} });
    EXPECT_EQ(record.x, 50 + 10);
    EXPECT_EQ(record.y, 60 - 2);
    ASSERT_TRUE(record.rect);
    EXPECT_EQ(record.rect->left, 1) << "the rectangle stays in screen pixels";
    EXPECT_EQ(record.rect->top, 2);
    EXPECT_EQ(record.rect->right, 3);
    EXPECT_EQ(record.rect->bottom, 4);
}

TEST_F(ShowMenuTest, TheOwnerIsAHiddenWindowHoldingTheControl)
{
    const auto& record = show({ Dismiss {} });
    HWND owner = record.owner;
    ASSERT_TRUE(IsWindow(owner)) << "the owner lives until its messages have been delivered";
    char name[32] {};
    GetClassName(owner, name, sizeof name);
    EXPECT_STREQ(name, tarvik::CLASS_TEMP_TARVIK);
    // The window's extra bytes at offset 0 hold the control's handle; the owner's procedure finds
    // there which control to post the choice to.
    EXPECT_EQ(static_cast<HCTL>(GetWindowLong(owner, 0)), m_control.hctl());
    // The whole style is compared, so a stray WS_VISIBLE or WS_CAPTION bit fails too. The cast
    // matters because WS_POPUP is the top bit and GetWindowLong returns a signed value.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(owner, GWL_STYLE)), WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_EQ(sim::accounting().menus, m_baseline.menus) << "the menu is destroyed before SHOWMENU returns";
}

TEST_F(ShowMenuTest, TheChoiceIsPostedToTheControlsWindowAfterTheMenuCloses)
{
    // The trace covers SHOWMENU only and ends before any pumping, so a choice delivered too early
    // would appear in it.
    sim::start_trace();
    const auto& record = show({ PickPath { { "Three" } } });
    const auto during = sim::stop_trace();
    for (const auto& row : during)
        EXPECT_NE(row.message, tarvik::WM_POPUPCHOICE) << "WM_POPUPCHOICE arrived inside SHOWMENU";
    EXPECT_EQ(record.outcome, sim::TrackOutcome::picked);
    const auto choices = pump_choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].hwnd, m_control.hwnd());
    EXPECT_EQ(choices[0].wparam, 2);
    EXPECT_EQ(choices[0].lparam, 0);
    EXPECT_EQ(choices[0].delivery, sim::Delivery::posted);
    // Equality is checked only after the pump, because until then the owner window still exists
    // and counts against the baseline.
    EXPECT_EQ(sim::accounting(), m_baseline) << sim::describe(sim::accounting());
}

TEST_F(ShowMenuTest, NothingIsLeftBehindAfterAHundredShowings)
{
    for (int i = 0; i < 100; ++i) {
        if (i % 2)
            show({ PickPath { { "#1" } } });
        else
            show({ Dismiss {} });
        sim::pump_messages();
    }
    EXPECT_EQ(sim::accounting(), m_baseline) << "expected " << sim::describe(m_baseline) << ", got " << sim::describe(sim::accounting());
    EXPECT_TRUE(sim::failures().empty());
}

TEST_F(ShowMenuTest, AControlRemovedBeforeItsChoiceArrivesIsNotAddressed)
{
    show({ PickPath { { "One" } } });
    // The removal falls between the showing and the first pump, while the choice is still queued
    // for the control's window.
    ASSERT_TRUE(form().remove_control(m_control).ok());
    EXPECT_TRUE(pump_choices().empty());
    EXPECT_EQ(sim::accounting().windows, m_baseline.windows - 1) << "the owner is gone, and the control's window with its control";
}

TEST_F(ShowMenuTest, NothingIsShownWhenNoMenuCanBeBuilt)
{
    // Makes the next menu creation fail. The full comparison with the baseline below also shows
    // that no owner window is left when there is no menu to show.
    sim::fail_nth(sim::Resource::menu, 1);
    object().SHOWMENU();
    EXPECT_TRUE(sim::track_history().empty());
    EXPECT_EQ(sim::accounting(), m_baseline);
}

TEST_F(ShowMenuTest, NothingIsShownWhenTheOwnerCannotBeCreated)
{
    // The menu is built before the owner, so this failure leaves a finished menu that SHOWMENU has
    // to destroy itself.
    sim::fail_nth(sim::Resource::window, 1);
    object().SHOWMENU();
    EXPECT_TRUE(sim::track_history().empty());
    EXPECT_EQ(sim::accounting(), m_baseline) << "the menu is destroyed";
}

// An empty menu is handed to TrackPopupMenu, which shows nothing and takes no action.
TEST_F(ShowMenuTest, NoListShowsNothing)
{
    object().data.menuList = 0;
    const auto& record = show({ Dismiss {} });
    EXPECT_EQ(record.outcome, sim::TrackOutcome::refused);
    EXPECT_TRUE(record.rendering.empty()) << record.rendering;
    // The Dismiss is still waiting, since a refused menu takes no action. It is cleared before
    // pumping so that it cannot reach another menu.
    EXPECT_EQ(sim::pending_actions(), 1u);
    sim::clear_actions();
    EXPECT_TRUE(pump_choices().empty());
    EXPECT_EQ(sim::accounting(), m_baseline);
}

TEST_F(ShowMenuTest, WhatTheModalLoopDoesToTheWorkingCopyChangesNothing)
{
    // A nested message for another instance reloads the working copy while the menu is open.
    host::Control other = add_instance("Tarvik2");
    // Kept because the nested action below clears the working copy; the last line of the test puts
    // the fields back.
    const tarvik::ControlData before = object().data;
    show({ sim::Observe { "nested message", [&] {
                             object().hctl = other.hctl();
                             object().data = tarvik::ControlData {};
                         } },
        PickPath { { "Two" } } });
    // Closing the menu must not mark the working copy as changed: it now belongs to the other
    // instance, and a set flag would say that instance has something to store.
    EXPECT_EQ(object().dirty, 0);
    const auto choices = pump_choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].hwnd, m_control.hwnd()) << "the choice goes to the control whose menu it was";
    EXPECT_EQ(choices[0].wparam, 1);
    object().data = before;
}

TEST_F(ShowMenuTest, ANestedShowingThatCannotTrackLeavesNoOwnerBehind)
{
    // Only one menu is tracked at a time: the inner TrackPopupMenu is refused.
    sim::queue_action(sim::Observe { "nested showing", [&] { object().SHOWMENU(); } });
    // The inner menu is refused and takes no action, so this Dismiss is left for the outer one.
    // Without it the outer menu would have no scripted end.
    sim::queue_action(Dismiss {});
    object().SHOWMENU();
    ASSERT_EQ(sim::track_history().size(), 2u);
    // Record 0 is the outer call and record 1 the inner one: a call is entered in the history when
    // it starts, not when it ends.
    EXPECT_EQ(sim::track_history()[1].outcome, sim::TrackOutcome::refused);
    sim::pump_messages();
    EXPECT_EQ(sim::accounting(), m_baseline) << sim::describe(sim::accounting());
}

TEST_F(ShowMenuTest, AnOwnerWithoutAControlPostsNothingAndGoes)
{
    // Nothing is stored in the extra bytes, which Windows sets to zero, so the procedure finds no
    // control handle. It must then post nothing but still destroy the window.
    HWND window = CreateWindow(tarvik::CLASS_TEMP_TARVIK, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    sim::start_trace();
    EXPECT_EQ(SendMessage(window, WM_COMMAND, 1, 0), 0);
    sim::pump_messages();
    for (const auto& row : sim::stop_trace())
        EXPECT_NE(row.message, tarvik::WM_POPUPCHOICE);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ShowMenuTest, TheExportedProcedureIsTheClassProcedure)
{
    HWND window = CreateWindow(tarvik::CLASS_TEMP_TARVIK, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetWindowLong(window, 0, static_cast<LONG>(m_control.hctl()));
    EXPECT_EQ(TARVIK_POPUPWNDPROC(window, WM_COMMAND, 7, 0), 0);
    // The owner destroys itself while handling WM_COMMAND. The choice survives because it is
    // posted to the control's window, not to the owner. Index 7 lies outside the three-entry list
    // and is passed on all the same: the owner does no range check, so the receiver has to.
    EXPECT_FALSE(IsWindow(window));
    const auto choices = pump_choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].wparam, 7);
}

} // namespace
} // namespace popup_test

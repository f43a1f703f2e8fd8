// The pop-up as a program uses it through the loaded module: Action opens the menu, the
// choice comes back as Click after the assignment has returned.
#include "tests/popup/program_fixture.h"

namespace popup_test {
namespace {

using sim::Dismiss;
using sim::PickPath;

// All four entries sit at indention 0, so an entry's list index is its position, 0 to 3, and 4 is
// the first index outside the list. The last entry has an empty name, which lets a test tell a
// Click with no command text from no Click at all.
const std::vector<Entry> edit_menu {
    { 0, "Cu&t", "mnuCut" },
    { 0, "&Copy", "mnuCopy" },
    { 0, "&Paste", "mnuPaste" },
    { 0, "Nameless", "" },
};

using ProgramTest = ProgramFixture;

TEST_F(ProgramTest, EveryActionValueOpensTheMenu)
{
    host::Control tarvik = add_tarvik("Tarvik1", edit_menu);
    // Zero, a negative number and the largest 16-bit value are here because the assignment itself
    // opens the menu, whatever number is assigned.
    for (std::int32_t value : { 0, 1, -1, 32767 }) {
        SCOPED_TRACE("Action = " + std::to_string(value));
        const std::size_t calls = sim::track_history().size();
        // The action is queued before the assignment because the menu opens and closes inside it;
        // by the time set returns, the tracking call is already in the history.
        user({ Dismiss {} });
        set(tarvik, "Action", value);
        EXPECT_EQ(sim::track_history().size(), calls + 1);
    }
    EXPECT_TRUE(clicks().empty()) << "a dismissed menu raises nothing";
}

TEST_F(ProgramTest, ClickCarriesTheIndexAndNameAfterTheAssignmentReturns)
{
    host::Control tarvik = add_tarvik("Tarvik1", edit_menu);
    // Counted while no pop-up exists, so a Click that sees one more live menu than this came
    // before the menu was destroyed.
    const int menus_before = sim::accounting().menus;
    struct Row {
        const char* pick;
        std::int32_t index;
        const char* command;
    };
    for (const Row& row : { Row { "Cut", 0, "mnuCut" }, Row { "&Paste", 2, "mnuPaste" }, Row { "Nameless", 3, "" } }) {
        SCOPED_TRACE(row.pick);
        const std::size_t before = clicks().size();
        user({ PickPath { { row.pick } } });
        set(tarvik, "Action", 1);
        // This has to be an ASSERT: with no Click at all, back() on an empty list would be
        // undefined.
        ASSERT_EQ(clicks().size(), before + 1);
        const SeenClick& seen = clicks().back();
        EXPECT_EQ(seen.index, row.index);
        EXPECT_EQ(seen.command, row.command);
        EXPECT_FALSE(seen.menu_still_tracked) << "Click was raised inside TrackPopupMenu";
        EXPECT_EQ(seen.live_menus, menus_before) << "Click was raised before the menu was destroyed";
    }
    // The last pick was index 3, so a choice that wrote to MenuIndex would leave 3 here instead of
    // 0.
    EXPECT_EQ(host::get_property(tarvik, "MenuIndex").value(), host::Value(0)) << "a choice does not move MenuIndex";
    EXPECT_EQ(host::testing::live_strings(), host::testing::LiveStrings {});
}

TEST_F(ProgramTest, TheChoiceMeetsTheListAsTheProgramLeftIt)
{
    host::Control tarvik = add_tarvik("Tarvik1", edit_menu);
    struct Row {
        const char* label;
        std::function<void()> after_action; // program code right after Action returns
        bool fires;
        const char* command;
    };
    // Each row picks Paste, index 2, and then changes the list before the choice is delivered. The
    // renamed row shows that the name is read at delivery, not when the user picks. With MenuItems
    // at 2 only indexes 0 and 1 remain, so index 2 no longer names an entry and no Click comes.
    const Row rows[] = {
        { "unchanged", [] {}, true, "mnuPaste" },
        { "renamed", [&] {
             set(tarvik, "MenuIndex", 2);
             set(tarvik, "MenuName", std::string("mnuPasteSpecial"));
         },
            true, "mnuPasteSpecial" },
        { "shrunk below the choice", [&] { set(tarvik, "MenuItems", 2); }, false, "" },
        { "removed", [&] { set(tarvik, "MenuItems", 0); }, false, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Earlier rows rename or shorten the list and leave MenuIndex at 2, so each row starts
        // again from the full list and index 0.
        give_list(tarvik, edit_menu);
        set(tarvik, "MenuIndex", 0);
        const std::size_t before = clicks().size();
        {
            // One line of program code: the message loop runs when it ends.
            host::ProgramCode code;
            user({ PickPath { { "Paste" } } });
            set(tarvik, "Action", 1);
            row.after_action();
            EXPECT_EQ(clicks().size(), before) << "Click came inside the program's statement";
        }
        // Pumping after the scope has closed delivers whatever is still waiting, so a missing
        // Click in the rows that expect none is not merely a late one.
        host::pump();
        ASSERT_EQ(clicks().size(), before + (row.fires ? 1 : 0));
        if (row.fires) {
            EXPECT_EQ(clicks().back().index, 2);
            EXPECT_EQ(clicks().back().command, row.command);
        }
    }
}

TEST_F(ProgramTest, AChoiceReachesOnlyTheControlWhoseMenuItWas)
{
    host::Control first = add_tarvik("Tarvik1", edit_menu);
    host::Control second = add_tarvik("Tarvik2", { { 0, "Other", "mnuOther" }, { 0, "Second", "mnuSecond" } });
    // The control created second is shown first, so the order of the Clicks follows the showings
    // and not the creation. Second and Copy both have index 1 in their own lists; only the control
    // and the command tell the two choices apart.
    user({ PickPath { { "Second" } } });
    set(second, "Action", 1);
    user({ PickPath { { "Copy" } } });
    set(first, "Action", 1);
    ASSERT_EQ(clicks().size(), 2u);
    EXPECT_EQ(clicks()[0].control, "Tarvik2");
    EXPECT_EQ(clicks()[0].index, 1);
    EXPECT_EQ(clicks()[0].command, "mnuSecond");
    EXPECT_EQ(clicks()[1].control, "Tarvik1");
    EXPECT_EQ(clicks()[1].command, "mnuCopy");
}

TEST_F(ProgramTest, AChoiceIndexOutsideTheListRaisesNothing)
{
    host::Control tarvik = add_tarvik("Tarvik1", edit_menu);
    // 4 is one past the last entry. Read as signed 16-bit numbers, 0xFFFF is -1 and 0x8000 is
    // -32768, so a check of the upper bound alone would let those two through.
    for (WPARAM index : { WPARAM { 0xFFFF }, WPARAM { 4 }, WPARAM { 0x8000 } }) {
        PostMessage(tarvik.hwnd(), tarvik::WM_POPUPCHOICE, index, 0);
        host::pump();
    }
    EXPECT_TRUE(clicks().empty());
    PostMessage(tarvik.hwnd(), tarvik::WM_POPUPCHOICE, 3, 0);
    host::pump();
    EXPECT_EQ(clicks().size(), 1u) << "the last entry's index does raise Click";
}

TEST_F(ProgramTest, AControlRemovedBeforeItsChoiceArrivesIsNeverAddressed)
{
    host::Control tarvik = add_tarvik("Tarvik1", edit_menu);
    const auto before = sim::accounting();
    {
        // While this object lives the message loop does not run, so the control is removed with
        // its choice still waiting in the queue.
        host::ProgramCode code;
        user({ PickPath { { "Copy" } } });
        set(tarvik, "Action", 1);
        ASSERT_TRUE(form().remove_control(tarvik).ok());
    }
    host::pump();
    EXPECT_TRUE(clicks().empty());
    // The count before included the control's window but no owner window. One less therefore means
    // both are gone; a leftover owner would bring the number back to the old one.
    EXPECT_EQ(sim::accounting().windows, before.windows - 1) << "the owner window is gone, and the control's";
    EXPECT_EQ(sim::accounting().menus, before.menus);
}

// The empty pop-up shows nothing: the platform does not track a menu without entries, so
// the user's click is not taken and no Click follows.
TEST_F(ProgramTest, NoMenuShowsNothingAndNoClickCanFollow)
{
    host::Control tarvik = add_tarvik("Tarvik1", {});
    user({ sim::ClickPoint { 300, 300 } });
    set(tarvik, "Action", 1);
    ASSERT_NE(sim::last_track(), nullptr);
    EXPECT_EQ(sim::last_track()->outcome, sim::TrackOutcome::refused);
    // The click is still queued, which shows that the refused menu never consumed it. It is
    // cleared next so that no later menu can take it.
    EXPECT_EQ(sim::pending_actions(), 1u);
    sim::clear_actions();
    sim::pump_messages();
    EXPECT_TRUE(clicks().empty());
}

TEST_F(ProgramTest, NothingIsLeftBehindAfterAHundredShowings)
{
    host::Control tarvik = add_tarvik("Tarvik1", edit_menu);
    const auto before = sim::accounting();
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0)
            user({ PickPath { { "#1" } } });
        else if (i % 3 == 1)
            user({ Dismiss {} });
        else
            user({ sim::ClickPoint { 630, 470 } });
        set(tarvik, "Action", 1);
    }
    // i % 3 is 0 for 0, 3, ... 99, which is 34 values, and only those showings pick an entry. The
    // other 66 dismiss the menu or click at a point that chooses nothing.
    EXPECT_EQ(clicks().size(), 34u);
    const auto after = sim::accounting();
    EXPECT_EQ(after.windows, before.windows) << sim::describe(after);
    EXPECT_EQ(after.menus, before.menus) << sim::describe(after);
    EXPECT_EQ(after.heap_blocks, before.heap_blocks) << sim::describe(after);
    EXPECT_EQ(host::testing::live_strings(), host::testing::LiveStrings {});
}

} // namespace
} // namespace popup_test

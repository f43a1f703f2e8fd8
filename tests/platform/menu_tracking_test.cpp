// TrackPopupMenu with the scripted user: picking by path, mouse and keyboard, dismissing,
// refusals, the posted command and the record of every call.
#include <algorithm>

#include "platform/sim/window_internal.h"
#include "tests/platform/menu_support.h"

namespace menu_test {
namespace {

using MenuTrackingTest = MenuTest;
using sim::ClickPoint;
using sim::Dismiss;
using sim::Key;
using sim::MouseButton;
using sim::PickPath;
using sim::TrackOutcome;

// Shown at (100, 100): 80 x 66. Apple 103..120, Banana 120..137, separator 137..146,
// Cherry 146..163; its submenu at (176, 143), 65 x 40: Date 146..163, Elder 163..180.
std::vector<Item> fruit()
{
    // The click points, the "#n" paths and the expected renderings all depend on this order and
    // these captions. Positions count from 0 and include the separator, so Cherry is "#3" and
    // Elder is "#3", "#1". The height follows as 6 + 3 * 17 + 9 = 66. Cherry's id of 0 is unused,
    // because build() passes the submenu handle instead.
    return {
        { "&Apple", MF_STRING, 1 },
        { "&Banana", MF_GRAYED, 2 },
        separator(),
        { "&Cherry", MF_POPUP, 0, { { "&Date", MF_STRING, 4 }, { "&Elder", MF_STRING, 5 } } },
    };
}

// x 150 lies left of 176, where the submenu starts, so this point hits the parent entry whether or
// not the submenu is open.
const ClickPoint apple { 150, 110 };
const ClickPoint banana { 150, 125 };
const ClickPoint on_separator { 150, 138 };
// y 110 is level with Apple, so x alone keeps this point off the entry: it is one pixel inside the
// menu's left edge at 100.
const ClickPoint on_frame { 101, 110 };
const ClickPoint cherry { 150, 150 };
// The parent ends at x 180, so 210 can hit nothing but the submenu. While that is closed, the same
// point counts as outside the menu.
const ClickPoint date { 210, 150 };
const ClickPoint elder { 210, 170 };
// Clear of both menus, and inside the click rectangle (390,290)-(410,310) that two of the mouse
// cases pass.
const ClickPoint outside { 400, 300 };
// Takes its argument by value, so right(apple) leaves the shared constant a left click.
ClickPoint right(ClickPoint click)
{
    click.button = MouseButton::right;
    return click;
}

// The tables fill this by position, so a new field belongs at the end. In "dismissed, 0, 0, 1" the
// numbers are the command, the failures and the actions left over.
struct Case {
    const char* label;
    std::vector<sim::Action> actions;
    TrackOutcome outcome;
    UINT command = 0; // when picked
    // Compared exactly: a case that provokes a failure on purpose has to state it, and an
    // unexpected one breaks the case.
    std::size_t failures = 0;
    // Many cases end with a click on Apple to use this count. If the menu closed earlier, the
    // click is still queued and the count is 1; if the menu stayed open, the click picks command 1
    // and the count is 0.
    std::size_t left_over = 0; // actions the menu did not consume
    // Left alignment puts the menu's corner at (100, 100), which the click points assume.
    // TPM_RIGHTBUTTON given in its place keeps that alignment.
    UINT flags = TPM_LEFTALIGN;
    std::optional<RECT> region {};
};

// Turns a table of cases into tracking calls on the same menu description, and checks for each the
// outcome, the failures, the actions left and the messages the owner receives.
class MenuScriptTest : public MenuTrackingTest {
protected:
    void run(const std::vector<Item>& items, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            sim::reset();
            // The framework has called SetUp once for the whole test. Calling it again gives each
            // case a new owner window and an empty list of received messages, and drops actions
            // that the previous case left in the queue.
            SetUp();
            // Has to follow SetUp, which resets the simulator. The same goes for queuing the
            // actions.
            HMENU menu = build(items);
            for (const auto& action : c.actions)
                sim::queue_action(action);
            // TRUE is expected for every outcome in the tables, including a dismissed menu and a
            // script that ran out, so the return value does not tell whether something was picked.
            // A case without a region passes a null rectangle.
            EXPECT_TRUE(TrackPopupMenu(menu, c.flags, 100, 100, 0, m_owner, c.region ? &*c.region : nullptr));
            // Refers to the simulator's own history entry, so it has to be read before the next
            // case resets the simulator.
            const sim::TrackRecord& record = *sim::last_track();
            // Comparing the descriptions makes a mismatch print words instead of enum numbers. The
            // std::string on one side ensures that the text is compared, not a pointer.
            EXPECT_EQ(sim::describe(record.outcome), std::string(sim::describe(c.outcome)));
            if (c.outcome == TrackOutcome::picked) {
                EXPECT_EQ(record.command, c.command);
            }
            EXPECT_EQ(sim::failures().size(), c.failures) << failures_text();
            EXPECT_EQ(sim::pending_actions(), c.left_over);
            // The command is posted, not sent, so the owner has received nothing until the
            // messages are pumped.
            sim::pump_messages();
            // A pick has to yield exactly one WM_COMMAND with the entry's id and a zero lParam,
            // and any other outcome none. The owner procedure records no other message, so
            // unrelated traffic does not disturb the comparison.
            const std::vector<Received> posted = c.outcome == TrackOutcome::picked
                ? std::vector<Received> { { WM_COMMAND, static_cast<WPARAM>(c.command), 0 } }
                : std::vector<Received> {};
            EXPECT_EQ(received(), posted);
            DestroyMenu(menu);
        }
    }
};

// The cases that expect a click to be ignored put Apple after it. For { banana, apple }, command 1
// with nothing left over shows that the grayed entry neither picked nor closed the menu.
TEST_F(MenuScriptTest, Mouse)
{
    // The rectangle cases use (390,290)-(410,310). The click at (400, 300) is inside and leaves
    // the menu open, while (410, 310) lies on the right and bottom edges, which do not belong to a
    // RECT, and closes it.
    run(fruit(), {
                     { "a left click on an entry picks it", { apple }, TrackOutcome::picked, 1 },
                     { "a right click is ignored without the right-button flag", { right(apple), apple }, TrackOutcome::picked, 1 },
                     { "a right click picks with the right-button flag", { right(apple) }, TrackOutcome::picked, 1, 0, 0, TPM_RIGHTBUTTON },
                     { "a grayed entry does nothing", { banana, apple }, TrackOutcome::picked, 1 },
                     { "a separator does nothing", { on_separator, apple }, TrackOutcome::picked, 1 },
                     { "the frame does nothing", { on_frame, apple }, TrackOutcome::picked, 1 },
                     { "a click outside closes the menu", { outside, apple }, TrackOutcome::dismissed, 0, 0, 1 },
                     { "a right click outside is ignored without the right-button flag", { right(outside), apple }, TrackOutcome::picked, 1 },
                     { "a right click outside closes a right-button menu", { right(outside), apple }, TrackOutcome::dismissed, 0, 0, 1, TPM_RIGHTBUTTON },
                     { "inside the click rectangle the menu stays open", { outside, apple }, TrackOutcome::picked, 1, 0, 0, TPM_LEFTALIGN, RECT { 390, 290, 410, 310 } },
                     { "the click rectangle's right and bottom edges are outside", { ClickPoint { 410, 310 } }, TrackOutcome::dismissed, 0, 0, 0, TPM_LEFTALIGN, RECT { 390, 290, 410, 310 } },
                     { "a submenu item opens its submenu", { cherry, elder }, TrackOutcome::picked, 5 },
                     { "a closed submenu's entries are outside", { date, apple }, TrackOutcome::dismissed, 0, 0, 1 },
                     { "clicking the open submenu's item keeps it open", { cherry, cherry, date }, TrackOutcome::picked, 4 },
                     { "a parent entry closes the submenu and picks", { cherry, apple }, TrackOutcome::picked, 1 },
                 });
}

// Nothing is highlighted at first, so the first Down reaches Apple and the first Up reaches
// Cherry. A grayed entry can be highlighted: three Downs go Apple, Banana, Cherry, with the
// separator passed over.
TEST_F(MenuScriptTest, Keyboard)
{
    // A submenu opened by key starts with its first entry highlighted, so Up, Right, Down ends on
    // Elder, command 5. Closing it returns to Cherry, which is why two Enters after Esc reopen it
    // and pick Date, command 4. In the last case Esc closes just the submenu, and the script then
    // runs out with the top menu still open.
    run(fruit(), {
                     { "Down then Enter picks the first entry", { Key { "Down" }, Key { "Enter" } }, TrackOutcome::picked, 1 },
                     { "Down skips the separator; Enter opens a submenu at its first entry", { Key { "Down" }, Key { "Down" }, Key { "Down" }, Key { "Enter" }, Key { "Enter" } }, TrackOutcome::picked, 4 },
                     { "Up wraps to the last entry; Right opens it", { Key { "Up" }, Key { "Right" }, Key { "Down" }, Key { "Enter" } }, TrackOutcome::picked, 5 },
                     { "Down wraps to the first entry", { Key { "Up" }, Key { "Down" }, Key { "Enter" } }, TrackOutcome::picked, 1 },
                     { "Enter on a grayed entry closes the menu without a command", { Key { "Down" }, Key { "Down" }, Key { "Enter" }, apple }, TrackOutcome::dismissed, 0, 0, 1 },
                     { "Esc closes one level", { Key { "Up" }, Key { "Right" }, Key { "Esc" }, Key { "Enter" }, Key { "Enter" } }, TrackOutcome::picked, 4 },
                     { "Left closes one level, Esc at the top closes the menu", { Key { "Up" }, Key { "Right" }, Key { "Left" }, Key { "Esc" } }, TrackOutcome::dismissed },
                     { "Left at the top does nothing", { Key { "Left" }, Key { "Down" }, Key { "Enter" } }, TrackOutcome::picked, 1 },
                     { "Right on a command does nothing", { Key { "Down" }, Key { "Right" }, Key { "Enter" } }, TrackOutcome::picked, 1 },
                     { "Enter with nothing highlighted closes the menu", { Key { "Enter" }, apple }, TrackOutcome::dismissed, 0, 0, 1 },
                     { "a mnemonic picks", { Key { "a" } }, TrackOutcome::picked, 1 },
                     { "Alt and a mnemonic, any case, picks", { Key { "Alt+A" } }, TrackOutcome::picked, 1 },
                     { "a submenu's mnemonic opens it", { Key { "Alt+c" }, Key { "e" } }, TrackOutcome::picked, 5 },
                     { "a grayed entry's mnemonic closes the menu without a command", { Key { "b" }, apple }, TrackOutcome::dismissed, 0, 0, 1 },
                     { "a letter no entry has does nothing", { Key { "z" }, Key { "Esc" } }, TrackOutcome::dismissed },
                     { "a key the menu does not use fails", { Key { "Tab" }, Key { "Esc" } }, TrackOutcome::dismissed, 0, 1 },
                     { "the script running out closes the menu", { Key { "Up" }, Key { "Right" }, Key { "Esc" } }, TrackOutcome::script_empty, 0, 1 },
                 });
}

// A path that cannot be followed adds one failure and uses up its action but leaves the menu open.
// The Dismiss behind it is therefore consumed too, and the cases end as dismissed with nothing
// left over.
TEST_F(MenuScriptTest, Paths)
{
    // "#4" is one past the last position, 3. In the typed text "za", the z matches no entry and is
    // passed over without a failure, then the a picks Apple.
    run(fruit(), {
                     { "a caption without its marker", { PickPath { { "Apple" } } }, TrackOutcome::picked, 1 },
                     { "a caption with its marker", { PickPath { { "&Apple" } } }, TrackOutcome::picked, 1 },
                     { "a position", { PickPath { { "#0" } } }, TrackOutcome::picked, 1 },
                     { "two levels by caption", { PickPath { { "Cherry", "Elder" } } }, TrackOutcome::picked, 5 },
                     { "two levels by position, the separator counted", { PickPath { { "#3", "#1" } } }, TrackOutcome::picked, 5 },
                     { "a separator cannot be picked", { PickPath { { "#2" } }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "a grayed entry cannot be picked", { PickPath { { "Banana" } }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "an unknown caption", { PickPath { { "Fig" } }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "a position past the end", { PickPath { { "#4" } }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "a path ending at a submenu item", { PickPath { { "Cherry" } }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "a path through a command", { PickPath { { "Apple", "Date" } }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "a failed path leaves the menu open for the next", { PickPath { { "Fig" } }, PickPath { { "Cherry", "Date" } } }, TrackOutcome::picked, 4, 1 },
                     { "an action that is not for menus", { sim::ClickControl { "OK" }, Dismiss {} }, TrackOutcome::dismissed, 0, 1 },
                     { "typed text acts as its keys", { sim::TypeText { "za" } }, TrackOutcome::picked, 1 },
                 });
}

TEST_F(MenuScriptTest, Mnemonics)
{
    // The first two entries share the letter o. The third shows as "Salt & Pepper" with P as its
    // mnemonic; the fourth shows as "&Not" and has none.
    const std::vector<Item> items {
        { "&One", MF_STRING, 1 },
        { "&Other", MF_STRING, 2 },
        { "Salt && &Pepper", MF_STRING, 3 },
        { "&&Not", MF_STRING, 4 },
    };
    // The search for a letter starts from the top, not from the highlight: after two Downs Other
    // is highlighted, yet o still picks One. An entry without a marker does not answer to its
    // first letter either, so n and s do nothing and add no failure.
    run(items, {
                   { "the first entry with the letter", { Key { "o" } }, TrackOutcome::picked, 1 },
                   { "whatever entry is highlighted", { Key { "Down" }, Key { "o" } }, TrackOutcome::picked, 1 },
                   { "whatever entry is highlighted, further down", { Key { "Down" }, Key { "Down" }, Key { "o" } }, TrackOutcome::picked, 1 },
                   { "the letter after a lone '&'", { Key { "p" } }, TrackOutcome::picked, 3 },
                   { "'&&' is an ampersand, not a marker", { Key { "n" }, Key { "s" }, Key { "Esc" } }, TrackOutcome::dismissed },
                   { "a path matches the shown text", { PickPath { { "Salt & Pepper" } } }, TrackOutcome::picked, 3 },
                   { "or the caption as appended", { PickPath { { "Salt && &Pepper" } } }, TrackOutcome::picked, 3 },
               });
}

TEST_F(MenuTrackingTest, TheCommandIsPostedAndArrivesAfterTheCallReturns)
{
    HMENU menu = build(fruit());
    queue({ PickPath { { "Cherry", "Date" } } });
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, m_owner, nullptr));
    // Has to be checked before the pump below, which is what delivers the command.
    EXPECT_TRUE(received().empty()) << "the command arrived inside TrackPopupMenu";
    EXPECT_EQ(sim::pump_messages(), 1);
    // 4 is Date's id. The entry that opened the submenu, Cherry, leaves no trace in the message.
    EXPECT_EQ(received(), (std::vector<Received> { { WM_COMMAND, 4, 0 } }));
}

TEST_F(MenuTrackingTest, EveryCallIsRecordedWithWhatItWasAsked)
{
    HMENU menu = build(fruit());
    RECT region { -5, 10, 300, 400 };
    // One Dismiss for each of the two calls; with a single one the second call would end as
    // script_empty.
    queue({ Dismiss {}, Dismiss {} });
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RIGHTBUTTON, -7, 33, 0, m_owner, &region));
    // Changed after the call returned, so the -5 expected in the record further down can come only
    // from a copy made during the call.
    region.left = 99;
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTALIGN, 320, 240, 0, m_owner, nullptr));
    const auto& history = sim::track_history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].menu, menu);
    EXPECT_EQ(history[0].flags, TPM_CENTERALIGN | TPM_RIGHTBUTTON);
    EXPECT_EQ(history[0].x, -7);
    EXPECT_EQ(history[0].y, 33);
    EXPECT_EQ(history[0].owner, m_owner);
    ASSERT_TRUE(history[0].rect);
    EXPECT_EQ(history[0].rect->left, -5) << "the rectangle is a copy";
    EXPECT_EQ(history[0].rect->bottom, 400);
    EXPECT_EQ(history[0].outcome, TrackOutcome::dismissed);
    EXPECT_EQ(history[1].flags, TPM_RIGHTALIGN);
    EXPECT_FALSE(history[1].rect);
    // Compares addresses: last_track() points at the newest entry of the history itself, not at a
    // copy.
    EXPECT_EQ(sim::last_track(), &history[1]);
}

TEST_F(MenuTrackingTest, RefusedWithoutAMenuOrAnOwnerAndConsumesNothing)
{
    HMENU menu = build(fruit());
    HMENU gone = CreatePopupMenu();
    // The handle is kept after the menu is destroyed, so the first call below passes a stale
    // handle rather than a null one.
    DestroyMenu(gone);
    HWND dead = CreateWindow("MENU_TEST_OWNER", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(dead);
    // Stays in the queue through all three calls. A refused call that consumed input would lower
    // the pending count checked below.
    queue({ PickPath { { "Apple" } } });
    EXPECT_FALSE(TrackPopupMenu(gone, 0, 10, 10, 0, m_owner, nullptr));
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 10, 10, 0, dead, nullptr));
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 10, 10, 0, nullptr, nullptr));
    EXPECT_EQ(sim::pending_actions(), 1u);
    // Refused calls are recorded as well, one entry each.
    ASSERT_EQ(sim::track_history().size(), 3u);
    for (const auto& record : sim::track_history())
        EXPECT_EQ(record.outcome, TrackOutcome::refused);
    // A refusal is reported through the return value and the record, and does not count as a
    // failure of the script.
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

// Asks the owner to track a second menu while the first is open.
constexpr UINT WM_TEST_TRACK_AGAIN = WM_USER + 51;
// Starts as neither TRUE nor FALSE, so a nested call that did not happen cannot be mistaken for
// one that was refused.
BOOL s_nested_answer = -1;
// Handles the one extra message and passes everything else to owner_procedure, so commands are
// still recorded for this window.
LRESULT nesting_owner(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TEST_TRACK_AGAIN) {
        // lParam carries the second menu's handle, and the window receiving the message serves as
        // its owner too.
        s_nested_answer = TrackPopupMenu(reinterpret_cast<HMENU>(lparam), 0, 0, 0, 0, hwnd, nullptr);
        return 0;
    }
    return owner_procedure(hwnd, message, wparam, lparam);
}

TEST_F(MenuTrackingTest, ASecondMenuIsRefusedWhileOneIsTracked)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = nesting_owner;
    wc.lpszClassName = "MENU_TEST_NESTING";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND owner = CreateWindow("MENU_TEST_NESTING", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HMENU first = build(fruit());
    HMENU second = build(fruit());
    s_nested_answer = -1;
    // Posted before tracking starts, so the test relies on TrackPopupMenu dispatching waiting
    // messages while the first menu is open, before the queued pick closes it.
    PostMessage(owner, WM_TEST_TRACK_AGAIN, 0, reinterpret_cast<LPARAM>(second));
    queue({ PickPath { { "Apple" } } });
    EXPECT_TRUE(TrackPopupMenu(first, 0, 10, 10, 0, owner, nullptr));
    EXPECT_EQ(s_nested_answer, FALSE);
    // The refused inner call must not leave the tracking state set once the outer call has
    // finished.
    EXPECT_FALSE(sim::menu_tracking());
    ASSERT_EQ(sim::track_history().size(), 2u);
    // The history is in the order the calls began: the outer call comes first although the inner
    // one returned before it.
    EXPECT_EQ(sim::track_history()[0].outcome, TrackOutcome::picked);
    EXPECT_EQ(sim::track_history()[1].outcome, TrackOutcome::refused);
}

// A menu without entries answers FALSE at once: nothing is shown and the user's actions
// stay for whatever comes next.
TEST_F(MenuTrackingTest, AnEmptyMenuIsNotTrackedAndTakesNoAction)
{
    HMENU menu = CreatePopupMenu();
    // A click, a key and a dismissal, so that no kind of action is taken by the empty menu; all
    // three are still pending afterwards.
    queue({ ClickPoint { 101, 101 }, Key { "Esc" }, Dismiss {} });
    // FALSE sets this apart from a menu that was shown and then dismissed, which answers TRUE.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 100, 100, 0, m_owner, nullptr));
    ASSERT_NE(sim::last_track(), nullptr);
    EXPECT_EQ(sim::last_track()->outcome, TrackOutcome::refused);
    EXPECT_TRUE(sim::last_track()->rendering.empty());
    EXPECT_EQ(sim::pending_actions(), 3u);
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
    EXPECT_FALSE(sim::menu_tracking());
    sim::clear_actions();
}

TEST_F(MenuTrackingTest, AnEmptyScriptEndsTheMenuWithAFailure)
{
    HMENU menu = build(fruit());
    // Nothing is queued, so there is no user to wait for: the call has to end by itself instead of
    // blocking. It still answers TRUE, because the menu was shown.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 100, 100, 0, m_owner, nullptr));
    EXPECT_EQ(sim::last_track()->outcome, TrackOutcome::script_empty);
    ASSERT_EQ(sim::failures().size(), 1u);
    EXPECT_EQ(sim::failures()[0], "TrackPopupMenu: the input script is empty");
    EXPECT_FALSE(sim::menu_tracking());
}

TEST_F(MenuTrackingTest, AMenuDestroyedWhileTrackedClosesWithoutACommand)
{
    HMENU menu = build(fruit());
    // The message waits in the queue until tracking dispatches it, so the menu is destroyed while
    // it is open and before the pick of Apple can take effect.
    PostMessage(m_owner, WM_TEST_DESTROY_MENU, 0, reinterpret_cast<LPARAM>(menu));
    queue({ PickPath { { "Apple" } } });
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 100, 100, 0, m_owner, nullptr));
    EXPECT_EQ(sim::last_track()->outcome, TrackOutcome::dismissed);
    sim::pump_messages();
    EXPECT_TRUE(received().empty());
    // fruit() makes two menus, the top one and Cherry's submenu. A count of 0 shows that
    // destroying the top menu took the submenu with it.
    EXPECT_EQ(sim::accounting().menus, 0);
}

TEST_F(MenuTrackingTest, TheRenderingShowsTheOpenCascadeWhereItStands)
{
    HMENU menu = build(fruit());
    // Up highlights Cherry, Right opens its submenu at Date and Down moves to Elder. The record
    // keeps the cascade as it stood before the Dismiss closed it.
    queue({ Key { "Up" }, Key { "Right" }, Key { "Down" }, Dismiss {} });
    TrackPopupMenu(menu, 0, 100, 100, 0, m_owner, nullptr);
    // The top menu at (100, 100): column 12, row 6; its submenu beside it, its first entry
    // beside Cherry.
    const std::string blank(12, ' ');
    // Brackets enclose the highlighted entry of each level, here Cherry and Elder. An underscore
    // stands before the mnemonic letter, ~ marks a grayed entry and > one that opens a submenu.
    // The parent's box is 14 columns wide from column 12, so the submenu starts at column 26.
    const std::string expected = std::string(6, '\n')
        + blank + "+------------+\n"
        + blank + "|   _Apple   |\n"
        + blank + "|  ~_Banana  |\n"
        + blank + "|------------|+-----------+\n"
        + blank + "[   _Cherry >]|   _Date   |\n"
        + blank + "+------------+[   _Elder  ]\n"
        + blank + "              +-----------+\n";
    EXPECT_EQ(sim::last_track()->rendering, expected) << sim::last_track()->rendering;
}

TEST_F(MenuTrackingTest, TheRenderingMarksCheckedEntriesAndRaisedSubmenus)
{
    HMENU menu = build({ { "Top", MF_STRING, 1 }, { "&More", MF_POPUP, 0, { { "One", MF_CHECKED, 2 }, { "Two", MF_STRING, 3 }, { "Six", MF_STRING, 4 } } } });
    // At (0, 432): rows 27 to 30, More at 452..469. Its submenu (57 high) would cross the
    // bottom and is raised to end at 472: drawn with its last entry beside More, beside the
    // parent's box.
    queue({ PickPath { { "More", "One" } } });
    // The parent is 6 + 2 * 17 = 40 high. Unraised, the submenu would start at 452 - 3 = 449 and
    // end at 506, past 480; raised, it spans 415 to 472.
    TrackPopupMenu(menu, 0, 0, 432, 0, m_owner, nullptr);
    ASSERT_EQ(sim::last_track()->placement.size(), 2u);
    EXPECT_TRUE(sim::last_track()->placement[1].moved_up);
    // The submenu's box takes five rows and the parent's four. With Six beside More, the submenu
    // begins one row higher, hence 26 line breaks before row 26 while the parent starts at row 27.
    // The star marks the checked entry, and the brackets around One show the pick.
    const std::string expected = std::string(26, '\n')
        + "            +---------+\n"
        + "+----------+[*  One   ]\n"
        + "|   Top    ||   Two   |\n"
        + "[   _More >]|   Six   |\n"
        + "+----------++---------+\n";
    EXPECT_EQ(sim::last_track()->rendering, expected) << sim::last_track()->rendering;
}

TEST_F(MenuTrackingTest, AnObservationSeesTheMenuWhileItIsOpen)
{
    HMENU menu = build(fruit());
    std::string seen;
    // The callback runs between the two other actions, while the menu is open. It captures seen by
    // reference, which works because the queue is consumed before the test returns.
    queue({ Key { "Down" }, sim::Observe { "look", [&] { seen = sim::open_menu_rendering(); } }, Dismiss {} });
    TrackPopupMenu(menu, 0, 100, 100, 0, m_owner, nullptr);
    EXPECT_NE(seen.find("[   _Apple   ]"), std::string::npos) << seen;
    // This rendering is of the open menu, so it is empty once the menu has closed, unlike the one
    // kept in the track record.
    EXPECT_EQ(sim::open_menu_rendering(), "");
}

// The owner is the active window while its menu is open, so the window that was active
// paints its caption inactive; afterwards that window is active again.
TEST_F(MenuTrackingTest, TheOwnerIsActiveWhileTrackingAndThePreviousWindowAfterwards)
{
    HWND form = CreateWindow("MENU_TEST_OWNER", "Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // Precondition for the last check: if the form were not active before the call, finding it
    // active afterwards would not show that activation was restored.
    ASSERT_EQ(sim::active_window(), form);
    HMENU menu = build(fruit());
    HWND during = nullptr;
    queue({ sim::Observe { "look", [&] { during = sim::active_window(); } }, Dismiss {} });
    TrackPopupMenu(menu, 0, 100, 100, 0, m_owner, nullptr);
    // The owner was created without WS_VISIBLE and with no size, and is still the active window
    // during tracking.
    EXPECT_EQ(during, m_owner);
    EXPECT_EQ(sim::active_window(), form);
    DestroyWindow(form);
}

// A menu taller than the screen is cut to it: the rendering shows only the entries that fit
// on the screen, scrolled to the highlighted one.
TEST_F(MenuTrackingTest, TheRenderingOfAMenuTallerThanTheScreenStopsAtTheScreen)
{
    std::vector<Item> items;
    // Forty entries need 6 + 40 * 17 = 686 pixels, well over the 480 of the screen.
    for (UINT i = 1; i <= 40; ++i)
        items.push_back({ "Item " + std::to_string(i), MF_STRING, i });
    HMENU menu = build(items);
    std::string first;
    std::string last;
    // The first look comes before any key, with nothing highlighted and the list at its top. End
    // then moves the highlight to Item 40, which forces the list to scroll before the second look.
    queue({ sim::Observe { "first", [&] { first = sim::open_menu_rendering(); } }, Key { "End" },
        sim::Observe { "last", [&] { last = sim::open_menu_rendering(); } }, Dismiss {} });
    TrackPopupMenu(menu, 0, 100, 0, 0, m_owner, nullptr);
    // Each rendered row ends in a line break, so counting the breaks counts the rows, blank ones
    // above the menu included.
    const auto rows = [](const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); };
    // A text row stands for 16 pixels, which gives 30 rows. Uncut, the menu would take 42: 40
    // entries and two borders.
    const int screen_rows = 480 / 16;
    EXPECT_LE(rows(first), screen_rows) << first;
    // The space after the 1 keeps Item 10 to Item 19 from matching.
    EXPECT_NE(first.find("|   Item 1 "), std::string::npos) << first;
    EXPECT_EQ(first.find("Item 40"), std::string::npos) << first;
    EXPECT_LE(rows(last), screen_rows) << last;
    EXPECT_NE(last.find("[   Item 40"), std::string::npos) << last;
    // The trailing space matters here too: entries such as Item 15 may still be in view after
    // scrolling, and a search for "Item 1" alone would find them.
    EXPECT_EQ(last.find("Item 1 "), std::string::npos) << last;
}

} // namespace
} // namespace menu_test

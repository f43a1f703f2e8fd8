// Window lifecycle, focus, activation and the message queue as message tables, run on both
// backends: the sequences the platform delivers are the ones the sim must deliver.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/conformance/backend.h"
#include "tests/conformance/message_trace.h"

namespace conformance {
namespace {

using namespace win16;

// Each test performs window calls while a MessageTrace records what arrives, and the record is
// compared with a table of expected rows. A row gives the message, flags for what is compared,
// wParam, lParam and the window as an index into the list passed along, since handles differ
// between runs. expect_trace joins action, table and list. The fixture makes the trace after
// start_test and destroys leftover windows before dropping it. The focus scenarios form a table of
// their own, each run on a fresh family of windows.
constexpr unsigned S = trace_sent | trace_window;
constexpr unsigned P = trace_posted | trace_window;
// Without this flag a row's wParam is not compared, and a 0 there is only a filler; the same goes
// for lParam and its flag.
constexpr unsigned W = trace_wparam;
constexpr unsigned L = trace_lparam;
// With this flag wParam is a window given by its index. { WM_KILLFOCUS, S | WW, 1, 0, 0 } means
// that window 0 loses the focus to window 1.
constexpr unsigned WW = trace_wparam_window;
constexpr unsigned LW = trace_lparam_window;
// Stands for a null handle in such a field; a plain 0 would mean the first window of the list.
constexpr WPARAM none = trace_no_window;

// Message numbers from WM_USER up are free for a window class's own use, so the system does not
// send these by itself and a row with one comes from the test's own call.
constexpr UINT WM_TEST = WM_USER + 10;
constexpr UINT WM_TEST_REPLY = WM_USER + 11;
constexpr WPARAM vk_shift = 0x10;

class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_test();
        m_trace.emplace();
    }
    void TearDown() override
    {
        // The windows go first: destroying them still sends messages, and destroy_all uses the
        // trace.
        destroy_all();
        m_trace.reset();
    }

    // Windows a test made, destroyed (children with their parents) when it ends.
    HWND keep(HWND hwnd)
    {
        EXPECT_NE(hwnd, nullptr) << backend_name();
        // A failed creation is recorded as well, since the expectation above does not stop the
        // test; IsWindow skips the null handle at the end.
        m_made.push_back(hwnd);
        return hwnd;
    }
    HWND popup(DWORD style = 0, int x = 0, int y = 0, int w = 100, int h = 100, HWND owner = nullptr)
    {
        return keep(MessageTrace::popup(style, x, y, w, h, owner));
    }
    HWND child(HWND parent, int id, DWORD style = 0, int x = 0, int y = 0, int w = 10, int h = 10)
    {
        return keep(MessageTrace::child(parent, id, style, x, y, w, h));
    }
    void destroy_all()
    {
        // A handler installed by the test would otherwise still answer the messages of the
        // destruction.
        m_trace->set_behaviour(nullptr);
        // Newest first, so children and owned pop-ups go before the windows they were made for.
        // IsWindow passes over those the test, or the end of a parent or owner, has already
        // destroyed.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            if (IsWindow(*it))
                DestroyWindow(*it);
        }
        m_made.clear();
        // Empties the queue, so that messages still posted do not reach the next test.
        MessageTrace::pump();
    }
    // `windows` is a reference on purpose: some actions add to the list while they run, and a copy
    // made beforehand would lack the windows that the rows refer to. An empty `problem` means that
    // the trace matched.
    void expect_trace(const std::vector<ExpectedRow>& expected, const std::function<void()>& action, const std::vector<HWND>& windows,
        const std::string& label)
    {
        const std::string problem = m_trace->check(expected, action, windows);
        EXPECT_TRUE(problem.empty()) << backend_name() << ": " << label << ": " << problem;
    }

    std::optional<MessageTrace> m_trace; // made after start_test, which resets the sim
    std::vector<HWND> m_made;
};

TEST_F(WindowMessagesTest, CreationSendsCreateSizeMoveThenShowsAndActivates)
{
    // The list is empty until the action fills it, in the order of the row indexes. With a frame
    // of 3 and a caption of 19, P's client area is 300 - 6 = 294 by 200 - 6 - 19 = 175 and starts
    // at 10 + 3 = 13, 10 + 3 + 19 = 32. The children have no frame, so their figures are the ones
    // passed in, relative to the parent. B is hidden and gets no WM_SHOWWINDOW.
    std::vector<HWND> w;
    // CreateWindow of P, then A (visible child of P), A1 (visible child of A), B (hidden child).
    const std::vector<ExpectedRow> create_family = {
        { WM_CREATE, S, 0, 0, 0 },
        { WM_SIZE, S | W | L, SIZE_RESTORED, MAKELPARAM(294, 175), 0 },
        { WM_MOVE, S | L, 0, MAKELPARAM(13, 32), 0 },
        { WM_SHOWWINDOW, S | W | L, TRUE, 0, 0 },
        { WM_ACTIVATE, S | W | LW, WA_ACTIVE, none, 0 },
        { WM_SETFOCUS, S | WW, none, 0, 0 },
        { WM_CREATE, S, 0, 0, 1 },
        { WM_SIZE, S | L, 0, MAKELPARAM(50, 20), 1 },
        { WM_MOVE, S | L, 0, MAKELPARAM(5, 5), 1 },
        { WM_SHOWWINDOW, S | W, TRUE, 0, 1 },
        { WM_CREATE, S, 0, 0, 2 },
        { WM_SIZE, S | L, 0, MAKELPARAM(10, 10), 2 },
        { WM_MOVE, S | L, 0, MAKELPARAM(1, 1), 2 },
        { WM_SHOWWINDOW, S | W, TRUE, 0, 2 },
        { WM_CREATE, S, 0, 0, 3 },
        { WM_SIZE, S | L, 0, MAKELPARAM(50, 20), 3 },
        { WM_MOVE, S | L, 0, MAKELPARAM(60, 5), 3 },
    };
    expect_trace(
        create_family, [&] {
            // Each call needs the handle of an earlier one, so this order cannot change without
            // changing the parents and the row indexes.
            w.push_back(popup(WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200));
            w.push_back(child(w[0], 1, WS_VISIBLE, 5, 5, 50, 20));
            w.push_back(child(w[1], 2, WS_VISIBLE, 1, 1, 10, 10));
            w.push_back(child(w[0], 3, 0, 60, 5, 50, 20));
        },
        w, "create family");
    // The visible children came later but did not take the focus from P.
    EXPECT_EQ(GetFocus(), w[0]) << backend_name();
}

TEST_F(WindowMessagesTest, DestroyGoesToOwnedWindowsThenParentBeforeChildrenAndNcDestroyChildrenFirst)
{
    std::vector<HWND> w;
    // None of the five windows is visible, so no show, activation or focus rows mix with the two
    // destroy messages each one gets.
    w.push_back(popup());
    w.push_back(child(w[0], 1));
    w.push_back(child(w[1], 2));
    w.push_back(child(w[0], 3));
    w.push_back(popup(0, 0, 0, 10, 10, w[0]));
    EXPECT_EQ(GetParent(w[4]), w[0]) << backend_name() << ": a pop-up's parent is its owner";
    // DestroyWindow(P) with children A (A1 inside) and B, and an owned pop-up O (#4).
    const std::vector<ExpectedRow> destroy_tree = {
        { WM_DESTROY, S, 0, 0, 4 },
        { WM_NCDESTROY, S, 0, 0, 4 },
        { WM_DESTROY, S, 0, 0, 0 },
        { WM_DESTROY, S, 0, 0, 1 },
        { WM_DESTROY, S, 0, 0, 2 },
        { WM_DESTROY, S, 0, 0, 3 },
        { WM_NCDESTROY, S, 0, 0, 2 },
        { WM_NCDESTROY, S, 0, 0, 1 },
        { WM_NCDESTROY, S, 0, 0, 3 },
        { WM_NCDESTROY, S, 0, 0, 0 },
    };
    // The owned pop-up is finished completely before P starts. Then WM_DESTROY goes down the tree,
    // 0 1 2 3, and WM_NCDESTROY comes back up, 2 1 3 0, so a parent's last message follows those
    // of its children.
    expect_trace(
        destroy_tree, [&] { EXPECT_TRUE(DestroyWindow(w[0])); }, w, "destroy tree");
    for (HWND hwnd : w)
        EXPECT_FALSE(IsWindow(hwnd)) << backend_name();
}

// The family every focus scenario starts from: P (#0) a visible pop-up with a caption, its
// visible child A (#1) with a visible child A1 (#2), and P's hidden child B (#3).
struct Family {
    WindowMessagesTest* test = nullptr;
    // The position is the index used in the rows and in focus_after. A scenario may append a fifth
    // window, which becomes #4.
    std::vector<HWND> windows;
    HWND P() const { return windows[0]; }
    HWND A() const { return windows[1]; }
    HWND A1() const { return windows[2]; }
    HWND B() const { return windows[3]; }
};

// `setup` runs before recording and `action` during it, so only the action's messages belong in
// `expected`. Both are plain function pointers and cannot capture, so they reach the windows
// through the Family. An empty `expected` demands that no message arrives.
struct FocusScenario {
    const char* label;
    void (*setup)(Family& f);
    void (*action)(Family& f);
    std::vector<ExpectedRow> expected;
    // Checked apart from the messages because the two can differ: when a window is destroyed
    // around its focused child, the focus is gone without a WM_KILLFOCUS.
    int focus_after; // index of the window with the focus afterwards, -1 for none
};

// Fills `setup` for scenarios that start from the plain family, so the loop can call it without a
// null check.
void nothing(Family&) { }
// Serves as an action in one scenario and as a setup in another. It bypasses the fixture's
// popup(), so the window is destroyed by the scenario loop and not by destroy_all.
void add_owned_popup(Family& f)
{
    f.windows.push_back(MessageTrace::popup(WS_VISIBLE, 0, 0, 100, 100, f.P()));
}

// WM_KILLFOCUS names the window that gets the focus and WM_SETFOCUS the one that lost it, so a
// change from 0 to 1 reads { 1, 0, 0 } and then { 0, 0, 1 }. WM_ACTIVATE has its state in wParam
// and the other window in lParam. When an owned pop-up takes over, both activation messages come
// before both focus messages.
const FocusScenario s_focus_scenarios[] = {
    { "SetFocus kills the old focus, then sets the new one", nothing, [](Family& f) { SetFocus(f.A()); },
        { { WM_KILLFOCUS, S | WW, 1, 0, 0 }, { WM_SETFOCUS, S | WW, 0, 0, 1 } }, 1 },
    { "a hidden window can take the focus", [](Family& f) { SetFocus(f.A()); },
        [](Family& f) { SetFocus(f.B()); },
        { { WM_KILLFOCUS, S | WW, 3, 0, 1 }, { WM_SETFOCUS, S | WW, 1, 0, 3 } }, 3 },
    { "with no focus, only WM_SETFOCUS", [](Family&) { SetFocus(nullptr); }, [](Family& f) { SetFocus(f.A()); },
        { { WM_SETFOCUS, S | WW, none, 0, 1 } }, 1 },
    { "disabling the focused window takes the focus away", [](Family& f) { SetFocus(f.A1()); },
        [](Family& f) { EnableWindow(f.A1(), FALSE); },
        { { WM_KILLFOCUS, S | WW, none, 0, 2 }, { WM_ENABLE, S | W, FALSE, 0, 2 } }, -1 },
    { "a disabled window cannot take the focus", [](Family& f) { EnableWindow(f.A1(), FALSE); },
        [](Family& f) { EXPECT_EQ(SetFocus(f.A1()), nullptr); }, {}, 0 },
    { "a window inside a disabled one cannot take the focus", [](Family& f) { EnableWindow(f.A(), FALSE); },
        [](Family& f) { EXPECT_EQ(SetFocus(f.A1()), nullptr); }, {}, 0 },
    { "hiding the focused child gives the focus to its parent", [](Family& f) { SetFocus(f.A()); },
        [](Family& f) { EXPECT_TRUE(ShowWindow(f.A(), SW_HIDE)); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 1 }, { WM_KILLFOCUS, S | WW, 0, 0, 1 }, { WM_SETFOCUS, S | WW, 1, 0, 0 } }, 0 },
    { "hiding a window whose child has the focus leaves the focus there", [](Family& f) { SetFocus(f.A1()); },
        [](Family& f) { ShowWindow(f.A(), SW_HIDE); }, { { WM_SHOWWINDOW, S | W, FALSE, 0, 1 } }, 2 },
    { "destroying the focused child gives the focus to its parent", [](Family& f) { SetFocus(f.A1()); },
        [](Family& f) { DestroyWindow(f.A1()); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 2 }, { WM_KILLFOCUS, S | WW, 1, 0, 2 }, { WM_SETFOCUS, S | WW, 2, 0, 1 },
            { WM_DESTROY, S, 0, 0, 2 }, { WM_NCDESTROY, S, 0, 0, 2 } },
        1 },
    { "destroying a window whose child has the focus drops it without messages",
        [](Family& f) { SetFocus(f.A1()); }, [](Family& f) { DestroyWindow(f.A()); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 1 }, { WM_DESTROY, S, 0, 0, 1 }, { WM_DESTROY, S, 0, 0, 2 }, { WM_NCDESTROY, S, 0, 0, 2 },
            { WM_NCDESTROY, S, 0, 0, 1 } },
        -1 },
    { "destroying a hidden focused child drops the focus", [](Family& f) { SetFocus(f.B()); },
        [](Family& f) { DestroyWindow(f.B()); }, { { WM_DESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 3 } }, -1 },
    { "destroying the active window deactivates it and kills the focus inside",
        [](Family& f) { SetFocus(f.A()); }, [](Family& f) { DestroyWindow(f.P()); },
        { { WM_ACTIVATE, S | W | LW, WA_INACTIVE, none, 0 }, { WM_KILLFOCUS, S | WW, none, 0, 1 }, { WM_DESTROY, S, 0, 0, 0 },
            { WM_DESTROY, S, 0, 0, 1 }, { WM_DESTROY, S, 0, 0, 2 }, { WM_DESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 2 },
            { WM_NCDESTROY, S, 0, 0, 1 }, { WM_NCDESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 0 } },
        -1 },
    { "WM_CLOSE destroys the window through DefWindowProc", nothing,
        [](Family& f) { SendMessage(f.P(), WM_CLOSE, 0, 0); },
        { { WM_CLOSE, S, 0, 0, 0 }, { WM_ACTIVATE, S | W | LW, WA_INACTIVE, none, 0 }, { WM_KILLFOCUS, S | WW, none, 0, 0 },
            { WM_DESTROY, S, 0, 0, 0 }, { WM_DESTROY, S, 0, 0, 1 }, { WM_DESTROY, S, 0, 0, 2 }, { WM_DESTROY, S, 0, 0, 3 },
            { WM_NCDESTROY, S, 0, 0, 2 }, { WM_NCDESTROY, S, 0, 0, 1 }, { WM_NCDESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 0 } },
        -1 },
    { "hiding the active window deactivates it", nothing, [](Family& f) { ShowWindow(f.P(), SW_HIDE); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 0 }, { WM_ACTIVATE, S | W | LW, WA_INACTIVE, none, 0 }, { WM_KILLFOCUS, S | WW, none, 0, 0 } }, -1 },
    { "activating a hidden window gives it the focus", [](Family& f) { ShowWindow(f.P(), SW_HIDE); },
        [](Family& f) { SetActiveWindow(f.P()); },
        { { WM_ACTIVATE, S | W | LW, WA_ACTIVE, none, 0 }, { WM_SETFOCUS, S | WW, none, 0, 0 } }, 0 },
    { "showing an owned pop-up activates it", nothing, add_owned_popup,
        { { WM_CREATE, S, 0, 0, 4 }, { WM_SIZE, S, 0, 0, 4 }, { WM_MOVE, S, 0, 0, 4 }, { WM_SHOWWINDOW, S | W, TRUE, 0, 4 },
            { WM_ACTIVATE, S | W | LW, WA_INACTIVE, 4, 0 }, { WM_ACTIVATE, S | W | LW, WA_ACTIVE, 0, 4 }, { WM_KILLFOCUS, S | WW, 4, 0, 0 },
            { WM_SETFOCUS, S | WW, 0, 0, 4 } },
        4 },
    { "destroying the active owned pop-up activates its owner", add_owned_popup,
        [](Family& f) { DestroyWindow(f.windows[4]); },
        { { WM_ACTIVATE, S | W | LW, WA_INACTIVE, 0, 4 }, { WM_ACTIVATE, S | W | LW, WA_ACTIVE, 4, 0 }, { WM_KILLFOCUS, S | WW, 0, 0, 4 },
            { WM_SETFOCUS, S | WW, 4, 0, 0 }, { WM_DESTROY, S, 0, 0, 4 }, { WM_NCDESTROY, S, 0, 0, 4 } },
        0 },
};

// Showing P activates it, so a scenario without a setup starts with the focus on window 0. The
// windows are not registered with the fixture: the caller must destroy them or pass them to
// keep().
Family make_family()
{
    Family f;
    f.windows.push_back(MessageTrace::popup(WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200));
    f.windows.push_back(MessageTrace::child(f.windows[0], 1, WS_VISIBLE, 5, 5, 50, 20));
    f.windows.push_back(MessageTrace::child(f.windows[1], 2, WS_VISIBLE, 1, 1, 10, 10));
    f.windows.push_back(MessageTrace::child(f.windows[0], 3, 0, 60, 5, 50, 20));
    return f;
}

TEST_F(WindowMessagesTest, FocusAndActivationFollowThePlatformsMessageOrder)
{
    for (const FocusScenario& scenario : s_focus_scenarios) {
        // Scenarios hide, disable and destroy windows, so none can work on the family of the one
        // before.
        Family f = make_family();
        // An assertion, because the rest of the loop would work on dead handles; it ends the whole
        // test.
        for (HWND hwnd : f.windows)
            ASSERT_TRUE(IsWindow(hwnd)) << backend_name() << ": " << scenario.label;
        scenario.setup(f);
        expect_trace(
            scenario.expected, [&] { scenario.action(f); }, f.windows, scenario.label);
        // Looked up after the action, since window 4 may exist only from then on. A destroyed
        // window's handle is still in the list, but no scenario expects the focus there.
        HWND expected_focus = scenario.focus_after < 0 ? nullptr : f.windows[static_cast<std::size_t>(scenario.focus_after)];
        EXPECT_EQ(GetFocus(), expected_focus) << backend_name() << ": " << scenario.label;
        // Cleans up inside the loop, newest first, so the next family is not created beside an
        // active older one.
        for (auto it = f.windows.rbegin(); it != f.windows.rend(); ++it) {
            if (IsWindow(*it))
                DestroyWindow(*it);
        }
        MessageTrace::pump();
    }
}

TEST_F(WindowMessagesTest, ShowWindowSendsOnlyForAChangeAndAnswersThePreviousVisibility)
{
    Family f = make_family();
    // Registers the family for TearDown, which make_family does not do.
    for (HWND hwnd : f.windows)
        keep(hwnd);
    EXPECT_TRUE(ShowWindow(f.A(), SW_HIDE)) << backend_name();
    // ShowWindow answers whether the window was visible before, not whether it succeeded: hiding A
    // gives TRUE the first time and FALSE the second, when no message is sent either.
    expect_trace(
        {}, [&] { EXPECT_FALSE(ShowWindow(f.A(), SW_HIDE)) << backend_name(); }, f.windows, "hide again");
    expect_trace(
        { { WM_SHOWWINDOW, S | W, TRUE, 0, 1 } }, [&] { EXPECT_FALSE(ShowWindow(f.A(), SW_SHOW)) << backend_name(); }, f.windows,
        "show");
    expect_trace(
        {}, [&] { EXPECT_TRUE(ShowWindow(f.A(), SW_SHOWNORMAL)) << backend_name(); }, f.windows, "show again");
    EXPECT_TRUE(IsWindowVisible(f.A1())) << backend_name();
    // Hiding P changes only P's own style. IsWindowVisible also looks at the parents, so it turns
    // false for A1 while A1 keeps its WS_VISIBLE bit, as the last check shows.
    ShowWindow(f.P(), SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(f.A1())) << backend_name() << ": a window inside a hidden one is not visible";
    EXPECT_TRUE(GetWindowLong(f.A1(), GWL_STYLE) & WS_VISIBLE) << backend_name();
}

// WM_SHOWWINDOW comes before the change, so a hide from inside it finds the window still
// hidden and does nothing.
TEST_F(WindowMessagesTest, AWindowThatHidesItselfWhileBeingShownEndsVisible)
{
    m_trace->set_behaviour([](HWND hwnd, UINT message, WPARAM wparam, LPARAM, LRESULT&) {
        // wparam is nonzero when the window is being shown; the hide below is therefore tried only
        // on the way in.
        if (message == WM_SHOWWINDOW && wparam) {
            EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE)) << backend_name();
        }
        return false;
    });
    HWND hwnd = popup();
    // FALSE again means that the window was hidden before the call; the check after it shows that
    // it is visible now.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW)) << backend_name();
    EXPECT_TRUE(IsWindowVisible(hwnd)) << backend_name();
}

TEST_F(WindowMessagesTest, EnableWindowAnswersWhetherTheWindowWasDisabled)
{
    HWND P = popup(WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200);
    HWND B = child(P, 3, 0, 60, 5, 50, 20);
    std::vector<HWND> w { P, B };
    // The answer is the state before the call, so disable, disable, enable gives FALSE, TRUE,
    // TRUE. B does not have the focus, so disabling it adds no WM_KILLFOCUS row.
    expect_trace(
        { { WM_ENABLE, S | W, FALSE, 0, 1 } }, [&] { EXPECT_FALSE(EnableWindow(B, FALSE)) << backend_name(); }, w, "disable");
    EXPECT_FALSE(IsWindowEnabled(B)) << backend_name();
    expect_trace(
        {}, [&] { EXPECT_TRUE(EnableWindow(B, FALSE)) << backend_name(); }, w, "disable again");
    expect_trace(
        { { WM_ENABLE, S | W, TRUE, 0, 1 } }, [&] { EXPECT_TRUE(EnableWindow(B, TRUE)) << backend_name(); }, w, "enable");
    EXPECT_TRUE(IsWindowEnabled(B)) << backend_name();
}

TEST_F(WindowMessagesTest, MoveWindowSendsMoveAndSizeOnlyForWhatChanged)
{
    HWND P = popup(WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200);
    std::vector<HWND> w { P };
    // The client origin (frame 3, caption 19) and the client size.
    expect_trace(
        { { WM_MOVE, S | L, 0, MAKELPARAM(23, 52), 0 } }, [&] { MoveWindow(P, 20, 30, 300, 200, FALSE); }, w, "move");
    // The move before gave 20 + 3 = 23 and 30 + 3 + 19 = 52. Now only the width grows, to 310 - 6
    // = 304, while the corner stays, so WM_SIZE comes without WM_MOVE.
    expect_trace(
        { { WM_SIZE, S | W | L, SIZE_RESTORED, MAKELPARAM(304, 175), 0 } }, [&] { MoveWindow(P, 20, 30, 310, 200, FALSE); }, w,
        "size");
    expect_trace(
        {}, [&] { EXPECT_TRUE(MoveWindow(P, 20, 30, 310, 200, FALSE)) << backend_name(); }, w, "same place");
    RECT rect;
    // This is the outer rectangle, frame included, with right and bottom just past the last pixel:
    // 20 + 310 = 330 and 30 + 200 = 230.
    GetWindowRect(P, &rect);
    EXPECT_EQ(rect.left, 20) << backend_name();
    EXPECT_EQ(rect.top, 30) << backend_name();
    EXPECT_EQ(rect.right, 330) << backend_name();
    EXPECT_EQ(rect.bottom, 230) << backend_name();
}

TEST_F(WindowMessagesTest, RefusedCreationSendsNcDestroyButNoDestroy)
{
    // `result` is set for every message but counts only where the handler returns true, which is
    // for WM_CREATE; -1 there makes the creation fail.
    m_trace->set_behaviour([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = -1;
        return message == WM_CREATE;
    });
    // The creation yields no handle to list, so the rows leave out the window flag. The call goes
    // straight to MessageTrace because keep() would report the null handle as a failure.
    std::vector<HWND> none_yet;
    expect_trace(
        { { WM_CREATE, trace_sent }, { WM_NCDESTROY, trace_sent } },
        [&] { EXPECT_EQ(MessageTrace::popup(WS_VISIBLE), nullptr) << backend_name(); }, none_yet, "WM_CREATE answers -1");
}

TEST_F(WindowMessagesTest, APostedMessageArrivesAfterThePosterReturns)
{
    HWND a = popup();
    HWND b = popup();
    // a's handler for WM_TEST posts WM_TEST_REPLY(1) to b, sends WM_TEST_REPLY(2) to b, then
    // posts WM_TEST_REPLY(3) to b.
    m_trace->set_behaviour([b](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_TEST)
            return false;
        EXPECT_TRUE(PostMessage(b, WM_TEST_REPLY, 1, 0)) << backend_name();
        SendMessage(b, WM_TEST_REPLY, 2, 0);
        PostMessage(b, WM_TEST_REPLY, 3, 0);
        // An answer peculiar to this window, so the check on SendMessage below can tell that it
        // came from a's own procedure.
        result = static_cast<LRESULT>(window_handle_to_word(hwnd));
        return true;
    });
    std::vector<HWND> w { a, b };
    // The sent message 2 runs at once, inside a's handler, and overtakes 1, which was posted
    // earlier. The posted 1 and 3 wait for the pump and keep their order.
    const std::vector<ExpectedRow> post_during_send = {
        { WM_TEST, S, 0, 0, 0 },
        { WM_TEST_REPLY, S | W, 2, 0, 1 },
        { WM_TEST_REPLY, P | W, 1, 0, 1 },
        { WM_TEST_REPLY, P | W, 3, 0, 1 },
    };
    expect_trace(
        post_during_send, [&] {
            EXPECT_EQ(SendMessage(a, WM_TEST, 0, 0), static_cast<LRESULT>(window_handle_to_word(a))) << backend_name() << ": the procedure's answer";
            // Has to be inside the action, or the posted rows would arrive after the recording.
            MessageTrace::pump();
        },
        w, "posted during a sent message");
}

TEST_F(WindowMessagesTest, MessagesForAWindowDestroyedBeforeDeliveryAreDropped)
{
    HWND doomed = popup();
    HWND other = popup();
    // The messages of the two windows are interleaved, so dropping those of `doomed` must take out
    // 1 and 3 and leave the 2 between them.
    PostMessage(doomed, WM_TEST, 1, 0);
    PostMessage(other, WM_TEST, 2, 0);
    PostMessage(doomed, WM_TEST, 3, 0);
    DestroyWindow(doomed);
    // Created after the destroy so that, even if it were given the old handle value, it can be
    // seen not to inherit the dropped messages. Its place in the list is 1, and no row mentions
    // it.
    HWND newcomer = popup();
    std::vector<HWND> w { other, newcomer };
    expect_trace(
        { { WM_TEST, P | W, 2, 0, 0 } }, [] { MessageTrace::pump(); }, w, "after the destroy");
}

TEST_F(WindowMessagesTest, InvalidWindowsArePaintedOnceByTheLoopOrByUpdateWindow)
{
    HWND shown = popup(WS_VISIBLE);
    HWND hidden = popup();
    std::vector<HWND> w { shown, hidden };
    // Without this the first paint would still be due and would show up in the check that expects
    // nothing.
    MessageTrace::pump(); // the first paint of the window just shown
    expect_trace(
        {}, [&] { UpdateWindow(shown); }, w, "nothing invalid");
    RECT part { 5, 5, 10, 10 };
    InvalidateRect(shown, &part, TRUE);
    // Invalid as well, but the window is not visible, so the single WM_PAINT row below is for
    // `shown` alone.
    InvalidateRect(hidden, nullptr, TRUE);
    expect_trace(
        { { WM_PAINT, P, 0, 0, 0 } }, [] { MessageTrace::pump(); }, w, "the loop paints the visible one");
    InvalidateRect(shown, nullptr, TRUE);
    // UpdateWindow calls the window procedure directly, so the same message counts as sent here
    // and as posted when the loop fetches it.
    expect_trace(
        { { WM_PAINT, S, 0, 0, 0 } }, [&] { UpdateWindow(shown); }, w, "UpdateWindow sends it");
    expect_trace(
        {}, [] { MessageTrace::pump(); }, w, "and nothing is left to paint");
}

// The character goes behind what is already queued; every key message answers TRUE,
// whether it gives a character or not.
TEST_F(WindowMessagesTest, TranslateMessagePostsTheCharacterBehindTheQueue)
{
    HWND hwnd = popup();
    // Both messages are queued before the pump starts, so the WM_CHAR made from the first can only
    // go behind WM_TEST. It is a lower-case 'a' because no shift key is down.
    PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    PostMessage(hwnd, WM_TEST, 0, 0);
    std::vector<HWND> w { hwnd };
    const std::vector<ExpectedRow> typed_a = {
        { WM_KEYDOWN, P | W, 'A', 0, 0 },
        { WM_TEST, P, 0, 0, 0 },
        { WM_CHAR, P | W, 'a', 0, 0 },
    };
    expect_trace(
        typed_a, [] { MessageTrace::pump(); }, w, "key A");
    // These messages are built by hand and handed straight to TranslateMessage, so the only thing
    // that could reach the queue is a character made from them.
    MSG shift { hwnd, WM_KEYDOWN, vk_shift, 0, 0, {} };
    EXPECT_TRUE(TranslateMessage(&shift)) << backend_name() << ": a key without a character";
    MSG key_up { hwnd, WM_KEYUP, 'A', 0, 0, {} };
    EXPECT_TRUE(TranslateMessage(&key_up)) << backend_name();
    MSG other { hwnd, WM_TEST, 0, 0, 0, {} };
    EXPECT_FALSE(TranslateMessage(&other)) << backend_name() << ": not a key message";
    // Recording starts after the three calls because a character would be posted and only
    // delivered by the pump.
    m_trace->start();
    MessageTrace::pump();
    EXPECT_TRUE(m_trace->stop().empty()) << backend_name() << ": neither the shift key nor a key going up gives a character";
}

TEST_F(WindowMessagesTest, TheMatcherReportsMismatchesAndAcceptsOptionalRows)
{
    HWND hwnd = popup();
    std::vector<HWND> w { hwnd };
    // Recorded once, then matched against several tables: one WM_TEST sent with wParam 1, one
    // posted with wParam 2.
    m_trace->start();
    SendMessage(hwnd, WM_TEST, 1, 0);
    PostMessage(hwnd, WM_TEST, 2, 0);
    MessageTrace::pump();
    auto rows = m_trace->stop();
    struct Case {
        const char* label;
        std::vector<ExpectedRow> expected;
        bool matches;
    } cases[] = {
        { "exact", { { WM_TEST, S | W, 1, 0, 0 }, { WM_TEST, P | W, 2, 0, 0 } }, true },
        { "optional rows may be missing", { { WM_CLOSE, trace_optional }, { WM_TEST, S }, { WM_TEST, P }, { WM_NULL, trace_optional } }, true },
        { "wrong delivery", { { WM_TEST, P }, { WM_TEST, P } }, false },
        { "wrong wParam", { { WM_TEST, S | W, 2, 0, 0 }, { WM_TEST, P } }, false },
        { "wrong window", { { WM_TEST, S, 0, 0, 1 }, { WM_TEST, P } }, false },
        { "a row missing", { { WM_TEST, S } }, false },
        { "a row too many", { { WM_TEST, S }, { WM_TEST, P }, { WM_TEST, P } }, false },
    };
    for (const auto& c : cases) {
        // Calls the matcher directly on the stored rows. The rows without W accept any wParam, and
        // the "wrong window" case uses index 1 although the list has one window.
        std::string problem = match_trace(c.expected, rows, w);
        EXPECT_EQ(problem.empty(), c.matches) << backend_name() << ": " << c.label << ": " << problem;
        if (!c.matches) {
            // A failing match has to print what really arrived, or a broken table could not be
            // corrected from the message alone.
            EXPECT_NE(problem.find("recorded trace:"), std::string::npos) << c.label << ": the whole trace is shown";
        }
    }
}

} // namespace
} // namespace conformance

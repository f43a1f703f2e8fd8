// The message queue's loop functions: they never wait, filter as asked, and end with the
// quit message (the order of sent and posted messages is a conformance case:
// tests/conformance/window_messages_test.cpp).
#include "tests/platform/sim_window_fixture.h"

#include "platform/api/heap.h"
#include "platform/sim/window_internal.h"

namespace simtest {
namespace {

// Runs the fixture's windows through the message loop calls and compares what comes back: return
// values, the order of the wParam marks, recorded failures and the trace. Tests make windows with
// popup() and child(), whose procedure passes messages to DefWindowProc unless a test replaces it
// or sets behaviour(). Queue, windows, failures and trace are state shared through the sim, so the
// fixture resets it around a test and each test builds what it needs.
constexpr UINT WM_TEST = WM_USER + 10;
constexpr UINT WM_TEST_REPLY = WM_USER + 11;

TEST_F(WindowTest, SendingToANonWindowAnswersZeroAndPostingFails)
{
    HWND stale = popup();
    DestroyWindow(stale);
    // The handle is non-null but its window is gone, so this takes the dead handle path and the
    // next line the null one.
    EXPECT_EQ(SendMessage(stale, WM_TEST, 0, 0), 0);
    EXPECT_EQ(SendMessage(nullptr, WM_TEST, 0, 0), 0);
    EXPECT_FALSE(PostMessage(stale, WM_TEST, 0, 0));
    EXPECT_EQ(DispatchMessage(nullptr), 0);
    // Zero messages pumped shows that the refused post left nothing in the queue.
    EXPECT_EQ(sim::pump_messages(), 0);
}

TEST_F(WindowTest, GetMessageOnAnEmptyQueueFailsTheRunInsteadOfWaiting)
{
    MSG msg {};
    // Preset to another value, so the WM_QUIT expected below must have been written by GetMessage.
    msg.message = WM_TEST;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_EQ(sim::failures().size(), 1u);
    EXPECT_EQ(sim::failures()[0], "GetMessage: no message and no input");
}

TEST_F(WindowTest, QuitComesAfterThePostedMessagesAndEndsTheLoop)
{
    HWND hwnd = popup();
    // Posted before the other two messages, yet seen still holds 1 and 2: the quit waits until the
    // queue is drained instead of taking its turn.
    PostQuitMessage(7);
    PostMessage(hwnd, WM_TEST, 1, 0);
    PostMessage(nullptr, WM_TEST, 2, 0);
    std::vector<WPARAM> seen;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        seen.push_back(msg.wParam);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
    EXPECT_EQ(seen, (std::vector<WPARAM> { 1, 2 })) << "thread messages (null window) are queued in order too";
    EXPECT_TRUE(sim::failures().empty());
    EXPECT_EQ(sim::pump_messages(), 0);
}

TEST_F(WindowTest, PeekMessageFiltersByWindowFamilyAndRangeAndCanLeaveTheMessage)
{
    HWND parent = popup();
    HWND kid = child(parent, 1);
    HWND stranger = popup();
    PostMessage(stranger, WM_TEST, 1, 0);
    PostMessage(kid, WM_TEST_REPLY, 2, 0);
    PostMessage(parent, WM_TEST, 3, 0);
    // The steps share one queue, so their order matters. By wParam it starts as 1, 2, 3; the
    // parent filter takes 2 and then 3, which leaves 1. That is why the WM_TEST_REPLY range misses
    // and WM_TEST finds the stranger's message. A first and last of 0 set no range limit.
    struct Step {
        const char* label;
        HWND filter;
        UINT first, last;
        UINT remove;
        bool found;
        WPARAM wparam;
    } steps[] = {
        { "the window's family: its child first", parent, 0, 0, PM_NOREMOVE, true, 2 },
        { "left in place by PM_NOREMOVE", parent, 0, 0, PM_REMOVE, true, 2 },
        { "then the window itself", parent, 0, 0, PM_REMOVE, true, 3 },
        { "nothing more for it", parent, 0, 0, PM_REMOVE, false, 0 },
        { "a range that misses", nullptr, WM_TEST_REPLY, WM_TEST_REPLY, PM_REMOVE, false, 0 },
        { "a range that hits", nullptr, WM_TEST, WM_TEST, PM_REMOVE, true, 1 },
        { "empty", nullptr, 0, 0, PM_REMOVE, false, 0 },
    };
    for (const auto& s : steps) {
        MSG msg {};
        EXPECT_EQ(PeekMessage(&msg, s.filter, s.first, s.last, s.remove) != 0, s.found) << s.label;
        if (s.found) {
            EXPECT_EQ(msg.wParam, s.wparam) << s.label;
        }
    }
}

// The paint order itself is a conformance case
// (WindowMessagesTest.InvalidWindowsArePaintedOnceByTheLoopOrByUpdateWindow); here, the
// invalid areas the sim keeps.
TEST_F(WindowTest, InvalidAreasAreKeptUntilPainted)
{
    HWND shown = popup(WS_VISIBLE);
    HWND hidden = popup();
    RECT part { 5, 5, 10, 10 };
    InvalidateRect(shown, &part, TRUE);
    InvalidateRect(hidden, nullptr, TRUE);
    RECT update = sim::window_update_rect(shown);
    EXPECT_EQ((std::vector<LONG> { update.left, update.top, update.right, update.bottom }), (std::vector<LONG> { 5, 5, 10, 10 }));
    // One message pumped and one WM_PAINT traced: the hidden window is invalid too, but adds no
    // paint.
    EXPECT_EQ(messages_during([] { EXPECT_EQ(sim::pump_messages(), 1); }), (std::vector<UINT> { WM_PAINT }));
    EXPECT_FALSE(sim::window_needs_paint(shown));
    EXPECT_TRUE(sim::window_needs_paint(hidden)) << "a hidden window keeps its invalid area";
    EXPECT_FALSE(InvalidateRect(window_handle_from_word(0x4321), nullptr, TRUE));
}

TEST_F(WindowTest, CallWindowProcCallsWithoutTracingAndSubclassingChains)
{
    HWND hwnd = popup();
    // Static because a lambda must capture nothing to convert to a WNDPROC, yet it needs the
    // previous procedure to chain to.
    static WNDPROC s_previous = nullptr;
    s_previous = sim::set_window_procedure(hwnd, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_TEST)
            return 99;
        return CallWindowProc(s_previous, h, m, w, l);
    });
    EXPECT_EQ(s_previous, &test_procedure);
    EXPECT_EQ(SendMessage(hwnd, WM_TEST, 0, 0), 99);
    SetWindowText(hwnd, "chained");
    EXPECT_EQ(GetWindowTextLength(hwnd), 7) << "other messages reach the class procedure";
    // Tracing starts after the sends above, so an empty trace speaks for the two direct calls
    // alone.
    sim::start_trace();
    EXPECT_EQ(CallWindowProc(nullptr, hwnd, WM_TEST, 0, 0), 0);
    CallWindowProc(&test_procedure, hwnd, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_TRUE(sim::stop_trace().empty());
}

TEST_F(WindowTest, ResetLeavesNothingBehind)
{
    HWND parent = popup(WS_VISIBLE);
    child(parent, 1, WS_VISIBLE);
    PostMessage(parent, WM_TEST, 0, 0);
    PostQuitMessage(0);
    GlobalAlloc(GMEM_MOVEABLE, 10);
    sim::start_trace();
    // Without this check the comparison after the reset would also pass if accounting counted
    // nothing.
    EXPECT_NE(sim::accounting(), sim::Accounting {});
    sim::reset();
    EXPECT_EQ(sim::accounting(), sim::Accounting {}) << sim::describe(sim::accounting());
    EXPECT_FALSE(sim::tracing());
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(sim::active_window(), nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "neither the posted message nor the quit survives";
}

} // namespace
} // namespace simtest

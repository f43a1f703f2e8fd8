// Sent and posted messages: posted ones arrive in order after the poster returns, are
// dropped when their window dies first, and the loop functions never wait.
#include "tests/platform/sim_window_fixture.h"

#include "platform/api/heap.h"
#include "platform/sim/window_internal.h"

namespace simtest {
namespace {

using sim::ExpectedRow;
constexpr unsigned S = sim::trace_sent | sim::trace_window;
constexpr unsigned P = sim::trace_posted | sim::trace_window;
constexpr unsigned W = sim::trace_wparam;

constexpr UINT WM_TEST = WM_USER + 10;
constexpr UINT WM_TEST_REPLY = WM_USER + 11;

TEST_F(WindowTest, APostedMessageArrivesAfterThePosterReturns)
{
    HWND a = popup();
    HWND b = popup();
    // a's handler for WM_TEST posts WM_TEST_REPLY(1) to b, sends WM_TEST_REPLY(2) to b, then
    // posts WM_TEST_REPLY(3) to b.
    behaviour() = [b](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_TEST)
            return false;
        EXPECT_TRUE(PostMessage(b, WM_TEST_REPLY, 1, 0));
        SendMessage(b, WM_TEST_REPLY, 2, 0);
        PostMessage(b, WM_TEST_REPLY, 3, 0);
        result = static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(hwnd));
        return true;
    };
    std::vector<HWND> windows { a, b };
    const std::vector<ExpectedRow> post_during_send = {
        { WM_TEST, S, 0, 0, 0 },
        { WM_TEST_REPLY, S | W, 2, 0, 1 },
        { WM_TEST_REPLY, P | W, 1, 0, 1 },
        { WM_TEST_REPLY, P | W, 3, 0, 1 },
    };
    expect_trace(post_during_send, [&] {
        EXPECT_EQ(SendMessage(a, WM_TEST, 0, 0), static_cast<LRESULT>(reinterpret_cast<std::uintptr_t>(a))) << "the procedure's answer";
        EXPECT_EQ(sim::pump_messages(), 2);
    }, windows, "posted during a sent message");
    EXPECT_EQ(sim::pump_messages(), 0);
}

TEST_F(WindowTest, MessagesForAWindowDestroyedBeforeDeliveryAreDropped)
{
    HWND doomed = popup();
    HWND other = popup();
    PostMessage(doomed, WM_TEST, 1, 0);
    PostMessage(other, WM_TEST, 2, 0);
    PostMessage(doomed, WM_TEST, 3, 0);
    DestroyWindow(doomed);
    HWND newcomer = popup();
    std::vector<HWND> windows { other, newcomer };
    expect_trace({ { WM_TEST, P | W, 2, 0, 0 } }, [] { EXPECT_EQ(sim::pump_messages(), 1); }, windows, "after the destroy");
}

TEST_F(WindowTest, SendingToANonWindowAnswersZeroAndPostingFails)
{
    HWND stale = popup();
    DestroyWindow(stale);
    EXPECT_EQ(SendMessage(stale, WM_TEST, 0, 0), 0);
    EXPECT_EQ(SendMessage(nullptr, WM_TEST, 0, 0), 0);
    EXPECT_FALSE(PostMessage(stale, WM_TEST, 0, 0));
    EXPECT_EQ(DispatchMessage(nullptr), 0);
    EXPECT_EQ(sim::pump_messages(), 0);
}

TEST_F(WindowTest, GetMessageOnAnEmptyQueueFailsTheRunInsteadOfWaiting)
{
    MSG msg {};
    msg.message = WM_TEST;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_EQ(sim::failures().size(), 1u);
    EXPECT_EQ(sim::failures()[0], "GetMessage: no message and no input");
}

TEST_F(WindowTest, QuitComesAfterThePostedMessagesAndEndsTheLoop)
{
    HWND hwnd = popup();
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

TEST_F(WindowTest, InvalidWindowsArePaintedOnceByTheLoopOrByUpdateWindow)
{
    HWND shown = popup(WS_VISIBLE);
    HWND hidden = popup();
    std::vector<HWND> windows { shown, hidden };
    expect_trace({}, [&] { UpdateWindow(shown); }, windows, "nothing invalid");
    RECT part { 5, 5, 10, 10 };
    InvalidateRect(shown, &part, TRUE);
    InvalidateRect(hidden, nullptr, TRUE);
    RECT update = sim::window_update_rect(shown);
    EXPECT_EQ((std::vector<LONG> { update.left, update.top, update.right, update.bottom }), (std::vector<LONG> { 5, 5, 10, 10 }));
    expect_trace({ { WM_PAINT, P, 0, 0, 0 } }, [] { EXPECT_EQ(sim::pump_messages(), 1); }, windows, "the loop paints the visible one");
    EXPECT_FALSE(sim::window_needs_paint(shown));
    EXPECT_TRUE(sim::window_needs_paint(hidden)) << "a hidden window keeps its invalid area";
    InvalidateRect(shown, nullptr, TRUE);
    expect_trace({ { WM_PAINT, S, 0, 0, 0 } }, [&] { UpdateWindow(shown); }, windows, "UpdateWindow sends it");
    expect_trace({}, [] { sim::pump_messages(); }, windows, "and nothing is left to paint");
    EXPECT_FALSE(InvalidateRect(window_handle_from_word(0x4321), nullptr, TRUE));
}

TEST_F(WindowTest, TranslateMessagePostsTheCharacterNext)
{
    HWND hwnd = popup();
    PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    PostMessage(hwnd, WM_TEST, 0, 0);
    std::vector<HWND> windows { hwnd };
    const std::vector<ExpectedRow> typed_a = {
        { WM_KEYDOWN, P | W, 'A', 0, 0 },
        { WM_CHAR, P | W, 'a', 0, 0 },
        { WM_TEST, P, 0, 0, 0 },
    };
    expect_trace(typed_a, [] { sim::pump_messages(); }, windows, "key A");
    MSG shift { hwnd, WM_KEYDOWN, 0x10, 0, 0, {} };
    EXPECT_FALSE(TranslateMessage(&shift)) << "a key without a character";
}

TEST_F(WindowTest, CallWindowProcCallsWithoutTracingAndSubclassingChains)
{
    HWND hwnd = popup();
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
    sim::start_trace();
    EXPECT_EQ(CallWindowProc(nullptr, hwnd, WM_TEST, 0, 0), 0);
    CallWindowProc(&test_procedure, hwnd, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_TRUE(sim::stop_trace().empty());
}

TEST_F(WindowTest, TheTraceMatcherReportsMismatchesAndAcceptsOptionalRows)
{
    HWND hwnd = popup();
    std::vector<HWND> windows { hwnd };
    sim::start_trace();
    SendMessage(hwnd, WM_TEST, 1, 0);
    PostMessage(hwnd, WM_TEST, 2, 0);
    sim::pump_messages();
    auto rows = sim::stop_trace();
    struct Case {
        const char* label;
        std::vector<ExpectedRow> expected;
        bool matches;
    } cases[] = {
        { "exact", { { WM_TEST, S | W, 1, 0, 0 }, { WM_TEST, P | W, 2, 0, 0 } }, true },
        { "optional rows may be missing", { { WM_CLOSE, sim::trace_optional }, { WM_TEST, S }, { WM_TEST, P }, { WM_NULL, sim::trace_optional } }, true },
        { "wrong delivery", { { WM_TEST, P }, { WM_TEST, P } }, false },
        { "wrong wParam", { { WM_TEST, S | W, 2, 0, 0 }, { WM_TEST, P } }, false },
        { "wrong window", { { WM_TEST, S, 0, 0, 1 }, { WM_TEST, P } }, false },
        { "a row missing", { { WM_TEST, S } }, false },
        { "a row too many", { { WM_TEST, S }, { WM_TEST, P }, { WM_TEST, P } }, false },
    };
    for (const auto& c : cases) {
        std::string problem = sim::match_trace(c.expected, rows, windows);
        EXPECT_EQ(problem.empty(), c.matches) << c.label << ": " << problem;
        if (!c.matches) {
            EXPECT_NE(problem.find("recorded trace:"), std::string::npos) << c.label << ": the whole trace is shown";
        }
    }
}

TEST_F(WindowTest, ResetLeavesNothingBehind)
{
    HWND parent = popup(WS_VISIBLE);
    child(parent, 1, WS_VISIBLE);
    PostMessage(parent, WM_TEST, 0, 0);
    PostQuitMessage(0);
    GlobalAlloc(GMEM_MOVEABLE, 10);
    sim::start_trace();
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

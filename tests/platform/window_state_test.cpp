// Window state without message order: classes, 16-bit handles, extra bytes, text,
// rectangles and coordinate conversion (the client areas of each frame style, the window
// text cut to a buffer and the metrics are conformance cases: WindowRulesTest).
#include "tests/platform/sim_window_fixture.h"

#include <cstring>
#include <set>

#include "platform/sim/window_internal.h"

namespace simtest {
namespace {

// Checks what the sim remembers about classes and windows by setting a value through one call and
// reading it back through another. Most tests start from popup() or child(), which create windows
// of the class the fixture has registered, and then try the edges: wrong case, wrong instance,
// stale handles, offsets just outside the extra bytes, buffers that are too short. Several tests
// end with sim::reset() or an accounting check, because state that outlives a reset would leak
// into the next test.
TEST_F(WindowTest, ClassNamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    HWND hwnd = CreateWindow("simtestWINDOW", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, test_instance(), nullptr);
    ASSERT_NE(hwnd, nullptr);
    char name[64];
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), static_cast<int>(std::strlen(test_class)));
    EXPECT_STREQ(name, test_class);
    // A buffer of 4 takes three characters and the terminator, and the answer counts the
    // characters only.
    EXPECT_EQ(GetClassName(hwnd, name, 4), 3);
    EXPECT_STREQ(name, "Sim");
    EXPECT_TRUE(sim::is_window_of_class(hwnd, "SIMTESTWINDOW"));

    WNDCLASS again {};
    again.lpfnWndProc = test_procedure;
    again.lpszClassName = "SIMTESTWINDOW";
    EXPECT_EQ(RegisterClass(&again), 0) << "the name is taken whatever its case";
}

TEST_F(WindowTest, AClassWithLiveWindowsOrOfAnotherInstanceIsNotUnregistered)
{
    HWND hwnd = popup();
    EXPECT_FALSE(UnregisterClass(test_class, test_instance())) << "a window of the class lives";
    DestroyWindow(hwnd);
    // The window is destroyed before this call, so the instance is the only reason left to refuse.
    // Every refusal here must also leave the class registered, or the successful call below would
    // fail.
    EXPECT_FALSE(UnregisterClass(test_class, nullptr)) << "wrong instance";
    EXPECT_FALSE(UnregisterClass("NoSuchClass", test_instance()));
    EXPECT_TRUE(UnregisterClass("SIMTESTWINDOW", test_instance()));
    EXPECT_EQ(popup(), nullptr) << "the class is gone";
    EXPECT_EQ(sim::accounting().classes, 0);
}

TEST_F(WindowTest, BadClassDescriptionsAreRefused)
{
    // Each case starts from this complete description and spoils one field, so a refusal has one
    // possible cause. The unspoiled description is registered at the end, which shows that it was
    // acceptable.
    auto valid = [] {
        WNDCLASS wc {};
        wc.lpfnWndProc = test_procedure;
        wc.lpszClassName = "Other";
        return wc;
    };
    struct Case {
        const char* label;
        void (*spoil)(WNDCLASS&);
    } cases[] = {
        { "no procedure", [](WNDCLASS& wc) { wc.lpfnWndProc = nullptr; } },
        { "no name", [](WNDCLASS& wc) { wc.lpszClassName = nullptr; } },
        { "empty name", [](WNDCLASS& wc) { wc.lpszClassName = ""; } },
        { "negative window bytes", [](WNDCLASS& wc) { wc.cbWndExtra = -4; } },
        { "negative class bytes", [](WNDCLASS& wc) { wc.cbClsExtra = -1; } },
    };
    for (const auto& c : cases) {
        WNDCLASS wc = valid();
        c.spoil(wc);
        EXPECT_EQ(RegisterClass(&wc), 0) << c.label;
    }
    EXPECT_EQ(RegisterClass(nullptr), 0);
    WNDCLASS wc = valid();
    ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);
    // MAKEINTRESOURCE puts the atom where a string pointer is expected, so the class lookup has to
    // recognise it before reading any characters.
    HWND by_atom = CreateWindow(MAKEINTRESOURCE(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(sim::window_class_name(by_atom), "Other") << "a class is found by its atom too";
}

TEST_F(WindowTest, SystemClassesSurviveResetAndAreNotCounted)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = test_procedure;
    wc.lpszClassName = "SimTestSystemClass";
    ATOM atom = sim::register_system_class(wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(sim::register_system_class(wc), atom) << "registering it again is harmless";
    EXPECT_EQ(sim::accounting().classes, 1) << "only the test's own class counts";
    // The reset drops the fixture's class from the count, while the system class must still be
    // able to create a window afterwards.
    sim::reset();
    EXPECT_EQ(sim::accounting(), sim::Accounting {});
    HWND hwnd = CreateWindow("simtestsystemclass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    DestroyWindow(hwnd);
    // The window is already destroyed and the null instance is the one the class was registered
    // with, so the refusal comes from its being a system class.
    EXPECT_FALSE(UnregisterClass("SimTestSystemClass", nullptr));
}

TEST_F(WindowTest, HandlesAre16BitAndADestroyedOneIsNotAWindow)
{
    HWND hwnd = popup();
    auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    EXPECT_GT(value, 0u);
    // 0xFFFF is left out because it is the broadcast value and can never stand for a single
    // window.
    EXPECT_LT(value, 0xFFFFu);
    // With a non-zero value stored, the later GetWindowLong answers 0 only if the stale handle is
    // refused, not because the bytes were empty.
    SetWindowLong(hwnd, 0, 0x1234);
    DestroyWindow(hwnd);
    // A new window is alive during the checks below. If it had taken over the old value, the stale
    // handle would quietly reach the wrong window.
    HWND next = popup();
    EXPECT_NE(next, hwnd) << "a freed handle does not come back at once";

    struct Check {
        const char* label;
        bool ok;
    } checks[] = {
        { "IsWindow", !IsWindow(hwnd) },
        { "GetWindowLong", GetWindowLong(hwnd, 0) == 0 },
        { "SetWindowLong", SetWindowLong(hwnd, 0, 5) == 0 },
        { "SendMessage", SendMessage(hwnd, WM_USER, 0, 0) == 0 },
        { "PostMessage", !PostMessage(hwnd, WM_USER, 0, 0) },
        { "ShowWindow", !ShowWindow(hwnd, SW_SHOW) },
        { "GetParent", GetParent(hwnd) == nullptr },
        { "SetFocus", SetFocus(hwnd) == nullptr },
        { "window beyond 16 bits", !IsWindow(reinterpret_cast<HWND>(value | 0x10000u)) },
        { "the broadcast value", !IsWindow(window_handle_from_word(0xFFFF)) },
    };
    for (const auto& c : checks)
        EXPECT_TRUE(c.ok) << c.label << " on a stale handle";
}

TEST_F(WindowTest, HandleValuesWrapAroundWithoutHittingLiveWindows)
{
    HWND keeper = popup();
    std::set<std::uintptr_t> seen;
    // There are 65534 usable values, 1 to 0xFFFE, so 70000 creations force the numbering to wrap
    // and meet the keeper's value again.
    for (int i = 0; i < 70000; ++i) {
        HWND hwnd = popup();
        ASSERT_NE(hwnd, nullptr) << "creation " << i;
        ASSERT_NE(hwnd, keeper) << "creation " << i << " reused a live handle";
        auto value = reinterpret_cast<std::uintptr_t>(hwnd);
        ASSERT_TRUE(value >= 1 && value <= 0xFFFE) << value;
        seen.insert(value);
        DestroyWindow(hwnd);
    }
    // Of the 0xFFFE usable values the keeper holds one throughout, which leaves 0xFFFD for the
    // loop. A smaller set would mean that some free value was passed over.
    EXPECT_EQ(seen.size(), 0xFFFDu) << "every value but the live one is used before any comes back";
    EXPECT_TRUE(IsWindow(keeper));
}

TEST_F(WindowTest, ExtraBytesAreZeroAndBoundsChecked)
{
    HWND hwnd = popup();
    ASSERT_NE(hwnd, nullptr);
    // A LONG takes four bytes, so the last readable offset is test_extra_bytes - 4. The loop goes
    // byte by byte, which covers unaligned offsets too.
    for (int index = 0; index + 4 <= test_extra_bytes; ++index)
        EXPECT_EQ(GetWindowLong(hwnd, index), 0) << index;
    // Marks bytes 0 to 3 and 8 to 11, so that a write at index 4 that spills over on either side
    // shows up in the checks at the end.
    SetWindowLong(hwnd, 0, 0x11111111);
    SetWindowLong(hwnd, 8, 0x33333333);
    // The offsets lie on both sides of the limit: test_extra_bytes - 4 is the last that fits, and
    // at test_extra_bytes - 3 the fourth byte would fall outside. Index 1 is inside but unaligned
    // and overlaps the first mark.
    struct Case {
        int index;
        bool inside;
    } cases[] = { { 4, true }, { 1, true }, { test_extra_bytes - 4, true }, { test_extra_bytes - 3, false }, { test_extra_bytes, false },
        { 1 << 30, false }, { -1, false }, { -100, false } };
    for (const auto& c : cases) {
        LONG before = GetWindowLong(hwnd, c.index);
        LONG answer = SetWindowLong(hwnd, c.index, 0x7A7A7A7A);
        if (c.inside) {
            EXPECT_EQ(answer, before) << "index " << c.index << " answers the previous value";
            EXPECT_EQ(GetWindowLong(hwnd, c.index), 0x7A7A7A7A) << c.index;
            // Puts the old bytes back. Without this, index 1 would leave 0x7A in bytes 1 to 3 and
            // spoil the mark at 0.
            SetWindowLong(hwnd, c.index, before);
        } else {
            EXPECT_EQ(answer, 0) << c.index;
            EXPECT_EQ(GetWindowLong(hwnd, c.index), 0) << c.index;
        }
    }
    EXPECT_EQ(GetWindowLong(hwnd, 0), 0x11111111) << "the neighbours of refused writes are untouched";
    EXPECT_EQ(GetWindowLong(hwnd, 8), 0x33333333);
}

TEST_F(WindowTest, StyleAndIdAreWindowLongs)
{
    HWND parent = popup();
    HWND kid = child(parent, 42, WS_TABSTOP);
    EXPECT_EQ(GetDlgCtrlID(kid), 42);
    EXPECT_EQ(GetWindowLong(kid, GWL_ID), 42);
    // The former id is the answer, and sim::find_child goes by the new one at once: 43 finds the
    // child and 42 no longer does.
    EXPECT_EQ(SetWindowLong(kid, GWL_ID, 43), 42);
    EXPECT_EQ(sim::find_child(parent, 43), kid);
    EXPECT_EQ(sim::find_child(parent, 42), nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(kid, GWL_STYLE)), WS_CHILD | WS_TABSTOP);
    // The write replaces the whole style, so WS_TABSTOP is dropped and WS_DISABLED comes in.
    // IsWindowEnabled has to follow the style bit, since EnableWindow is never called.
    SetWindowLong(kid, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_DISABLED));
    EXPECT_FALSE(IsWindowEnabled(kid));
    EXPECT_EQ(GetDlgCtrlID(parent), 0);
    EXPECT_EQ(GetParent(kid), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    EXPECT_EQ(sim::child_windows(parent), std::vector<HWND> { kid });
}

TEST_F(WindowTest, WindowTextIsKeptByDefaultProcessing)
{
    HWND hwnd = CreateWindow(test_class, "start", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    char text[8];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 5);
    EXPECT_STREQ(text, "start");
    EXPECT_TRUE(SetWindowText(hwnd, "abcdefghij"));
    EXPECT_EQ(GetWindowTextLength(hwnd), 10);
    // The buffer is filled again so that text[4] can show whether the next call writes past its
    // limit: with a size of 4 the terminator lands in text[3].
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(GetWindowText(hwnd, text, 4), 3) << "cut to the buffer (WindowRulesTest.WindowTextIsCutToTheBuffer)";
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(text[4], '#');
    EXPECT_EQ(GetWindowText(hwnd, text, 0), 0);
    // A null text is accepted and empties the window text.
    EXPECT_TRUE(SetWindowText(hwnd, nullptr));
    EXPECT_EQ(GetWindowTextLength(hwnd), 0);
}

TEST_F(WindowTest, ChildCoordinatesAreRelativeToTheParentsClientArea)
{
    // The caption frame moves the client area 3 to the right and 22 down from the window's corner
    // at (10, 20).
    HWND top = popup(WS_CAPTION, 10, 20, 200, 100); // client origin (13, 42)
    HWND middle = child(top, 1, WS_BORDER, 5, 6, 50, 40); // client origin (13+5+1, 42+6+1)
    // Without a border its client area starts at its corner, (19 + 1, 49 + 2) = (20, 51). The
    // client point (3, 4) is therefore (23, 55) on the screen, and (-30, -60) is (-10, -9).
    HWND inner = child(middle, 2, 0, 1, 2, 10, 10);
    struct Case {
        const char* label;
        HWND hwnd;
        POINT client;
        POINT screen;
    } cases[] = {
        { "top-level", top, { 0, 0 }, { 13, 42 } },
        { "child with a border", middle, { 0, 0 }, { 19, 49 } },
        { "grandchild", inner, { 3, 4 }, { 23, 55 } },
        { "negative client point", inner, { -30, -60 }, { -10, -9 } },
    };
    for (const auto& c : cases) {
        POINT p = c.client;
        ASSERT_TRUE(ClientToScreen(c.hwnd, &p)) << c.label;
        EXPECT_EQ((std::vector<LONG> { p.x, p.y }), (std::vector<LONG> { c.screen.x, c.screen.y })) << c.label;
        // Converts the same point back, so an offset missing from only one of the two directions
        // is noticed.
        ASSERT_TRUE(ScreenToClient(c.hwnd, &p)) << c.label;
        EXPECT_EQ((std::vector<LONG> { p.x, p.y }), (std::vector<LONG> { c.client.x, c.client.y })) << c.label << ": back again";
    }
    RECT rect;
    GetWindowRect(inner, &rect);
    EXPECT_EQ((std::vector<LONG> { rect.left, rect.top, rect.right, rect.bottom }), (std::vector<LONG> { 20, 51, 30, 61 }));
    // The top window moves by (-10, -20), which takes the grandchild's origin from (20, 51) to
    // (10, 31) although neither child was moved itself.
    MoveWindow(top, 0, 0, 200, 100, FALSE);
    POINT p { 0, 0 };
    ClientToScreen(inner, &p);
    EXPECT_EQ((std::vector<LONG> { p.x, p.y }), (std::vector<LONG> { 10, 31 })) << "children move with their parent";
    POINT untouched { 7, 7 };
    // With an unknown window the call fails and must leave the caller's point as it was.
    EXPECT_FALSE(ClientToScreen(window_handle_from_word(0x4321), &untouched));
    EXPECT_EQ(untouched.x, 7);
}

TEST_F(WindowTest, PointsFindTheDeepestVisibleWindowOnTop)
{
    HWND lower = popup(WS_VISIBLE, 0, 0, 100, 100);
    HWND upper = popup(WS_VISIBLE, 50, 50, 100, 100);
    HWND button = child(upper, 1, WS_VISIBLE, 10, 10, 20, 20);
    HWND hidden = child(upper, 2, 0, 40, 40, 20, 20);
    // In screen coordinates upper covers 50 to 150, its button 60 to 80 and the hidden child 90 to
    // 110. The point (55, 55) lies in both pop-ups and goes to the one on top, and (60, 60) is the
    // button's first pixel, which belongs to it.
    struct Case {
        POINT p;
        HWND expected;
    } cases[] = { { { 5, 5 }, lower }, { { 60, 60 }, button }, { { 55, 55 }, upper }, { { 300, 300 }, nullptr },
        { { 95, 95 }, upper } /* on the hidden child */ };
    // Makes sure that the hidden child exists. Otherwise the last case would pass merely because
    // its creation had failed.
    ASSERT_TRUE(IsWindow(hidden));
    for (const auto& c : cases)
        EXPECT_EQ(sim::window_at_point(c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST_F(WindowTest, DefaultSizesAndNegativeSizes)
{
    HWND hwnd = CreateWindow(test_class, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ((std::vector<LONG> { rect.left, rect.top, rect.right, rect.bottom }), (std::vector<LONG> { 0, 0, 480, 360 }));
    // Negative sizes count as 0. A client rectangle starts at (0, 0), so its right and bottom are
    // its width and height.
    MoveWindow(hwnd, 5, 5, -10, -1, FALSE);
    GetClientRect(hwnd, &rect);
    EXPECT_EQ((std::vector<LONG> { rect.right, rect.bottom }), (std::vector<LONG> { 0, 0 }));
    HWND framed = popup(WS_CAPTION, 0, 0, 2, 2);
    GetClientRect(framed, &rect);
    EXPECT_EQ((std::vector<LONG> { rect.right, rect.bottom }), (std::vector<LONG> { 0, 0 })) << "a frame larger than the window";
}

TEST_F(WindowTest, MetricsFollowTheScreen)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    sim::set_screen(800, 600, 120);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    // An index the sim does not know answers 0 and is not an error.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    // The reset must bring the default screen back, or the tests that follow would run with 800 by
    // 600.
    sim::reset();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

} // namespace
} // namespace simtest

// Window creation, destruction, focus and activation as message traces. The tables are the
// sequences measured on the platform (tests/probes/simcore_probe.cpp under Wine).
#include "tests/platform/sim_window_fixture.h"

#include "platform/sim/window_internal.h"

namespace simtest {
namespace {

using sim::ExpectedRow;
constexpr unsigned S = sim::trace_sent | sim::trace_window;
constexpr unsigned W = sim::trace_wparam;
constexpr unsigned L = sim::trace_lparam;
constexpr unsigned WW = sim::trace_wparam_window;
constexpr unsigned LW = sim::trace_lparam_window;

// The family every lifecycle scenario starts from: P (#0) a visible pop-up with a caption,
// its visible child A (#1) with a visible child A1 (#2), and P's hidden child B (#3).
class FamilyTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        build();
    }
    void build()
    {
        m_windows.clear();
        m_windows.push_back(popup(WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200));
        m_windows.push_back(child(m_windows[0], 1, WS_VISIBLE, 5, 5, 50, 20));
        m_windows.push_back(child(m_windows[1], 2, WS_VISIBLE, 1, 1, 10, 10));
        m_windows.push_back(child(m_windows[0], 3, 0, 60, 5, 50, 20));
        for (HWND hwnd : m_windows)
            ASSERT_TRUE(IsWindow(hwnd));
    }
    HWND P() const { return m_windows[0]; }
    HWND A() const { return m_windows[1]; }
    HWND A1() const { return m_windows[2]; }
    HWND B() const { return m_windows[3]; }
    HWND window(int index) const { return index < 0 ? nullptr : m_windows[static_cast<std::size_t>(index)]; }
    void add_owned_popup() { m_windows.push_back(popup(WS_VISIBLE, 0, 0, 100, 100, P())); }

    std::vector<HWND> m_windows;
};

TEST_F(WindowTest, CreationSendsCreateSizeMoveThenShowsAndActivates)
{
    std::vector<HWND> windows;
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
    expect_trace(create_family, [&] {
        windows.push_back(popup(WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200));
        windows.push_back(child(windows[0], 1, WS_VISIBLE, 5, 5, 50, 20));
        windows.push_back(child(windows[1], 2, WS_VISIBLE, 1, 1, 10, 10));
        windows.push_back(child(windows[0], 3, 0, 60, 5, 50, 20));
    }, windows, "create family");
    EXPECT_EQ(GetFocus(), windows[0]);
    EXPECT_EQ(sim::active_window(), windows[0]);
}

TEST_F(WindowTest, CreateStructCarriesTheArguments)
{
    int marker = 0;
    CREATESTRUCT seen {};
    behaviour() = [&](HWND, UINT message, WPARAM, LPARAM lparam, LRESULT&) {
        if (message == WM_CREATE)
            seen = *reinterpret_cast<const CREATESTRUCT*>(lparam);
        return false;
    };
    HWND hwnd = CreateWindow(test_class, "title", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr, test_instance(), &marker);
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.hInstance, test_instance());
    EXPECT_EQ(seen.x, 1);
    EXPECT_EQ(seen.y, 2);
    EXPECT_EQ(seen.cx, 30);
    EXPECT_EQ(seen.cy, 40);
    EXPECT_STREQ(seen.lpszName, "title");
    EXPECT_EQ(static_cast<DWORD>(seen.style), WS_POPUP);
}

TEST_F(WindowTest, DestroyGoesToOwnedWindowsThenParentBeforeChildrenAndNcDestroyChildrenFirst)
{
    std::vector<HWND> w;
    w.push_back(popup());
    w.push_back(child(w[0], 1));
    w.push_back(child(w[1], 2));
    w.push_back(child(w[0], 3));
    w.push_back(popup(0, 0, 0, 10, 10, w[0]));
    EXPECT_EQ(GetParent(w[4]), w[0]) << "a pop-up's parent is its owner";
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
    expect_trace(destroy_tree, [&] { EXPECT_TRUE(DestroyWindow(w[0])); }, w, "destroy tree");
    for (HWND hwnd : w)
        EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(sim::accounting().windows, 0);
}

struct FocusScenario {
    const char* label;
    void (*setup)(FamilyTest& t);
    void (*action)(FamilyTest& t);
    std::vector<ExpectedRow> expected;
    int focus_after;  // index of the window with the focus afterwards, -1 for none
};

void nothing(FamilyTest&) { }

const FocusScenario s_focus_scenarios[] = {
    { "SetFocus kills the old focus, then sets the new one", nothing, [](FamilyTest& t) { SetFocus(t.A()); },
        { { WM_KILLFOCUS, S | WW, 1, 0, 0 }, { WM_SETFOCUS, S | WW, 0, 0, 1 } }, 1 },
    { "a hidden window can take the focus", [](FamilyTest& t) { SetFocus(t.A()); },
        [](FamilyTest& t) { SetFocus(t.B()); },
        { { WM_KILLFOCUS, S | WW, 3, 0, 1 }, { WM_SETFOCUS, S | WW, 1, 0, 3 } }, 3 },
    { "with no focus, only WM_SETFOCUS", [](FamilyTest&) { SetFocus(nullptr); }, [](FamilyTest& t) { SetFocus(t.A()); },
        { { WM_SETFOCUS, S | WW, none, 0, 1 } }, 1 },
    { "disabling the focused window takes the focus away", [](FamilyTest& t) { SetFocus(t.A1()); },
        [](FamilyTest& t) { EnableWindow(t.A1(), FALSE); },
        { { WM_KILLFOCUS, S | WW, none, 0, 2 }, { WM_ENABLE, S | W, FALSE, 0, 2 } }, -1 },
    { "a disabled window cannot take the focus", [](FamilyTest& t) { EnableWindow(t.A1(), FALSE); },
        [](FamilyTest& t) { EXPECT_EQ(SetFocus(t.A1()), nullptr); }, {}, 0 },
    { "a window inside a disabled one cannot take the focus", [](FamilyTest& t) { EnableWindow(t.A(), FALSE); },
        [](FamilyTest& t) { EXPECT_EQ(SetFocus(t.A1()), nullptr); }, {}, 0 },
    { "hiding the focused child gives the focus to its parent", [](FamilyTest& t) { SetFocus(t.A()); },
        [](FamilyTest& t) { EXPECT_TRUE(ShowWindow(t.A(), SW_HIDE)); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 1 }, { WM_KILLFOCUS, S | WW, 0, 0, 1 }, { WM_SETFOCUS, S | WW, 1, 0, 0 } }, 0 },
    { "hiding a window whose child has the focus leaves the focus there", [](FamilyTest& t) { SetFocus(t.A1()); },
        [](FamilyTest& t) { ShowWindow(t.A(), SW_HIDE); }, { { WM_SHOWWINDOW, S | W, FALSE, 0, 1 } }, 2 },
    { "destroying the focused child gives the focus to its parent", [](FamilyTest& t) { SetFocus(t.A1()); },
        [](FamilyTest& t) { DestroyWindow(t.A1()); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 2 }, { WM_KILLFOCUS, S | WW, 1, 0, 2 }, { WM_SETFOCUS, S | WW, 2, 0, 1 },
            { WM_DESTROY, S, 0, 0, 2 }, { WM_NCDESTROY, S, 0, 0, 2 } },
        1 },
    { "destroying a window whose child has the focus drops it without messages",
        [](FamilyTest& t) { SetFocus(t.A1()); }, [](FamilyTest& t) { DestroyWindow(t.A()); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 1 }, { WM_DESTROY, S, 0, 0, 1 }, { WM_DESTROY, S, 0, 0, 2 }, { WM_NCDESTROY, S, 0, 0, 2 },
            { WM_NCDESTROY, S, 0, 0, 1 } },
        -1 },
    { "destroying a hidden focused child drops the focus", [](FamilyTest& t) { SetFocus(t.B()); },
        [](FamilyTest& t) { DestroyWindow(t.B()); }, { { WM_DESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 3 } }, -1 },
    { "destroying the active window deactivates it and kills the focus inside",
        [](FamilyTest& t) { SetFocus(t.A()); }, [](FamilyTest& t) { DestroyWindow(t.P()); },
        { { WM_ACTIVATE, S | W | LW, WA_INACTIVE, none, 0 }, { WM_KILLFOCUS, S | WW, none, 0, 1 }, { WM_DESTROY, S, 0, 0, 0 },
            { WM_DESTROY, S, 0, 0, 1 }, { WM_DESTROY, S, 0, 0, 2 }, { WM_DESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 2 },
            { WM_NCDESTROY, S, 0, 0, 1 }, { WM_NCDESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 0 } },
        -1 },
    { "WM_CLOSE destroys the window through DefWindowProc", nothing,
        [](FamilyTest& t) { SendMessage(t.P(), WM_CLOSE, 0, 0); },
        { { WM_CLOSE, S, 0, 0, 0 }, { WM_ACTIVATE, S | W | LW, WA_INACTIVE, none, 0 }, { WM_KILLFOCUS, S | WW, none, 0, 0 },
            { WM_DESTROY, S, 0, 0, 0 }, { WM_DESTROY, S, 0, 0, 1 }, { WM_DESTROY, S, 0, 0, 2 }, { WM_DESTROY, S, 0, 0, 3 },
            { WM_NCDESTROY, S, 0, 0, 2 }, { WM_NCDESTROY, S, 0, 0, 1 }, { WM_NCDESTROY, S, 0, 0, 3 }, { WM_NCDESTROY, S, 0, 0, 0 } },
        -1 },
    { "hiding the active window deactivates it", nothing, [](FamilyTest& t) { ShowWindow(t.P(), SW_HIDE); },
        { { WM_SHOWWINDOW, S | W, FALSE, 0, 0 }, { WM_ACTIVATE, S | W | LW, WA_INACTIVE, none, 0 }, { WM_KILLFOCUS, S | WW, none, 0, 0 } }, -1 },
    { "activating a hidden window gives it the focus", [](FamilyTest& t) { ShowWindow(t.P(), SW_HIDE); },
        [](FamilyTest& t) { SetActiveWindow(t.P()); },
        { { WM_ACTIVATE, S | W | LW, WA_ACTIVE, none, 0 }, { WM_SETFOCUS, S | WW, none, 0, 0 } }, 0 },
    { "showing an owned pop-up activates it", nothing, [](FamilyTest& t) { t.add_owned_popup(); },
        { { WM_CREATE, S, 0, 0, 4 }, { WM_SIZE, S, 0, 0, 4 }, { WM_MOVE, S, 0, 0, 4 }, { WM_SHOWWINDOW, S | W, TRUE, 0, 4 },
            { WM_ACTIVATE, S | W | LW, WA_INACTIVE, 4, 0 }, { WM_ACTIVATE, S | W | LW, WA_ACTIVE, 0, 4 }, { WM_KILLFOCUS, S | WW, 4, 0, 0 },
            { WM_SETFOCUS, S | WW, 0, 0, 4 } },
        4 },
    { "destroying the active owned pop-up activates its owner", [](FamilyTest& t) { t.add_owned_popup(); },
        [](FamilyTest& t) { DestroyWindow(t.m_windows[4]); },
        { { WM_ACTIVATE, S | W | LW, WA_INACTIVE, 0, 4 }, { WM_ACTIVATE, S | W | LW, WA_ACTIVE, 4, 0 }, { WM_KILLFOCUS, S | WW, 0, 0, 4 },
            { WM_SETFOCUS, S | WW, 4, 0, 0 }, { WM_DESTROY, S, 0, 0, 4 }, { WM_NCDESTROY, S, 0, 0, 4 } },
        0 },
};

TEST_F(FamilyTest, FocusAndActivationFollowThePlatformsMessageOrder)
{
    for (const auto& scenario : s_focus_scenarios) {
        sim::reset();
        WindowTest::SetUp();
        build();
        scenario.setup(*this);
        expect_trace(scenario.expected, [&] { scenario.action(*this); }, m_windows, scenario.label);
        EXPECT_EQ(GetFocus(), window(scenario.focus_after)) << scenario.label;
    }
}

TEST_F(FamilyTest, ShowWindowSendsOnlyForAChangeAndAnswersThePreviousVisibility)
{
    EXPECT_TRUE(ShowWindow(A(), SW_HIDE));
    expect_trace({}, [&] { EXPECT_FALSE(ShowWindow(A(), SW_HIDE)); }, m_windows, "hide again");
    expect_trace({ { WM_SHOWWINDOW, S | W, TRUE, 0, 1 } }, [&] { EXPECT_FALSE(ShowWindow(A(), SW_SHOW)); }, m_windows, "show");
    expect_trace({}, [&] { EXPECT_TRUE(ShowWindow(A(), SW_SHOWNORMAL)); }, m_windows, "show again");
    EXPECT_TRUE(IsWindowVisible(A1()));
    ShowWindow(P(), SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(A1())) << "a window inside a hidden one is not visible";
    EXPECT_TRUE(GetWindowLong(A1(), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowTest, AWindowThatHidesItselfWhileBeingShownEndsVisible)
{
    // The platform sends WM_SHOWWINDOW before the change, so the inner hide finds the window
    // still hidden and does nothing.
    behaviour() = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM, LRESULT&) {
        if (message == WM_SHOWWINDOW && wparam) {
            EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
        }
        return false;
    };
    HWND hwnd = popup();
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(FamilyTest, EnableWindowAnswersWhetherTheWindowWasDisabled)
{
    expect_trace({ { WM_ENABLE, S | W, FALSE, 0, 3 } }, [&] { EXPECT_FALSE(EnableWindow(B(), FALSE)); }, m_windows, "disable");
    EXPECT_FALSE(IsWindowEnabled(B()));
    expect_trace({}, [&] { EXPECT_TRUE(EnableWindow(B(), FALSE)); }, m_windows, "disable again");
    expect_trace({ { WM_ENABLE, S | W, TRUE, 0, 3 } }, [&] { EXPECT_TRUE(EnableWindow(B(), TRUE)); }, m_windows, "enable");
    EXPECT_TRUE(IsWindowEnabled(B()));
}

TEST_F(FamilyTest, MoveWindowSendsMoveAndSizeOnlyForWhatChanged)
{
    // MoveWindow(P, ...): the client origin (frame 3, caption 19) and the client size.
    expect_trace({ { WM_MOVE, S | L, 0, MAKELPARAM(23, 52), 0 } }, [&] { MoveWindow(P(), 20, 30, 300, 200, FALSE); }, m_windows, "move");
    expect_trace({ { WM_SIZE, S | W | L, SIZE_RESTORED, MAKELPARAM(304, 175), 0 } }, [&] { MoveWindow(P(), 20, 30, 310, 200, FALSE); },
        m_windows, "size");
    expect_trace({}, [&] { EXPECT_TRUE(MoveWindow(P(), 20, 30, 310, 200, FALSE)); }, m_windows, "same place");
    RECT rect;
    GetWindowRect(P(), &rect);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.right, 330);
    EXPECT_EQ(rect.bottom, 230);
}

TEST_F(WindowTest, RefusedCreationSendsNcDestroyAndLeavesNothing)
{
    behaviour() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = -1;
        return message == WM_CREATE;
    };
    std::vector<HWND> none_yet;
    expect_trace({ { WM_CREATE, sim::trace_sent }, { WM_NCDESTROY, sim::trace_sent } },
        [&] { EXPECT_EQ(popup(WS_VISIBLE), nullptr); }, none_yet, "WM_CREATE answers -1");
    EXPECT_EQ(sim::accounting().windows, 0);
    EXPECT_EQ(UnregisterClass(test_class, test_instance()), TRUE) << "no window of the class is left";
}

TEST_F(WindowTest, CreationFailsWithoutAClassAParentOrWhenTheSimSaysSo)
{
    struct Case {
        const char* label;
        HWND (*create)();
    } cases[] = {
        { "unknown class", [] { return CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); } },
        { "child without parent", [] { return CreateWindow(test_class, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); } },
        { "parent is not a window",
            [] { return CreateWindow(test_class, "", WS_CHILD, 0, 0, 1, 1, window_handle_from_word(0x1234), nullptr, nullptr, nullptr); } },
        { "injected failure", [] {
             sim::fail_nth(sim::Resource::window, 1);
             return popup();
         } },
    };
    for (const auto& c : cases) {
        std::vector<HWND> none_yet;
        expect_trace({}, [&] { EXPECT_EQ(c.create(), nullptr) << c.label; }, none_yet, c.label);
        EXPECT_EQ(sim::accounting().windows, 0) << c.label;
    }
    EXPECT_NE(popup(), nullptr) << "the injected failure hits one creation only";
}

TEST_F(WindowTest, DestroyHooksRunChildrenFirstWhileTheWindowIsStillAWindow)
{
    static std::vector<std::pair<HWND, bool>> s_seen;
    s_seen.clear();
    static bool s_registered = false;
    if (!s_registered) {
        sim::add_window_destroy_hook([](HWND hwnd) { s_seen.emplace_back(hwnd, IsWindow(hwnd) != 0); });
        s_registered = true;
    }
    HWND parent = popup();
    HWND kid = child(parent, 1);
    DestroyWindow(parent);
    ASSERT_EQ(s_seen.size(), 2u);
    EXPECT_EQ(s_seen[0], std::make_pair(kid, true));
    EXPECT_EQ(s_seen[1], std::make_pair(parent, true));

    s_seen.clear();
    HWND survivor = popup();
    std::vector<HWND> windows { survivor };
    expect_trace({}, [] { sim::reset(); }, windows, "reset destroys without messages");
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].first, survivor);
    EXPECT_FALSE(IsWindow(survivor));
}

TEST_F(WindowTest, DestroyWindowFromItsOwnDestroyMessageIsHarmless)
{
    behaviour() = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_DESTROY) {
            EXPECT_TRUE(DestroyWindow(hwnd));
        }
        return false;
    };
    HWND hwnd = popup();
    std::vector<HWND> windows { hwnd };
    expect_trace({ { WM_DESTROY, S, 0, 0, 0 }, { WM_NCDESTROY, S, 0, 0, 0 } }, [&] { EXPECT_TRUE(DestroyWindow(hwnd)); }, windows,
        "nested destroy");
    EXPECT_FALSE(DestroyWindow(hwnd)) << "a dead window cannot be destroyed again";
}

} // namespace
} // namespace simtest

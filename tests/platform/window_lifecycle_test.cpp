// Window creation and destruction where the sim's own guarantees go beyond what the
// platform's message order shows (the message tables themselves are conformance cases:
// tests/conformance/window_messages_test.cpp, run on both backends).
#include "tests/platform/sim_window_fixture.h"

#include "platform/sim/window_internal.h"

namespace simtest {
namespace {

// Creates and destroys windows through the fixture's helpers and compares what the sim reports
// with what was asked for. Tests steer the window procedure by assigning a lambda to behaviour(),
// which sees a message first and returns true when its own result is to be the answer. Messages
// sent during a call are gathered by messages_during, and sim::accounting() gives the number of
// windows still alive, so a refused or finished window can be checked for traces after the call.
TEST_F(WindowTest, CreateStructCarriesTheArguments)
{
    int marker = 0;
    CREATESTRUCT seen {};
    // The structure is copied out because the pointer in lparam is good only while WM_CREATE is
    // being handled, and the checks run after CreateWindow has returned.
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

TEST_F(WindowTest, CreationFailsWithoutAClassAParentOrWhenTheSimSaysSo)
{
    using Create = HWND (*)();
    struct Case {
        const char* label;
        Create create;
    } cases[] = {
        { "unknown class", [] { return CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); } },
        { "child without parent", [] { return CreateWindow(test_class, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); } },
        { "parent is not a window",
            [] { return CreateWindow(test_class, "", WS_CHILD, 0, 0, 1, 1, window_handle_from_word(0x1234), nullptr, nullptr, nullptr); } },
        { "injected failure", [] {
             // Armed inside the case, right before its popup(), so that creation number 1 is this
             // one and not an earlier row's.
             sim::fail_nth(sim::Resource::window, 1);
             return popup();
         } },
    };
    for (const auto& c : cases) {
        // An empty list means that each refusal comes before WM_CREATE: the procedure never hears
        // of a window that does not come to exist.
        EXPECT_TRUE(messages_during([&] { EXPECT_EQ(c.create(), nullptr) << c.label; }).empty()) << c.label;
        EXPECT_EQ(sim::accounting().windows, 0) << c.label;
    }
    EXPECT_NE(popup(), nullptr) << "the injected failure hits one creation only";
}

TEST_F(WindowTest, DestroyHooksRunChildrenFirstWhileTheWindowIsStillAWindow)
{
    // Static, because a hook without captures can reach nothing else and because it stays
    // registered after this test. The flag below keeps a repeated run in the same process from
    // adding a second hook, which would record each window twice.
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
    // The child comes before its parent, and true means that IsWindow still accepted the handle
    // inside the hook.
    EXPECT_EQ(s_seen[0], std::make_pair(kid, true));
    EXPECT_EQ(s_seen[1], std::make_pair(parent, true));

    s_seen.clear();
    HWND survivor = popup();
    EXPECT_TRUE(messages_during([] { sim::reset(); }).empty()) << "reset destroys without messages";
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].first, survivor);
    EXPECT_FALSE(IsWindow(survivor));
}

// A closing parent drops its children oldest first: each child's destroy hook still finds
// itself and its later siblings, in order, among the parent's children.
TEST_F(WindowTest, AClosingParentsChildrenLeaveItsListOneByOneInOrder)
{
    static HWND s_parent = nullptr;
    static std::vector<std::vector<HWND>> s_lists;
    static bool s_registered = false;
    if (!s_registered) {
        sim::add_window_destroy_hook([](HWND hwnd) {
            if (s_parent && hwnd != s_parent)
                s_lists.push_back(sim::child_windows(s_parent));
        });
        s_registered = true;
    }
    s_lists.clear();
    s_parent = popup();
    std::vector<HWND> kids;
    for (int id = 1; id <= 5; ++id)
        kids.push_back(child(s_parent, id));
    DestroyWindow(s_parent);
    s_parent = nullptr;
    ASSERT_EQ(s_lists.size(), kids.size());
    for (std::size_t k = 0; k < kids.size(); ++k)
        EXPECT_EQ(s_lists[k], std::vector<HWND>(kids.begin() + static_cast<std::ptrdiff_t>(k), kids.end())) << "at child " << k;
}

// Children destroyed one by one, from the middle and both ends, leave the others in order.
TEST_F(WindowTest, ChildrenDestroyedAnywhereLeaveTheOthersInOrder)
{
    HWND parent = popup();
    std::vector<HWND> kids;
    for (int id = 1; id <= 6; ++id)
        kids.push_back(child(parent, id));
    const struct {
        std::size_t destroyed;
        std::vector<std::size_t> left;
    } steps[] = { { 2, { 0, 1, 3, 4, 5 } }, { 0, { 1, 3, 4, 5 } }, { 1, { 3, 4, 5 } }, { 5, { 3, 4 } }, { 3, { 4 } }, { 4, {} } };
    for (const auto& step : steps) {
        DestroyWindow(kids[step.destroyed]);
        std::vector<HWND> expected;
        for (std::size_t i : step.left)
            expected.push_back(kids[i]);
        EXPECT_EQ(sim::child_windows(parent), expected) << "after child " << step.destroyed;
    }
    HWND later = child(parent, 7);
    EXPECT_EQ(sim::child_windows(parent), std::vector<HWND> { later }) << "a list emptied from the front takes new children";
}

// The sim's guard: the platform sends WM_DESTROY again for each nested call until its
// recursion limit, so a procedure must not do this; the sim destroys the window once.
TEST_F(WindowTest, DestroyWindowFromItsOwnDestroyMessageIsHarmless)
{
    behaviour() = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_DESTROY) {
            EXPECT_TRUE(DestroyWindow(hwnd));
        }
        return false;
    };
    HWND hwnd = popup();
    // The nested call answers TRUE but sends nothing, so the list holds one WM_DESTROY, followed
    // by the outer call's WM_NCDESTROY.
    EXPECT_EQ(messages_during([&] { EXPECT_TRUE(DestroyWindow(hwnd)); }), (std::vector<UINT> { WM_DESTROY, WM_NCDESTROY }));
    EXPECT_FALSE(DestroyWindow(hwnd)) << "a dead window cannot be destroyed again";
}

// What the message tables cannot show: no window is left over in the sim's books.
TEST_F(WindowTest, DestroyedAndRefusedWindowsLeaveNothingBehind)
{
    HWND parent = popup(WS_VISIBLE);
    child(parent, 1, WS_VISIBLE);
    popup(0, 0, 0, 10, 10, parent);
    EXPECT_EQ(sim::active_window(), parent);
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(sim::accounting().windows, 0) << "the owned pop-up goes with its owner";

    // The result is set for every message but counts only where true is returned, so only
    // WM_CREATE is answered with -1, which refuses the window.
    behaviour() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = -1;
        return message == WM_CREATE;
    };
    EXPECT_EQ(popup(WS_VISIBLE), nullptr);
    EXPECT_EQ(sim::accounting().windows, 0);
    EXPECT_EQ(UnregisterClass(test_class, test_instance()), TRUE) << "no window of the class is left";
}

} // namespace
} // namespace simtest

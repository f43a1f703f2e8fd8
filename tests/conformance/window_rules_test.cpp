// Window rules the sim copies, on both backends: the caption an overlapped window always
// gets, what GetParent answers, the size a negative width or height becomes, a null window
// for InvalidateRect, and the instance UnregisterClass needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "tests/conformance/backend.h"
#include "tests/conformance/message_trace.h"

namespace conformance {
namespace {

using namespace win16;

class WindowRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_test();
        m_trace.emplace();
    }
    void TearDown() override
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            if (IsWindow(*it))
                DestroyWindow(*it);
        }
        MessageTrace::pump();
        m_trace.reset();
    }
    HWND keep(HWND hwnd)
    {
        EXPECT_NE(hwnd, nullptr) << backend_name();
        m_made.push_back(hwnd);
        return hwnd;
    }
    HWND top_level(DWORD style, HWND owner = nullptr)
    {
        return keep(CreateWindow(trace_class, "", style, 10, 10, 200, 100, owner, nullptr, nullptr, nullptr));
    }

    std::optional<MessageTrace> m_trace;  // made after start_test, which resets the sim
    std::vector<HWND> m_made;
};

TEST_F(WindowRulesTest, AnOverlappedWindowAlwaysHasACaption)
{
    struct Row {
        const char* label;
        DWORD style;
        bool caption;
    } rows[] = {
        { "overlapped without a caption style", WS_OVERLAPPED, true },
        { "pop-up", WS_POPUP, false },
        { "pop-up with a caption", WS_POPUP | WS_CAPTION, true },
    };
    for (const Row& row : rows) {
        HWND hwnd = top_level(row.style);
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, row.caption) << backend_name() << ": " << row.label;
    }
}

TEST_F(WindowRulesTest, GetParentAnswersTheParentThePopupsOwnerOrNothing)
{
    HWND owner = top_level(WS_POPUP);
    HWND kid = keep(MessageTrace::child(owner, 1));
    HWND owned_popup = top_level(WS_POPUP, owner);
    HWND owned_overlapped = top_level(WS_OVERLAPPED, owner);
    EXPECT_EQ(GetParent(kid), owner) << backend_name() << ": a child's parent";
    EXPECT_EQ(GetParent(owned_popup), owner) << backend_name() << ": a pop-up's owner";
    EXPECT_EQ(GetParent(owned_overlapped), nullptr) << backend_name() << ": an overlapped window has none";
    EXPECT_EQ(GetParent(owner), nullptr) << backend_name();
}

TEST_F(WindowRulesTest, NegativeSizesBecomeZero)
{
    HWND hwnd = top_level(WS_POPUP);
    EXPECT_TRUE(MoveWindow(hwnd, 20, 30, -5, -7, FALSE)) << backend_name();
    RECT rect {};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.left, 20) << backend_name();
    EXPECT_EQ(rect.top, 30) << backend_name();
    EXPECT_EQ(rect.right - rect.left, 0) << backend_name();
    EXPECT_EQ(rect.bottom - rect.top, 0) << backend_name();
}

TEST_F(WindowRulesTest, InvalidatingTheNullWindowRepaintsEveryWindow)
{
    HWND a = top_level(WS_POPUP | WS_VISIBLE);
    HWND b = top_level(WS_POPUP | WS_VISIBLE);
    MessageTrace::pump();  // their first paint
    EXPECT_TRUE(InvalidateRect(nullptr, nullptr, TRUE)) << backend_name();
    m_trace->start({ WM_PAINT });
    MessageTrace::pump();
    const std::vector<SeenMessage> rows = m_trace->stop();
    for (HWND hwnd : { a, b }) {
        const auto paints = std::count_if(rows.begin(), rows.end(), [hwnd](const SeenMessage& r) { return r.hwnd == hwnd; });
        EXPECT_EQ(paints, 1) << backend_name() << ": " << describe(rows);
    }
}

TEST_F(WindowRulesTest, UnregisterClassNeedsTheInstanceTheClassWasRegisteredWith)
{
    constexpr const char* name = "ConformanceRulesClass";
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0) << backend_name();
    HINSTANCE other = reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x7000 });
    EXPECT_FALSE(UnregisterClass(name, other)) << backend_name();
    EXPECT_TRUE(UnregisterClass(name, nullptr)) << backend_name();
    EXPECT_FALSE(UnregisterClass(name, nullptr)) << backend_name() << ": already gone";
}

} // namespace
} // namespace conformance

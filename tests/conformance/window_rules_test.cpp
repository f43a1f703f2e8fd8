// Window rules the sim copies, on both backends: client areas and metrics, the window text,
// extra bytes, the caption an overlapped window always gets, what GetParent answers, the size a negative width or height becomes, a null window
// for InvalidateRect, the instance UnregisterClass needs, a list box's selection, what
// buttons and edits tell their parent, and class names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "tests/conformance/backend.h"
#include "tests/conformance/message_trace.h"

namespace conformance {
namespace {

using namespace win16;

// Checks window behaviour against fixed expected values, putting backend_name() in the failure
// messages so that a mismatch says which backend differs. SetUp starts the backend before making
// the message trace; a test then creates windows, acts on them and reads the result back through
// the API or from the messages the trace recorded. Windows passed through keep are destroyed by
// TearDown. Controls a test creates directly go with their kept parent, and the other directly
// created windows are destroyed by the test itself.
class WindowRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_test();
        m_trace.emplace();
    }
    void TearDown() override
    {
        // Newest first, so that children and owned windows go before the window they depend on.
        // The IsWindow test skips handles whose window is already gone, since destroying a parent
        // or an owner takes its children and owned windows with it.
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            if (IsWindow(*it))
                DestroyWindow(*it);
        }
        // Drains what the test and the destroys left in the queue while the trace still exists, so
        // the next test starts without it.
        MessageTrace::pump();
        m_trace.reset();
    }
    // Records a window for TearDown and hands it back, so creation can be wrapped in one
    // expression. A fatal assertion cannot be used in a function that returns a value, so a failed
    // creation is reported but the null handle is still stored and returned.
    HWND keep(HWND hwnd)
    {
        EXPECT_NE(hwnd, nullptr) << backend_name();
        m_made.push_back(hwnd);
        return hwnd;
    }
    HWND top_level(DWORD style, HWND owner = nullptr)
    {
        // For a style without WS_CHILD the parent argument names the owner, which is how the owned
        // windows in the GetParent test are made.
        return keep(CreateWindow(trace_class, "", style, 10, 10, 200, 100, owner, nullptr, nullptr, nullptr));
    }

    std::optional<MessageTrace> m_trace; // made after start_test, which resets the sim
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
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the masked value is
        // compared with the whole. Testing for non-zero would take a window with a border alone
        // for one with a caption.
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, row.caption) << backend_name() << ": " << row.label;
    }
}

TEST_F(WindowRulesTest, GetParentAnswersTheParentThePopupsOwnerOrNothing)
{
    HWND owner = top_level(WS_POPUP);
    HWND kid = keep(MessageTrace::child(owner, 1));
    HWND owned_popup = top_level(WS_POPUP, owner);
    // Made with the same owner argument as the pop-up above; only the style differs, so the
    // different GetParent answer comes from the style.
    HWND owned_overlapped = top_level(WS_OVERLAPPED, owner);
    EXPECT_EQ(GetParent(kid), owner) << backend_name() << ": a child's parent";
    EXPECT_EQ(GetParent(owned_popup), owner) << backend_name() << ": a pop-up's owner";
    EXPECT_EQ(GetParent(owned_overlapped), nullptr) << backend_name() << ": an overlapped window has none";
    EXPECT_EQ(GetParent(owner), nullptr) << backend_name();
}

TEST_F(WindowRulesTest, NegativeSizesBecomeZero)
{
    HWND hwnd = top_level(WS_POPUP);
    // A pop-up is placed in screen coordinates, so the position can be compared directly with
    // GetWindowRect. The width -5 must give right equal to left, 20, and not 15; the height -7
    // likewise gives bottom equal to top, 30.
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
    // Without this pump the paint owed since creation would still be pending and would give the
    // expected count of one by itself, even if the null invalidation did nothing.
    MessageTrace::pump(); // their first paint
    EXPECT_TRUE(InvalidateRect(nullptr, nullptr, TRUE)) << backend_name();
    // Starting after InvalidateRect loses nothing: the call only marks the windows, and WM_PAINT
    // arrives when the queue is pumped.
    m_trace->start({ WM_PAINT });
    MessageTrace::pump();
    const std::vector<SeenMessage> rows = m_trace->stop();
    for (HWND hwnd : { a, b }) {
        // Counted per window, because the trace may also hold paints for others. Exactly one is
        // expected, so both a missed window and a double repaint fail.
        const auto paints = std::count_if(rows.begin(), rows.end(), [hwnd](const SeenMessage& r) { return r.hwnd == hwnd; });
        EXPECT_EQ(paints, 1) << backend_name() << ": " << describe(rows);
    }
}

TEST_F(WindowRulesTest, UnregisterClassNeedsTheInstanceTheClassWasRegisteredWith)
{
    constexpr const char* name = "ConformanceRulesClass";
    // hInstance stays null, so null is the instance the class is registered under and the one that
    // must be given to remove it.
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0) << backend_name();
    HINSTANCE other = reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x7000 });
    // The refused call must also leave the class registered, which the successful call after it
    // proves.
    EXPECT_FALSE(UnregisterClass(name, other)) << backend_name();
    EXPECT_TRUE(UnregisterClass(name, nullptr)) << backend_name();
    EXPECT_FALSE(UnregisterClass(name, nullptr)) << backend_name() << ": already gone";
}

// The list box's selection under the program's messages: LB_SETCURSEL -1 clears it and
// answers LB_ERR; inserting or deleting a line before the selection moves the selection
// with its line; deleting the selected line leaves none.
TEST_F(WindowRulesTest, ListBoxSelectionFollowsItsLine)
{
    HWND parent = top_level(WS_POPUP | WS_VISIBLE);
    // For a child window the menu argument carries the control id, here 1. The style has no
    // LBS_SORT, so lines stay where they are inserted and the indexes below are predictable.
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 100, 80, parent,
        reinterpret_cast<HMENU>(std::uintptr_t { 1 }), nullptr, nullptr);
    ASSERT_NE(list, nullptr) << backend_name();
    auto send = [list](UINT message, WPARAM wparam, const char* text = nullptr) {
        return SendMessage(list, message, wparam, reinterpret_cast<LPARAM>(text));
    };
    // LB_INSERTSTRING takes index -1 as the end of the list, so the loop gives a, b, c at 0, 1, 2.
    const WPARAM append = static_cast<WPARAM>(-1);
    for (const char* line : { "a", "b", "c" })
        send(LB_INSERTSTRING, append, line);
    struct Step {
        const char* label;
        UINT message;
        WPARAM wparam;
        const char* text;
        LRESULT selection_after;
    } steps[] = {
        { "select line 1", LB_SETCURSEL, 1, nullptr, 1 },
        { "-1 clears the selection", LB_SETCURSEL, static_cast<WPARAM>(-1), nullptr, LB_ERR },
        { "select line 2", LB_SETCURSEL, 2, nullptr, 2 },
        { "a line inserted before it", LB_INSERTSTRING, 0, "z", 3 },
        { "a line deleted before it", LB_DELETESTRING, 0, nullptr, 2 },
        { "the selected line deleted", LB_DELETESTRING, 2, nullptr, LB_ERR },
    };
    for (const Step& step : steps) {
        const LRESULT answer = send(step.message, step.wparam, step.text);
        // LB_ERR is the normal answer to clearing the selection, not a failure. For the other
        // steps only the resulting selection is checked.
        if (step.message == LB_SETCURSEL && step.wparam == static_cast<WPARAM>(-1)) {
            EXPECT_EQ(answer, LB_ERR) << backend_name() << ": " << step.label;
        }
        EXPECT_EQ(send(LB_GETCURSEL, 0), step.selection_after) << backend_name() << ": " << step.label;
    }
}

// With nothing selected, the first Down selects the caret's own line.
TEST_F(WindowRulesTest, TheFirstArrowInAListBoxSelectsTheCaretsLine)
{
    constexpr WPARAM vk_down = 0x28;
    HWND parent = top_level(WS_POPUP | WS_VISIBLE);
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 100, 80, parent,
        reinterpret_cast<HMENU>(std::uintptr_t { 1 }), nullptr, nullptr);
    ASSERT_NE(list, nullptr) << backend_name();
    for (const char* line : { "a", "b", "c" })
        SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line));
    // Fatal, because the key presses below show nothing unless the list starts with no selection.
    ASSERT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << backend_name();
    SendMessage(list, WM_KEYDOWN, vk_down, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << backend_name();
    SendMessage(list, WM_KEYDOWN, vk_down, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << backend_name();
}

// BM_SETCHECK and BM_SETSTATE tell the parent nothing; BM_CLICK sends BN_CLICKED.
TEST_F(WindowRulesTest, OnlyAClickMakesAButtonNotifyItsParent)
{
    constexpr int id = 7;
    HWND parent = top_level(WS_POPUP | WS_VISIBLE);
    HWND button = CreateWindow("BUTTON", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 80, 20, parent,
        reinterpret_cast<HMENU>(std::uintptr_t { id }), nullptr, nullptr);
    ASSERT_NE(button, nullptr) << backend_name();
    std::vector<HWND> windows { parent };
    // The expected list is empty, so a WM_COMMAND reaching the parent during these three messages
    // makes check return a description of the mismatch; an empty string means a match. The last
    // BM_SETSTATE drops the pressed look again before the click is tried.
    const std::string quiet = m_trace->check({}, [&] {
        SendMessage(button, BM_SETCHECK, 1, 0);
        SendMessage(button, BM_SETSTATE, 1, 0);
        SendMessage(button, BM_SETSTATE, 0, 0);
    },
        windows, { WM_COMMAND });
    EXPECT_TRUE(quiet.empty()) << backend_name() << ": " << quiet;
    // Shows that BM_SETCHECK did take effect, so the silence above is not that of an ignored
    // message. It also fixes the state the click starts from.
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 1) << backend_name();
    // The notification carries the control id in wparam, and in lparam the button's handle as a
    // word in the low half with BN_CLICKED in the high half. This is the 16-bit layout, hence
    // window_handle_to_word.
    const std::string clicked = m_trace->check({ { WM_COMMAND, trace_sent | trace_window | trace_wparam | trace_lparam, id,
                                                   MAKELPARAM(window_handle_to_word(button), BN_CLICKED), 0 } },
        [&] { SendMessage(button, BM_CLICK, 0, 0); }, windows, { WM_COMMAND });
    EXPECT_TRUE(clicked.empty()) << backend_name() << ": " << clicked;
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 0) << backend_name() << ": the click toggled the check box";
}

struct ClientCase {
    const char* label;
    DWORD style;
    int width, height; // client size of a 200 x 100 window at (10, 20)
    int origin_x, origin_y; // the client origin on the screen
};

// Frames are taken from inside the 200 x 100 window. A caption with its dialog frame costs 3 on
// each side and 19 on top: width 200 - 6 = 194, height 100 - 6 - 19 = 75, origin (10 + 3, 20 + 3 +
// 19) = (13, 42). A thick frame costs 4 a side only together with a caption, and 3 without one.
// Scroll bars take 17 from the right or bottom and leave the origin alone: 200 - 2 - 17 = 181.
const ClientCase s_client_cases[] = {
    { "WS_POPUP", WS_POPUP, 200, 100, 10, 20 },
    { "WS_POPUP|WS_BORDER", WS_POPUP | WS_BORDER, 198, 98, 11, 21 },
    { "WS_POPUP|WS_DLGFRAME", WS_POPUP | WS_DLGFRAME, 194, 94, 13, 23 },
    { "WS_POPUP|WS_CAPTION", WS_POPUP | WS_CAPTION, 194, 75, 13, 42 },
    { "WS_POPUP|WS_THICKFRAME", WS_POPUP | WS_THICKFRAME, 194, 94, 13, 23 },
    { "WS_POPUP|WS_CAPTION|WS_THICKFRAME", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 192, 73, 14, 43 },
    { "WS_POPUP|WS_CAPTION|WS_SYSMENU", WS_POPUP | WS_CAPTION | WS_SYSMENU, 194, 75, 13, 42 },
    { "WS_OVERLAPPED gets a caption", WS_OVERLAPPED, 194, 75, 13, 42 },
    { "WS_POPUP|WS_VSCROLL", WS_POPUP | WS_VSCROLL, 183, 100, 10, 20 },
    { "WS_POPUP|WS_BORDER|WS_VSCROLL|WS_HSCROLL", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 181, 81, 11, 21 },
};

TEST_F(WindowRulesTest, ClientAreasFollowTheFrameStyles)
{
    for (const auto& c : s_client_cases) {
        HWND hwnd = CreateWindow(trace_class, "", c.style, 10, 20, 200, 100, nullptr, nullptr, nullptr, nullptr);
        // Filled with -1 because zeros are expected in the client rectangle; a call that reported
        // success without writing would otherwise match on left and top.
        RECT client { -1, -1, -1, -1 };
        RECT window { -1, -1, -1, -1 };
        ASSERT_TRUE(GetClientRect(hwnd, &client)) << backend_name() << ": " << c.label;
        ASSERT_TRUE(GetWindowRect(hwnd, &window)) << backend_name() << ": " << c.label;
        POINT origin { 0, 0 };
        // Maps the client area's own (0, 0) to the screen, which gives the thickness of the left
        // and top frame once the window position is taken off.
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ((std::vector<LONG> { client.left, client.top, client.right, client.bottom }),
            (std::vector<LONG> { 0, 0, c.width, c.height }))
            << backend_name() << ": " << c.label;
        EXPECT_EQ((std::vector<LONG> { origin.x, origin.y }), (std::vector<LONG> { c.origin_x, c.origin_y })) << backend_name() << ": " << c.label;
        // The outer rectangle must be the same for each style: right is 10 + 200 and bottom 20 +
        // 100.
        EXPECT_EQ((std::vector<LONG> { window.left, window.top, window.right, window.bottom }), (std::vector<LONG> { 10, 20, 210, 120 }))
            << backend_name() << ": " << c.label;
        DestroyWindow(hwnd);
    }
}

// The metrics the frames are made of, on the 640 x 480 screen both backends run on.
TEST_F(WindowRulesTest, SystemMetrics)
{
    // The client sizes in s_client_cases are built from these border, frame, caption and scroll
    // bar values, so a change to one of them has to be carried into that table too. An index
    // outside the known ones answers 0.
    struct Row {
        const char* name;
        int index;
        int value;
    } rows[] = {
        { "SM_CXSCREEN", SM_CXSCREEN, 640 },
        { "SM_CYSCREEN", SM_CYSCREEN, 480 },
        { "SM_CXBORDER", SM_CXBORDER, 1 },
        { "SM_CYBORDER", SM_CYBORDER, 1 },
        { "SM_CYCAPTION", SM_CYCAPTION, 19 },
        { "SM_CXDLGFRAME", SM_CXDLGFRAME, 3 },
        { "SM_CYDLGFRAME", SM_CYDLGFRAME, 3 },
        { "SM_CXFRAME", SM_CXFRAME, 4 },
        { "SM_CYFRAME", SM_CYFRAME, 4 },
        { "SM_CYMENU", SM_CYMENU, 19 },
        { "SM_CXVSCROLL", SM_CXVSCROLL, 17 },
        { "SM_CYHSCROLL", SM_CYHSCROLL, 17 },
        { "an unknown index", 9999, 0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetSystemMetrics(row.index), row.value) << backend_name() << ": " << row.name;
}

TEST_F(WindowRulesTest, WindowTextIsCutToTheBuffer)
{
    HWND hwnd = keep(CreateWindow(trace_class, "start", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    char text[8];
    // The filler shows which bytes a call wrote; it is laid down again before the second read so
    // that the first text cannot be mistaken for a result.
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 5) << backend_name();
    EXPECT_STREQ(text, "start") << backend_name();
    EXPECT_TRUE(SetWindowText(hwnd, "abcdefghij")) << backend_name();
    // The window keeps the full text of 10 characters; the cut happens only when it is copied out.
    EXPECT_EQ(GetWindowTextLength(hwnd), 10) << backend_name();
    std::memset(text, '#', sizeof text);
    // The size given counts the terminator while the answer does not: room for 4 holds a, b, c and
    // the null, so the answer is 3. The byte at index 4 is the first one the call may not touch.
    EXPECT_EQ(GetWindowText(hwnd, text, 4), 3) << backend_name();
    EXPECT_STREQ(text, "abc") << backend_name();
    EXPECT_EQ(text[4], '#') << backend_name() << ": nothing written past the cut";
}

// Extra window bytes: an index whose 4 bytes do not all fit answers 0 and writes nothing.
TEST_F(WindowRulesTest, ExtraBytesAreBoundsChecked)
{
    constexpr const char* name = "ConformanceExtraBytes";
    // Room for three LONG values, at offsets 0, 4 and 8; the last valid byte is 11.
    constexpr int extra = 12;
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0) << backend_name();
    HWND hwnd = CreateWindow(name, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << backend_name();
    for (int index = 0; index + 4 <= extra; index += 4)
        EXPECT_EQ(GetWindowLong(hwnd, index), 0) << backend_name() << ": made zero, index " << index;
    // Marks the first and last slots and leaves the middle one zero, so that a stray write from
    // the rows below shows up at the end.
    EXPECT_EQ(SetWindowLong(hwnd, 0, 0x11111111), 0) << backend_name();
    EXPECT_EQ(SetWindowLong(hwnd, 8, 0x33333333), 0) << backend_name();
    struct Row {
        int index;
        bool inside;
    } rows[] = { { 4, true }, { 1, true }, { extra - 4, true }, { extra - 3, false }, { extra, false } };
    for (const Row& row : rows) {
        // For an unaligned index this is a mixture of neighbours: at index 1 it is three bytes of
        // the first mark and one zero byte, read as 0x00111111.
        const LONG before = GetWindowLong(hwnd, row.index);
        const LONG answer = SetWindowLong(hwnd, row.index, 0x7A7A7A7A);
        if (row.inside) {
            EXPECT_EQ(answer, before) << backend_name() << ": index " << row.index << " answers the previous value";
            EXPECT_EQ(GetWindowLong(hwnd, row.index), 0x7A7A7A7A) << backend_name() << ": index " << row.index;
            // Puts the old bytes back, since indexes 1 and 8 overlap the marks that are checked
            // after the loop.
            SetWindowLong(hwnd, row.index, before);
        } else {
            EXPECT_EQ(answer, 0) << backend_name() << ": index " << row.index;
            // At index 9 three of the bytes belong to the last mark, so an answer of 0 shows that
            // the read is refused whole rather than given in part.
            EXPECT_EQ(GetWindowLong(hwnd, row.index), 0) << backend_name() << ": index " << row.index;
        }
    }
    EXPECT_EQ(GetWindowLong(hwnd, 0), 0x11111111) << backend_name() << ": the neighbours of refused writes are untouched";
    EXPECT_EQ(GetWindowLong(hwnd, 8), 0x33333333) << backend_name();
    EXPECT_FALSE(UnregisterClass(name, nullptr)) << backend_name() << ": a window of the class lives";
    // Destroyed here and not left to TearDown, because the class can be unregistered only once its
    // last window is gone.
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass(name, nullptr)) << backend_name();
}

// WM_SETTEXT makes an edit control send EN_UPDATE then EN_CHANGE, even for the text it holds.
TEST_F(WindowRulesTest, SettingAnEditsTextNotifiesItsParentEachTime)
{
    constexpr int id = 9;
    HWND parent = top_level(WS_POPUP | WS_VISIBLE);
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent, reinterpret_cast<HMENU>(std::uintptr_t { id }),
        nullptr, nullptr);
    ASSERT_NE(edit, nullptr) << backend_name();
    constexpr unsigned command = trace_sent | trace_window | trace_wparam | trace_lparam;
    const WORD word = window_handle_to_word(edit);
    // The order of the rows matters: EN_UPDATE has to reach the parent before EN_CHANGE. Both
    // carry the edit's id in wparam and its handle word in the low half of lparam.
    const std::vector<ExpectedRow> notified = {
        { WM_COMMAND, command, id, MAKELPARAM(word, EN_UPDATE), 0 },
        { WM_COMMAND, command, id, MAKELPARAM(word, EN_CHANGE), 0 },
    };
    std::vector<HWND> windows { parent };
    // Both rounds set the same string. The first changes an empty edit, the second finds the text
    // already there and must still send both notifications.
    for (const char* label : { "new text", "the same text again" }) {
        const std::string problem = m_trace->check(notified, [&] { SetWindowText(edit, "abc"); }, windows, { WM_COMMAND });
        EXPECT_TRUE(problem.empty()) << backend_name() << ": " << label << ": " << problem;
    }
}

// Class names are compared without regard to case and keep the spelling they were
// registered with.
TEST_F(WindowRulesTest, ClassNamesIgnoreCase)
{
    // Creation by an all lower-case name must find the trace class, and GetClassName must then
    // answer with trace_class as spelled at registration, not with the name used here.
    HWND hwnd = keep(CreateWindow("conformancetracewindow", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    char name[64] = {};
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), static_cast<int>(std::strlen(trace_class))) << backend_name();
    EXPECT_STREQ(name, trace_class) << backend_name();
    WNDCLASS again {};
    again.lpfnWndProc = DefWindowProc;
    again.lpszClassName = "CONFORMANCETRACEWINDOW";
    // The refusal means no second class comes into being, so the test has nothing to unregister.
    EXPECT_EQ(RegisterClass(&again), 0) << backend_name() << ": the name is taken whatever its case";
}

} // namespace
} // namespace conformance

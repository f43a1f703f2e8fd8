// Message parameters between the API's 16-bit packing and Win32's, in every direction a
// message can cross the adapter: sent or posted by the system to a window of an API class,
// and sent or posted through the API to a window of a system class.
#include <gtest/gtest.h>

#include <cstring>

#include "support/recorders.h"

namespace {

using namespace wine_tests;

// A handle placeholder in the table, replaced by a real window or menu when a row runs.
constexpr std::uintptr_t kChild = 0xC1C1;
// resolve finds placeholders by value alone, so the two must differ from each other and from every
// plain number in the table's lParam columns.
constexpr std::uintptr_t kMenu = 0xE1E1;

// One row holds the same message in both forms: the sys fields as Win32 packs it, the api fields
// as the 16-bit API does. All four tests below use each row, so a row must hold in both
// directions.
struct PackingCase {
    const char* label;
    UINT message;
    std::uintptr_t sys_wparam;
    std::uintptr_t sys_lparam; // kChild / kMenu stand for the handle
    win16::WPARAM api_wparam;
    std::uint32_t api_lparam_low; // kChild / kMenu: the handle's low word
    std::uint32_t api_lparam_high;
};

constexpr UINT kCommand = win16::WM_COMMAND;
constexpr UINT kVScroll = 0x0115; // WM_VSCROLL
constexpr WORD kThumbPosition = 4; // SB_THUMBPOSITION
constexpr WORD kPopupHilite = win16::MF_POPUP | 0x0080; // MF_POPUP | MF_HILITE
// Take EN_CHANGE: Win32 has the id 101 and the code 0x0300 in wParam (0x03000065) and the handle
// in lParam. The API form keeps 101 in wParam and puts the handle's low word and 0x0300 in lParam.
// The private message is not rearranged: 0x56789 is just split into 0x6789 and 0x5.
const PackingCase kPackingCases[] = {
    { "WM_COMMAND button click", kCommand, win32::make_wparam(1008, win16::BN_CLICKED), kChild, 1008, kChild, 0 },
    { "WM_COMMAND EN_CHANGE", kCommand, win32::make_wparam(101, 0x0300), kChild, 101, kChild, 0x0300 },
    { "WM_COMMAND LBN_SELCHANGE", kCommand, win32::make_wparam(1010, 1), kChild, 1010, kChild, 1 },
    { "WM_COMMAND from a menu", kCommand, win32::make_wparam(7, 0), 0, 7, 0, 0 },
    { "WM_VSCROLL thumb", kVScroll, win32::make_wparam(kThumbPosition, 77), kChild, kThumbPosition, 77, kChild },
    { "WM_MENUSELECT popup", win16::WM_MENUSELECT, win32::make_wparam(3, kPopupHilite), kMenu, 3, kPopupHilite, kMenu },
    { "WM_ACTIVATE minimized", win16::WM_ACTIVATE, win32::make_wparam(win16::WA_ACTIVE, 1), kChild, 1, kChild, 1 },
    { "private message", 0x0400 + 7, 0x1234, 0x56789, 0x1234, 0x6789, 0x5 },
};

// GoogleTest builds a new fixture for each test and row, so every run has its own child window and
// menu behind the placeholders.
class MessagePacking : public ::testing::TestWithParam<PackingCase> {
protected:
    // Gives the full handle for a placeholder and passes any other value through unchanged.
    std::uintptr_t resolve(std::uintptr_t value) const
    {
        if (value == kChild)
            return reinterpret_cast<std::uintptr_t>(m_child);
        if (value == kMenu)
            return reinterpret_cast<std::uintptr_t>(m_menu);
        return value;
    }
    // A handle is cut to its low word here, so a child handle of 0x000A01F4 would give 0x01F4.
    // Plain values from the table already fit in a word.
    std::uint32_t resolve_word(std::uint32_t value) const
    {
        return (value == kChild || value == kMenu) ? static_cast<std::uint32_t>(resolve(value) & 0xFFFF) : value;
    }
    LPARAM sys_lparam() const { return static_cast<LPARAM>(resolve(GetParam().sys_lparam)); }
    // Joins the two words into the API's 32-bit lParam: with a child word of 0x01F4, the EN_CHANGE
    // row gives 0x030001F4.
    win16::LPARAM api_lparam() const
    {
        return win16::MAKELONG(static_cast<win16::WORD>(resolve_word(GetParam().api_lparam_low)),
            static_cast<win16::WORD>(resolve_word(GetParam().api_lparam_high)));
    }
    // The system may send the same message number on its own (WM_ACTIVATE when a window is
    // activated): the test's message must be among those received, in the expected form.
    void expect_api(const std::vector<ApiRecord>& records) const
    {
        const PackingCase& row = GetParam();
        std::string seen_text;
        // One record with both parameters right is enough; the others are gathered only for the
        // failure text.
        for (const ApiRecord& r : records_of(records, row.message)) {
            if (r.wparam == row.api_wparam && r.lparam == api_lparam())
                return;
            seen_text += " (" + hex(r.wparam) + ", " + hex(r.lparam) + ")";
        }
        ADD_FAILURE() << row.label << ": expected (" << hex(row.api_wparam) << ", " << hex(api_lparam()) << "), got"
                      << (seen_text.empty() ? " nothing" : seen_text);
    }
    void expect_sys(const std::vector<SysRecord>& records) const
    {
        const PackingCase& row = GetParam();
        // A handle travels cut to 16 bits in the API form; it comes back as that cut value.
        auto expected_lparam = resolve(row.sys_lparam);
        // The test is on the row's field, not on the resolved value, so only handles are masked.
        // The private message's 0x56789 must come back whole.
        if (row.sys_lparam == kChild || row.sys_lparam == kMenu)
            expected_lparam &= 0xFFFF;
        std::string seen_text;
        for (const SysRecord& r : records_of(records, row.message)) {
            if (r.wparam == row.sys_wparam && static_cast<std::uintptr_t>(r.lparam) == expected_lparam)
                return;
            seen_text += " (" + hex(r.wparam) + ", " + hex(r.lparam) + ")";
        }
        ADD_FAILURE() << row.label << ": expected (" << hex(row.sys_wparam) << ", " << hex(expected_lparam) << "), got"
                      << (seen_text.empty() ? " nothing" : seen_text);
    }

    // The order matters: members are initialised as declared, and m_child reads its handle from
    // m_child_window.
    SysRecorder m_child_window;
    HWND m_child = m_child_window.hwnd();
    HMENU m_menu = ::CreatePopupMenu();
    // The menu is attached to no window that would destroy it, so the fixture does.
    ~MessagePacking() override { ::DestroyMenu(m_menu); }
};

TEST_P(MessagePacking, SentBySystemArrivesInApiForm)
{
    // SendMessageA returns only after the window procedure has run, so the records can be checked
    // without pumping messages.
    ApiRecorder target;
    ::SendMessageA(target.sys_hwnd(), GetParam().message, GetParam().sys_wparam, sys_lparam());
    expect_api(target.records());
}

TEST_P(MessagePacking, PostedBySystemIsRetrievedInApiForm)
{
    // A posted message is checked twice: in the MSG that PeekMessage fills, and again in what the
    // window procedure receives. The second check would catch parameters that are converted again
    // on dispatch.
    ApiRecorder target;
    ::PostMessageA(target.sys_hwnd(), GetParam().message, GetParam().sys_wparam, sys_lparam());
    win16::MSG msg {};
    // The window filter leaves messages for other windows in the queue.
    ASSERT_TRUE(win16::PeekMessage(&msg, target.hwnd(), 0, 0, win16::PM_REMOVE));
    EXPECT_EQ(msg.wParam, GetParam().api_wparam) << GetParam().label;
    EXPECT_EQ(msg.lParam, api_lparam()) << GetParam().label;
    win16::DispatchMessage(&msg);
    expect_api(target.records());
}

TEST_P(MessagePacking, SentThroughApiArrivesInSystemForm)
{
    SysRecorder target;
    // Here the packed form goes in and the Win32 form must come out, the reverse of the two tests
    // above.
    win16::SendMessage(win32::api(target.hwnd()), GetParam().message, GetParam().api_wparam, api_lparam());
    expect_sys(target.records());
}

TEST_P(MessagePacking, PostedThroughApiArrivesInSystemForm)
{
    SysRecorder target;
    ASSERT_TRUE(win16::PostMessage(win32::api(target.hwnd()), GetParam().message, GetParam().api_wparam, api_lparam()));
    // PostMessage only queues the message; without the pump the window procedure would not have
    // run and there would be no records.
    pump_api_messages();
    expect_sys(target.records());
}

// GoogleTest allows no blanks or punctuation in these names, so rows are named by index, row0 to
// row7, and the failure texts carry the label.
INSTANTIATE_TEST_SUITE_P(Rows, MessagePacking, ::testing::ValuesIn(kPackingCases),
    [](const ::testing::TestParamInfo<PackingCase>& info) { return "row" + std::to_string(info.index); });

// A real control reports to a parent of an API class in the 16-bit form.
TEST(ControlNotification, ButtonClickReachesApiParentPacked)
{
    ApiRecorder parent(win16::WS_POPUP | win16::WS_VISIBLE);
    // For a child window the menu argument carries the control's id, here 1008, which comes back
    // in the parent's wParam.
    HWND button = ::CreateWindowExA(0, "BUTTON", "Go", win16::WS_CHILD | win16::WS_VISIBLE | win16::BS_PUSHBUTTON, 5, 5, 60, 20,
        parent.sys_hwnd(), reinterpret_cast<HMENU>(1008), nullptr, nullptr);
    ::SendMessageA(button, win16::BM_CLICK, 0, 0);
    // The button sends WM_COMMAND while it handles BM_CLICK, so the record is there already.
    auto commands = records_of(parent.records(), win16::WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wparam, 1008);
    EXPECT_EQ(win16::LOWORD(static_cast<win16::DWORD>(commands[0].lparam)), win32::word_of(button));
    EXPECT_EQ(win16::HIWORD(static_cast<win16::DWORD>(commands[0].lparam)), win16::BN_CLICKED);
}

// -1 in a 16-bit wParam is 0xFFFF; the system must see -1 ("append", "no selection").
TEST(SignedWParam, ListBoxAndEditTakeMinusOne)
{
    ApiRecorder parent(win16::WS_POPUP | win16::WS_VISIBLE);
    // Without LBS_SORT the strings keep the order they were added in, "a" at 0 and "b" at 1, so an
    // appended one gets index 2.
    HWND list = ::CreateWindowExA(0, "LISTBOX", nullptr,
        win16::WS_CHILD | win16::WS_VISIBLE | win16::LBS_NOTIFY | win16::LBS_HASSTRINGS, 0, 0, 100, 80,
        parent.sys_hwnd(), reinterpret_cast<HMENU>(1010), nullptr, nullptr);
    auto lb = win32::api(list);
    // If 0xFFFF were widened without its sign, the list box would see index 65535 instead of -1.
    const auto minus_one = static_cast<win16::WPARAM>(-1);
    win16::SendMessage(lb, win16::LB_ADDSTRING, 0, reinterpret_cast<win16::LPARAM>("a"));
    win16::SendMessage(lb, win16::LB_ADDSTRING, 0, reinterpret_cast<win16::LPARAM>("b"));
    EXPECT_EQ(win16::SendMessage(lb, win16::LB_INSERTSTRING, minus_one, reinterpret_cast<win16::LPARAM>("c")), 2)
        << "LB_INSERTSTRING -1 appends";
    char text[16] = {};
    win16::SendMessage(lb, win16::LB_GETTEXT, 2, reinterpret_cast<win16::LPARAM>(text));
    EXPECT_STREQ(text, "c");
    EXPECT_EQ(win16::SendMessage(lb, win16::LB_GETTEXT, minus_one, reinterpret_cast<win16::LPARAM>(text)), win16::LB_ERR);
    // An item is selected first, so that having no selection afterwards is the work of the -1 call
    // and not the list's initial state.
    win16::SendMessage(lb, win16::LB_SETCURSEL, 1, 0);
    win16::SendMessage(lb, win16::LB_SETCURSEL, minus_one, 0);
    EXPECT_EQ(win16::SendMessage(lb, win16::LB_GETCURSEL, 0, 0), win16::LB_ERR) << "LB_SETCURSEL -1 clears the selection";

    HWND edit = ::CreateWindowExA(0, "EDIT", "Hello", win16::WS_CHILD | win16::WS_VISIBLE, 0, 90, 100, 20, parent.sys_hwnd(),
        reinterpret_cast<HMENU>(101), nullptr, nullptr);
    auto ed = win32::api(edit);
    // "Hello" has five characters. EM_GETSEL returns the start in the low word and the end in the
    // high word, so selecting everything reads as 0 and 5.
    win16::SendMessage(ed, win16::EM_SETSEL, 0, -1);
    EXPECT_EQ(win16::SendMessage(ed, win16::EM_GETSEL, 0, 0), win16::MAKELONG(0, 5)) << "EM_SETSEL 0, -1 selects all";
    // This follows a full selection, so start and end differ beforehand. Equal words afterwards
    // mean that nothing is selected, wherever the caret stands.
    win16::SendMessage(ed, win16::EM_SETSEL, minus_one, 0);
    auto selection = win16::SendMessage(ed, win16::EM_GETSEL, 0, 0);
    EXPECT_EQ(win16::LOWORD(selection), win16::HIWORD(selection)) << "EM_SETSEL -1 removes the selection";
}

// DefWindowProc of a child passes these messages to the parent with the parameters it got;
// the parent must see the originals, not the 16-bit cut the API procedure saw.
struct OriginalCase {
    const char* label;
    UINT message;
    WPARAM wparam; // 0: the child's own full handle
    LPARAM lparam;
};
// A delta of 120 in the high word makes wParam 0x00780000, whose low word is 0, so a cut to 16
// bits would lose it entirely.
const OriginalCase kOriginalCases[] = {
    { "WM_MOUSEWHEEL delta in wParam's high word", 0x020A, win32::make_wparam(0, 120), win32::make_lparam(30, 40) },
    { "WM_SETCURSOR full window handle in wParam", 0x0020, 0, win32::make_lparam(1 /*HTCLIENT*/, win16::WM_MOUSEMOVE) },
};

TEST(DefWindowProc, PassesTheOriginalParametersOn)
{
    for (const OriginalCase& row : kOriginalCases) {
        SysRecorder parent(win16::WS_POPUP | win16::WS_VISIBLE);
        ApiRecorder child(win16::WS_CHILD | win16::WS_VISIBLE, win32::api(parent.hwnd()));
        // The handle is known only once the child exists, so the table's 0 is replaced here.
        WPARAM wparam = row.wparam ? row.wparam : reinterpret_cast<WPARAM>(child.sys_hwnd());
        // A value that fits in 16 bits would arrive the same whether it was cut or not, and the
        // row would prove nothing.
        ASSERT_NE(wparam >> 16, 0u) << row.label << ": the row needs a wParam wider than 16 bits";
        // Creating and showing the windows can send messages to the parent too; those are dropped
        // before the one under test.
        parent.records().clear();
        ::SendMessageA(child.sys_hwnd(), row.message, wparam, row.lparam);
        std::vector<SysRecord> seen;
        for (const SysRecord& r : parent.records())
            if (r.message == row.message)
                seen.push_back(r);
        // The message is sent to the child alone, so the parent's single record must have been
        // passed up. The assert also guards the index below.
        ASSERT_EQ(seen.size(), 1u) << row.label << ": the parent got it from the child's default processing";
        EXPECT_EQ(seen[0].wparam, wparam) << row.label << ": expected " << hex(wparam) << ", got " << hex(seen[0].wparam);
    }
}

// WM_DRAWITEM reaches an API parent with the 16-bit DRAWITEMSTRUCT.
TEST(DrawItem, ArrivesInTheApiLayout)
{
    struct Seen {
        win16::DRAWITEMSTRUCT item {};
        int count = 0;
    };
    // The window procedure must be a plain function pointer, so its lambda can capture nothing; a
    // static is still within its reach. A static outlives the test body, so it is reset before
    // use.
    static Seen s_seen;
    s_seen = {};
    win16::WNDCLASS wc {};
    wc.lpfnWndProc = [](win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam) -> win16::LRESULT {
        if (message == win16::WM_DRAWITEM) {
            // The structure is copied while the message is being handled, so the checks below do
            // not depend on the sender's memory.
            std::memcpy(&s_seen.item, reinterpret_cast<const win16::DRAWITEMSTRUCT*>(lparam), sizeof s_seen.item);
            ++s_seen.count;
            return 1;
        }
        return win16::DefWindowProc(hwnd, message, wparam, lparam);
    };
    wc.hInstance = win32::api(::GetModuleHandleA(nullptr));
    wc.lpszClassName = "WINE_TEST_DRAW_PARENT";
    ASSERT_NE(win16::RegisterClass(&wc), 0);
    win16::HWND parent = win16::CreateWindow("WINE_TEST_DRAW_PARENT", "draw", win16::WS_POPUP | win16::WS_VISIBLE, 50, 50,
        120, 80, nullptr, nullptr, wc.hInstance, nullptr);
    // BS_OWNERDRAW makes the button ask its parent to draw it through WM_DRAWITEM. Its size, 22 by
    // 24, is what the item rectangle must show.
    HWND button = ::CreateWindowExA(0, "BUTTON", "x", win16::WS_CHILD | win16::WS_VISIBLE | win16::BS_OWNERDRAW, 4, 6, 22, 24,
        win32::sys(parent),
        reinterpret_cast<HMENU>(1002), nullptr, nullptr);
    ::UpdateWindow(win32::sys(parent));
    ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // RDW_UPDATENOW paints before RedrawWindow returns, so no message loop is needed. The button
    // may be drawn more than once, so the count is a lower bound and the item is the last one
    // seen.
    EXPECT_GE(s_seen.count, 1);
    EXPECT_EQ(s_seen.item.CtlType, win16::ODT_BUTTON);
    EXPECT_EQ(s_seen.item.CtlID, 1002);
    EXPECT_EQ(s_seen.item.hwndItem, win32::api(button));
    EXPECT_NE(s_seen.item.hDC, nullptr);
    EXPECT_EQ(s_seen.item.rcItem.right - s_seen.item.rcItem.left, 22);
    EXPECT_EQ(s_seen.item.rcItem.bottom - s_seen.item.rcItem.top, 24);
    // The window goes first, and its child button with it, because a class cannot be unregistered
    // while a window of it exists.
    win16::DestroyWindow(parent);
    win16::UnregisterClass("WINE_TEST_DRAW_PARENT", wc.hInstance);
}

} // namespace

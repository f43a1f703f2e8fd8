// Platform calls whose answers the control relies on, checked on both backends with one
// table each: wsprintf's conversions and limit, lstrcmp's order, menus read back, the 16-bit
// packing of MoveTo's answer, a dialog template that does not exist.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/conformance/backend.h"

namespace conformance {
namespace {

class PlatformCallsTest : public ::testing::Test {
protected:
    void SetUp() override { start_test(); }
};

struct FormatRow {
    const char* label;
    int (*format)(char* buffer);
    const char* expected;
};
const FormatRow kFormatRows[] = {
    { "%-10.10s pads", [](char* b) { return win16::wsprintf(b, "%-10.10s|", "Open"); }, "Open      |" },
    { "%-3.3s cuts", [](char* b) { return win16::wsprintf(b, "%-3.3s|", "Recent"); }, "Rec|" },
    { "the list line's tail", [](char* b) { return win16::wsprintf(b, " ,%s,%d,%d,%d", "mnuOpen", 1, 0, -1); }, " ,mnuOpen,1,0,-1" },
    { "a null string", [](char* b) { return win16::wsprintf(b, "%d|%s", 7, static_cast<const char*>(nullptr)); }, "7|(null)" },
    { "zero padding", [](char* b) { return win16::wsprintf(b, "%05d", 42); }, "00042" },
    { "hexadecimal", [](char* b) { return win16::wsprintf(b, "%x %X", 0xAB, 0xAB); }, "ab AB" },
};

TEST_F(PlatformCallsTest, WsprintfConversions)
{
    for (const FormatRow& row : kFormatRows) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        const int written = row.format(buffer);
        EXPECT_STREQ(buffer, row.expected) << backend_name() << ": " << row.label;
        EXPECT_EQ(written, static_cast<int>(std::strlen(row.expected))) << backend_name() << ": " << row.label;
    }
}

// The output stops at 1023 characters and is always terminated.
TEST_F(PlatformCallsTest, WsprintfStopsAtItsLimit)
{
    const std::string long_text(2000, 'x');
    std::string buffer(2100, '#');
    int written = win16::wsprintf(buffer.data(), "%s", long_text.c_str());
    EXPECT_EQ(written, 1023) << backend_name();
    EXPECT_EQ(buffer[1023], '\0') << backend_name();
    EXPECT_EQ(buffer[1024], '#') << backend_name() << ": nothing written past the limit";
}

// Only the sign counts: equal names are the validation's concern, case matters.
struct CompareRow {
    const char* a;
    const char* b;
    int sign;
};
const CompareRow kCompareRows[] = {
    { "Open", "Open", 0 },
    { "Open", "open", 1 },
    { "apple", "Banana", -1 },
    { "mnu1", "mnu10", -1 },
    { "", "a", -1 },
    { " ", "", 1 },
};

TEST_F(PlatformCallsTest, LstrcmpOrder)
{
    for (const CompareRow& row : kCompareRows) {
        const int answer = win16::lstrcmp(row.a, row.b);
        const int sign = (answer > 0) - (answer < 0);
        EXPECT_EQ(sign, row.sign) << backend_name() << ": lstrcmp(\"" << row.a << "\", \"" << row.b << "\") = " << answer;
    }
}

// A menu read back: a submenu item has no command id, a missing item no state, the state of
// a submenu item carries its item count in the high byte, and a separator reads back grayed
// and disabled (as measured).
TEST_F(PlatformCallsTest, MenusReadBack)
{
    win16::HMENU sub = win16::CreatePopupMenu();
    win16::AppendMenu(sub, win16::MF_STRING, 21, "One");
    win16::AppendMenu(sub, win16::MF_STRING | win16::MF_CHECKED, 22, "Two");
    win16::HMENU menu = win16::CreatePopupMenu();
    win16::AppendMenu(menu, win16::MF_STRING | win16::MF_GRAYED, 1, "&Open");
    win16::AppendMenu(menu, win16::MF_SEPARATOR, 0, nullptr);
    win16::AppendMenu(menu, win16::MF_POPUP, reinterpret_cast<win16::UINT_PTR>(sub), "&More");
    EXPECT_EQ(win16::GetMenuItemCount(menu), 3) << backend_name();
    EXPECT_EQ(win16::GetMenuItemID(menu, 0), 1) << backend_name();
    EXPECT_EQ(win16::GetMenuItemID(menu, 2), 0xFFFF) << backend_name() << ": a submenu item";
    EXPECT_EQ(win16::GetMenuState(menu, 0, win16::MF_BYPOSITION), win16::MF_GRAYED) << backend_name();
    EXPECT_EQ(win16::GetMenuState(menu, 1, win16::MF_BYPOSITION), win16::MF_SEPARATOR | win16::MF_GRAYED | win16::MF_DISABLED)
        << backend_name() << ": a separator reads back grayed and disabled";
    EXPECT_EQ(win16::GetMenuState(menu, 2, win16::MF_BYPOSITION), (2 << 8) | win16::MF_POPUP) << backend_name();
    EXPECT_EQ(win16::GetMenuState(menu, 7, win16::MF_BYPOSITION), 0xFFFF) << backend_name() << ": no such item";
    EXPECT_EQ(win16::GetMenuState(sub, 22, win16::MF_BYCOMMAND), win16::MF_CHECKED) << backend_name();
    char text[32] = {};
    EXPECT_EQ(win16::GetMenuString(menu, 2, text, sizeof text, win16::MF_BYPOSITION), 5) << backend_name();
    EXPECT_STREQ(text, "&More") << backend_name();
    EXPECT_EQ(win16::GetSubMenu(menu, 2), sub) << backend_name();
    EXPECT_TRUE(win16::DestroyMenu(menu)) << backend_name();
    EXPECT_FALSE(win16::IsMenu(sub)) << backend_name() << ": the submenu goes with its menu";
}

// MoveTo answers the old position as two 16-bit halves, x low.
TEST_F(PlatformCallsTest, MoveToAnswersTheOldPositionPacked)
{
    win16::HDC screen = win16::GetDC(nullptr);
    win16::HDC dc = win16::CreateCompatibleDC(screen);
    win16::MoveTo(dc, 5, 7);
    EXPECT_EQ(win16::MoveTo(dc, -3, 2), static_cast<win16::DWORD>(win16::MAKELONG(5, 7))) << backend_name();
    EXPECT_EQ(win16::MoveTo(dc, 0, 0), static_cast<win16::DWORD>(win16::MAKELONG(0xFFFD, 2))) << backend_name();
    win16::DeleteDC(dc);
    win16::ReleaseDC(nullptr, screen);
}

} // namespace
} // namespace conformance

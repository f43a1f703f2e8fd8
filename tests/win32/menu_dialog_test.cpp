// The adapter's menus and dialogs beyond what the system does by itself: the owner of a
// tracked menu made the foreground window and the previous one given the foreground back,
// bad arguments refused at once, and dialogs from a module's windres resources reached
// through the thunk dialog procedure.
#include <gtest/gtest.h>

#include <thread>

#include "support/desktop.h"
#include "support/recorders.h"

namespace {

using namespace wine_tests;

TEST(TrackPopupMenu, RefusesWhatIsNoMenuOrNoWindow)
{
    ApiRecorder owner;
    win16::HMENU menu = win16::CreatePopupMenu();
    win16::AppendMenu(menu, win16::MF_STRING, 1, "One");
    EXPECT_FALSE(win16::TrackPopupMenu(nullptr, 0, 10, 10, 0, owner.hwnd(), nullptr));
    EXPECT_FALSE(win16::TrackPopupMenu(menu, 0, 10, 10, 0, nullptr, nullptr));
    win16::DestroyMenu(menu);
    EXPECT_FALSE(win16::TrackPopupMenu(menu, 0, 10, 10, 0, owner.hwnd(), nullptr)) << "a destroyed menu";
}

// The hidden owner is the foreground window while the menu is open; afterwards the window
// that was in the foreground has it again, and the owner finds a null message in its queue.
TEST(TrackPopupMenu, GivesTheForegroundBackAfterTracking)
{
    SysRecorder form(win16::WS_OVERLAPPEDWINDOW | win16::WS_VISIBLE);
    ::SetForegroundWindow(form.hwnd());
    ASSERT_TRUE(wait_until([&] { return ::GetForegroundWindow() == form.hwnd(); }, 2000));
    ApiRecorder owner;
    win16::HMENU menu = win16::CreatePopupMenu();
    win16::AppendMenu(menu, win16::MF_STRING, 1, "One");
    HWND foreground_while_open = nullptr;
    std::thread user([&] {
        if (wait_until([] { return !menu_windows().empty(); })) {
            settle();
            foreground_while_open = ::GetForegroundWindow();
        }
        tap_key(VK_ESCAPE);
    });
    win16::TrackPopupMenu(menu, 0, 100, 100, 0, owner.hwnd(), nullptr);
    user.join();
    win16::DestroyMenu(menu);
    EXPECT_EQ(foreground_while_open, owner.sys_hwnd());
    EXPECT_EQ(::GetForegroundWindow(), form.hwnd());
    owner.records().clear();
    pump_api_messages();
    EXPECT_EQ(records_of(owner.records(), win16::WM_NULL).size(), 1u);
}

// The DESIGN template compiled into tarvik.dll by windres, run with an API dialog procedure.
struct DialogSeen {
    int init_calls = 0;
    win16::LPARAM init_param = 0;
    std::string list_class;
    std::string caption;
};
DialogSeen s_dialog_seen;

win16::LRESULT recording_dialog(win16::HWND dialog, win16::UINT message, win16::WPARAM, win16::LPARAM lparam)
{
    if (message != win16::WM_INITDIALOG)
        return 0;
    ++s_dialog_seen.init_calls;
    s_dialog_seen.init_param = lparam;
    char text[64] = {};
    win16::GetClassName(win16::GetDlgItem(dialog, 1010), text, sizeof text);
    s_dialog_seen.list_class = text;
    win16::GetWindowText(dialog, text, sizeof text);
    s_dialog_seen.caption = text;
    win16::EndDialog(dialog, 7);
    return 1;
}

TEST(DialogBoxParam, RunsATemplateOfTheModulesResources)
{
    win16::HINSTANCE module = win16::LoadLibrary(TARVIK_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    s_dialog_seen = {};
    EXPECT_EQ(win16::DialogBoxParam(module, "DESIGN", nullptr, recording_dialog, 0x1234), 7);
    EXPECT_EQ(s_dialog_seen.init_calls, 1);
    EXPECT_EQ(s_dialog_seen.init_param, 0x1234);
    EXPECT_STREQ(s_dialog_seen.list_class.c_str(), "ListBox");
    EXPECT_EQ(s_dialog_seen.caption, "Tarvik Design Window");
    EXPECT_EQ(win16::DialogBoxParam(module, "NO_SUCH_TEMPLATE", nullptr, recording_dialog, 0), -1);
    win16::HBITMAP arrow = win16::LoadBitmap(module, win16::MAKEINTRESOURCE(101));
    EXPECT_NE(arrow, nullptr) << "the arrow bitmaps are resources too";
    win16::BITMAP info {};
    EXPECT_EQ(win16::GetObject(arrow, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 15);
    EXPECT_EQ(info.bmHeight, 15);
    win16::DeleteObject(arrow);
    win16::FreeLibrary(module);
}

} // namespace

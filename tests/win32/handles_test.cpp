// Window handles cut to 16 bits, as the control's 16-bit window-handle fields hold them,
// still address their window on Win32; once the window is gone the cut handle is no window.
#include <gtest/gtest.h>

#include "support/recorders.h"

namespace {

using wine_tests::ApiRecorder;

win16::HWND cut(win16::HWND hwnd) { return win16::window_handle_from_word(win16::window_handle_to_word(hwnd)); }

TEST(CutWindowHandle, AddressesTheWindowThroughTheAdapter)
{
    ApiRecorder window;
    auto full = reinterpret_cast<std::uintptr_t>(window.hwnd());
    ASSERT_NE(full >> 16, 0u) << "expected a handle with high bits set, so that cutting it changes it; got "
                              << wine_tests::hex(full);
    win16::HWND short_handle = cut(window.hwnd());
    ASSERT_NE(short_handle, window.hwnd());

    EXPECT_TRUE(win16::IsWindow(short_handle));
    win16::SetWindowLong(window.hwnd(), 0, 0x12345678);
    EXPECT_EQ(win16::GetWindowLong(short_handle, 0), 0x12345678) << "the extra bytes at offset 0 through the cut handle";
    EXPECT_NE(win16::GetWindowLong(short_handle, win16::GWL_STYLE) & static_cast<win16::LONG>(win16::WS_POPUP), 0);
    char name[64] = {};
    EXPECT_GT(win16::GetClassName(short_handle, name, sizeof name), 0);
    EXPECT_STREQ(name, ApiRecorder::class_name());
}

TEST(CutWindowHandle, OfADestroyedWindowIsNoWindow)
{
    win16::HWND short_handle = nullptr;
    win16::HWND full_handle = nullptr;
    {
        ApiRecorder window;
        full_handle = window.hwnd();
        short_handle = cut(full_handle);
        ASSERT_TRUE(win16::IsWindow(short_handle));
    }
    EXPECT_FALSE(win16::IsWindow(full_handle));
    EXPECT_FALSE(win16::IsWindow(short_handle));
    char name[64] = {};
    EXPECT_EQ(win16::GetClassName(short_handle, name, sizeof name), 0);
}

// The class keeps exactly the extra bytes asked for: the adapter adds none of its own to
// the window, so offset 0 is the caller's and the bytes end after 4.
TEST(WindowExtraBytes, AreTheCallersOnly)
{
    ApiRecorder window;
    EXPECT_EQ(::GetClassLongA(window.sys_hwnd(), GCL_CBWNDEXTRA), 4);
    ::SetLastError(0);
    win16::SetWindowLong(window.hwnd(), 4, 1);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << "offset 4 is past the 4 extra bytes";
}

} // namespace

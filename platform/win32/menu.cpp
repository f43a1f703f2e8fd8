// Pop-up menus. The API's TrackPopupMenu differs from the system's in two ways that the
// adapter makes good here:
//  - the rectangle argument: a click inside it leaves the menu open. The system ignores the
//    argument, so a menu message filter swallows such clicks before the menu loop sees them;
//  - a menu owned by a window that is not the foreground window (the control's owner is a
//    hidden window) is not closed by a click elsewhere. The owner is made the foreground
//    window for the tracking and a null message posted to it afterwards; the window that
//    was in the foreground before gets it back.
#include "platform/win32/win32.h"

namespace win32 {
namespace {

// The rectangle of the menu being tracked on this thread, in screen coordinates.
thread_local const ::RECT* s_click_region = nullptr;

bool is_mouse_button_message(UINT message)
{
    switch (message) {
    case win16::WM_LBUTTONDOWN:
    case win16::WM_LBUTTONUP:
    case win16::WM_LBUTTONDBLCLK:
    case win16::WM_RBUTTONDOWN:
    case win16::WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// True when the point lies on one of the open menu's windows (class "#32768").
bool over_menu_window(POINT point)
{
    HWND hit = ::WindowFromPoint(point);
    char name[16] = {};
    return hit != nullptr && ::GetClassNameA(hit, name, sizeof name) > 0 && ::lstrcmpA(name, "#32768") == 0;
}

// Runs inside the menu loop for every message it is about to handle; answering non-zero
// makes the loop drop the message.
LRESULT CALLBACK click_region_filter(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == MSGF_MENU && s_click_region != nullptr) {
        const auto* message = reinterpret_cast<const ::MSG*>(lparam);
        if (is_mouse_button_message(message->message) && ::PtInRect(s_click_region, message->pt)
            && !over_menu_window(message->pt))
            return 1;
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// Keeps clicks inside a rectangle from closing the menu for the scope of one tracking.
class ClickRegionScope {
public:
    explicit ClickRegionScope(const ::RECT* region)
    {
        if (region == nullptr)
            return;
        m_region = *region;
        m_hook = ::SetWindowsHookExA(WH_MSGFILTER, click_region_filter, nullptr, ::GetCurrentThreadId());
        if (m_hook != nullptr)
            s_click_region = &m_region;
    }
    ~ClickRegionScope()
    {
        if (m_hook == nullptr)
            return;
        s_click_region = nullptr;
        ::UnhookWindowsHookEx(m_hook);
    }
    ClickRegionScope(const ClickRegionScope&) = delete;
    ClickRegionScope& operator=(const ClickRegionScope&) = delete;

private:
    ::RECT m_region {};
    HHOOK m_hook = nullptr;
};

// Makes the owner the foreground window for the scope of one tracking.
class ForegroundOwnerScope {
public:
    explicit ForegroundOwnerScope(HWND owner)
        : m_owner(owner)
        , m_previous(::GetForegroundWindow())
    {
        ::SetForegroundWindow(owner);
    }
    ~ForegroundOwnerScope()
    {
        // The null message makes the system switch tasks properly after the menu closed.
        ::PostMessageA(m_owner, win16::WM_NULL, 0, 0);
        if (m_previous != nullptr && m_previous != m_owner && ::IsWindow(m_previous)
            && ::GetForegroundWindow() == m_owner)
            ::SetForegroundWindow(m_previous);
    }
    ForegroundOwnerScope(const ForegroundOwnerScope&) = delete;
    ForegroundOwnerScope& operator=(const ForegroundOwnerScope&) = delete;

private:
    HWND m_owner;
    HWND m_previous;
};

} // namespace
} // namespace win32

namespace win16 {

HMENU CreatePopupMenu() { return win32::api(::CreatePopupMenu()); }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text)
{
    return ::AppendMenuA(win32::sys(menu), flags, id_or_submenu, text) ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU menu) { return ::DestroyMenu(win32::sys(menu)) ? TRUE : FALSE; }
BOOL IsMenu(HMENU menu) { return ::IsMenu(win32::sys(menu)) ? TRUE : FALSE; }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, const RECT* rect)
{
    ::HWND owner_window = win32::sys(owner);
    if (!::IsWindow(owner_window) || !::IsMenu(win32::sys(menu)))
        return FALSE;
    win32::ForegroundOwnerScope foreground(owner_window);
    win32::ClickRegionScope region(win32::sys(rect));
    return ::TrackPopupMenu(win32::sys(menu), flags, x, y, 0, owner_window, nullptr) ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) { return ::GetMenuItemCount(win32::sys(menu)); }

// The system answers -1 for a submenu item and for no item; the API's 16-bit answer is 0xFFFF.
UINT GetMenuItemID(HMENU menu, int position) { return static_cast<UINT>(::GetMenuItemID(win32::sys(menu), position)); }
UINT GetMenuState(HMENU menu, UINT item, UINT flags) { return static_cast<UINT>(::GetMenuState(win32::sys(menu), item, flags)); }

int GetMenuString(HMENU menu, UINT item, char* buffer, int max_count, UINT flags)
{
    return ::GetMenuStringA(win32::sys(menu), item, buffer, max_count, flags);
}

HMENU GetSubMenu(HMENU menu, int position) { return win32::api(::GetSubMenu(win32::sys(menu), position)); }

} // namespace win16

// Sending, posting and retrieving messages, and default processing, in the API's 16-bit
// form; the parameters are translated at every crossing (messages.h).
#include <cstring>

#include "platform/win32/messages.h"

namespace win32 {
namespace {

// The last message GetMessage or PeekMessage handed out, in both forms, so that
// TranslateMessage and DispatchMessage pass the system its original parameters.
struct RetrievedMessage {
    ::MSG sys {};
    win16::MSG api {};
    bool valid = false;
};
thread_local RetrievedMessage s_retrieved;

win16::MSG to_api_msg(const ::MSG& sys_msg, bool& representable)
{
    win16::MSG result {};
    TranslationStorage storage;
    ApiMessage message;
    representable = to_api({ sys_msg.message, sys_msg.wParam, sys_msg.lParam }, message, storage);
    result.hwnd = api(sys_msg.hwnd);
    result.message = message.message;
    result.wParam = message.wparam;
    result.lParam = message.lparam;
    result.time = sys_msg.time;
    result.pt = { sys_msg.pt.x, sys_msg.pt.y };
    return result;
}

bool same_api_msg(const win16::MSG& a, const win16::MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam && a.time == b.time;
}

// The system form of a message a caller hands back: the original when it is the one last
// retrieved, otherwise a translation (whose storage the caller provides).
::MSG to_sys_msg(const win16::MSG& api_msg, TranslationStorage& storage)
{
    if (s_retrieved.valid && same_api_msg(api_msg, s_retrieved.api))
        return s_retrieved.sys;
    ::MSG result {};
    SysMessage message = to_sys({ api_msg.message, api_msg.wParam, api_msg.lParam }, storage);
    result.hwnd = sys(api_msg.hwnd);
    result.message = message.message;
    result.wParam = message.wparam;
    result.lParam = message.lparam;
    result.time = api_msg.time;
    result.pt = { api_msg.pt.x, api_msg.pt.y };
    return result;
}

// Stores a retrieved message for the caller. A message the API cannot express is shown as
// WM_NULL; dispatching that WM_NULL dispatches the original.
void hand_out(const ::MSG& sys_msg, win16::MSG* out)
{
    bool representable = true;
    win16::MSG api_msg = to_api_msg(sys_msg, representable);
    if (!representable) {
        api_msg.message = win16::WM_NULL;
        api_msg.wParam = 0;
        api_msg.lParam = 0;
    }
    s_retrieved = { sys_msg, api_msg, true };
    if (out != nullptr)
        *out = api_msg;
}

} // namespace
} // namespace win32

namespace win16 {

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    win32::TranslationStorage storage;
    win32::SysMessage m = win32::to_sys({ message, wparam, lparam }, storage);
    return win32::narrow(::SendMessageA(win32::sys(hwnd), m.message, m.wparam, m.lparam));
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // A posted message outlives this call, so one whose parameters point into translation
    // storage cannot be posted in the system's form.
    if (message == WM_DRAWITEM)
        return FALSE;
    win32::TranslationStorage storage;
    win32::SysMessage m = win32::to_sys({ message, wparam, lparam }, storage);
    return ::PostMessageA(win32::sys(hwnd), m.message, m.wparam, m.lparam) ? TRUE : FALSE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    ::HWND target = win32::sys(hwnd);
    if (win32::InFlightMessage* in_flight = win32::in_flight_match(target, { message, wparam, lparam })) {
        in_flight->default_result = ::DefWindowProcA(in_flight->hwnd, in_flight->sys.message, in_flight->sys.wparam,
            in_flight->sys.lparam);
        in_flight->default_called = true;
        return win32::narrow(in_flight->default_result);
    }
    win32::TranslationStorage storage;
    win32::SysMessage m = win32::to_sys({ message, wparam, lparam }, storage);
    return win32::narrow(::DefWindowProcA(target, m.message, m.wparam, m.lparam));
}

// Every procedure the API hands out is an API procedure: call it directly.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (proc == nullptr)
        return 0;
    return proc(hwnd, message, wparam, lparam);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max)
{
    ::MSG sys_msg {};
    ::BOOL result = ::GetMessageA(&sys_msg, win32::sys(hwnd), filter_min, filter_max);
    if (result == -1)
        return -1;
    win32::hand_out(sys_msg, msg);
    return result ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove)
{
    ::MSG sys_msg {};
    if (!::PeekMessageA(&sys_msg, win32::sys(hwnd), filter_min, filter_max, remove))
        return FALSE;
    win32::hand_out(sys_msg, msg);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    win32::TranslationStorage storage;
    ::MSG sys_msg = win32::to_sys_msg(*msg, storage);
    return ::TranslateMessage(&sys_msg) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    win32::TranslationStorage storage;
    ::MSG sys_msg = win32::to_sys_msg(*msg, storage);
    return win32::narrow(::DispatchMessageA(&sys_msg));
}

void PostQuitMessage(int exit_code) { ::PostQuitMessage(exit_code); }

} // namespace win16

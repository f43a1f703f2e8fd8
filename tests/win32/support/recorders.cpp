// Recording windows for the adapter's tests.
#include "support/recorders.h"

#include <cstdio>
#include <map>

namespace wine_tests {
namespace {

constexpr const char* kApiClass = "WINE_TEST_API_RECORDER";
constexpr const char* kSysClass = "WINE_TEST_SYS_RECORDER";

std::map<win16::HWND, std::vector<ApiRecord>> s_api_records;
std::map<HWND, std::vector<SysRecord>> s_sys_records;

win16::LRESULT api_recorder_proc(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam)
{
    if (!is_noise(message))
        s_api_records[hwnd].push_back({ message, wparam, lparam });
    return win16::DefWindowProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK sys_recorder_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!is_noise(message))
        s_sys_records[hwnd].push_back({ message, wparam, lparam });
    return ::DefWindowProcA(hwnd, message, wparam, lparam);
}

win16::HINSTANCE program_instance() { return win32::api(::GetModuleHandleA(nullptr)); }

void register_classes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    win16::WNDCLASS api_class {};
    api_class.lpfnWndProc = api_recorder_proc;
    api_class.cbWndExtra = 4;
    api_class.hInstance = program_instance();
    api_class.lpszClassName = kApiClass;
    win16::RegisterClass(&api_class);
    WNDCLASSA sys_class {};
    sys_class.lpfnWndProc = sys_recorder_proc;
    sys_class.hInstance = ::GetModuleHandleA(nullptr);
    sys_class.lpszClassName = kSysClass;
    ::RegisterClassA(&sys_class);
}

} // namespace

bool is_noise(UINT message)
{
    switch (message) {
    case 0x0024:  // WM_GETMINMAXINFO
    case 0x0081:  // WM_NCCREATE
    case 0x0083:  // WM_NCCALCSIZE
    case 0x0046:  // WM_WINDOWPOSCHANGING
    case 0x0047:  // WM_WINDOWPOSCHANGED
    case 0x0003:  // WM_MOVE
    case 0x0005:  // WM_SIZE
    case 0x0085:  // WM_NCPAINT
    case 0x0014:  // WM_ERASEBKGND
    case 0x000F:  // WM_PAINT
    case 0x007F:  // WM_GETICON
    case 0x0084:  // WM_NCHITTEST
    case 0x0200:  // WM_MOUSEMOVE
    case 0x02A3:  // WM_MOUSELEAVE
    case 0x00A0:  // WM_NCMOUSEMOVE
    case 0x0281:  // WM_IME_SETCONTEXT
    case 0x0282:  // WM_IME_NOTIFY
    case 0x031F:  // WM_DWMNCRENDERINGCHANGED
    case 0x0086:  // WM_NCACTIVATE
    case 0x001C:  // WM_ACTIVATEAPP
    case 0x0018:  // WM_SHOWWINDOW
    case 0x0001:  // WM_CREATE
    case 0x0002:  // WM_DESTROY
    case 0x0082:  // WM_NCDESTROY
    case 0x0007:  // WM_SETFOCUS
    case 0x0008:  // WM_KILLFOCUS
    case 0x0210:  // WM_PARENTNOTIFY
    case 0x0030:  // WM_SETFONT
    case 0x0055:  // WM_NOTIFYFORMAT
    case 0x0129:  // WM_QUERYUISTATE
    case 0x0127:  // WM_CHANGEUISTATE
    case 0x0128:  // WM_UPDATEUISTATE
    case 0x0135:  // WM_CTLCOLORBTN
    case 0x0138:  // WM_CTLCOLORSTATIC
    case 0x0133:  // WM_CTLCOLOREDIT
    case 0x0134:  // WM_CTLCOLORLISTBOX
        return true;
    default:
        return false;
    }
}

ApiRecorder::ApiRecorder(win16::DWORD style, win16::HWND parent)
{
    register_classes();
    m_hwnd = win16::CreateWindow(kApiClass, "api recorder", style, 10, 10, 200, 150, parent, nullptr, program_instance(), nullptr);
    s_api_records[m_hwnd].clear();
}

ApiRecorder::~ApiRecorder()
{
    if (win16::IsWindow(m_hwnd))
        win16::DestroyWindow(m_hwnd);
    s_api_records.erase(m_hwnd);
}

std::vector<ApiRecord>& ApiRecorder::records() { return s_api_records[m_hwnd]; }
const char* ApiRecorder::class_name() { return kApiClass; }

SysRecorder::SysRecorder(DWORD style, HWND parent)
{
    register_classes();
    m_hwnd = ::CreateWindowExA(0, kSysClass, "sys recorder", style, 10, 10, 200, 150, parent, nullptr,
        ::GetModuleHandleA(nullptr), nullptr);
    s_sys_records[m_hwnd].clear();
}

SysRecorder::~SysRecorder()
{
    if (::IsWindow(m_hwnd))
        ::DestroyWindow(m_hwnd);
    s_sys_records.erase(m_hwnd);
}

std::vector<SysRecord>& SysRecorder::records() { return s_sys_records[m_hwnd]; }

std::vector<ApiRecord> records_of(const std::vector<ApiRecord>& records, win16::UINT message)
{
    std::vector<ApiRecord> out;
    for (const ApiRecord& r : records)
        if (r.message == message)
            out.push_back(r);
    return out;
}

std::vector<SysRecord> records_of(const std::vector<SysRecord>& records, UINT message)
{
    std::vector<SysRecord> out;
    for (const SysRecord& r : records)
        if (r.message == message)
            out.push_back(r);
    return out;
}

int pump_api_messages()
{
    int count = 0;
    win16::MSG msg {};
    while (win16::PeekMessage(&msg, nullptr, 0, 0, win16::PM_REMOVE)) {
        win16::TranslateMessage(&msg);
        win16::DispatchMessage(&msg);
        ++count;
    }
    return count;
}

std::string hex(unsigned long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

} // namespace wine_tests

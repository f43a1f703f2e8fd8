// Recording windows for the adapter's tests.
#include "support/recorders.h"

#include <cstdio>
#include <map>

namespace wine_tests {
namespace {

// Logs the messages that reach two kinds of test window, in maps keyed by window handle that the
// window procedures and the recorder objects share. Constructing a recorder registers the classes
// if needed, creates the window and empties its log; from then on the procedure appends what
// is_noise lets through. The maps have no lock, so recorders, their messages and their readers
// belong on one thread. Posted messages reach a log only once they are dispatched, which
// pump_api_messages does.
constexpr const char* kApiClass = "WINE_TEST_API_RECORDER";
constexpr const char* kSysClass = "WINE_TEST_SYS_RECORDER";

// Keyed by handle because messages already arrive while the window is being created, before the
// recorder has stored its m_hwnd.
std::map<win16::HWND, std::vector<ApiRecord>> s_api_records;
std::map<HWND, std::vector<SysRecord>> s_sys_records;

win16::LRESULT api_recorder_proc(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam)
{
    // The filter affects the log alone; default processing gets the noise too, which creation,
    // painting and sizing depend on.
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
    // The first recorder of either kind registers both classes; the flag lasts for the process,
    // since a class name cannot be registered twice for one module.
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
    // One list serves both window kinds. Creation, destruction, focus and show messages are in it,
    // so looking for WM_SETFOCUS in a log with records_of finds nothing.
    switch (message) {
    case WM_GETMINMAXINFO:
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case win16::WM_MOVE:
    case win16::WM_SIZE:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case win16::WM_PAINT:
    case WM_GETICON:
    case WM_NCHITTEST:
    case win16::WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_NCMOUSEMOVE:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_DWMNCRENDERINGCHANGED:
    case WM_NCACTIVATE:
    case WM_ACTIVATEAPP:
    case win16::WM_SHOWWINDOW:
    case win16::WM_CREATE:
    case win16::WM_DESTROY:
    case win16::WM_NCDESTROY:
    case win16::WM_SETFOCUS:
    case win16::WM_KILLFOCUS:
    case WM_PARENTNOTIFY:
    case win16::WM_SETFONT:
    case WM_NOTIFYFORMAT:
    case WM_QUERYUISTATE:
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return true;
    default:
        return false;
    }
}

ApiRecorder::ApiRecorder(win16::DWORD style, win16::HWND parent)
{
    register_classes();
    m_hwnd = win16::CreateWindow(kApiClass, "api recorder", style, 10, 10, 200, 150, parent, nullptr, program_instance(), nullptr);
    // Creation may have logged messages under this handle already. Clearing them makes the log
    // start empty, and also makes sure that the entry exists.
    s_api_records[m_hwnd].clear();
}

ApiRecorder::~ApiRecorder()
{
    // A test may have destroyed the window itself. The log is erased last, because messages sent
    // during destruction would otherwise create the entry again.
    if (win16::IsWindow(m_hwnd))
        win16::DestroyWindow(m_hwnd);
    s_api_records.erase(m_hwnd);
}

// This is the live log, not a copy: a test can clear it between steps, but a message recorded
// during iteration can move the elements.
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
    // Takes messages for all windows of the thread and returns as soon as the queue is empty.
    // Messages posted by a handler during the loop are delivered and counted too.
    while (win16::PeekMessage(&msg, nullptr, 0, 0, win16::PM_REMOVE)) {
        win16::TranslateMessage(&msg);
        win16::DispatchMessage(&msg);
        ++count;
    }
    return count;
}

std::string hex(unsigned long long value)
{
    // Room for "0x", the 16 digits of a 64-bit value and the terminator; 255 gives "0xff".
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

} // namespace wine_tests

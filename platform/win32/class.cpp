// Window classes: an API class becomes a system class whose procedure is one thunk. The
// thunk finds the class's API procedure by the class's atom and module, translates the
// message to the 16-bit form and calls it. The system class has exactly the caller's extra
// bytes, so SetWindowLong(hwnd, 0, value) addresses them as on the 16-bit platform.
#include <vector>

#include "platform/win32/window_procedures.h"

namespace win32 {
namespace {

// One registered API class: the system names it by atom and module.
struct ClassEntry {
    ATOM atom = 0;
    HINSTANCE instance = nullptr;
    win16::WNDPROC procedure = nullptr;
};

// Classes are registered and looked up on the user-interface thread; the lock only keeps
// a test's helper thread (which creates no windows of these classes) from seeing a torn list.
SRWLOCK s_lock = SRWLOCK_INIT;
std::vector<ClassEntry> s_classes;

win16::WNDPROC class_procedure(HWND hwnd)
{
    auto atom = static_cast<ATOM>(::GetClassWord(hwnd, GCW_ATOM));
    auto instance = reinterpret_cast<HINSTANCE>(::GetClassLongPtrA(hwnd, GCLP_HMODULE));
    win16::WNDPROC found = nullptr;
    ::AcquireSRWLockShared(&s_lock);
    for (const ClassEntry& entry : s_classes) {
        if (entry.atom == atom && entry.instance == instance) {
            found = entry.procedure;
            break;
        }
    }
    ::ReleaseSRWLockShared(&s_lock);
    return found;
}

void add_class(ClassEntry entry)
{
    ::AcquireSRWLockExclusive(&s_lock);
    s_classes.push_back(entry);
    ::ReleaseSRWLockExclusive(&s_lock);
}

void remove_class(ATOM atom, HINSTANCE instance)
{
    ::AcquireSRWLockExclusive(&s_lock);
    std::erase_if(s_classes, [&](const ClassEntry& entry) { return entry.atom == atom && entry.instance == instance; });
    ::ReleaseSRWLockExclusive(&s_lock);
}

LRESULT CALLBACK thunk_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    win16::WNDPROC procedure = class_procedure(hwnd);
    if (procedure == nullptr)
        return ::DefWindowProcA(hwnd, message, wparam, lparam);
    return call_api_procedure(procedure, hwnd, message, wparam, lparam);
}

} // namespace

LRESULT call_api_procedure(win16::WNDPROC procedure, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
    Unexpressible unexpressible)
{
    TranslationStorage storage;
    InFlightMessage in_flight;
    in_flight.hwnd = hwnd;
    in_flight.sys = { message, wparam, lparam };
    if (!to_api(in_flight.sys, in_flight.api, storage)) {
        if (unexpressible == Unexpressible::not_handled)
            return 0;
        return ::DefWindowProcA(hwnd, message, wparam, lparam);
    }
    InFlightScope scope(in_flight);
    win16::LRESULT answer = procedure(api(hwnd), in_flight.api.message, in_flight.api.wparam, in_flight.api.lparam);
    return thunk_answer(in_flight, answer);
}

} // namespace win32

namespace win16 {

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->cbClsExtra < 0 || wc->cbWndExtra < 0)
        return 0;
    ::WNDCLASSA system {};
    system.style = wc->style;
    system.lpfnWndProc = win32::thunk_window_procedure;
    system.cbClsExtra = wc->cbClsExtra;
    system.cbWndExtra = wc->cbWndExtra;
    // The system files a class without a module under the program's.
    system.hInstance = wc->hInstance != nullptr ? win32::sys(wc->hInstance) : ::GetModuleHandleA(nullptr);
    system.hIcon = win32::sys(wc->hIcon);
    system.hCursor = win32::sys(wc->hCursor);
    system.hbrBackground = reinterpret_cast<::HBRUSH>(wc->hbrBackground);
    system.lpszMenuName = wc->lpszMenuName;
    system.lpszClassName = wc->lpszClassName;
    ::ATOM atom = ::RegisterClassA(&system);
    if (atom != 0)
        win32::add_class({ atom, system.hInstance, wc->lpfnWndProc });
    return atom;
}

BOOL UnregisterClass(const char* class_name, HINSTANCE instance)
{
    ::WNDCLASSEXA info {};
    info.cbSize = sizeof info;
    auto atom = static_cast<::ATOM>(::GetClassInfoExA(win32::sys(instance), class_name, &info));
    if (!::UnregisterClassA(class_name, win32::sys(instance)))
        return FALSE;
    win32::remove_class(atom, info.hInstance);
    return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int max_count)
{
    return ::GetClassNameA(win32::sys(hwnd), buffer, max_count);
}

} // namespace win16

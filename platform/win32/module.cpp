// Modules: loading by path, entry points by name, and the module that holds an address.
#include "platform/win32/win32.h"

namespace win16 {

HINSTANCE LoadLibrary(const char* path) { return win32::api(::LoadLibraryA(path)); }
BOOL FreeLibrary(HINSTANCE module) { return ::FreeLibrary(win32::sys(module)) ? TRUE : FALSE; }

FARPROC GetProcAddress(HINSTANCE module, const char* name)
{
    return reinterpret_cast<FARPROC>(::GetProcAddress(win32::sys(module), name));
}

HINSTANCE GetModuleOfAddress(const void* address)
{
    ::HMODULE module = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<const char*>(address), &module))
        return nullptr;
    return win32::api(module);
}

} // namespace win16

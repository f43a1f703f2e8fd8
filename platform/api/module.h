// Loading modules by path and finding their entry points by name.
#pragma once

#include "platform/api/types.h"

namespace win16 {

// Loads the module; a module's resources (dialog templates, bitmaps) are found through the
// instance handle. Null when the file cannot be loaded.
HINSTANCE LoadLibrary(const char* path);
BOOL FreeLibrary(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, const char* name);
// The instance handle of the module that holds the given address (null when none).
HINSTANCE GetModuleOfAddress(const void* address);

} // namespace win16

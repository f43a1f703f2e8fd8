// The text functions: the system's own, so that formatting and collation are the platform's.
#include <cstdarg>

#include "platform/win32/win32.h"

namespace win16 {

// The system stops at 1023 characters and terminates the buffer, but then answers 1024
// (measured); the API answers the number of characters written.
int wsprintf(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int written = ::wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    if (written < 0 || written >= 1024)
        written = ::lstrlenA(buffer);
    return written;
}

int lstrcmp(const char* a, const char* b) { return ::lstrcmpA(a, b); }
char* lstrcpy(char* dest, const char* source) { return ::lstrcpyA(dest, source); }
char* lstrcat(char* dest, const char* source) { return ::lstrcatA(dest, source); }
int lstrlen(const char* text) { return text == nullptr ? 0 : ::lstrlenA(text); }

} // namespace win16

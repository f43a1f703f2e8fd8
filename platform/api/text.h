// The platform's text functions.
#pragma once

#include "platform/api/types.h"

namespace win16 {

// Formats like the platform: %s, %d, %u, %x, %c, %%, flags '-' and '0', width and precision
// (%-90.90s pads to 90 and cuts after 90). The result is at most 1024 bytes with its
// terminator, as on the platform; answers the number of characters written.
int wsprintf(char* buffer, const char* format, ...);
// Compares by the platform's case-sensitive collation of the ANSI code page.
int lstrcmp(const char* a, const char* b);
char* lstrcpy(char* dest, const char* source);
char* lstrcat(char* dest, const char* source);
int lstrlen(const char* text); // a null pointer counts 0

} // namespace win16

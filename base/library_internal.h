// BASE_LIBRARY_INTERNAL marks a function that only its own shared library calls: on ELF it
// is then called directly, with no symbol to bind when the process first calls it (PE has no
// such visibility; there the mark is empty).
#pragma once

#if defined(_WIN32)
#define BASE_LIBRARY_INTERNAL
#else
#define BASE_LIBRARY_INTERNAL [[gnu::visibility("hidden")]]
#endif

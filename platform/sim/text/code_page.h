// The ANSI code page the sim's text is in (1252): the Unicode character of each byte.
#pragma once

#include <cstdint>

namespace sim::text {

// The Unicode character code page 1252 gives a byte; the five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
char32_t unicode_of(unsigned char byte);

} // namespace sim::text

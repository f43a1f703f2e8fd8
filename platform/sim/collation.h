// The platform's case-sensitive collation of the ANSI code page (Windows-1252), as lstrcmp
// applies it. Answers -1, 0 or 1.
#pragma once

namespace sim {

int collate(const char* a, const char* b);

} // namespace sim

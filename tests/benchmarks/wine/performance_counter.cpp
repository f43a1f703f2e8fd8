// QueryPerformanceCounter, divided by QueryPerformanceFrequency.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "tests/benchmarks/wine/performance_counter.h"

namespace bench {

// Converts the running tick count to seconds from an arbitrary start, so only the difference
// between two calls means anything.
double performance_counter_seconds()
{
    // Asked for once, on the first call.
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

} // namespace bench

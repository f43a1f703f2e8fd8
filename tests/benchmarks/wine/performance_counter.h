// The platform's high-resolution counter (QueryPerformanceCounter), in seconds. Kept in a
// file of its own so that the system headers meet nothing else.
#pragma once

namespace bench {

double performance_counter_seconds();

} // namespace bench

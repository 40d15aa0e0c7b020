/*
 * Reads the monotonic clock as one nanosecond count: 2 s and 5 ns give 2000000005.
 */
#include "qv8/platform/sys/PerformanceCounter.h"

#include <time.h>

namespace qv8 {

std::int64_t PerformanceCounter::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * Frequency() + now.tv_nsec;
}

}  // namespace qv8

#pragma once

#include <cstdint>

namespace qv8 {

// The high-resolution counter the links time their round trips with
// (CLOCK_MONOTONIC in nanoseconds, so the frequency is fixed).
struct PerformanceCounter {
    static std::int64_t Now();
    static constexpr std::int64_t Frequency() { return 1'000'000'000; }
};

}  // namespace qv8

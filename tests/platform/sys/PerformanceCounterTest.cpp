#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "qv8/platform/sys/PerformanceCounter.h"

namespace qv8 {
namespace {

TEST(PerformanceCounter, CountsNanosecondsForward) {
    static_assert(PerformanceCounter::Frequency() == 1'000'000'000);
    // The wall interval encloses the counter's, so it can never be shorter.
    const auto wallStart = std::chrono::steady_clock::now();
    const std::int64_t start = PerformanceCounter::Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::int64_t elapsed = PerformanceCounter::Now() - start;
    const auto wallElapsed = std::chrono::steady_clock::now() - wallStart;
    EXPECT_GE(elapsed, 5'000'000);
    EXPECT_LE(elapsed, std::chrono::duration_cast<std::chrono::nanoseconds>(wallElapsed).count());
}

}  // namespace
}  // namespace qv8

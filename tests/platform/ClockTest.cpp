/*
 * Checks that a manual clock replaces the time readings only within its override's scope.
 */
#include <gtest/gtest.h>

#include "qv8/platform/Clock.h"

namespace qv8 {
namespace {

TEST(ClockTest, AnOverrideIsInForceForItsLifetime) {
    const double before = MonotonicMilliseconds();
    {
        TManualClock manual;
        manual.SetMilliseconds(5);
        manual.SetNow(100.5);
        const TClockOverride override(manual);
        EXPECT_EQ(MonotonicMilliseconds(), 5);
        // 43200000 ms is half a day, so Now() moves from 100.5 to 101.0.
        manual.Advance(43200000);
        EXPECT_EQ(MonotonicMilliseconds(), 43200005);
        EXPECT_EQ(Now(), 101.0);
    }
    EXPECT_GE(MonotonicMilliseconds(), before);
}

}  // namespace
}  // namespace qv8

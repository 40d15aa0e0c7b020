/*
 * Checks that meter words follow an amplitude scale and that the simulated meters sweep between
 * -40 and -3 dB as time passes.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "sim/SimMeterMotion.h"

namespace qv8::sim {
namespace {

using std::chrono::milliseconds;

TEST(SimMeterMotion, LevelWordsFollowTheDevicesScale) {
    // The editor reads 0x00800000 as -24.08 dB.
    EXPECT_EQ(MeterLevelForDb(-24.0824), 0x00800000u);
    // Full scale is 2^27. The 2^23 above is a sixteenth of it, and 20 * log10(1/16) is -24.0824
    // dB.
    EXPECT_EQ(MeterLevelForDb(0.0), 0x08000000u);
}

TEST(SimMeterMotion, EveryMeterMovesWithinItsRange) {
    const std::uint32_t lowest = MeterLevelForDb(-40.0);
    const std::uint32_t highest = MeterLevelForDb(-3.0);
    std::array<std::set<std::uint32_t>, kMeterCount> seen;
    for (int step = 0; step < 60; ++step) {
        const MeterLevels levels = MovingMeterLevels(milliseconds(step * 100));
        for (std::size_t channel = 0; channel < kMeterCount; ++channel) {
            EXPECT_GE(levels[channel], lowest);
            EXPECT_LE(levels[channel], highest);
            seen[channel].insert(levels[channel]);
        }
    }
    // Within 6 s each sweeps its whole range at least once.
    for (std::size_t channel = 0; channel < kMeterCount; ++channel) {
        // The sets are sorted, so begin is the lowest and rbegin the highest sample. Samples lie
        // 100 ms apart and can miss a turning point, which the 3 dB of slack allows for.
        EXPECT_LE(*seen[channel].begin(), MeterLevelForDb(-37.0)) << "meter " << channel << " falls";
        EXPECT_GE(*seen[channel].rbegin(), MeterLevelForDb(-6.0)) << "meter " << channel << " rises";
    }
}

}  // namespace
}  // namespace qv8::sim

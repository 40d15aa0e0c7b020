#include "sim/SimMeterMotion.h"

#include <cmath>
#include <numbers>

namespace qv8::sim {

namespace {

// The 24-bit level that reads 0 dB; the device sends it in the top three
// bytes of a 32-bit word.
constexpr double kFullScale = 524288.0;
constexpr double kLowestDb = -40.0;
constexpr double kHighestDb = -3.0;

}  // namespace

std::uint32_t MeterLevelForDb(double db) {
    const double level = std::round(kFullScale * std::pow(10.0, db / 20.0));
    return static_cast<std::uint32_t>(level) << 8;
}

MeterLevels MovingMeterLevels(std::chrono::milliseconds elapsed) {
    MeterLevels levels{};
    const double seconds = std::chrono::duration<double>(elapsed).count();
    for (std::size_t channel = 0; channel < levels.size(); ++channel) {
        // Periods of 2.0 s to 5.5 s, and phases spread over the circle.
        const double period = 2.0 + 0.5 * static_cast<double>(channel);
        const double phase = 2.0 * std::numbers::pi * (seconds / period + static_cast<double>(channel) / 8.0);
        const double swing = 0.5 * (1.0 + std::sin(phase));
        levels[channel] = MeterLevelForDb(kLowestDb + swing * (kHighestDb - kLowestDb));
    }
    return levels;
}

}  // namespace qv8::sim

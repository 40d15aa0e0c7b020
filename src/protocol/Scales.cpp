#include "Scales.h"

#include <cmath>
#include <limits>

namespace qv8 {

namespace {

// The Q conversions use two slightly different bases on purpose: stored
// positions must keep mapping to the values the device and the user know.
constexpr double kQMax = 128.0;
constexpr double kQBaseToQ = 1.0594;
constexpr double kQBaseToPosition = 1.0596;
// The double 0.1, slightly above a tenth: gain values computed with it are
// never just short of their step.
constexpr double kDbPerGainStep = 0.1;

// Truncation toward zero that saturates instead of overflowing: a value
// outside int (or NaN, from a zero or negative argument) must not become
// undefined behaviour; callers clamp to their own range anyway.
int TruncToInt(long double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<long double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<long double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

double FreqIndexToHz(int index) { return 1000.0 * std::pow(kFreqRatio, index - kFreqIndex1kHz); }

int HzToFreqIndex(double hz) {
    const double a = std::log(hz * 0.001) / std::log(kFreqRatio) + kFreqIndex1kHz;
    const double whole = std::trunc(a);
    // Only a fraction above one half rounds up; exactly 0.5 stays down.
    return TruncToInt(a - whole > 0.5 ? whole + 1.0 : whole);
}

long double GainIndexToDb(int index) { return static_cast<long double>(index - kGainIndex0dB) * kDbPerGainStep; }

int DbToGainIndex(long double db) {
    // The product is formed in extended precision, where it is exact, so a
    // value just below a step (0.3 dB is 0.29999...) truncates down.
    const int steps = TruncToInt(db * 10.0L);
    if (steps > std::numeric_limits<int>::max() - kGainIndex0dB) return std::numeric_limits<int>::max();
    return steps + kGainIndex0dB;
}

double QPositionToQ(int position) {
    const int p = position & 0xFF;
    const double q = kQMax / std::pow(kQBaseToQ, kQPositionMax - p);
    return std::nearbyint(q * 100.0) / 100.0;
}

int QToQPosition(double q) {
    const double v = std::log(kQMax / q) / std::log(kQBaseToPosition);
    const int steps = TruncToInt(std::floor(v + 0.5));  // halves up
    if (steps < std::numeric_limits<int>::min() + kQPositionMax) return std::numeric_limits<int>::max();
    return kQPositionMax - steps;
}

}  // namespace qv8

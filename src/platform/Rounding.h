#pragma once

#include <cmath>
#include <limits>

#include "qv8/platform/FloatClass.h"

namespace qv8 {

// The one rounding rule of the system's geometry and colour arithmetic:
// halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values outside the int range, infinities included, are clamped to its
// nearer end rather than left undefined, and NaN gives 0.
inline int Round(double value) {
    const double rounded = std::nearbyint(value);
    if (IsNotANumber(rounded)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Drops the fraction, toward zero (-2.7 -> -2); clamped like Round.
inline int Trunc(double value) {
    const double truncated = std::trunc(value);
    if (IsNotANumber(truncated)) return 0;
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

// Integer division toward zero (-7 div 2 = -3), never toward minus infinity.
// Named so that ported arithmetic says which division it means.
constexpr int Div(int numerator, int denominator) { return numerator / denominator; }

// The remainder that goes with Div: its sign follows the numerator.
constexpr int Mod(int numerator, int denominator) { return numerator % denominator; }

// number * multiplier / divisor in 64 bits, rounded half away from zero,
// as font heights and scaled sizes are computed; a zero divisor or a result
// outside the int range gives -1.
constexpr int MulDiv(int number, int multiplier, int divisor) {
    if (divisor == 0) return -1;
    const long long product = static_cast<long long>(number) * multiplier;
    const long long half = (divisor < 0 ? -divisor : divisor) / 2;
    const bool negative = (product < 0) != (divisor < 0);
    const long long magnitude = ((product < 0 ? -product : product) + half) / (divisor < 0 ? -divisor : divisor);
    const long long result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(result);
}

}  // namespace qv8

#pragma once

// Conversions between the device's parameter indices and physical values.
// They use no locale-dependent formatting, so a decimal-comma locale gives
// the same results.

namespace qv8 {

inline constexpr int kFreqIndexMax = 300;     // 19.69 Hz .. 20159 Hz in 1/30-octave steps
inline constexpr int kFreqIndex1kHz = 170;
inline constexpr int kGainIndexMax = 240;     // -12.0 dB .. +12.0 dB in 0.1 dB steps
inline constexpr int kGainIndex0dB = 120;
inline constexpr int kQPositionMax = 100;     // Q 0.4 .. 128
inline constexpr int kShelfQPositionMax = 35; // Q 3.00, the most a shelf or cut band keeps
inline constexpr double kFreqRatio = 1.023373891996775;  // 2^(1/30)

double FreqIndexToHz(int index);
// Truncates, then rounds up only when the fraction is above one half. No clamp.
int HzToFreqIndex(double hz);
// (index - 120) x 0.1 in extended precision; the product with the double 0.1
// lies a hair beyond the tenth, so DbToGainIndex gives the index back.
long double GainIndexToDb(int index);
// dB x 10 truncated toward zero, plus 120. A typed double such as 0.3 (stored
// as 0.29999...) truncates down: 0.3 dB gives 122.
int DbToGainIndex(long double db);
// 128 / 1.0594^(100 - p), to two decimals; only the position's low byte counts.
double QPositionToQ(int position);
// 100 - round(ln(128/Q) / ln(1.0596)), halves up.
int QToQPosition(double q);

}  // namespace qv8

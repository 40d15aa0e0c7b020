#pragma once

namespace qv8 {

class Plot;

// The response of a cut filter (low cut = high pass, high cut = low pass) of
// the device, built from first- and second-order sections in a calculator.
namespace CutCurve {

inline constexpr int kLowCut = 1;   // high-pass sections, total in base, "HPF" handle
inline constexpr int kHighCut = 0;  // low-pass sections, total in base + 1, "LPF" handle
inline constexpr int kMaxSlope = 10;

// Computes the cut of kind with corner frequency hz and slope value (0
// bypassed, 1 to 10 the slope box's item index + 1) into plot: the total in
// slot base (low cut) or base + 1 (high cut), the sections in base + 3 to
// base + 7; then places the filter's handle at the corner on the 0 dB line.
// A slope outside 0 to 10 (a damaged file or device) is drawn flat, like a
// bypassed cut. A frequency that is not finite and positive draws at 1 kHz;
// one outside 1 Hz to 43.2 kHz is held at the nearer end.
void Compute(Plot& plot, int kind, int slope, double hz, int base);

}  // namespace CutCurve
}  // namespace qv8

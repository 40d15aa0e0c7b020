#pragma once

#include <array>

namespace qv8 {

// One point of a transfer plot: input level (X) and output level (Y), in dB.
struct CurvePoint {
    double x = 0;
    double y = 0;
    bool operator==(const CurvePoint&) const = default;
};

// What the gate and compressor windows draw: the transfer curve through its
// three corner points, and the operating point beside the threshold corner.
struct TransferCurve {
    std::array<CurvePoint, 3> corners;
    CurvePoint marker;
    bool operator==(const TransferCurve&) const = default;
};

// The noise gate at threshold T dB: unity gain above the threshold and a
// vertical drop to −100 dB at it: (20, 20), (T, T), (T, −100).
TransferCurve GateTransferCurve(double thresholdDb);

// The compressor at threshold T dB with the ratio of index ratioIndex:
// unity gain from −40 dB up to the threshold and slope 1 / ratio above it,
// flat at the "Limit" index limitIndex: (20, T + d), (T, T), (−40, −40) with
// d = (20 − T) / ratio, or 0 at the limit. An index outside the ratio table
// draws as the limit.
TransferCurve CompressorTransferCurve(double thresholdDb, int ratioIndex, int limitIndex);

// The threshold word of a gate threshold slider position (−180..0 → 0..180)
// and the threshold in dB a position stands for.
int GateThresholdWord(int position);
double ThresholdDb(int position);

}  // namespace qv8

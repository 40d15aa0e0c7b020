#include "dialogs/TransferCurve.h"

#include "protocol/Constants.h"

namespace qv8 {

namespace {

// The operating point is drawn just beside the threshold corner, so the
// marker does not hide the corner of the curve.
CurvePoint MarkerAt(double thresholdDb) { return {thresholdDb + 0.2, thresholdDb - 0.4}; }

}  // namespace

TransferCurve GateTransferCurve(double thresholdDb) {
    const double t = thresholdDb;
    return {{{{20, 20}, {t, t}, {t, -100}}}, MarkerAt(t)};
}

TransferCurve CompressorTransferCurve(double thresholdDb, int ratioIndex, int limitIndex) {
    const double t = thresholdDb;
    const bool inTable = ratioIndex >= 0 && ratioIndex < static_cast<int>(CompressorRatios.size());
    const double rise = ratioIndex == limitIndex || !inTable
                            ? 0.0
                            : (20 - t) / CompressorRatios[static_cast<std::size_t>(ratioIndex)].value;
    return {{{{20, t + rise}, {t, t}, {-40, -40}}}, MarkerAt(t)};
}

int GateThresholdWord(int position) { return position + 180; }

double ThresholdDb(int position) { return position * 0.5; }

}  // namespace qv8

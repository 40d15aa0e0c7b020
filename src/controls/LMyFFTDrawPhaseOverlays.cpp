/*
 * Chooses the text lines of a read-out and their offsets. ReadOutKindOfHandle turns a handle's
 * type into a kind, the kind picks the lines, and the sign of the gain picks one of two offset
 * sets, zero gain going with the negative ones.
 */
#include "controls/LMyFFTDrawPhase.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

namespace {

bool ShowsFrequencyOnly(int kind) { return kind == 5 || kind == 10 || kind == 11; }

}  // namespace

bool LMyFFTDrawPhase::DrawsHandleKind(int kind) const { return kind >= 0 && kind <= 3; }

int LMyFFTDrawPhase::ReadOutKindOfHandle(const TBandHandle& handle) const {
    // Without these two cases type 7 would become kind 6 and gain a Q line, and type 17 would
    // become kind 16, which shows nothing.
    if (handle.Type == 7) return 5;
    if (handle.Type == 17) return 6;
    return Trunc(handle.Type - 1);
}

std::vector<LMyFFTDraw::TReadOutLine> LMyFFTDrawPhase::ReadOutLayout(int kind, double gain, double x,
                                                                     float frequency, double q) const {
    const bool above = gain <= 0;
    if (kind <= 2)
        return PlaceReadOutLines(x, gain, {ReadOutQText(q), ReadOutFrequencyText(frequency), ReadOutGainText(gain)},
                                 above ? std::vector<int>{-69, -56, -43} : std::vector<int>{20, 33, 46});
    if (kind == 3 || kind == 4 || kind == 6)
        return PlaceReadOutLines(x, gain, {ReadOutQText(q), ReadOutFrequencyText(frequency)},
                                 above ? std::vector<int>{-69, -56} : std::vector<int>{20, 33});
    // A single line takes the offset closest to zero of its set, -43 or 20.
    if (ShowsFrequencyOnly(kind)) return PlaceReadOutLines(x, gain, {ReadOutFrequencyText(frequency)}, {above ? -43 : 20});
    return {};
}

std::vector<LMyFFTDraw::TReadOutLine> LMyFFTDrawPhase::SelectedReadOutLayout() const {
    const int kind = FReadOut.Kind;
    // ReadOutLayout returns no lines for a kind such as 7, so the kinds left over are laid out
    // below instead of being passed on.
    if (kind <= 2 || ShowsFrequencyOnly(kind))
        return ReadOutLayout(kind, FReadOut.Gain, FReadOut.X, FReadOut.Frequency, FReadOut.Q);
    const bool above = FReadOut.Gain <= 0;
    return PlaceReadOutLines(FReadOut.X, FReadOut.Gain,
                             {ReadOutQText(FReadOut.Q), ReadOutFrequencyText(FReadOut.Frequency)},
                             above ? std::vector<int>{-69, -56} : std::vector<int>{20, 33});
}

}  // namespace qv8

#pragma once

#include <cstdint>

#include "controls/ResponseCurve.h"

namespace qv8 {

// The fixed frequency grid every response is computed on: point i of
// kResponsePoints lies at f = 10^(log10(48000) * i / 4096) Hz, from 1 Hz up to
// 47 873.85 Hz, a logarithmic sweep up to the Nyquist frequency of the 96 kHz
// sampling.
inline constexpr double kSampleRate = 96000.0;
inline constexpr double kNyquist = 48000.0;

// Frequency in Hz of grid point i.
double GridFrequency(int i);
// The grid position of a frequency: log10(f) / log10(48000) * 4096.
double GridPosition(double frequency);

// The biquad coefficients of one filter, a0 = 1.
struct TBiquad {
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
};

// One filter slot: a first- or second-order digital filter of the device,
// given by a filter code and its parameters, with its magnitude response in
// dB kept on the grid. Codes: 1 peaking, 2 low shelf, 3 high shelf, 4 and 5
// second-order high and low pass, 6 band pass, 7 first-order all pass, 8 and
// 9 first-order low and high pass, 10 flat, 11 to 16 sections of the cut
// filters (c0, c1 their prototype coefficients), 17 second-order all pass.
// Any other code is flat.
class PlotFilter {
public:
    // C0 and C1 are single precision, as the cut-filter tables hold them.
    float C0 = 0;
    float C1 = 0;
    std::int32_t Type = 0;
    double Freq = 0;
    double Gain = 0;
    double Q = 0;
    ResponseCurve Response;

    // Stores the parameters and computes Response; C0 and C1 stay.
    void Set(double gain, double frequency, double q, int code);
    // As Set, storing c0 and c1 first (the cut-filter sections).
    void SetSection(double gain, double frequency, double q, int code, float c0, float c1);

    // The coefficients of the current parameters. Boost forms for a gain of
    // 0 dB and above; every cut form (a gain below 0, or one that is not a
    // number) is the exact inverse of the boost of the same size.
    TBiquad Coefficients() const;

private:
    void ComputeResponse();
};

}  // namespace qv8

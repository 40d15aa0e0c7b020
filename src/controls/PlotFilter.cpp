#include "controls/PlotFilter.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

namespace qv8 {

namespace {

// cos and sin of w and 2w at every grid point, computed once and shared by
// every slot of every calculator.
struct TGridTrig {
    std::array<double, kResponsePoints> Cos1, Sin1, Cos2, Sin2;

    TGridTrig() {
        for (int i = 0; i < kResponsePoints; ++i) {
            const double w = std::numbers::pi * GridFrequency(i) / kNyquist;
            Cos1[i] = std::cos(w);
            Sin1[i] = std::sin(w);
            Cos2[i] = std::cos(2 * w);
            Sin2[i] = std::sin(2 * w);
        }
    }
};

const TGridTrig& GridTrig() {
    static const TGridTrig trig;
    return trig;
}

// Natural logarithm of a positive normal double, to within an ulp, written
// without branches or library calls so that the response loop vectorises.
// The argument is split as 2^k * m with m in [sqrt(1/2), sqrt(2)), and
// ln(m) = ln((1 + s) / (1 - s)) with s = (m - 1) / (m + 1) is summed from
// the classic minimax series in s^2.
inline double LogOfNormal(double x) {
    constexpr std::uint64_t kSqrtHalfBits = 0x3FE6A09E667F3BCDULL;
    constexpr std::uint64_t kMantissaMask = 0x000FFFFFFFFFFFFFULL;
    constexpr double kLn2High = 6.93147180369123816490e-01;
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kTwo52 = 4503599627370496.0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t shifted = bits - kSqrtHalfBits;
    // The exponent k, as a double: (shifted >> 52) is k + 1023 when the
    // subtraction did not wrap, and (shifted + 1023 << 52) >> 52 never wraps
    // for a positive normal x.
    const std::uint64_t biased = (shifted + (std::uint64_t{1023} << 52)) >> 52;
    const double k = std::bit_cast<double>(biased | std::bit_cast<std::uint64_t>(kTwo52)) - kTwo52 - 1023.0;
    const double m = std::bit_cast<double>((shifted & kMantissaMask) + kSqrtHalfBits);
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (3.999999999940941908e-01 + w * (2.222219843214978396e-01 + w * 1.531383769920937332e-01));
    const double t2 = z * (6.666666666666735130e-01 +
                           w * (2.857142874366239149e-01 + w * (1.818357216161805012e-01 + w * 1.479819860511658591e-01)));
    const double r = t2 + t1;
    const double halfSquare = 0.5 * f * f;
    return s * (halfSquare + r) + k * kLn2Low - halfSquare + f + k * kLn2High;
}

// The two hot loops are built twice, for AVX2 and for plain x86-64, and the
// processor picks at load time.
#if defined(__x86_64__) && defined(__GNUC__)
#define QV8_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define QV8_VECTOR_CLONES
#endif

// |B|^2 / |A|^2 at grid point i, with B and A summed as complex numbers
// (the imaginary parts' sign drops out of the squares).
inline double SquaredMagnitudeRatio(const TBiquad& c, const double* __restrict cos1, const double* __restrict sin1,
                                    const double* __restrict cos2, const double* __restrict sin2, int i) {
    const double reB = c.B0 + c.B1 * cos1[i] + c.B2 * cos2[i];
    const double imB = c.B1 * sin1[i] + c.B2 * sin2[i];
    const double reA = 1.0 + c.A1 * cos1[i] + c.A2 * cos2[i];
    const double imA = c.A1 * sin1[i] + c.A2 * sin2[i];
    return (reB * reB + imB * imB) / (reA * reA + imA * imA);
}

// 10 log10 of the ratio at every grid point, in one branch-free pass that
// vectorises; answers whether any ratio was zero, subnormal, infinite or not
// a number (those points then hold no meaningful value).
QV8_VECTOR_CLONES bool FastDecibelResponse(const TBiquad c, const TGridTrig& trig, double* __restrict response) {
    constexpr double kDbPerNeper = 10.0 / std::numbers::ln10;
    const double* __restrict cos1 = trig.Cos1.data();
    const double* __restrict sin1 = trig.Sin1.data();
    const double* __restrict cos2 = trig.Cos2.data();
    const double* __restrict sin2 = trig.Sin2.data();
    int abnormal = 0;
    for (int i = 0; i < kResponsePoints; ++i) {
        const double ratio = SquaredMagnitudeRatio(c, cos1, sin1, cos2, sin2, i);
        abnormal |= static_cast<int>(!(ratio >= DBL_MIN)) | static_cast<int>(!(ratio <= DBL_MAX));
        response[i] = kDbPerNeper * LogOfNormal(ratio);
    }
    return abnormal != 0;
}

TBiquad Normalised(double d, double b0, double b1, double b2, double a1, double a2) {
    return {b0 / d, b1 / d, b2 / d, a1 / d, a2 / d};
}

// The boost form and its exact inverse, the cut form, share one pair of
// polynomials: the cut exchanges numerator and denominator.
TBiquad BoostOrCut(bool cut, double n0, double n1, double n2, double d0, double d1, double d2) {
    return cut ? Normalised(n0, d0, d1, d2, n1, n2) : Normalised(d0, n0, n1, n2, d1, d2);
}

}  // namespace

double GridFrequency(int i) { return std::pow(10.0, std::log10(kNyquist) * i / kResponsePoints); }

double GridPosition(double frequency) { return std::log10(frequency) / std::log10(kNyquist) * kResponsePoints; }

void PlotFilter::Set(double gain, double frequency, double q, int code) {
    Gain = gain;
    Freq = frequency;
    Q = q;
    Type = code;
    ComputeResponse();
}

void PlotFilter::SetSection(double gain, double frequency, double q, int code, float c0, float c1) {
    C0 = c0;
    C1 = c1;
    Set(gain, frequency, q, code);
}

TBiquad PlotFilter::Coefficients() const {
    const double k = std::tan(std::numbers::pi * Freq / kSampleRate);
    const double k2 = k * k;
    const double v = std::pow(10.0, std::fabs(Gain) / 20.0);
    const double sv = std::sqrt(v);
    const bool cut = !(Gain >= 0);  // a gain that is not a number takes the cut form
    const double c0 = C0;
    const double c1 = C1;
    switch (Type) {
        case 1:  // peaking: numerator 1 +- V K/Q + K^2 over 1 +- K/Q + K^2
            return BoostOrCut(cut, 1 + v * k / Q + k2, 2 * (k2 - 1), 1 - v * k / Q + k2, 1 + k / Q + k2, 2 * (k2 - 1),
                              1 - k / Q + k2);
        case 2:  // low shelf
            return BoostOrCut(cut, 1 + sv * k / Q + v * k2, 2 * (v * k2 - 1), 1 - sv * k / Q + v * k2, 1 + k / Q + k2,
                              2 * (k2 - 1), 1 - k / Q + k2);
        case 3:
            if (!cut) {
                return Normalised(1 + k / Q + k2, v + sv * k / Q + k2, 2 * (k2 - v), v - sv * k / Q + k2, 2 * (k2 - 1),
                                  1 - k / Q + k2);
            } else {
                // The inverse of the boost, with the denominator scaled by 1/V
                // so that a0 stays 1.
                const double db = v + sv * k / Q + k2;
                const double da = 1 + k / (sv * Q) + k2 / v;
                return {(1 + k / Q + k2) / db, 2 * (k2 - 1) / db, (1 - k / Q + k2) / db, 2 * (k2 / v - 1) / da,
                        (1 - k / (sv * Q) + k2 / v) / da};
            }
        case 4: return Normalised(1 + k / Q + k2, 1, -2, 1, 2 * (k2 - 1), 1 - k / Q + k2);
        case 5: return Normalised(1 + k / Q + k2, k2, 2 * k2, k2, 2 * (k2 - 1), 1 - k / Q + k2);
        case 6: return Normalised(Q * k2 + k + Q, 2 * k, 0, -2 * k, 2 * Q * (k2 - 1), Q * k2 - k + Q);
        case 7: return {(1 - k) / (1 + k), -1, 0, -(1 - k) / (1 + k), 0};
        case 8: return Normalised(1 + k, k, k, 0, k - 1, 0);
        case 9: return Normalised(1 + k, -1, 1, 0, k - 1, 0);
        case 11: return Normalised(1 + k / c0, k / c0, k / c0, 0, k / c0 - 1, 0);
        case 12: return Normalised(1 + c0 * k + k2, k2, 2 * k2, k2, 2 * (k2 - 1), 1 - c0 * k + k2);
        case 13:
            return Normalised(1 + (c0 / c1) * k + k2 / c1, k2 / c1, 2 * k2 / c1, k2 / c1, 2 * (k2 / c1 - 1),
                              1 - (c0 / c1) * k + k2 / c1);
        case 14: return Normalised(1 + c0 * k, 1, -1, 0, c0 * k - 1, 0);
        case 15: return Normalised(1 + c0 * k + k2, 1, -2, 1, 2 * (k2 - 1), 1 - c0 * k + k2);
        case 16: return Normalised(1 + c0 * k + c1 * k2, 1, -2, 1, 2 * (c1 * k2 - 1), 1 - c0 * k + c1 * k2);
        case 17: {
            const double d = 1 + k / Q + k2;
            return {(1 - k / Q + k2) / d, 2 * (k2 - 1) / d, 1, 2 * (k2 - 1) / d, (1 - k / Q + k2) / d};
        }
        default: return {};  // 10 is flat; so is any unknown code
    }
}

void PlotFilter::ComputeResponse() {
    const TBiquad c = Coefficients();
    const TGridTrig& trig = GridTrig();
    double* response = Response.OverwriteData();
    if (!FastDecibelResponse(c, trig, response)) return;
    // A zero, an infinity or not-a-number somewhere (absurd parameters): the
    // library's logarithm gives -inf, +inf or NaN as each value demands.
    for (int i = 0; i < kResponsePoints; ++i) {
        const double ratio =
            SquaredMagnitudeRatio(c, trig.Cos1.data(), trig.Sin1.data(), trig.Cos2.data(), trig.Sin2.data(), i);
        response[i] = 10.0 * std::log10(ratio);
    }
}

}  // namespace qv8

/*
 * Checks the response curve that PlotFilter computes on a logarithmic frequency grid, and the
 * sharing of points between copies of such a curve. Most tests set a filter and then read its
 * Response, in decibels, at chosen grid points. Expected values come from a binary reference file,
 * from known spot values, or from DirectResponse, which puts the filter's own coefficients through
 * the plain formula. The reference test loads the file with LoadReferences and picks the record
 * for each parameter set with FindReference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "controls/PlotFilter.h"

namespace qv8 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FrequencyGrid, RunsFromOneHertzToJustBelowNyquist) {
    // Point i lies at 48000^(i / 4096) Hz, so point 0 is 1 Hz and point 4095 falls one step short
    // of 48000. The exact position of 1000 Hz is 2624.9, which makes 2625 the point where later
    // tests read the peak of a 1000 Hz filter.
    EXPECT_DOUBLE_EQ(GridFrequency(0), 1.0);
    EXPECT_NEAR(GridFrequency(2625), 1000.1452, 5e-5);
    EXPECT_NEAR(GridFrequency(4095), 47873.85, 5e-3);
    EXPECT_NEAR(GridPosition(1000), 4096 * 3 / std::log10(48000.0), 1e-9);
    EXPECT_NEAR(GridPosition(1000), 2624.9, 0.05);
}

// One response of the committed reference file (written once by
// tools/filter-reference/make_filter_reference.py with scipy's freqz).
struct TReference {
    int Code = 0;
    int Flags = 0;  // 1: the same for any gain, 2: for any Q
    double Gain = 0, Freq = 0, Q = 0;
    float C0 = 0, C1 = 0;
    std::vector<double> Response;
};

// Reads one value in the machine's own byte order. A short read leaves the stream failed, which
// LoadReferences tests after the last record.
template <typename T>
T Read(std::ifstream& in) {
    T value{};
    in.read(reinterpret_cast<char*>(&value), sizeof value);
    return value;
}

std::vector<TReference> LoadReferences() {
    std::ifstream in(QV8_FILTER_REFERENCE, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // An unreadable file or a wrong tag gives an empty list, which the reference test turns into a
    // failure instead of passing with nothing compared.
    if (!in || std::memcmp(magic, "QVFR", 4) != 0) return {};
    const auto count = Read<std::uint32_t>(in);
    const auto points = Read<std::uint32_t>(in);
    if (points != kResponsePoints) return {};
    std::vector<TReference> references(count);
    // The order of these reads is the record layout: 2 * 4 + 3 * 8 + 2 * 4 = 40 bytes of
    // parameters, then one double for each grid point.
    for (auto& r : references) {
        r.Code = Read<std::int32_t>(in);
        r.Flags = Read<std::int32_t>(in);
        r.Gain = Read<double>(in);
        r.Freq = Read<double>(in);
        r.Q = Read<double>(in);
        r.C0 = Read<float>(in);
        r.C1 = Read<float>(in);
        r.Response.resize(points);
        in.read(reinterpret_cast<char*>(r.Response.data()), static_cast<std::streamsize>(points * sizeof(double)));
    }
    return in ? references : std::vector<TReference>{};
}

// Numbers are compared exactly, so a caller must pass the very values stored in the file. A NaN
// gain differs from every number and therefore finds only records whose Flags leave the gain out.
// The result points into the caller's vector and is null when no record fits.
const TReference* FindReference(const std::vector<TReference>& references, int code, double gain, double freq,
                                double q) {
    for (const auto& r : references) {
        if (r.Code != code || r.Freq != freq) continue;
        if (!(r.Flags & 1) && r.Gain != gain) continue;
        if (!(r.Flags & 2) && r.Q != q) continue;
        return &r;
    }
    return nullptr;
}

TEST(PlotFilter, MatchesTheIndependentReferenceEverywhere) {
    const std::vector<TReference> references = LoadReferences();
    ASSERT_FALSE(references.empty()) << "cannot read " << QV8_FILTER_REFERENCE;
    const float c0 = references.front().C0;
    const float c1 = references.front().C1;
    int compared = 0;
    for (int code = 1; code <= 17; ++code) {
        for (const double gain : {-6.0, 0.0, 6.0, kNaN}) {
            for (const double freq : {19.69, 1000.0, 20159.0}) {
                for (const double q : {0.4, 1.41, 128.0}) {
                    PlotFilter filter;
                    filter.SetSection(gain, freq, q, code, c0, c1);
                    const bool gainless = code > 3;
                    if (std::isnan(gain) && !gainless) {
                        // The cut form with a gain that is not a number: no value at all.
                        for (const double value : filter.Response) ASSERT_TRUE(std::isnan(value));
                        continue;
                    }
                    const TReference* reference = FindReference(references, code, gain, freq, q);
                    ASSERT_NE(reference, nullptr) << code << " " << gain << " " << freq << " " << q;
                    for (int i = 0; i < kResponsePoints; ++i) {
                        const double expected = reference->Response[i];
                        const double actual = filter.Response[i];
                        // The difference of two equal infinities is NaN, so infinite points are
                        // compared for equality, not by distance.
                        if (std::isinf(expected) || std::isinf(actual)) {
                            ASSERT_EQ(expected, actual);
                        } else {
                            ASSERT_NEAR(actual, expected, 1e-5)
                                << "code " << code << " gain " << gain << " f0 " << freq << " Q " << q << " point " << i;
                        }
                    }
                    ++compared;
                }
            }
        }
    }
    // Of 17 * 4 * 3 * 3 = 612 combinations, the 3 * 3 * 3 = 27 with a NaN gain and codes 1 to 3
    // have no reference, which leaves 585.
    EXPECT_EQ(compared, 17 * 4 * 3 * 3 - 3 * 3 * 3);
}

TEST(PlotFilter, PeakingSpotValuesAndBoostCutCancel) {
    PlotFilter boost;
    boost.Set(6, 1000, 1.41, 1);
    // Point 2625 lies at 1000.1452 Hz, a little beside the peak, hence slightly less than the full
    // 6 dB.
    EXPECT_NEAR(boost.Response[2625], 5.99999945, 5e-9);
    PlotFilter cut;
    cut.Set(-6, 1000, 1.41, 1);
    EXPECT_NEAR(cut.Response[2625], -5.99999945, 5e-9);
    for (int code : {1, 2, 3}) {
        boost.Set(6, 1000, 1.41, code);
        cut.Set(-6, 1000, 1.41, code);
        for (int i = 0; i < kResponsePoints; ++i) ASSERT_NEAR(boost.Response[i] + cut.Response[i], 0.0, 1e-9) << code;
    }
}

TEST(PlotFilter, FlatCodesAndZeroGainAreExactlyFlat) {
    PlotFilter filter;
    for (const int code : {10, 0, 18, -5, 1000}) {
        // A gain of 12 and coefficients of 3 and 2 would show in the curve if one of these codes
        // used them.
        filter.SetSection(12, 123.4, 7, code, 3.0f, 2.0f);
        for (const double value : filter.Response) ASSERT_EQ(value, 0.0) << code;
    }
    for (const int code : {1, 2, 3}) {
        filter.Set(0, 1000, 0.4, code);
        for (const double value : filter.Response) ASSERT_NEAR(value, 0.0, 1e-12) << code;
    }
}

TEST(PlotFilter, PassFiltersReachTheirStopBands) {
    PlotFilter filter;
    filter.Set(0, 100, 0.707, 4);
    // Point 0 is 1 Hz, two decades below the corner, where a second-order slope of 40 dB per
    // decade gives about -80 dB. Point 3000 is near 2683 Hz, 27 times the corner, where the low
    // pass below has fallen by about 57 dB.
    EXPECT_LT(filter.Response[0], -70);
    EXPECT_NEAR(filter.Response[3000], 0.0, 0.01);
    filter.Set(0, 100, 0.707, 5);
    EXPECT_NEAR(filter.Response[0], 0.0, 0.01);
    EXPECT_LT(filter.Response[3000], -50);
    filter.Set(0, 1000, 1, 6);  // the band pass peaks at +6.02 dB
    EXPECT_NEAR(filter.Response[2625], 6.02, 0.01);
}

TEST(PlotFilter, SetKeepsTheSectionCoefficientsAndSetSectionStoresThem) {
    PlotFilter filter;
    filter.SetSection(0, 500, 0.05, 12, 1.4142135f, 0.5f);
    filter.Set(3, 600, 2, 1);
    EXPECT_EQ(filter.C0, 1.4142135f);
    EXPECT_EQ(filter.C1, 0.5f);
    EXPECT_EQ(filter.Type, 1);
    EXPECT_EQ(filter.Freq, 600);
    EXPECT_EQ(filter.Gain, 3);
    EXPECT_EQ(filter.Q, 2);
}

// The response as the plain formula gives it, with the library logarithm.
double DirectResponse(const TBiquad& c, int i) {
    // The coefficients are normalised to a leading denominator term of 1. Ten times the logarithm
    // of the squared ratio equals twenty times that of the magnitude, so no square root is needed.
    const double w = 3.141592653589793 * GridFrequency(i) / kNyquist;
    const double reB = c.B0 + c.B1 * std::cos(w) + c.B2 * std::cos(2 * w);
    const double imB = c.B1 * std::sin(w) + c.B2 * std::sin(2 * w);
    const double reA = 1 + c.A1 * std::cos(w) + c.A2 * std::cos(2 * w);
    const double imA = c.A1 * std::sin(w) + c.A2 * std::sin(2 * w);
    return 10 * std::log10((reB * reB + imB * imB) / (reA * reA + imA * imA));
}

TEST(PlotFilter, ExtremeParametersFollowTheFormulaIncludingNonFiniteValues) {
    const struct {
        double gain, freq, q;
        int code;
    } cases[] = {
        {0, 1e-80, 0.7, 5},    // squared magnitudes below the normal range
        {0, 48000, 0.7, 5},    // K = tan(pi / 2)
        {1e308, 1000, 1, 1},   // V overflows
        {-400, 1000, 1, 2},    // V enormous in the cut form
        {0, -5, 1, 4},         // a negative frequency
        {0, 1000, 0, 4},       // Q of zero
        {12, 19.69, 128, 1},
    };
    PlotFilter filter;
    for (const auto& c : cases) {
        filter.Set(c.gain, c.freq, c.q, c.code);
        // The expected curve starts from the filter's own coefficients, so this test covers the
        // evaluation of the curve, not the design of the coefficients.
        const TBiquad coefficients = filter.Coefficients();
        for (int i = 0; i < kResponsePoints; ++i) {
            const double expected = DirectResponse(coefficients, i);
            const double actual = filter.Response[i];
            if (!std::isfinite(expected)) {
                // NaN equals nothing, itself included, so it needs isnan; infinities must also
                // agree in sign.
                ASSERT_TRUE(std::isnan(expected) ? std::isnan(actual) : actual == expected) << c.freq << " " << i;
            } else {
                // The tolerance grows with the level: at -800 dB it is 8e-7.
                ASSERT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << c.freq << " " << i;
            }
        }
    }
}

// Copies of a response share their points; every way of writing one must
// leave the others as they were.
TEST(ResponseCurve, WritingACopyLeavesTheOthersUnchanged) {
    PlotFilter band;
    band.Set(6, 1000, 1.41, 1);
    const ResponseCurve boost = band.Response;

    PlotFilter copy = band;
    copy.Set(-6, 1000, 1.41, 1);
    EXPECT_EQ(band.Response, boost);
    // boost shares its points with band, so a leaking write would change both alike; the copy's
    // new values, compared with boost, would reveal it.
    EXPECT_NEAR(copy.Response[2625], -boost[2625], 1e-9);

    ResponseCurve edited = band.Response;
    edited.MutableData()[7] += 1.0;
    EXPECT_EQ(edited[7], boost[7] + 1.0);
    EXPECT_EQ(edited[8], boost[8]) << "a change in place keeps the other points";
    EXPECT_EQ(band.Response, boost);

    ResponseCurve filled = band.Response;
    filled.fill(2.5);
    for (const double value : filled) ASSERT_EQ(value, 2.5);
    EXPECT_EQ(band.Response, boost);
    for (const double value : ResponseCurve()) ASSERT_EQ(value, 0.0) << "a new curve is flat, whatever was written";
}

}  // namespace
}  // namespace qv8

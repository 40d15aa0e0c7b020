/*
 * Checks the cut filter curves that CutCurve::Compute writes into a Plot, without any window. Each
 * test builds a recorder and a Plot on top of it, computes one or two cuts, then reads the total
 * response from the plot's slots and the handle from the recorder. The low cut's total lies in
 * slot kBase and the high cut's in kBase + 1. Levels are compared with a reference file and with
 * fixed figures, and odd slopes and frequencies must still give finite curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "controls/Plot.h"
#include "mainwindow/CutCurve.h"

namespace qv8 {
namespace {

// Stands in for the curve view: keeps the handles the calculator places.
class HandleRecorder : public ICurveView {
public:
    struct Handle {
        double y, x;
        int index, kind;
    };
    std::vector<Handle> Handles;

    // The drawing calls do nothing because the tests read curves from the plot itself; only
    // DrawBlock carries something they need, the handle's place.
    bool FFTDraw(const double*, int, int, std::uint32_t, TMyPlotStyle) override { return false; }
    void DrawBlock(double y, double x, std::uint32_t, int index, bool, int kind) override {
        Handles.push_back({y, x, index, kind});
    }
    void SetBlockParameter(int, double, double, double, int) override {}
    void DrawParam(int, double, double, float, double, std::uint32_t) override {}
    void DrawCurveFill(int, const double*, int) override {}
    void SetCurveDisplay(bool) override {}
};

// One line of the reference file: the kind, the slope, then the levels in decibels up to the end
// of the line.
struct ReferenceCurve {
    int kind;
    int slope;
    std::vector<double> db;  // every kReferenceStep-th grid point
};

constexpr int kReferenceStep = 8;
constexpr int kBase = Plot::kLowCutSlot;

// Made once by an independent implementation (analog prototypes through
// scipy's bilinear transform and freqz), corner 1 kHz.
std::vector<ReferenceCurve> LoadReference() {
    // The path is a macro set by the build. A file that cannot be opened gives an empty list,
    // which the count check in the first test turns into a failure.
    std::ifstream in(QV8_CUT_REFERENCE);
    std::vector<ReferenceCurve> curves;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReferenceCurve curve;
        fields >> curve.kind >> curve.slope;
        double value = 0;
        while (fields >> value) curve.db.push_back(value);
        curves.push_back(std::move(curve));
    }
    return curves;
}

// The result refers to one static buffer that the next call overwrites, so use it before asking
// for another total.
const std::vector<double>& TotalOf(Plot& plot, int kind) {
    static std::vector<double> copy;
    const auto& response = plot.Filter(kind == CutCurve::kLowCut ? kBase : kBase + 1)->Response;
    copy.assign(response.begin(), response.end());
    return copy;
}

int NearestGridPoint(double hz) { return static_cast<int>(std::lround(GridPosition(hz))); }

TEST(CutCurve, EverySlopeOfBothKindsMatchesTheReference) {
    const std::vector<ReferenceCurve> reference = LoadReference();
    ASSERT_EQ(reference.size(), 22U);
    for (const ReferenceCurve& curve : reference) {
        HandleRecorder view;
        Plot plot(view);
        CutCurve::Compute(plot, curve.kind, curve.slope, 1000.0, kBase);
        const std::vector<double>& total = TotalOf(plot, curve.kind);
        // This length also keeps the index below in range: entry k belongs to grid point 8 * k, so
        // entry 5 is compared with total[40].
        ASSERT_EQ(curve.db.size(), static_cast<std::size_t>(kResponsePoints / kReferenceStep));
        double worst = 0;
        for (std::size_t k = 0; k < curve.db.size(); ++k) {
            // Far down the skirt a tiny difference of the corner is many dB.
            if (curve.db[k] < -120) continue;
            worst = std::max(worst, std::abs(total[k * kReferenceStep] - curve.db[k]));
        }
        EXPECT_LT(worst, 0.01) << "kind " << curve.kind << " slope " << curve.slope;
    }
}

TEST(CutCurve, CornerAndHighCutAtFourKilohertzReadTheExpectedLevels) {
    const int corner = NearestGridPoint(1000.0);
    const int fourK = NearestGridPoint(4000.0);
    // Slopes 1..10; Butterworth and Bessel -3 dB at the corner, Linkwitz-Riley -6 dB.
    const double atFourK[10] = {-12.35, -12.35, -24.20, -20.46, -24.71, -36.28, -28.00, -48.38, -34.64, -48.41};
    for (int slope = 1; slope <= 10; ++slope) {
        HandleRecorder view;
        Plot plot(view);
        CutCurve::Compute(plot, CutCurve::kHighCut, slope, 1000.0, kBase);
        const auto& total = plot.Filter(kBase + 1)->Response;
        const double atCorner = (slope == 5 || slope == 10) ? -6.02 : -3.01;
        // The corner is read at the nearest grid point, not at exactly 1 kHz: position 2624.94
        // rounds to 2625. The wider 0.08 dB covers that small offset.
        EXPECT_NEAR(total[static_cast<std::size_t>(corner)], atCorner, 0.08) << slope;
        // The table starts at slope 1, so slope 5 reads entry 4, -24.71 dB.
        EXPECT_NEAR(total[static_cast<std::size_t>(fourK)], atFourK[slope - 1], 0.01) << slope;
    }
}

TEST(CutCurve, TheHandleSitsAtTheCornerOnTheZeroLineForEverySlope) {
    for (int kind : {CutCurve::kLowCut, CutCurve::kHighCut}) {
        for (int slope = 0; slope <= 10; ++slope) {
            HandleRecorder view;
            Plot plot(view);
            CutCurve::Compute(plot, kind, slope, 1000.0, kBase);
            ASSERT_EQ(view.Handles.size(), 1U);
            EXPECT_NEAR(view.Handles[0].x, 2624.94, 0.005);
            EXPECT_EQ(view.Handles[0].y, 0.0);
            EXPECT_EQ(view.Handles[0].index, kind == CutCurve::kLowCut ? kBase : kBase + 1);
            EXPECT_EQ(view.Handles[0].kind, kind == CutCurve::kLowCut ? 3 : 2);
        }
    }
}

TEST(CutCurve, BypassedAndUnknownSlopesAreFlatWithTheHandleAtTheCorner) {
    // Slope 0 means bypassed; the others lie just outside 1 to 10 or at the ends of a signed byte.
    // All must give exactly 0 dB.
    for (int slope : {0, 11, 127, -1, -128}) {
        HandleRecorder view;
        Plot plot(view);
        CutCurve::Compute(plot, CutCurve::kLowCut, slope, 250.0, kBase);
        for (double v : plot.Filter(kBase)->Response) ASSERT_EQ(v, 0.0) << slope;
        EXPECT_NEAR(view.Handles.at(0).x, GridPosition(250.0), 1e-3) << slope;  // placed in single precision
    }
}

TEST(CutCurve, LinkwitzRileyAfterABesselLeavesTheFifthSectionFlatAndTheOtherTotalAlone) {
    HandleRecorder view;
    Plot plot(view);
    // Slope 9 fills the fifth section in slot kBase + 7, and slope 10 does not need it. Without
    // clearing, the Bessel's values would stay there after the second call.
    CutCurve::Compute(plot, CutCurve::kLowCut, 9, 500.0, kBase);
    const auto lowCut = plot.Filter(kBase)->Response;
    CutCurve::Compute(plot, CutCurve::kHighCut, 10, 2000.0, kBase);
    for (double v : plot.Filter(kBase + 7)->Response) ASSERT_EQ(v, 0.0);
    EXPECT_EQ(plot.Filter(kBase)->Response, lowCut);
    plot.DrawSum(0);
    const std::size_t corner = static_cast<std::size_t>(NearestGridPoint(2000.0));
    // Levels in decibels add, so at the high cut's corner the sum must equal the two totals
    // together, up to rounding.
    EXPECT_NEAR(plot.Filter(Plot::kSumSlot)->Response[corner], lowCut[corner] + plot.Filter(kBase + 1)->Response[corner],
                1e-9);
}

TEST(CutCurve, FrequenciesThatAreNotPositiveNumbersNeverGiveInfiniteOrNaNCurves) {
    // Zero, a negative number, NaN and infinity are joined by two positive values far off the
    // scale, since an extreme corner can also overflow the filter arithmetic.
    for (double hz : {0.0, -5.0, std::nan(""), double(INFINITY), 1e9, 1e-9}) {
        for (int slope = 0; slope <= 10; ++slope) {
            HandleRecorder view;
            Plot plot(view);
            CutCurve::Compute(plot, CutCurve::kHighCut, slope, hz, kBase);
            for (double v : plot.Filter(kBase + 1)->Response) ASSERT_FALSE(std::isnan(v) || std::isinf(v)) << hz << " " << slope;
            ASSERT_TRUE(std::isfinite(view.Handles.at(0).x));
        }
    }
}

}  // namespace
}  // namespace qv8

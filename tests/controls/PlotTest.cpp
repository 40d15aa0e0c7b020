/*
 * Checks the Plot calculator through a view that only records the calls it receives. A test sets
 * filters in the numbered slots, asks the calculator to draw a sum, handle, curve or read-out, and
 * then examines the recorded arguments. Slot 34 holds the sum, so the sum tests look both at what
 * the view was given and at what that slot has stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "controls/Plot.h"
#include "protocol/Constants.h"

namespace qv8 {
namespace {

// Records what the calculator asks of its view.
class TRecordingView : public ICurveView {
public:
    struct TPlotCall {
        std::vector<double> Y;
        int Id;
        std::uint32_t Colour;
        TMyPlotStyle Style;
    };
    struct TBlockCall {
        double Y, X;
        std::uint32_t Colour;
        int Index;
        bool Hidden;
        int Kind;
    };
    struct TParamCall {
        int Kind;
        double Gain, X;
        float Frequency;
        double Q;
        std::uint32_t Colour;
    };
    std::vector<TPlotCall> Plots;
    std::vector<TBlockCall> Blocks;
    // All arguments of one call are stored as doubles in the order index, frequency, gain, Q,
    // type, so that a test can compare a call with a single vector.
    std::vector<std::vector<double>> BlockParameters;
    std::vector<TParamCall> Params;
    std::vector<int> FillCounts;
    std::vector<bool> CurveDisplay;

    bool FFTDraw(const double* y, int count, int id, std::uint32_t colour, TMyPlotStyle style) override {
        // The points are copied here, so a later redraw cannot change what was recorded.
        Plots.push_back({std::vector<double>(y, y + count), id, colour, style});
        return false;
    }
    void DrawBlock(double y, double x, std::uint32_t colour, int index, bool hidden, int kind) override {
        Blocks.push_back({y, x, colour, index, hidden, kind});
    }
    void SetBlockParameter(int index, double frequency, double gain, double q, int type) override {
        BlockParameters.push_back({double(index), frequency, gain, q, double(type)});
    }
    void DrawParam(int kind, double gain, double x, float frequency, double q, std::uint32_t colour) override {
        Params.push_back({kind, gain, x, frequency, q, colour});
    }
    void DrawCurveFill(int, const double*, int count) override { FillCounts.push_back(count); }
    void SetCurveDisplay(bool on) override { CurveDisplay.push_back(on); }
};

TEST(Plot, ANewCalculatorIsFlatEverywhere) {
    TRecordingView view;
    Plot plot(view);
    EXPECT_EQ(plot.Count, 49);
    for (int n = 0; n < Plot::kSlotCount; ++n) {
        const PlotFilter& filter = *plot.Filter(n);
        EXPECT_EQ(filter.Type, 3);
        EXPECT_EQ(filter.Freq, 1000);
        EXPECT_EQ(filter.Q, 0.4);
        // A gain of zero must give exactly 0 in each slot, because the sum further down is
        // compared with exactly 0 as well.
        for (const double value : filter.Response) ASSERT_EQ(value, 0.0) << n;
    }
    plot.DrawSum(0);
    ASSERT_EQ(view.Plots.size(), 1u);
    for (const double value : view.Plots[0].Y) ASSERT_EQ(value, 0.0);
}

TEST(Plot, TheSumAddsBandsAndCutsButNeverTheScratchSlots) {
    TRecordingView view;
    Plot plot(view);
    plot.Filter(0)->Set(6, 1000, 1.41, 1);
    plot.Filter(1)->Set(-3, 200, 0.7, 2);
    plot.Filter(33)->Set(0, 10000, 0.7, 5);
    plot.Filter(35)->Set(0, 100, 0.7, 4);  // scratch section: left out
    plot.Filter(40)->Set(12, 100, 1, 1);   // unused slot: left out
    plot.DrawSum(4);
    const auto& sum = view.Plots.back();
    EXPECT_EQ(sum.Id, 34);
    EXPECT_EQ(sum.Colour, 0xF0CAA6u);
    EXPECT_EQ(sum.Style, TMyPlotStyle::Line);
    ASSERT_EQ(sum.Y.size(), 4096u);
    // Sections in series multiply their magnitudes, so their decibel values add. Every seventh
    // point is enough to show that slots 0, 1 and 33 are included and slots 35 and 40 are not.
    for (int i = 0; i < kResponsePoints; i += 7) {
        const double expected = plot.Filter(0)->Response[i] + plot.Filter(1)->Response[i] + plot.Filter(33)->Response[i];
        ASSERT_NEAR(sum.Y[i], expected, 1e-12) << i;
        // The view must receive the same values that remain stored in slot 34.
        ASSERT_EQ(plot.Filter(34)->Response[i], sum.Y[i]);
    }
    for (int colourIndex = -1; colourIndex <= 11; ++colourIndex) {  // past the table: its first entry
        plot.DrawSum(colourIndex);
        EXPECT_EQ(view.Plots.back().Colour, 0xF0CAA6u);
    }
}

TEST(Plot, APlusAndMinusSixPairSumsToZero) {
    TRecordingView view;
    Plot plot(view);
    plot.Filter(2)->Set(6, 1000, 1.41, 1);
    plot.Filter(5)->Set(-6, 1000, 1.41, 1);
    plot.DrawSum(0);
    // Frequency and Q are equal and only the sign of the gain differs, so the cut is the inverse
    // of the boost at each point, wherever the two slots lie.
    for (const double value : view.Plots.back().Y) ASSERT_NEAR(value, 0.0, 1e-9);
}

TEST(Plot, HandlesSitAtTheGridPositionOfTheirFrequency) {
    TRecordingView view;
    Plot plot(view);
    plot.Filter(4)->Set(-2.5, 1000, 2, 1);
    plot.DrawHandle(4, 7.5f, 1);
    ASSERT_EQ(view.Blocks.size(), 1u);
    const auto& block = view.Blocks[0];
    // The height is the one passed in, not the filter's gain of -2.5, which goes to the view
    // separately as a block parameter.
    EXPECT_EQ(block.Y, 7.5);
    // The position passes through a float before it reaches the view. Near 2625 a float has steps
    // of about 0.00024, so the exact comparison works only if the expected value is narrowed in
    // the same way. The 3 is the logarithm of 1000 Hz.
    EXPECT_EQ(block.X, static_cast<double>(static_cast<float>(4096 * 3 / std::log10(48000.0))));
    EXPECT_NEAR(block.X, 2624.9, 0.05);
    EXPECT_EQ(block.Colour, kBandColours[4]);
    EXPECT_EQ(block.Index, 4);
    EXPECT_FALSE(block.Hidden);
    EXPECT_EQ(block.Kind, 1);
    EXPECT_EQ(view.BlockParameters[0], (std::vector<double>{4, 1000, -2.5, 2, 1}));
}

TEST(Plot, SelectedBandShowsReadOutAndFillOfItsSlot) {
    TRecordingView view;
    Plot plot(view);
    plot.Filter(0)->Set(3, 1000, 1, 1);
    // A slot of -1 is not rejected here, unlike in DrawHandle: it still produces a read-out, a
    // fill over all 4096 points and a switched-on curve.
    plot.ShowSelectedBand(2, -1, 3.0f, 1.0f, true);
    ASSERT_EQ(view.Params.size(), 1u);
    EXPECT_EQ(view.Params[0].Kind, 2);
    EXPECT_EQ(view.Params[0].Frequency, 1000.0f);
    EXPECT_NEAR(view.Params[0].X, 2624.9, 0.05);
    EXPECT_EQ(view.Params[0].Colour, 0x00FFFFu);
    EXPECT_EQ(view.FillCounts, std::vector<int>{4096});
    EXPECT_EQ(view.CurveDisplay, std::vector<bool>{true});
    plot.ShowSelectedBand(2, 0, 3.0f, 1.0f, false);
    // Switching off adds no second read-out; it only reports false to the view.
    EXPECT_EQ(view.Params.size(), 1u);
    EXPECT_EQ(view.CurveDisplay, (std::vector<bool>{true, false}));
}

TEST(Plot, SlotIndicesOutsideTheTableAreIgnored) {
    TRecordingView view;
    Plot plot(view);
    // The 49 slots run from 0 to 48, so 49 is the first invalid index. Filter answers null for it,
    // and the drawing calls below must return without reaching the view.
    EXPECT_EQ(plot.Filter(49), nullptr);
    EXPECT_EQ(plot.Filter(-1), nullptr);
    plot.DrawHandle(49, 0, 1);
    plot.DrawHandle(-3, 0, 1);
    plot.DrawCurve(100, 0xFF);
    plot.ShowSelectedBand(1, 49, 0, 1, true);
    EXPECT_TRUE(view.Blocks.empty());
    EXPECT_TRUE(view.Plots.empty());
    EXPECT_TRUE(view.Params.empty());
    EXPECT_TRUE(view.CurveDisplay.empty());
    plot.DrawCurve(48, 0xFF);
    EXPECT_EQ(view.Plots.back().Id, 48);
}

// The main window keeps copies of a calculator's sum: drawing the sum anew
// must not reach into them, nor into the slots that were never set.
TEST(Plot, ACopiedSumKeepsItsValuesWhenTheSumIsRedrawn) {
    TRecordingView view;
    Plot plot(view);
    plot.Filter(0)->Set(6, 1000, 1.41, 1);
    plot.DrawSum(0);
    const ResponseCurve first = plot.Filter(Plot::kSumSlot)->Response;
    PlotFilter elsewhere;
    // From here the slot, first and elsewhere may all refer to the same points, so the next
    // DrawSum has to write into points of its own.
    elsewhere.Response = plot.Filter(Plot::kSumSlot)->Response;

    plot.Filter(1)->Set(-6, 4000, 1.41, 1);
    plot.DrawSum(0);
    EXPECT_EQ(elsewhere.Response, first);
    // A redraw that wrote into shared points would change first together with the slot, and the
    // two would still be equal.
    EXPECT_NE(plot.Filter(Plot::kSumSlot)->Response, first);
    // Slots 0 and 1 were set and the sum slot was drawn; the remaining ones must still be flat.
    for (int n = 2; n < Plot::kSlotCount; ++n) {
        if (n == Plot::kSumSlot) continue;
        for (const double value : plot.Filter(n)->Response) ASSERT_EQ(value, 0.0) << n;
    }
}

}  // namespace
}  // namespace qv8

/*
 * Checks the arithmetic behind the plot: default settings, conversion of values to pixels, and the
 * limits chosen by hand or by autoscaling. Pixel positions depend on the limits, the axis format
 * and the laid out page, so ResizePaintPage runs before they are read. Limits that would leave an
 * axis without extent, or a log axis without a logarithm, are replaced by usable ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FFTDrawTestSupport.h"

namespace qv8 {
namespace {

using testing::TViewOnHiddenPage;

TEST(FFTDrawScaling, ConstructorValues) {
    LMyFFTDraw view;
    EXPECT_EQ(view.width(), 500);
    EXPECT_EQ(view.height(), 250);
    EXPECT_EQ(view.AxisColor(), 0x8C00u);
    EXPECT_EQ(view.GridColor(), 0x4800u);
    EXPECT_EQ(view.AxisStyle(), TMyAxisStyle::CenteredBox);
    EXPECT_EQ(view.YMax(), 18);
    EXPECT_EQ(view.YMin(), -18);
    EXPECT_EQ(view.XMax(), 4130);
    EXPECT_EQ(view.XMin(), 1030);
    EXPECT_EQ(view.YLabelPrecision(), 5);
    EXPECT_EQ(view.NumHorzGrid(), 11);
    EXPECT_EQ(view.FFTNuimber, TFFTNumber::n4096);
    EXPECT_EQ(view.SampleRate, TSampleRate::n48000);
    EXPECT_EQ(view.AxisLabelFont().Color(), 0xFFFFu);
    EXPECT_EQ(view.XTitle(), "Frequency ");
    EXPECT_EQ(view.LastWidth(), 0);
}

// The y axis is turned over, with the maximum at row 0 and the minimum at the plot height. On the
// linear x axis the middle of the limits, (966 + 3840) / 2 = 2403, falls at half the width.
TEST(FFTDrawScaling, ValueToPixelOnLinearAndLogAxes) {
    TViewOnHiddenPage<> host;
    host.ConfigureAsEditorView(1030, 231);
    LMyFFTDraw& view = *host.Control;
    view.ResizePaintPage();
    const double w = view.GetPlotWidth();
    const double h = view.GetPlotHeight();
    ASSERT_GT(w, 0);
    EXPECT_EQ(view.ScreenX(966), 0);
    EXPECT_EQ(view.ScreenX(3840), w);
    EXPECT_EQ(view.ScreenY(18), 0);
    EXPECT_EQ(view.ScreenY(-18), h);
    EXPECT_DOUBLE_EQ(view.FFTScreenX(2403), w / 2);

    view.SetXAxisFormat(TMyAxisFormat::Log);
    view.SetXYMinMax(10, 1000, -18, 18);
    EXPECT_NEAR(view.ScreenX(10), 0, 1e-9);
    EXPECT_NEAR(view.ScreenX(1000), w, 1e-9);
    // Zero and negative values have no logarithm, so they share the column of XMin / 10 = 1. With
    // two decades from 10 to 1000 that is half a plot width left of the plot.
    EXPECT_EQ(view.ScreenX(0), view.ScreenX(-5));
    EXPECT_NEAR(view.ScreenX(0), view.ScreenX(1), 1e-9);  // the column of XMin / 10
}

// Positions grow with the logarithm of the frequency, at about 875 per decade: 1750.0 at 100 and
// 2624.9 at 1000.
TEST(FFTDrawScaling, FFTPositionsOfTheSweep) {
    LMyFFTDraw view;
    view.SampleRate = TSampleRate::n96000;
    EXPECT_NEAR(view.FFTPosition(20), 1138.4, 0.05);
    EXPECT_NEAR(view.FFTPosition(100), 1750.0, 0.05);
    EXPECT_NEAR(view.FFTPosition(1000), 2624.9, 0.05);
    EXPECT_NEAR(view.FFTPosition(20000), 3763.3, 0.05);
}

// Equal limits would give a range of zero to divide by. A linear axis adds 1 to the maximum, so 4
// becomes 5, and a log axis multiplies it by 10, so 4 becomes 40.
TEST(FFTDrawScaling, EqualLimitsAreSeparated) {
    LMyFFTDraw view;
    view.SetYAutoScale(false);
    view.SetXYMinMax(0, 10, 4, 4);
    EXPECT_EQ(view.YMax(), 5);
    view.SetYAxisFormat(TMyAxisFormat::Log);
    view.SetXYMinMax(0, 10, 4, 4);
    EXPECT_EQ(view.YMax(), 40);
    view.SetXAutoScale(false);
    view.SetXYMinMax(7, 7, 1, 2);
    EXPECT_EQ(view.XMax(), 8);
}

// The default minimum of -18 has no logarithm, so it becomes 18 / 10 = 1.8. If the maximum is not
// positive either, as with -5 to -1, the limits become 1 and 10.
TEST(FFTDrawScaling, SwitchingToLogTakesATenthOfTheMaximumAsMinimum) {
    LMyFFTDraw view;
    view.SetYAutoScale(false);
    view.SetYAxisFormat(TMyAxisFormat::Log);
    EXPECT_DOUBLE_EQ(view.YMin(), 1.8);
    EXPECT_DOUBLE_EQ(view.LogYMax(), std::log10(18.0));
    view.SetYAxisFormat(TMyAxisFormat::Linear);
    view.SetXYMinMax(view.XMin(), view.XMax(), -5, -1);
    view.SetYAxisFormat(TMyAxisFormat::Log);
    EXPECT_EQ(view.YMax(), 10);
    EXPECT_EQ(view.YMin(), 1);
}

TEST(FFTDrawScaling, ClampedSettings) {
    LMyFFTDraw view;
    view.SetPointSize(0);
    EXPECT_EQ(view.PointSize(), 1);
    view.SetPointSize(25);
    EXPECT_EQ(view.PointSize(), 10);
    view.SetNumHorzGrid(-3);
    EXPECT_EQ(view.NumHorzGrid(), 0);
    view.SetNumVertGrid(-1);
    EXPECT_EQ(view.NumVertGrid(), 0);
    // The tick lengths are cut to 500 and 250, which match the width and height of a new view.
    view.SetHorzTickLength(5000);
    EXPECT_EQ(view.HorzTickLength(), 500);
    view.SetVertTickLength(5000);
    EXPECT_EQ(view.VertTickLength(), 250);
    view.SetVertTickLength(-4);
    EXPECT_EQ(view.VertTickLength(), 0);
}

TEST(FFTDrawScaling, AutoscaleWithoutPlotsFlatPlotsAndEmptyPlots) {
    TViewOnHiddenPage<> host;
    LMyFFTDraw& view = *host.Control;
    // Without plots there is nothing to measure, and the limits fall back to -1 and 1.
    view.FindYMaxMin();
    EXPECT_EQ(view.YMax(), 1);
    EXPECT_EQ(view.YMin(), -1);
    const std::vector<double> flat(10, 5.0);
    // Ten equal values get the same separation as equal limits set by hand, 5 to 6. Points given
    // without x values are placed at their index, hence 0 to 9.
    view.FFTDraw(flat.data(), 10, 1, 0xFF, TMyPlotStyle::Line);
    EXPECT_EQ(view.YMin(), 5);
    EXPECT_EQ(view.YMax(), 6);
    EXPECT_EQ(view.XMin(), 0);
    EXPECT_EQ(view.XMax(), 9);
    // A plot without points and values that are not numbers take no part.
    view.FFTDraw(static_cast<const double*>(nullptr), 0, 2, 0xFF, TMyPlotStyle::Line);
    const std::vector<double> mixed = {2, NAN, 4, INFINITY};
    // Plot 1 must be removed, as its value of 5 would otherwise be the maximum instead of 4.
    view.RemovePlot(1);
    view.FFTDraw(mixed.data(), 4, 3, 0xFF, TMyPlotStyle::Line);
    EXPECT_EQ(view.YMin(), 2);
    EXPECT_EQ(view.YMax(), 4);
}

}  // namespace
}  // namespace qv8

// The XY plots of the gate and compressor windows as the windows configure
// them: fixed axes that a curve beyond them does not move, the white curve
// channel the plot makes, and the operating point's channel the window adds.
#include <gtest/gtest.h>

#include <QWidget>

#include "dialogs/TransferPlot.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8 {
namespace {

using namespace plot;

// One plot to build and check. Both axes share the range from min to min + span: -100 to 0 for
// ipGate, -40 to 20 for ipComp. The name serves as the widget's object name and as the test's
// suffix.
struct PlotCase {
    const char* name;
    QRect geometry;
    double min;
    double span;
};

class TransferPlotSetup : public ::testing::TestWithParam<PlotCase> {};

TEST_P(TransferPlotSetup, ConfiguredBeforeItsFirstPointAndKeptByEveryCurve) {
    const PlotCase& c = GetParam();
    QWidget window;
    // The checks up to the first Show see only what the constructor set up. The parent is declared
    // first, so it outlives the plot object.
    TransferPlot transfer(&window, c.name, c.geometry, c.min, c.span);
    TvXYPlot& p = transfer.Plot();
    EXPECT_EQ(p.objectName(), QString::fromLatin1(c.name));
    EXPECT_EQ(p.geometry(), c.geometry);
    EXPECT_EQ(p.BackGroundColor(), clBlack);
    EXPECT_EQ(p.BorderStyle(), ibsLowered);
    EXPECT_FALSE(p.UserCanEditObjects());
    EXPECT_FALSE(p.TitleVisible());
    EXPECT_FALSE(p.GetToolBar(0)->Visible());
    EXPECT_FALSE(p.GetLegend(0)->Visible());
    EXPECT_FALSE(p.GetDataCursor(0)->Visible());
    EXPECT_EQ(p.GetDataView(0)->GridLineColor(), clGreen);

    // Fatal on failure, because the channels are used through pointers below. Channel 0 is the
    // curve and channel 1 the operating point.
    ASSERT_EQ(p.ChannelCount(), 2);
    const TvXYPlotChannel* curve = p.GetChannel(0);
    EXPECT_EQ(curve->Color(), clWhite);
    EXPECT_EQ(curve->TraceLineWidth(), 2);
    EXPECT_FALSE(curve->MarkersVisible());
    const TvXYPlotChannel* marker = p.GetChannel(1);
    EXPECT_EQ(marker->Color(), TColor{0x8080FF});
    EXPECT_EQ(marker->TraceLineStyle(), iplsDot);
    EXPECT_EQ(marker->MarkersStyle(), ipmsCircle);
    EXPECT_EQ(marker->MarkersSize(), 5);
    EXPECT_EQ(marker->MarkersPenWidth(), 3);

    // Curves that reach beyond the range on every side, twice over.
    transfer.Show({{{{20, 20}, {c.min - 50, c.min - 50}, {c.min - 50, -300}}}, {c.min + c.span + 5, 40}});
    // Back to an ordinary curve, so the point counts below show that a second Show replaces the
    // first: appending would leave six curve points and two markers.
    transfer.Show({{{{20, 20}, {c.min, c.min}, {-40, -40}}}, {c.min + 0.2, c.min - 0.4}});
    // The casts give both axes one common pointer type, which the braced list needs.
    for (TvPlotAxis* axis : {static_cast<TvPlotAxis*>(p.GetXAxis(0)), static_cast<TvPlotAxis*>(p.GetYAxis(0))}) {
        EXPECT_FALSE(axis->TrackingEnabled());
        // For ipGate the first curve went down to -150 across and -300 up, with its marker at 5
        // and 40, yet the axis must still start at -100.
        EXPECT_EQ(axis->Min(), c.min);
        EXPECT_EQ(axis->Span(), c.span);
        EXPECT_EQ(axis->LabelsFont().Color(), clYellow);
    }
    EXPECT_EQ(transfer.CurvePointCount(), 3);
    // Fatal on failure, since the checks after it ask for point 0.
    ASSERT_EQ(transfer.MarkerPointCount(), 1);
    EXPECT_TRUE(marker->GetDataMarkerVisible(0)) << "the point takes the channel's markers";
    EXPECT_EQ(marker->GetDataMarkerSize(0), 5);
}

// The last argument names each case after its plot. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Windows, TransferPlotSetup,
                         ::testing::Values(PlotCase{"ipGate", {10, 14, 279, 236}, -100, 100},
                                           PlotCase{"ipComp", {8, 12, 288, 274}, -40, 60}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qv8

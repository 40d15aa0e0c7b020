/*
 * Plots are built without being shown, laid out or painted into an image, and then compared by
 * rectangle, by pixel or against a second plot. Data goes in through a channel, the axes turn
 * values into pixels, and the painted image is read at the pixel an axis names for a value. The
 * first tests fix the default objects and their layout, the later ones run parameter tables over
 * transfer curves and over points that are not numbers. Several tests also save their picture for
 * a person to look at.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QMetaProperty>

#include <cmath>
#include <limits>
#include <memory>

#include "ErrorOf.h"
#include "qv8/platform/Font.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotLayoutManager.h"
#include "qv8/widgets/plot/vPlotMaster.h"
#include "qv8/widgets/plot/vXYPlot.h"
#include "widgets/plot/TransferPlotSetup.h"

namespace qv8::plot {
namespace {
using testing::ErrorOf;

// The environment variable wins when it is set and not empty; otherwise pictures go to the folder
// fixed when the tests were built.
QString ScreenshotDir() {
    const QString dir = qEnvironmentVariable("QV8_SCREENSHOT_DIR");
    return dir.isEmpty() ? QStringLiteral(QV8_PLOT_TEST_OUTPUT_DIR) : dir;
}

// A TColor holds red in its lowest byte, the reverse of QRgb, so the bytes are taken apart and put
// together again. 0x8080FF becomes red 255, green 128, blue 128, which is pink.
QRgb Pixel(TColor color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Whether the colour is at the pixel or one of its eight neighbours (a line
// drawn between rounded pixels may pass beside the exact point).
bool ColorNear(const QImage& image, QPoint at, TColor color) {
    // The point must lie at least one pixel inside the image, since the neighbours are read
    // without a bounds check.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(at + QPoint(dx, dy)) == Pixel(color)) return true;
    return false;
}

TEST(XYPlot, CreatesItsDefaultObjectsNamedByTheirManagers) {
    TvXYPlot plot;
    EXPECT_EQ(plot.ChannelCount(), 1);
    EXPECT_EQ(plot.XAxisCount(), 1);
    EXPECT_EQ(plot.YAxisCount(), 1);
    EXPECT_EQ(plot.LegendCount(), 1);
    EXPECT_EQ(plot.ToolBarCount(), 1);
    EXPECT_EQ(plot.DataViewCount(), 1);
    EXPECT_EQ(plot.DataCursorCount(), 1);
    EXPECT_EQ(plot.LabelCount(), 1);
    EXPECT_EQ(plot.GetToolBar(0)->Name(), "Toolbar 1");
    EXPECT_EQ(plot.GetLegend(0)->Name(), "Legend 1");
    EXPECT_EQ(plot.GetXAxis(0)->Name(), "X-Axis 1");
    EXPECT_EQ(plot.GetYAxis(0)->Name(), "Y-Axis 1");
    EXPECT_EQ(plot.GetChannel(0)->Name(), "Channel 1");
    EXPECT_EQ(plot.GetDataView(0)->Name(), "Data View 1");
    EXPECT_EQ(plot.GetDataCursor(0)->Name(), "Cursor 1");
    EXPECT_EQ(plot.GetLabel(0)->Name(), "Title");
    EXPECT_EQ(plot.TitleText(), "Untitled");
    // No re-insertion when the layout is enabled again.
    EXPECT_EQ(plot.GetToolBar(0)->ZOrder(), 3);
    EXPECT_EQ(plot.GetLabel(0)->ZOrder(), 2);
    EXPECT_EQ(plot.GetLegend(0)->ZOrder(), 2);
    EXPECT_EQ(plot.width(), 500);
    EXPECT_EQ(plot.height(), 200);
    EXPECT_EQ(plot.BackGroundColor(), clBlack);
    EXPECT_EQ(plot.BorderStyle(), ibsLowered);
    EXPECT_TRUE(plot.AutoFrameRate());
    EXPECT_EQ(plot.UpdateFrameRate(), 60);
    // Every published property starts at its declared default.
    const QMetaObject* meta = plot.metaObject();
    int checked = 0;
    // Starting at the plot component's own property offset leaves out what it inherits from its Qt
    // base classes.
    for (int i = TvPlotComponent::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // A default is declared as class information under the key "default " plus the property
        // name. Properties without such an entry are skipped.
        const int info = meta->indexOfClassInfo(QByteArray("default ").append(property.name()).constData());
        if (info < 0) continue;
        const QString declared = QString::fromLatin1(meta->classInfo(info).value());
        QString actual = property.read(&plot).toString();
        // Enum values are compared by their key name, because that is how the default is written.
        if (property.isEnumType()) actual = QString::fromLatin1(property.enumerator().valueToKey(property.read(&plot).toInt()));
        // QVariant turns a bool into "true" or "false", while the declared defaults are
        // capitalised.
        if (property.typeId() == QMetaType::Bool) actual = property.read(&plot).toBool() ? "True" : "False";
        EXPECT_EQ(actual, declared) << property.name();
        ++checked;
    }
    // Without this floor the loop would pass even if it found no declared default at all, for
    // example after a change of the key's wording.
    EXPECT_GE(checked, 20);
    // The channel, the grid and the cursor refer to their axis or channel by name, so these names
    // must match the ones the managers gave out above.
    EXPECT_EQ(plot.GetChannel(0)->XAxisName(), "X-Axis 1");
    EXPECT_EQ(plot.GetDataView(0)->GridXAxisName(), "X-Axis 1");
    EXPECT_EQ(plot.GetDataCursor(0)->ChannelName(), "Channel 1");
}

TEST(XYPlot, ChannelAccessorRaisesOutsideItsChannels) {
    TvXYPlot plot;
    EXPECT_EQ(ErrorOf([&] { plot.GetChannel(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { plot.GetChannel(-1); }), "List index out of bounds (-1)");
    // AddChannel returns the index of the new channel, which GetChannel accepts at once.
    EXPECT_EQ(plot.AddChannel(), 1);
    TvXYPlotChannel* second = plot.GetChannel(1);
    EXPECT_EQ(second, plot.GetChannel(1));
    EXPECT_EQ(second->Name(), "Channel 2");
    // 0x00FFFF has red and green at 255 and blue at 0: yellow.
    EXPECT_EQ(second->Color(), 0x00FFFFu);
}

TEST(TimePlot, HoldsTheSameDefaultObjectsWithTimeChannels) {
    TvPlot plot;
    EXPECT_FALSE(plot.UpdateActive()) << "its update bracket is closed";
    EXPECT_EQ(plot.ChannelCount(), 1);
    EXPECT_EQ(plot.LabelCount(), 1);
    EXPECT_EQ(plot.TitleText(), "Untitled");
    EXPECT_EQ(plot.GetToolBar(0)->ZOrder(), 3);
    EXPECT_EQ(plot.GetLabel(0)->ZOrder(), 2);
    TvPlotChannel* first = plot.GetChannel(0);
    EXPECT_EQ(first->Name(), "Channel 1");
    EXPECT_EQ(first->XAxisName(), "X-Axis 1");
    EXPECT_EQ(ErrorOf([&] { plot.GetChannel(1); }), "List index out of bounds (1)");
    EXPECT_EQ(plot.GetChannel(plot.AddChannel())->Name(), "Channel 2");
}

TEST(XYPlot, LaysTheDefaultObjectsOutAroundTheDataView) {
    TvXYPlot plot;
    // The rectangles read below are results of the layout, so it has to run first.
    plot.ReCalcLayout();
    const TRect view = plot.GetDataView(0)->DrawRect();
    const TRect toolbar = plot.GetToolBar(0)->DrawRect();
    const TRect title = plot.GetLabel(0)->DrawRect();
    const TRect legend = plot.GetLegend(0)->DrawRect();
    const TRect xAxis = plot.GetXAxis(0)->DrawRect();
    const TRect yAxis = plot.GetYAxis(0)->DrawRect();
    // Toolbar pinned to the top border, the title below it, both above the
    // data view.
    EXPECT_EQ(toolbar.Top, 2);
    EXPECT_EQ(toolbar.Left, 2);
    EXPECT_EQ(toolbar.Right, 497);
    EXPECT_LE(toolbar.Bottom, title.Top);
    EXPECT_LE(title.Bottom, view.Top);
    // 7 is 2 + 5, the same two insets that bound the axes at the end of this test.
    EXPECT_EQ(title.Left, 7);
    EXPECT_EQ(title.Right, 500 - 5);  // one border width only
    // Legend right, X axis below, Y axis left of the data view.
    EXPECT_GE(legend.Left, view.Right);
    EXPECT_GE(xAxis.Top, view.Bottom);
    EXPECT_LE(yAxis.Right, view.Left);
    // DrawRect is the whole band of an axis, labels included; ScaleRect is the stretch that values
    // map to. The scale must match the data view's edges exactly, or ticks and grid lines would
    // part from the data.
    EXPECT_EQ(plot.GetXAxis(0)->ScaleRect().Left, view.Left);
    EXPECT_EQ(plot.GetXAxis(0)->ScaleRect().Right, view.Right);
    EXPECT_EQ(plot.GetYAxis(0)->ScaleRect().Top, view.Top);
    EXPECT_EQ(plot.GetYAxis(0)->ScaleRect().Bottom, view.Bottom);
    EXPECT_LE(xAxis.Bottom, 200 - 2 - 5);
    EXPECT_GE(yAxis.Left, 2 + 5);
}

// Wherever the legend stands, the title above the data view leaves room
// for the top label of the Y axis, which stands half its height above the
// data view's top.
TEST(XYPlot, TheTitleLeavesRoomForTheYAxisTopLabel) {
    for (const bool legendLeft : {false, true}) {
        SCOPED_TRACE(legendLeft ? "legend left" : "legend right");
        TvXYPlot plot;
        plot.resize(480, 320);
        // Putting the legend at order 0 moves it to the left of the data view; the layout has to
        // be computed again before this shows.
        if (legendLeft) plot.Master().LayoutManager()->InsertZOrder(plot.GetLegend(0), 0, iidBelow);
        plot.ReCalcLayout();
        const TRect view = plot.GetDataView(0)->DrawRect();
        const TRect title = plot.GetLabel(0)->DrawRect();
        const TRect legend = plot.GetLegend(0)->DrawRect();
        // Comparing with the flag checks both cases: the legend must be left of the view when
        // moved, and must not be when left alone.
        EXPECT_EQ(legend.Right <= view.Left, legendLeft);
        const int labelHeight = QFontMetrics(ToQFont(plot.GetYAxis(0)->LabelsFont())).height();
        // The top label is centred on the scale's end, so half its height rises above it. With a
        // label 15 pixels high, the title must end at least 7 pixels above the scale.
        EXPECT_LE(title.Bottom, plot.GetYAxis(0)->ScaleRect().Top - labelHeight / 2);
        EXPECT_GE(title.Top, plot.GetToolBar(0)->DrawRect().Bottom);
        EXPECT_TRUE(plot.PaintedImage().save(QDir(ScreenshotDir()).filePath(
            QStringLiteral("xyplot-title-legend-%1.png").arg(legendLeft ? "left" : "right"))));
    }
}

TEST(XYPlot, DefaultPlotScreenshot) {
    TvXYPlot plot;
    TvXYPlotChannel* channel = plot.GetChannel(0);
    // 51 points with x from 0 to 100 in steps of 2 and y swinging between 10 and 90.
    for (int i = 0; i <= 50; ++i) channel->AddXY(i * 2, 50 + 40 * std::sin(i / 5.0));
    const QImage image = plot.PaintedImage();
    ASSERT_EQ(image.size(), QSize(500, 200));
    EXPECT_TRUE(image.save(QDir(ScreenshotDir()).filePath(QStringLiteral("xyplot-default-500x200.png"))));
    // The black background inside the bevel, away from any text.
    EXPECT_EQ(image.pixel(4, 190), Pixel(clBlack));
}

TEST(XYPlot, OfTwoChannelsOnOneLayerTheFirstEndsOnTop) {
    TvXYPlot plot;
    plot.AddChannel();
    // Both channels get the same flat line, so the pixel in the middle shows which one was drawn
    // last.
    for (int c = 0; c < 2; ++c) {
        TvXYPlotChannel* channel = plot.GetChannel(c);
        // A line three pixels wide still covers the tested pixel if rounding shifts it by one.
        channel->SetTraceLineWidth(3);
        channel->AddXY(0, 50);
        channel->AddXY(100, 50);
    }
    const QImage image = plot.PaintedImage();
    TvPlotYAxis* yAxis = plot.GetYAxis(0);
    const QPoint middle(plot.GetXAxis(0)->PositionToPixels(50), yAxis->PositionToPixels(50));
    // The second channel is yellow by default, so red here means the first channel covers it.
    EXPECT_EQ(image.pixel(middle), Pixel(clRed));
}

TEST(XYPlot, ReversedAxesTradeTheirSides) {
    TvXYPlot plot;
    // Reversal turns the X axis upright and puts it left of the view, with the Y axis below. Each
    // scale then follows the side of the view it now runs along.
    plot.SetXYAxesReverse(true);
    plot.ReCalcLayout();
    const TRect view = plot.GetDataView(0)->DrawRect();
    EXPECT_TRUE(plot.GetXAxis(0)->IsVert());
    EXPECT_LE(plot.GetXAxis(0)->DrawRect().Right, view.Left);
    EXPECT_GE(plot.GetYAxis(0)->DrawRect().Top, view.Bottom);
    EXPECT_EQ(plot.GetXAxis(0)->ScaleRect().Top, view.Top);
    EXPECT_EQ(plot.GetYAxis(0)->ScaleRect().Left, view.Left);
}

// The gate and compressor windows' plots: only the axis ranges differ.
struct TTransferPlotCase {
    // The name ends up in the picture's file name and in the test's name, where gtest allows only
    // letters, digits and underscores.
    const char* Name;
    // Both axes run from Min to Min + Span: -100 to 0 for the gate and -40 to 20 for the
    // compressor.
    double Min;
    double Span;
};

class TransferPlot : public ::testing::TestWithParam<TTransferPlotCase> {};

TEST_P(TransferPlot, DrawsTheCurveAndOperatingPointOnAFixedGrid) {
    const TTransferPlotCase& c = GetParam();
    TvXYPlot plot;
    // The shared setup also supplies the second channel: the test reads channel 1 without adding
    // one.
    testing::ConfigureTransferPlot(plot, c.Min, c.Span);
    const double max = c.Min + c.Span;
    // A curve whose first corner lies below the range, as a low threshold
    // gives; the operating point on its upper part.
    const double knee = c.Min + c.Span / 2;
    // For the gate the knee is at -50 and the operating point at -25; for the compressor they are
    // at -10 and 5.
    const double operating = c.Min + c.Span * 0.75;
    TvXYPlotChannel* curve = plot.GetChannel(0);
    TvXYPlotChannel* point = plot.GetChannel(1);
    // The first parameter change, then the next, as the windows draw them.
    for (int change = 0; change < 2; ++change) {
        // The old points are deleted before new ones are added, so the second round replaces the
        // curve. Without this the counts checked below would be 6 and 2. The first round has
        // nothing to delete.
        if (change > 0) curve->DeletePoints(3);
        // The first corner lies half a span below the range: -150 for the gate, -70 for the
        // compressor.
        curve->AddXY(c.Min, c.Min - c.Span / 2);
        curve->AddXY(knee, knee);
        curve->AddXY(max, max);
        if (change > 0) point->DeletePoints(1);
        point->AddXY(operating, operating);
    }
    EXPECT_EQ(curve->Count(), 3);
    EXPECT_EQ(point->Count(), 1);

    const QImage image = plot.PaintedImage();
    EXPECT_TRUE(image.save(QDir(ScreenshotDir()).filePath(QStringLiteral("xyplot-%1.png").arg(c.Name))));
    // The ranges stay as set: tracking is off.
    EXPECT_EQ(plot.GetXAxis(0)->Min(), c.Min);
    EXPECT_EQ(plot.GetYAxis(0)->Span(), c.Span);

    // Without toolbar, title and legend the data view takes the plot's
    // width but the Y axis band, and the axes' scales frame it.
    const TRect view = plot.GetDataView(0)->DrawRect();
    TvPlotXAxis* xAxis = plot.GetXAxis(0);
    TvPlotYAxis* yAxis = plot.GetYAxis(0);
    EXPECT_EQ(view.Right, xAxis->ScaleRect().Right);
    EXPECT_EQ(view.Left, yAxis->DrawRect().Right);
    EXPECT_LE(view.Right, 279 - 2 - 5 - 1);
    // The view may end short of the limit by up to the margin the X axis asks for at its end, and
    // no further.
    EXPECT_GE(view.Right, 279 - 2 - 5 - 1 - xAxis->GetRequiredEndMargin(plot.MeasureCanvas()));
    EXPECT_EQ(xAxis->MinPixels(), view.Left);
    EXPECT_EQ(xAxis->MaxPixels(), view.Right);
    // Pixel rows grow downwards, so the Y axis has its minimum at the view's bottom and its
    // maximum at the top.
    EXPECT_EQ(yAxis->MinPixels(), view.Bottom);
    EXPECT_EQ(yAxis->MaxPixels(), view.Top);

    // Ticks computed from the range: evenly spaced majors inside it, and the
    // green major grid drawn through each of them inside the data view.
    std::vector<double> majors;
    for (int i = 0; i < xAxis->TickListCount(); ++i)
        if (xAxis->Tick(i).TickType == ipttMajor) majors.push_back(xAxis->Tick(i).Position);
    // Three majors give two distances to compare and leave at least one inner tick for the grid
    // check. Stopping here also protects the front, back and index reads below.
    ASSERT_GE(majors.size(), 3u);
    EXPECT_GE(majors.front(), c.Min);
    EXPECT_LE(majors.back(), max);
    for (std::size_t i = 2; i < majors.size(); ++i)
        EXPECT_NEAR(majors[i] - majors[i - 1], majors[1] - majors[0], 1e-9);
    const int gridY = view.Top + 3;
    // The first and last majors are left out, since they may fall on the view's edges: the gate's
    // range, for one, ends on round numbers.
    for (std::size_t i = 1; i + 1 < majors.size(); ++i)
        EXPECT_EQ(image.pixel(xAxis->PositionToPixels(majors[i]), gridY), Pixel(clGreen)) << majors[i];

    // Black inside the lowered border, the white curve, the pink marker.
    EXPECT_EQ(image.pixel(view.Left + 2, view.Top + 2), Pixel(clBlack));
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));  // the lowered bevel's shadow
    // A value between the knee and the operating point, where the curve runs along y = x: -37.5
    // for the gate and -2.5 for the compressor. It keeps the test pixel away from both the corner
    // and the marker.
    const double onCurve = knee + c.Span / 8;
    const QPoint curvePixel(xAxis->PositionToPixels(onCurve), yAxis->PositionToPixels(onCurve));
    EXPECT_TRUE(ColorNear(image, curvePixel, clWhite));
    const QPoint marker(xAxis->PositionToPixels(operating), yAxis->PositionToPixels(operating));
    // The curve crosses the marker; beside it the marker shows.
    EXPECT_EQ(image.pixel(marker + QPoint(3, 3)), Pixel(0x8080FF));
    EXPECT_EQ(image.pixel(marker + QPoint(-3, -3)), Pixel(0x8080FF));
    EXPECT_NE(image.pixel(marker + QPoint(8, -8)), Pixel(0x8080FF));
    // The part of the curve below the range is cut at the data view.
    for (int y = view.Bottom + 1; y < image.height() - 2; ++y)
        for (int x = view.Left + 1; x < view.Right; ++x)
            ASSERT_NE(image.pixel(x, y), Pixel(clWhite)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Windows, TransferPlot,
                         ::testing::Values(TTransferPlotCase{"gate", -100, 100},
                                           TTransferPlotCase{"compressor", -40, 60}),
                         [](const auto& param) { return std::string(param.param.Name); });


// Points with a NaN or infinite coordinate are empty points: the same axes,
// statistics and picture as the plot without them.
struct TNonNumberCase {
    // The name becomes part of the test's name, so it is kept to letters.
    const char* Name;
    bool TimePlot;
    TvPlotDataStyle Style;
};

// gtest finds this function through the type's namespace and prints the case by name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TNonNumberCase& c, std::ostream* os) { *os << c.Name; }

class NonNumberPoints : public ::testing::TestWithParam<TNonNumberCase> {
protected:
    // The style is set while the channel is still empty, and two calls within one test give plots
    // that differ by nothing but the points added later. Both plot kinds come back as their common
    // base, so the tests need no branches.
    std::unique_ptr<TvPlotComponent> MakePlot() const {
        std::unique_ptr<TvPlotComponent> plot;
        if (GetParam().TimePlot) plot = std::make_unique<TvPlot>();
        else plot = std::make_unique<TvXYPlot>();
        plot->resize(400, 300);
        plot->GetChannel(0)->SetDataStyle(GetParam().Style);
        return plot;
    }
};

TEST_P(NonNumberPoints, AreEmptyAndLeaveTheViewAsWithoutThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto plain = MakePlot();
    const auto tried = MakePlot();
    TvPlotChannelCustom* plainChannel = plain->GetChannel(0);
    TvPlotChannelCustom* channel = tried->GetChannel(0);
    // These are the finite points of the second plot, in the same order, and serve as the
    // reference.
    for (const auto& [x, y] : {std::pair{0.5, 10.0}, {1.0, 30.0}, {4.0, 20.0}, {5.0, 25.0}}) plainChannel->AddXY(x, y);
    channel->AddXY(0.5, 10);
    channel->AddXY(1, 30);
    channel->AddXY(2, nan);
    channel->AddXY(3, inf);
    channel->AddXY(4, 20);
    // Here y is a normal number and only x is NaN. The point must still be empty as a whole: if
    // its y of 5 were counted, the minimum of 10 checked below would be wrong.
    channel->AddXY(nan, 5);
    channel->AddXY(4.5, -inf);
    channel->AddXY(5, 25);

    // Empty points keep their place and count, so the indices 2, 3, 5 and 6 below are positions in
    // the order of adding.
    ASSERT_EQ(channel->Count(), 8);
    for (int i : {2, 3, 5, 6}) EXPECT_TRUE(channel->GetDataEmpty(i)) << i;
    for (int i : {0, 1, 4, 7}) EXPECT_TRUE(channel->GetDataValid(i)) << i;
    for (auto axes : {std::pair<TvPlotAxis*, TvPlotAxis*>{plain->GetXAxis(0), tried->GetXAxis(0)},
                      {plain->GetYAxis(0), tried->GetYAxis(0)}}) {
        // The range must come out the same, so an infinite value may not stretch an axis that
        // follows its data.
        EXPECT_EQ(axes.second->Min(), axes.first->Min());
        EXPECT_EQ(axes.second->Span(), axes.first->Span());
    }
    EXPECT_EQ(channel->RunningXMin(), 0.5);
    EXPECT_EQ(channel->RunningXMax(), 5);
    EXPECT_EQ(channel->RunningYMin(), 10);
    EXPECT_EQ(channel->RunningYMax(), 30);
    // An empty point must enter neither the sum nor the divisor: the mean of y is 85 / 4 = 21.25,
    // and that of x is 10.5 / 4 = 2.625.
    EXPECT_EQ(channel->RunningYMean(), plainChannel->RunningYMean());
    EXPECT_EQ(channel->RunningXMean(), plainChannel->RunningXMean());
    // Empty points are left out of the trace: the picture is that of the
    // plain points.
    EXPECT_EQ(tried->PaintedImage(), plain->PaintedImage());
}

TEST_P(NonNumberPoints, InAnArrayAreEmptyToo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto plot = MakePlot();
    TvPlotChannelCustom* channel = plot->GetChannel(0);
    // Paired by index, the arrays give (1, 10), (2, infinity), (3, 20) and (NaN, 30).
    channel->AddXYArrays(QVariant::fromValue(QList<double>{1, 2, 3, nan}),
                         QVariant::fromValue(QList<double>{10, std::numeric_limits<double>::infinity(), 20, 30}));
    ASSERT_EQ(channel->Count(), 4);
    EXPECT_TRUE(channel->GetDataEmpty(1));
    EXPECT_TRUE(channel->GetDataEmpty(3));
    // The last point's y of 30 is a normal number but goes with its NaN x, so the highest y is 20.
    // In the same way x ends at 3.
    EXPECT_EQ(channel->RunningYMax(), 20);
    EXPECT_EQ(channel->RunningXMax(), 3);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NonNumberPoints,
                         ::testing::Values(TNonNumberCase{"XYStandard", false, ipdsStandard},
                                           TNonNumberCase{"XYFullFeature", false, ipdsFullFeature},
                                           TNonNumberCase{"XYCompact", false, ipdsCompact},
                                           TNonNumberCase{"TimeStandard", true, ipdsStandard},
                                           TNonNumberCase{"TimeCompact", true, ipdsCompact}),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace qv8::plot

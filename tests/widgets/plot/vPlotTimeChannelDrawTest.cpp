#include <cmath>

#include "TimeChannelFixture.h"
#include "qv8/platform/Exception.h"

namespace qv8::plot {
namespace {

using testing::TimeChannelTest;

class vPlotTimeChannelDrawTest : public TimeChannelTest {};

TEST_F(vPlotTimeChannelDrawTest, PreparationRefusesWhatCannotShow) {
    struct Case {
        const char* What;
        std::vector<double> Xs;
        double Min;
        bool OutOfOrderDrawing;
        bool CanDraw;
    };
    const Case cases[] = {
        {"no points", {}, 0, false, false},
        {"on the axis", {10, 20}, 0, false, true},
        {"all left of the axis", {10, 20}, 30, false, false},
        {"all right of the axis", {210, 220}, 0, false, false},
        {"decreasing, all left", {20, 15, 10}, 30, false, false},
        {"beside, but scanned", {10, 20}, 30, true, true},
    };
    for (const Case& c : cases) {
        FChannel->Clear();
        for (double x : c.Xs) FChannel->AddXY(x, 5);
        FChannel->SetDrawOutOfOrderXValues(c.OutOfOrderDrawing);
        FXAxis->SetMin(c.Min);
        Paint();
        EXPECT_EQ(FChannel->CanDraw(), c.CanDraw) << c.What;
    }
    FXAxis->SetMin(0);
    FChannel->SetDrawOutOfOrderXValues(false);
    FChannel->SetXAxisName("none");
    Paint();
    EXPECT_FALSE(FChannel->CanDraw());
}

TEST_F(vPlotTimeChannelDrawTest, PixelListCoversTheXAxisAndDigitalRowsFollowTheReferenceStyle) {
    Add({{10, 1}, {20, 0}});
    FChannel->SetDigitalReferenceStyle(ipdrPercent);
    SetRange(*FYAxis, 0, 200);
    Paint();
    EXPECT_EQ(FChannel->PixelListStart(), 0);
    EXPECT_EQ(FChannel->PixelListStop(), 100);
    EXPECT_EQ(FChannel->PixelsHigh(), 10);  // 90 % of the height
    EXPECT_EQ(FChannel->PixelsLow(), 90);
    FChannel->SetDigitalReferenceStyle(ipdrScale);
    Paint();
    EXPECT_EQ(FChannel->PixelsHigh(), 55);  // Y value 90 on 0..200
    EXPECT_TRUE(FChannel->PixelPoint(100).Null);
    EXPECT_THROW(FChannel->PixelPoint(101), Exception);
}

TEST_F(vPlotTimeChannelDrawTest, ThousandPointsInOneColumnDrawOneVerticalLine) {
    for (int i = 0; i < 1000; ++i) FChannel->AddXY(50 + i * 1e-4, 20 + (i * 37) % 41);
    const QImage image = Paint();
    const std::vector<int> rows = RedRows(image, 50);
    ASSERT_FALSE(rows.empty());
    // From Y 60 down to Y 20, the end pixel left out as every line leaves it.
    EXPECT_EQ(rows.front(), 41);
    EXPECT_EQ(rows.back(), 80);
    EXPECT_EQ(CountRed(image), static_cast<int>(rows.size()));
}

TEST_F(vPlotTimeChannelDrawTest, FastTraceMatchesTheSegmentsItReplaces) {
    for (int i = 0; i < 300; ++i) FChannel->AddXY(10 + i * 0.25, 50 + 30 * std::sin(i * 0.3));
    const QImage fast = Paint();
    FChannel->SetFastDrawEnabled(false);
    const QImage slow = Paint();
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) differing += fast.pixel(x, y) != slow.pixel(x, y) ? 1 : 0;
    // Column spans cover what the segments inside a column covered; only
    // end pixels that lines leave out may differ.
    EXPECT_LE(differing, 45);
    EXPECT_GT(CountRed(fast), 150);
}

TEST_F(vPlotTimeChannelDrawTest, SinglePointDrawsNoTraceButItsMarker) {
    Add({{50, 50}});
    EXPECT_EQ(CountRed(Paint()), 0);
    FChannel->SetMarkersVisible(true);
    const QImage image = Paint();
    EXPECT_TRUE(IsRed(image, 50, 50));
}

TEST_F(vPlotTimeChannelDrawTest, NullBreaksAndEmptyIsBridgedInTraceFillAndSpline) {
    struct Case {
        const char* What;
        TvPlotInterpolationStyle Style;
        bool Fill;
        int GapX, GapY;
    };
    const Case cases[] = {
        {"fast trace", ipistStraightLine, false, 50, 50},
        {"fill", ipistStraightLine, true, 50, 70},
        {"spline", ipistCubicSpline, false, 50, 50},
    };
    for (const Case& c : cases) {
        for (const bool null : {true, false}) {
            FChannel->Clear();
            FChannel->SetInterpolationStyle(c.Style);
            FChannel->SetFillEnabled(c.Fill);
            Add({{20, 50}, {30, 50}, {40, 50}});
            if (null) FChannel->AddXNull(50);
            else FChannel->AddXEmpty(50);
            Add({{60, 50}, {70, 50}, {80, 50}});
            const QImage image = Paint();
            EXPECT_EQ(IsRed(image, c.GapX, c.GapY), !null) << c.What << (null ? " null" : " empty");
            EXPECT_TRUE(IsRed(image, 30, c.GapY)) << c.What;
            EXPECT_TRUE(IsRed(image, 70, c.GapY)) << c.What;
        }
    }
}

TEST_F(vPlotTimeChannelDrawTest, DigitalTraceDrawsLevelsAndEdges) {
    FChannel->SetDigitalEnabled(true);
    FChannel->SetDigitalReferenceLow(20);
    FChannel->SetDigitalReferenceHigh(80);
    Add({{10, 0}, {20, 0}, {30, 1}, {40, 1}, {50, 0}});
    const QImage image = Paint();
    struct Probe {
        int X, Y;
        bool Red;
    };
    const Probe probes[] = {
        {15, 80, true},  // low line
        {30, 50, true},  // rising edge at the third X
        {35, 20, true},  // high line
        {50, 50, true},  // falling edge at the fifth X
        {55, 80, false}, // the last level has no run to draw
        {25, 20, false},
        {35, 80, false},
    };
    for (const Probe& p : probes) EXPECT_EQ(IsRed(image, p.X, p.Y), p.Red) << p.X << "," << p.Y;

    // Markers sit on the rows of their levels; switched on after the points
    // were added, they show as on any other channel.
    FChannel->SetMarkersVisible(true);
    FChannel->SetMarkersStyle(ipmsSquare);
    FChannel->SetTraceVisible(false);
    const QImage markers = Paint();
    EXPECT_TRUE(IsRed(markers, 40, 20));
    EXPECT_TRUE(IsRed(markers, 10, 80));
    EXPECT_FALSE(IsRed(markers, 40, 99));
}

TEST_F(vPlotTimeChannelDrawTest, DifferentialStepsEndAtTheAxisOrTheLastPoint) {
    Add({{20, 30}, {40, 60}, {60, 50}});
    struct Case {
        TvPlotInterpolationStyle Style;
        bool PastLast;
    };
    for (const Case& c : {Case{ipistDifferential, true}, {ipistDifferentialTerminated, false}}) {
        FChannel->SetInterpolationStyle(c.Style);
        const QImage image = Paint();
        EXPECT_TRUE(IsRed(image, 30, 70)) << c.Style;   // first step at Y 30
        EXPECT_TRUE(IsRed(image, 40, 55)) << c.Style;   // riser at the second X
        EXPECT_TRUE(IsRed(image, 50, 40)) << c.Style;   // second step at Y 60
        EXPECT_FALSE(IsRed(image, 30, 40)) << c.Style;  // no straight slope
        EXPECT_EQ(IsRed(image, 80, 50), c.PastLast) << c.Style;
    }
    // The step from a point left of the axis still reaches into view.
    FChannel->SetInterpolationStyle(ipistDifferential);
    SetRange(*FXAxis, 50, 50);
    const QImage image = Paint();
    EXPECT_EQ(FChannel->DrawStartIndex(), 1);
    EXPECT_TRUE(IsRed(image, 10, 40));  // X 55, on the step at Y 60 from X 40
}

TEST_F(vPlotTimeChannelDrawTest, PolynomialThroughEqualXDrawsNothingAndRaisesNothing) {
    Add({{20, 10}, {20, 30}, {60, 50}});
    for (const auto style : {ipistPolynomial, ipistRational, ipistCubicSpline}) {
        FChannel->SetInterpolationStyle(style);
        FChannel->SetMarkersVisible(false);
        QImage image;
        EXPECT_NO_THROW(image = Paint()) << style;
    }
    // A curve through distinct X values is drawn and remembered per pixel.
    FChannel->Clear();
    Add({{20, 10}, {40, 30}, {60, 20}});
    FChannel->SetInterpolationStyle(ipistPolynomial);
    const QImage image = Paint();
    EXPECT_GT(CountRed(image), 30);
    EXPECT_FALSE(FChannel->PixelPoint(40).Null);
    EXPECT_NEAR(FChannel->PixelPoint(40).YValue, 30, 1e-9);
    EXPECT_TRUE(FChannel->PixelPoint(70).Null);

    // On a scale that does not fall on whole pixels every column between
    // the points still gets its value.
    for (const double span : {7.0, 333.0}) {
        FChannel->Clear();
        Add({{0, 10}, {span / 2, 30}, {span, 20}});
        SetRange(*FXAxis, 0, span);
        Paint();
        for (int pixels = 0; pixels <= 100; ++pixels)
            EXPECT_FALSE(FChannel->PixelPoint(pixels).Null) << span << " " << pixels;
    }
}

TEST_F(vPlotTimeChannelDrawTest, BarsRunFromTheReferenceToEachPoint) {
    FChannel->SetTraceVisible(false);
    FChannel->SetBarEnabled(true);
    FChannel->SetBarWidth(6);
    FChannel->SetBarReference(10);
    Add({{30, 60}, {70, 40}});
    const QImage image = Paint();
    EXPECT_TRUE(IsRed(image, 28, 50));
    EXPECT_TRUE(IsRed(image, 32, 85));
    EXPECT_FALSE(IsRed(image, 30, 95));  // below the reference
    EXPECT_FALSE(IsRed(image, 30, 35));  // above the point
    EXPECT_FALSE(IsRed(image, 36, 50));  // beside the bar
    EXPECT_TRUE(IsRed(image, 70, 70));
}

TEST_F(vPlotTimeChannelDrawTest, OpenCloseBarNarrowerThanAPixelStaysOnePixelWide) {
    FChannel->SetDataStyle(ipdsFullFeature);
    FChannel->SetTraceVisible(false);
    FChannel->SetHighLowEnabled(true);
    FChannel->SetHighLowOpenShow(false);
    FChannel->SetHighLowCloseShow(false);
    FChannel->SetHighLowBarWidth(0.2);
    FChannel->AddHighLow(50, 80, 20, 40, 60);
    const QImage image = Paint();
    const QColor bar = ToQColor(FChannel->HighLowBarColor());
    EXPECT_EQ(ColorAt(image, 50, 50), bar);
    EXPECT_NE(ColorAt(image, 49, 50), bar);
    EXPECT_NE(ColorAt(image, 51, 50), bar);
    EXPECT_EQ(ColorAt(image, 50, 21), bar);
    EXPECT_NE(ColorAt(image, 50, 81), bar);

    // Wider bars carry the open tick on the left and the close on the right.
    FChannel->SetHighLowBarWidth(4);
    FChannel->SetHighLowOpenShow(true);
    FChannel->SetHighLowCloseShow(true);
    FChannel->SetHighLowOpenWidth(5);
    FChannel->SetHighLowCloseWidth(5);
    FChannel->SetHighLowOpenHeight(2);
    FChannel->SetHighLowCloseHeight(2);
    const QImage ticks = Paint();
    EXPECT_EQ(ColorAt(ticks, 46, 59), ToQColor(FChannel->HighLowOpenColor()));
    EXPECT_EQ(ColorAt(ticks, 53, 39), ToQColor(FChannel->HighLowCloseColor()));
}

TEST_F(vPlotTimeChannelDrawTest, CandleShadowFollowsTheAxesWhenTheyAreSwapped) {
    FChannel->SetDataStyle(ipdsFullFeature);
    FChannel->SetTraceVisible(false);
    FChannel->SetHighLowEnabled(true);
    FChannel->SetHighLowStyle(iphlsCandleStick);
    FChannel->SetHighLowBarWidth(4);
    FChannel->AddHighLow(50, 90, 10, 30, 70);  // bullish
    const QColor shadow = ToQColor(FChannel->HighLowShadowColor());
    const QColor bullish = ToQColor(FChannel->HighLowBullishColor());
    const QImage upright = Paint();
    EXPECT_EQ(ColorAt(upright, 50, 15), shadow);
    EXPECT_EQ(ColorAt(upright, 51, 50), bullish);

    // Swapped: X runs down the Y axis's pixels, Y across the X axis's.
    FXAxis->SetHorizontal(false);
    FXAxis->SetDrawRect({0, 0, 40, 100});
    FXAxis->UpdateScaleRect(FHost.MeasureCanvas());
    FYAxis->SetHorizontal(true);
    FYAxis->SetDrawRect({0, 0, 100, 40});
    FYAxis->UpdateScaleRect(FHost.MeasureCanvas());
    FChannel->SetXYAxesReversed(true);
    const QImage swapped = Paint();
    const int row = FXAxis->PositionToPixels(50);
    EXPECT_EQ(ColorAt(swapped, 15, row), shadow);
    EXPECT_EQ(ColorAt(swapped, 50, row + 1), bullish);
}

}  // namespace
}  // namespace qv8::plot

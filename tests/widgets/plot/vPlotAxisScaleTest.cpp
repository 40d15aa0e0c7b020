/*
 * Tests how a plot axis turns values into pixels and back, how it limits its range, which events
 * it raises and how its settings are stored. Helpers build an axis on a fake host with a known
 * pixel range, work out its scale and clear the event log, so each test starts from a quiet state.
 * Changes to range, direction or scale type are followed by UpdateScaleRect before pixels are
 * read, since that call brings the mapping up to date. The log tests go furthest, checking the
 * limits of floating point on both sides of each pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FakePlotHost.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;
using Events = std::vector<std::string>;

class vPlotAxisScaleTest : public ::testing::Test {
protected:
    // A horizontal axis over the pixels left..right with the given range.
    std::unique_ptr<TvPlotXAxis> Horizontal(int left, int right, double min, double span) {
        // Built in the order the axis needs: direction, range and rectangle first, then the scale
        // worked out from them, and last the log cleared of the events this caused.
        auto axis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        axis->SetHorizontal(true);
        axis->SetMinSpan(min, span);
        axis->SetDrawRect({left, 0, right, 40});
        axis->UpdateScaleRect(FHost.MeasureCanvas());
        FHost.Clear();
        return axis;
    }

    // Same steps for a Y axis. It is not told to be vertical, as that is its default, and its
    // minimum sits at the bottom pixel.
    std::unique_ptr<TvPlotYAxis> Vertical(int top, int bottom, double min, double span) {
        auto axis = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        axis->SetMinSpan(min, span);
        axis->SetDrawRect({0, top, 40, bottom});
        axis->UpdateScaleRect(FHost.MeasureCanvas());
        FHost.Clear();
        return axis;
    }

    TFakePlotHost FHost;
};

TEST_F(vPlotAxisScaleTest, LinearMappingBothWays) {
    auto axis = Horizontal(50, 250, 0, 10);
    // 10 units cover 200 pixels from 50 on, so 5 is 50 + 100 = 150.
    EXPECT_EQ(axis->PositionToPixels(5), 150);
    EXPECT_EQ(axis->PositionToPixels(2.5), 100);
    EXPECT_EQ(axis->PixelsToPosition(150), 5);
    EXPECT_EQ(axis->PixelsToPosition(100), 2.5);
    EXPECT_EQ(axis->MinPixels(), 50);
    EXPECT_EQ(axis->MaxPixels(), 250);
    EXPECT_EQ(axis->WidthToPixels(2), 40);
    EXPECT_EQ(axis->PositionToPercent(2.5), 0.25);
    // The end of the scale still counts as on it.
    EXPECT_TRUE(axis->PointOnScale(10));
    EXPECT_FALSE(axis->PointOnScale(10.1));

    // Halves go to the even pixel.
    auto halves = Horizontal(0, 100, 0, 8);
    // With 8 units over 100 pixels the values fall on 12.5, 37.5, 62.5 and 87.5. Rounding halves
    // up would give 13 and 63 for the first and third.
    for (const auto& [value, pixel] : {std::pair{1.0, 12}, {3.0, 38}, {5.0, 62}, {7.0, 88}})
        EXPECT_EQ(halves->PositionToPixels(value), pixel) << value;

    auto vertical = Vertical(0, 100, 0, 10);
    EXPECT_EQ(vertical->PositionToPixels(0), 100);
    EXPECT_EQ(vertical->PositionToPixels(7.5), 25);
    EXPECT_EQ(vertical->PixelsToPosition(25), 7.5);
}

TEST_F(vPlotAxisScaleTest, FarValuesClampOnLinearAxesOnly) {
    auto axis = Horizontal(0, 200, 0, 10);
    // Both sizes are needed: 1e9 would still fit a wide integer after scaling, while 1e300
    // overflows any integer, so the limit has to be applied before the conversion.
    for (const double value : {1e9, 1e300})
        EXPECT_EQ(axis->PositionToPixels(value), 32000) << value;
    for (const double value : {-1e9, -1e300})
        EXPECT_EQ(axis->PositionToPixels(value), -32000) << value;

    // A log axis is not clamped, but its pixels saturate instead of
    // wrapping around.
    auto log = Horizontal(0, 300, 1, 1e-9);
    log->SetScaleType(ipstLog10);
    log->UpdateScaleRect(FHost.MeasureCanvas());
    // The whole scale is about 4.3e-10 decades wide, so the value 10, one decade up, lies hundreds
    // of billions of pixels away and is held at the largest int.
    EXPECT_EQ(log->PositionToPixels(10), std::numeric_limits<int>::max());
    // 2e-7 is 200 times the span, and 200 times 300 pixels is 60000. That is beyond 32000, so it
    // proves that the linear limit is not applied here.
    EXPECT_EQ(log->PositionToPixels(1 + 2e-7), 60000);
}

TEST_F(vPlotAxisScaleTest, ReversedScales) {
    auto axis = Horizontal(50, 250, 0, 10);
    axis->SetReverseScale(true);
    axis->UpdateScaleRect(FHost.MeasureCanvas());
    EXPECT_EQ(axis->PositionToPixels(0), 250);
    EXPECT_EQ(axis->PositionToPixels(2.5), 200);
    EXPECT_EQ(axis->PixelsToPosition(200), 2.5);
    // The percentage follows the direction on screen: 2.5 is a quarter of the range but lies three
    // quarters along the reversed axis.
    EXPECT_EQ(axis->PositionToPercent(2.5), 0.75);

    auto vertical = Vertical(0, 100, 0, 10);
    vertical->SetReverseScale(true);
    vertical->UpdateScaleRect(FHost.MeasureCanvas());
    EXPECT_EQ(vertical->PositionToPixels(0), 0);
    EXPECT_EQ(vertical->PixelsToPosition(25), 2.5);
}

TEST_F(vPlotAxisScaleTest, LogMapping) {
    auto axis = Horizontal(0, 300, 1, 999);
    axis->SetScaleType(ipstLog10);
    axis->UpdateScaleRect(FHost.MeasureCanvas());
    // The range 1..1000 is three decades over 300 pixels, 100 for each. For 5 that gives 69.9,
    // rounded to 70. Zero and negative values have no logarithm and go to the start of the scale.
    for (const auto& [value, pixel] : {std::pair{10.0, 100}, {100.0, 200}, {5.0, 70}, {0.0, 0}, {-3.0, 0}})
        EXPECT_EQ(axis->PositionToPixels(value), pixel) << value;
    // Halfway along three decades is 10 to the power 1.5, about 31.6228, not the arithmetic middle
    // of the range.
    EXPECT_NEAR(axis->PixelsToPosition(150), 31.6228, 1e-4);
    EXPECT_NEAR(axis->PercentToPosition(0.5), 31.6228, 1e-4);
}

// Where each pixel of a log axis begins, the way larger values go: the
// value found reaches the pixel and the one just below it does not, on
// axes up or down, over a few decades or hundreds, and one so narrow that
// its pixels saturate; pixels beyond the scale on both sides too.
TEST_F(vPlotAxisScaleTest, LogValueReachingIsWhereEachPixelBegins) {
    struct TCase {
        const char* Name;
        bool Vertical, Reversed;
        double Min, Span;
    };
    const TCase cases[] = {
        {"up", true, false, 1, 99},
        {"upside down", true, true, 1, 99},
        {"across", false, false, 0.5, 1e4},
        {"near zero, many decades", true, false, 1e-300, 1e300},
        {"narrow", false, false, 1, 1e-9},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TvPlotAxis> axis;
        if (c.Vertical) axis = Vertical(0, 600, c.Min, c.Span);
        else axis = Horizontal(0, 600, c.Min, c.Span);
        axis->SetScaleType(ipstLog10);
        axis->SetReverseScale(c.Reversed);
        // Must come after the scale type and direction are set, as the mapping taken next is
        // expected to reflect both.
        axis->UpdateScaleRect(FHost.MeasureCanvas());
        const TvPlotAxisMapping mapping = axis->Mapping();
        // Stops the test here if the axis is not logarithmic, since the checks below would mean
        // nothing on a linear one.
        ASSERT_TRUE(mapping.Log()) << c.Name;
        const int first = mapping.Pixels(c.Min), last = mapping.Pixels(c.Min + c.Span);
        // Larger values go the way from the Min's pixel to the Max's.
        const int toward = last > first ? 1 : -1;
        const auto reaches = [&](double value, int pixel) { return (mapping.Pixels(value) - pixel) * toward >= 0; };
        for (int pixel = std::min(first, last) - 3; pixel <= std::max(first, last) + 3; ++pixel) {
            const double value = mapping.LogValueReaching(pixel);
            ASSERT_GT(value, 0) << c.Name << " " << pixel;
            // HUGE_VAL says that no finite value gets as far as this pixel. The check further down
            // still applies: the next double below it is the largest finite one, and that must not
            // reach the pixel.
            if (value != HUGE_VAL) {
                EXPECT_TRUE(reaches(value, pixel)) << c.Name << " " << pixel;
            }
            const double below = std::nextafter(value, 0.0);
            // Below the smallest positive double comes 0, which has no place on a log scale, so
            // there is nothing left to test.
            if (below > 0) {
                EXPECT_FALSE(reaches(below, pixel)) << c.Name << " " << pixel;
            }
        }
    }
}

TEST_F(vPlotAxisScaleTest, RangeIsClamped) {
    auto axis = Horizontal(0, 200, 0, 10);
    axis->SetMin(1e301);
    EXPECT_EQ(axis->Min(), 1e300);
    axis->SetMin(-1e301);
    EXPECT_EQ(axis->Min(), -1e300);
    // NaN ends up at the upper limit. The Min before it was the lower limit, so the result cannot
    // be a leftover.
    axis->SetMin(std::nan(""));
    EXPECT_EQ(axis->Min(), 1e300);
    for (const double span : {0.0, -5.0}) {
        // The span has to stay positive, so zero and negative values become the smallest allowed
        // one.
        axis->SetSpan(span);
        EXPECT_EQ(axis->Span(), 1e-300) << span;
    }
    axis->SetSpan(std::nan(""));
    EXPECT_EQ(axis->Span(), 1e300);

    // Log: a non-positive Min becomes 1, without events.
    auto log = Horizontal(0, 200, -5, 10);
    log->SetScaleType(ipstLog10);
    EXPECT_EQ(log->Min(), 1);
    // The correction of Min happens inside the change of scale type and is not reported as a range
    // change.
    EXPECT_EQ(FHost.Events(), Events{});
    // On a log axis a span that is not positive becomes 1 as well, instead of the 1e-300 a linear
    // axis uses.
    log->SetMinSpan(-2, -3);
    EXPECT_EQ(log->Min(), 1);
    EXPECT_EQ(log->Span(), 1);
}

TEST_F(vPlotAxisScaleTest, DegenerateScalesMapToTheMiddle) {
    auto axis = Horizontal(50, 250, 0, 10);
    axis->SetSpan(0);
    axis->UpdateScaleRect(FHost.MeasureCanvas());
    // The stored span is now 1e-300, too small to divide by sensibly, so any value maps to the
    // middle of 50..250.
    EXPECT_EQ(axis->PositionToPixels(123), 150);
    auto flat = Horizontal(80, 80, 3, 10);
    EXPECT_EQ(flat->PositionToPixels(5), 80);
    // With no pixels to spread over, the way back cannot tell values apart and gives Min.
    EXPECT_EQ(flat->PixelsToPosition(80), 3);
}

TEST_F(vPlotAxisScaleTest, RangeEvents) {
    auto axis = Horizontal(0, 200, 0, 10);
    axis->SetMin(0);
    axis->SetMinSpan(0, 10);
    // Looks at the raw log, so that setting unchanged values may not even cause a plain Change.
    EXPECT_EQ(FHost.Log, Events{});
    axis->SetMinSpan(0, 20);
    // Only the part that changed gets its own event, and the combined event follows last with the
    // old pair and then the new one.
    EXPECT_EQ(FHost.Events(), (Events{"SpanChange 10 20", "MinSpanChange 0 10 0 20"}));
    FHost.Clear();
    axis->SetMinSpan(5, 30);
    EXPECT_EQ(FHost.Events(), (Events{"MinChange 0 5", "SpanChange 20 30", "MinSpanChange 0 20 5 30"}));
    // One Change for Min and one for Span; the combined event adds none. Events() leaves these
    // entries out of its list.
    EXPECT_EQ(FHost.Count("Change"), 2);
    FHost.Clear();
    axis->SetMin(6);
    EXPECT_EQ(FHost.Events(), (Events{"MinChange 5 6", "MinSpanChange 5 30 6 30"}));
    FHost.Clear();
    axis->SetSpan(2);
    EXPECT_EQ(FHost.Events(), (Events{"SpanChange 30 2", "MinSpanChange 6 30 6 2"}));
}

TEST_F(vPlotAxisScaleTest, StackedEndsLeaveRoom) {
    auto axis = Horizontal(0, 200, 0, 10);
    axis->SetLabelsVisible(false);
    axis->SetStackingEndsMargin(2);
    axis->SetStartStacked(true);
    TCanvas& canvas = FHost.MeasureCanvas();
    axis->UpdateScaleRect(canvas);
    // The room is measured in digit widths of the labels font, so that font has to be set before
    // TextWidth is called.
    canvas.Font() = axis->LabelsFont();
    const int d = 2 * canvas.TextWidth("0");
    // Only the start is stacked, so the scale gives up d pixels on the left and keeps its right
    // end at 200.
    EXPECT_EQ(axis->ScaleRect(), (TRect{d, 0, 200, 40}));
    EXPECT_EQ(axis->FocusRect(), (TRect{0, 2, 200 + d, 38}));
    EXPECT_EQ(axis->ScaleLength(), 200 - d);
    EXPECT_EQ(axis->QuadSide(), 3);
    axis->SetReverseSide(true);
    axis->SetCartesianStyle(ipcsChild);
    axis->UpdateScaleRect(canvas);
    // For a child axis the reversed side does not change the result, and the room for stacking is
    // gone, so the scale starts at 0 again.
    EXPECT_EQ(axis->QuadSide(), 3);
    EXPECT_EQ(axis->ScaleRect().Left, 0);
}

TEST_F(vPlotAxisScaleTest, ReferenceAxesFollowRenameAndRemoval) {
    auto x = FHost.MakeAxis<TvPlotXAxis>("Time");
    auto y = FHost.MakeAxis<TvPlotYAxis>("Level");
    // The name is matched without regard to case, and the next line shows that an axis may also
    // refer to itself.
    y->SetCartesianChildRefAxisName("time");
    y->SetAlignRefAxisName("Level");
    EXPECT_EQ(y->CartesianChildRefAxis(), x.get());
    EXPECT_EQ(y->AlignRefAxis(), y.get());
    x->SetName("Clock");
    y->NotificationRename(x.get());
    EXPECT_EQ(y->CartesianChildRefAxisName(), "Clock");
    // The notice and the removal from the host's list go together, after which the lookup must
    // give null. The axis made first is the first in that list.
    y->NotificationRemove(x.get());
    FHost.Axes.erase(FHost.Axes.begin());
    EXPECT_EQ(y->CartesianChildRefAxis(), nullptr);
}

TEST_F(vPlotAxisScaleTest, ClassesPickTheirTracking) {
    auto x = FHost.MakeAxis<TvPlotXAxis>("X");
    EXPECT_EQ(x->TrackingStyle(), iptsScaleMinMax);
    EXPECT_EQ(x->TrackingAlignFirstStyle(), ipafsAuto);
    // Set before the next axis is created, because the tracking style is a default chosen for a
    // new axis.
    FHost.StripChart = true;
    auto strip = FHost.MakeAxis<TvPlotXAxis>("S");
    EXPECT_EQ(strip->TrackingStyle(), iptsScrollSmooth);
    auto y = FHost.MakeAxis<TvPlotYAxis>("Y");
    EXPECT_EQ(y->TrackingAlignFirstStyle(), ipafsNone);
    // Span_2 is accepted as another stored name for the span. An unknown name returns false, which
    // tells the caller that it was not used.
    EXPECT_TRUE(y->ReadDefinedProperty("Span_2", 42.0));
    EXPECT_EQ(y->Span(), 42);
    EXPECT_FALSE(y->ReadDefinedProperty("Span_3", 1.0));
}

}  // namespace
}  // namespace qv8::plot

namespace qv8::plot {
namespace {

// The axis's published settings go through the properties text as the
// plot's config file stores them, and come back alike.
TEST(vPlotAxisPropertiesTest, SettingsSurviveThePropertiesText) {
    testing::TFakePlotHost host;
    auto axis = host.MakeAxis<TvPlotYAxis>("Y-Axis 1");
    axis->SetMinSpan(-40, 60);
    axis->SetScaleType(ipstLinear);
    axis->SetLabelsFormatStyle(iptfPrice32nds);
    axis->SetTrackingStyle(iptsScrollPage);
    axis->SetLabelsRotation(ira270);
    axis->SetLabelSeparation(0);
    axis->SetScaleLinesColor(RGB(0xFF, 0xFF, 0x80));
    axis->SetAlignRefAxisName("Y-Axis 1");
    axis->SetDateTimeFormat("hh:nn");
    QStringList lines;
    SavePropertiesToStrings(axis.get(), "Axis", lines, true);
    // A zero has to be written out too. If it were left out, the copy would keep its own default
    // separation after loading.
    EXPECT_TRUE(lines.contains("Axis.LabelSeparation = 0")) << lines.join('|').toStdString();

    auto copy = host.MakeAxis<TvPlotYAxis>("Y-Axis 2");
    LoadPropertiesFromStrings(copy.get(), "Axis", lines);
    EXPECT_EQ(copy->Min(), -40);
    EXPECT_EQ(copy->Span(), 60);
    EXPECT_EQ(copy->LabelsFormatStyle(), iptfPrice32nds);
    EXPECT_EQ(copy->TrackingStyle(), iptsScrollPage);
    EXPECT_EQ(copy->LabelsRotation(), ira270);
    EXPECT_EQ(copy->LabelSeparation(), 0);
    EXPECT_EQ(copy->ScaleLinesColor(), RGB(0xFF, 0xFF, 0x80));
    EXPECT_EQ(copy->AlignRefAxisName(), "Y-Axis 1");
    EXPECT_EQ(copy->DateTimeFormat(), "hh:nn");
    // The name is stored with the other settings, so loading renames the copy, which was created
    // as "Y-Axis 2".
    EXPECT_EQ(copy->Name(), "Y-Axis 1");
}

}  // namespace
}  // namespace qv8::plot

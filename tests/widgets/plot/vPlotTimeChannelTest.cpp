/*
 * Checks the data side of a time-based channel: how points get in, how they are searched and
 * interpolated, and what a data cursor, the zoom and the mouse make of them. Most tests call the
 * channel directly with axes from the shared fixture, on which one unit is one pixel, and set a
 * manual clock where time matters. Polynomial curves differ from the other styles in that a paint
 * must run before the cursor can read a value. Two further fixtures follow, one tying a data view
 * and a snapping cursor to the channel, the other sending real mouse events to a shown plot
 * window.
 */
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QVariantList>

#include <cmath>
#include <limits>

#include "FakeOPCLibrary.h"
#include "TimeChannelFixture.h"
#include "qv8/platform/Clock.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/opc/vOPCItems.h"
#include "qv8/widgets/plot/opc/vOPCManager.h"
#include "qv8/widgets/plot/vPlot.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace qv8::plot {
namespace {

using testing::TimeChannelTest;
using testing::TRecordingCursor;

// Adds nothing to the shared fixture and gives these tests a suite name of their own.
class vPlotTimeChannelTest : public TimeChannelTest {};

// Returns the message of the raised Exception, or an empty string when the action went through, so
// callers can use isEmpty as the sign of success. Exceptions of other types pass on to the test
// framework.
QString TimeMessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

TEST_F(vPlotTimeChannelTest, NewChannelHasTheDocumentedDefaults) {
    TvPlotChannel& c = *FChannel;
    EXPECT_TRUE(c.FastDrawEnabled());
    EXPECT_TRUE(c.AllowOutOfOrderXValues());
    EXPECT_EQ(c.InterpolationStyle(), ipistStraightLine);
    EXPECT_EQ(c.DigitalReferenceLow(), 10);
    EXPECT_EQ(c.DigitalReferenceHigh(), 90);
    EXPECT_EQ(c.HighLowBarColor(), TColor(0xFFFF00));
    EXPECT_EQ(c.HighLowBarWidth(), 0.5);
    EXPECT_EQ(c.BarWidth(), 5);
    EXPECT_EQ(c.BarPenColor(), TColor(0x0000FF));
    EXPECT_EQ(c.BarBrushStyle(), TBrushStyle::bsSolid);
    EXPECT_EQ(c.OPCComputerName(), "Local");
    EXPECT_EQ(c.OPCUpdateRate(), 500);
    EXPECT_TRUE(c.OPCAutoConnect());
    EXPECT_EQ(c.OPCXValueSource(), iopcxvsOPCServerTimeStamp);

    // Bar settings are the list's stored defaults and repaint on every
    // write, even of the same value.
    c.SetBarWidth(5);
    // The reads above raise nothing, so the one event comes from writing the width of 5 that was
    // already set.
    EXPECT_EQ(FHost.Count("Change"), 1);
    c.SetBarReference(7);
    // The channel keeps no separate copy that could differ here: the value written through the
    // channel is read back from its list.
    EXPECT_EQ(c.DataList().StoredBarReference(), 7);
    // These two store without a repaint.
    FHost.Clear();
    // The bar writes above have already raised events, so the record has to be emptied before a
    // count of 0 can say anything about these two setters.
    c.SetAllowOutOfOrderXValues(false);
    c.SetResetStartTimeOnFirstDataPoint(true);
    EXPECT_EQ(FHost.Count("Change"), 0);
}

// The channel's own settings survive a properties file, and settings at
// their defaults are left out where the stored rules say so.
TEST_F(vPlotTimeChannelTest, PropertiesFileKeepsTheChannelsOwnSettings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("channel.txt");
    FChannel->SetInterpolationStyle(ipistDifferentialTerminated);
    FChannel->SetFillStyle(TBrushStyle::bsCross);
    FChannel->SetHighLowBarColor(0x123456);
    FChannel->SetBarWidth(2.5);
    FChannel->SetDigitalReferenceStyle(ipdrPercent);
    FChannel->SetOPCXValueSource(iopcxvsElapsedSeconds);
    FChannel->SavePropertiesToFile(path);
    const QStringList lines = LoadTextFileLines(path);
    // The interpolation style is written as its number, so renumbering the enum would change what
    // existing files mean.
    EXPECT_TRUE(lines.contains("Channel.InterpolationStyle = 5"));
    // The space that ends each prefix makes it match the full property name only, not a longer
    // name that starts the same way.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith("Channel.FastDrawEnabled ")) << line.toStdString();
        EXPECT_FALSE(line.startsWith("Channel.HighLowOpenColor ")) << line.toStdString();
    }

    // A fresh channel starts with the defaults, such as a bar width of 5, so the 2.5 checked below
    // can come only from the file.
    TvPlotChannel other(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"), FHost.Recorder("Remove"),
                        FHost.Recorder("Rename"));
    other.LoadPropertiesFromFile(path);
    EXPECT_EQ(other.InterpolationStyle(), ipistDifferentialTerminated);
    EXPECT_EQ(other.FillStyle(), TBrushStyle::bsCross);
    EXPECT_EQ(other.HighLowBarColor(), TColor(0x123456));
    EXPECT_EQ(other.BarWidth(), 2.5);
    EXPECT_EQ(other.DigitalReferenceStyle(), ipdrPercent);
    EXPECT_EQ(other.OPCXValueSource(), iopcxvsElapsedSeconds);
}

TEST_F(vPlotTimeChannelTest, OrderCheckRaisesByTheDirectionOfTheFirstTwoPoints) {
    struct Case {
        std::vector<double> Xs;
        double NewX;
        const char* Message;
    };
    // The first two points set the direction and the new X is compared with the last one. After 1,
    // 2, 7 a 5 is refused, but a second 7 is accepted. Two equal first values count as increasing,
    // so 3 after 1, 1, 7 is refused too. The message for decreasing points ends with a full stop,
    // the other does not.
    const Case cases[] = {
        {{1, 2, 7}, 5, "New Data-Point X-Value is out of order"},
        {{1, 2, 7}, 7, ""},
        {{1, 1, 7}, 3, "New Data-Point X-Value is out of order"},
        {{9, 8, 3}, 4, "New Data-Point X-Value is out of order."},
        {{9, 8, 3}, 2, ""},
        {{9}, -5, ""},  // fewer than two points: nothing is checked
    };
    for (const Case& c : cases) {
        FChannel->Clear();
        for (double x : c.Xs) FChannel->AddXY(x, 0);
        // The check is switched on after the starting points are in, so they go in unchecked and
        // only the new X is put to the test.
        FChannel->SetAllowOutOfOrderXValues(false);
        const int count = FChannel->Count();
        const QString message = TimeMessageOf([&] { FChannel->AddXY(c.NewX, 0); });
        EXPECT_EQ(message, c.Message) << c.NewX;
        // A refused point must leave the list as it was, so the count grows only when no message
        // came back.
        EXPECT_EQ(FChannel->Count(), message.isEmpty() ? count + 1 : count) << c.NewX;
        // Null, empty and price points are checked the same way.
        if (!message.isEmpty()) {
            EXPECT_THROW(FChannel->AddXNull(c.NewX), Exception);
            EXPECT_THROW(FChannel->AddXEmpty(c.NewX), Exception);
            EXPECT_THROW(FChannel->AddHighLow(c.NewX, 1, 0, 0, 1), Exception);
        }
        // Switched off again so that the starting points of the next case are added unchecked.
        FChannel->SetAllowOutOfOrderXValues(true);
    }
}

TEST_F(vPlotTimeChannelTest, ClockAddsMeasureFromTheElapsedStartTime) {
    TManualClock clock;
    // The clock counts in days and Advance takes milliseconds, so 1000 moves it by 1 / 86400.
    clock.SetNow(45000.5);
    TClockOverride useClock(clock);
    // Has to follow the override, since the start time is taken from whichever clock is in use at
    // that moment.
    FChannel->ResetElapsedStartTime();
    clock.Advance(1000);
    FChannel->AddYElapsedSeconds(3);
    // Near day 45000 a double resolves about 6e-7 seconds, which is why the elapsed seconds are
    // compared with a tolerance and not for equality.
    EXPECT_NEAR(FChannel->GetXValue(0), 1, 1e-6);
    FChannel->AddYElapsedTime(4);
    // Elapsed time is in days where elapsed seconds are in seconds: the same one second is stored
    // as 1 / 86400.
    EXPECT_NEAR(FChannel->GetXValue(1), 1.0 / 86400, 1e-9);
    FChannel->AddYNow(5);
    EXPECT_DOUBLE_EQ(FChannel->GetXValue(2), clock.Now());

    // The first point of an empty channel restarts the clock when asked.
    FChannel->Clear();
    FChannel->SetResetStartTimeOnFirstDataPoint(true);
    // Five seconds pass before the first point, yet its X is 0 because the start time moves to
    // that point. The second point then counts its 2 seconds from there.
    clock.Advance(5000);
    FChannel->AddYElapsedSeconds(1);
    EXPECT_NEAR(FChannel->GetXValue(0), 0, 1e-6);
    clock.Advance(2000);
    FChannel->AddYElapsedSeconds(1);
    EXPECT_NEAR(FChannel->GetXValue(1), 2, 1e-6);
}

TEST_F(vPlotTimeChannelTest, ArrayContinuesFromTheLastPointAndMustBeFlat) {
    FChannel->AddXY(10, 0);
    // The first value lands on the last X itself and the interval applies from the second value
    // on: 5, 6 and 7 go to X 10, 11 and 12.
    FChannel->AddYArray(1, QVariantList{5, 6, 7});
    ASSERT_EQ(FChannel->Count(), 4);
    EXPECT_EQ(FChannel->GetXValue(1), 10);
    EXPECT_EQ(FChannel->GetXValue(3), 12);
    EXPECT_EQ(FChannel->GetYValue(3), 7);

    // A list of doubles, which AddXYArrays takes, is no list of variants.
    for (const QVariant& bad : {QVariant(3.0), QVariant(QVariantList{1, QVariantList{2, 3}}),
                                QVariant::fromValue(QList<double>{1, 2})})
        EXPECT_EQ(TimeMessageOf([&] { FChannel->AddYArray(1, bad); }), "Y-Data array must be 1 dimensional");
    // The nested list starts with a plain 1, so an unchanged count also shows that nothing was
    // added before the array was refused.
    EXPECT_EQ(FChannel->Count(), 4);
}

TEST_F(vPlotTimeChannelTest, PricePointsKeepTheirValuesOnlyInTheFullLayout) {
    FChannel->SetDataStyle(ipdsFullFeature);
    // The arguments after X are high, low, open and close. The Y value of a price point stays 0.
    FChannel->AddHighLow(5, 40, 10, 20, 30);
    EXPECT_EQ(FChannel->DataList().GetHigh(0), 40);
    EXPECT_EQ(FChannel->DataList().GetClose(0), 30);
    EXPECT_EQ(FChannel->GetYValue(0), 0);
    // Price points leave the running statistics alone.
    EXPECT_EQ(FChannel->RunningXMax(), -1E300);

    // In the standard layout adding a price point raises nothing, but the high at index 0 reads 0
    // instead of 40.
    FChannel->SetDataStyle(ipdsStandard);
    FChannel->AddHighLow(5, 40, 10, 20, 30);
    EXPECT_EQ(FChannel->DataList().GetHigh(0), 0);
}

TEST_F(vPlotTimeChannelTest, IndexSearchInBothDirections) {
    struct Case {
        std::vector<double> Xs;
        double Target;
        int Index;
    };
    // An exact match gives its own index. Between two points the result is the one with the larger
    // X in either direction: 25 gives index 2 in 10, 20, 30, 40 and index 1 in 40, 30, 20, 10,
    // which is X 30 both times. Targets outside the points, and an empty channel, give -1.
    const Case cases[] = {
        {{10, 20, 30, 40}, 20, 1},  {{10, 20, 30, 40}, 25, 2},  {{10, 20, 30, 40}, 10, 0},
        {{10, 20, 30, 40}, 40, 3},  {{10, 20, 30, 40}, 5, -1},  {{10, 20, 30, 40}, 41, -1},
        {{10, 20, 30, 40}, 39.9, 3}, {{40, 30, 20, 10}, 30, 1}, {{40, 30, 20, 10}, 25, 1},
        {{40, 30, 20, 10}, 11, 2},  {{40, 30, 20, 10}, 45, -1}, {{40, 30, 20, 10}, 10, 3},
        {{}, 1, -1},
    };
    for (const Case& c : cases) {
        FChannel->Clear();
        for (double x : c.Xs) FChannel->AddXY(x, 0);
        EXPECT_EQ(FChannel->CalcIndex(c.Target), c.Index) << c.Target;
    }
    // The point at X 1 would be an exact match, so the -1 here is due to the missing axis alone.
    FChannel->AddXY(1, 1);
    FChannel->SetXAxisName("none");
    EXPECT_EQ(FChannel->CalcIndex(1), -1);
}

TEST_F(vPlotTimeChannelTest, DrawRangeReachesOnePointBeyondEachEdgeOfTheAxis) {
    struct Case {
        bool Decreasing;
        bool OutOfOrder;
        double Min, Span;
        int Start, Stop;
    };
    // The points lie at 0, 10 and so on up to 100. An axis from 25 to 75 shows indexes 3 to 7, and
    // one more on each side gives 2 to 8, so that lines run up to the edges. With 20 to 80 the
    // points at index 2 and 8 lie on the edges and no further one is taken. The range is held
    // within 0 to 10, and when the axis lies past all points both ends stay on the last index.
    const Case cases[] = {
        {false, false, 25, 50, 2, 8}, {false, false, 20, 60, 2, 8}, {false, false, -50, 300, 0, 10},
        {true, false, 25, 50, 2, 8},  {false, true, 25, 50, 2, 8},  {false, false, 200, 10, 10, 10},
    };
    for (const Case& c : cases) {
        FChannel->Clear();
        for (int i = 0; i <= 10; ++i) FChannel->AddXY(c.Decreasing ? 100 - i * 10 : i * 10, 0);
        FChannel->SetDrawOutOfOrderXValues(c.OutOfOrder);
        SetRange(*FXAxis, c.Min, c.Span);
        FChannel->CalcStartIndex();
        FChannel->CalcStopIndex();
        EXPECT_EQ(FChannel->DrawStartIndex(), c.Start) << c.Min << " " << c.Decreasing;
        EXPECT_EQ(FChannel->DrawStopIndex(), c.Stop) << c.Min << " " << c.Decreasing;
    }
}

TEST_F(vPlotTimeChannelTest, InterpolatedYBetweenNeighboursInPixels) {
    struct Case {
        std::vector<std::pair<double, double>> Points;
        bool Digital;
        double X;
        bool Found;
        double Y;
    };
    // Between (10, 10) and (20, 30), X 15 gives 20. At 19.7 the line would give 29.4, but the
    // position rounds to pixel 20 and so takes the later point's 30.
    const Case cases[] = {
        {{{10, 10}, {20, 30}}, false, 15, true, 20},
        {{{10, 10}, {20, 30}}, false, 10, true, 10},
        {{{10, 10}, {20, 30}}, false, 20, true, 30},
        {{{10, 10}, {20, 30}}, false, 25, false, 0},
        // Within the pixel of the later point: that point's Y.
        {{{10, 10}, {20, 30}}, false, 19.7, true, 30},
        // Digital: the level held since the earlier point.
        {{{10, 0}, {20, 1}}, true, 15, true, 0},
        // A decreasing channel between its first two points.
        {{{30, 0}, {20, 10}, {10, 40}}, false, 25, true, 5},
        {{{30, 0}, {20, 10}, {10, 40}}, false, 15, true, 25},
    };
    for (const Case& c : cases) {
        FChannel->Clear();
        FChannel->SetDigitalEnabled(c.Digital);
        for (const auto& [x, y] : c.Points) FChannel->AddXY(x, y);
        // Starts at -1 so that the case without a result shows that the call sets Y to 0 and does
        // not leave it untouched.
        double y = -1;
        EXPECT_EQ(FChannel->GetYInterpolated(c.X, y), c.Found) << c.X;
        EXPECT_DOUBLE_EQ(y, c.Y) << c.X;
    }
    // A null neighbour gives no value.
    FChannel->Clear();
    FChannel->SetDigitalEnabled(false);
    FChannel->AddXY(10, 1);
    FChannel->AddXNull(20);
    FChannel->AddXY(30, 1);
    double y = 0;
    // 15 lies between a valid point and the null at 20; one valid neighbour is not enough.
    EXPECT_FALSE(FChannel->GetYInterpolated(15, y));
    // An end point that is not valid has no neighbour beyond it.
    FChannel->Clear();
    FChannel->AddXY(30, 1);
    FChannel->AddXY(20, 1);
    FChannel->AddXY(10, 1);
    FChannel->SetDataNull(2, true);
    EXPECT_FALSE(FChannel->GetYInterpolated(10, y));
}

TEST_F(vPlotTimeChannelTest, ZoomExtentsFollowTheDirectionAndTheVisibleRange) {
    // Without points the maximum is hugely negative and the minimum hugely positive, so any
    // ordinary value wins when extents are combined.
    EXPECT_EQ(FChannel->GetZoomXMax(), -1E300);
    EXPECT_EQ(FChannel->GetZoomYMin(), 1E300);
    Add({{90, 5}, {80, 60}, {30, 70}, {10, 99}});
    FChannel->SetMarkersVisible(true);
    FChannel->SetMarkersSize(3);
    // Markers widen the X extents by their size: 3 pixels are 3 units on this axis, so 90 becomes
    // 93 and 10 becomes 7.
    EXPECT_DOUBLE_EQ(FChannel->GetZoomXMax(), 93);
    EXPECT_DOUBLE_EQ(FChannel->GetZoomXMin(), 7);
    FChannel->SetMarkersVisible(false);
    // Only the points of the draw range count for Y.
    SetRange(*FXAxis, 50, 50);
    // On the axis from 50 to 100 the draw range holds X 90 and 80 plus 30, the one point beyond
    // the edge. Its Y of 70 counts, while the 99 at X 10 does not.
    EXPECT_EQ(FChannel->GetZoomYMax(), 70);
    EXPECT_EQ(FChannel->GetZoomYMin(), 5);
    FChannel->SetVisible(false);
    EXPECT_EQ(FChannel->GetZoomYMax(), -1E300);
}

TEST_F(vPlotTimeChannelTest, RightClickNearTheTraceHitsTheChannel) {
    Add({{10, 50}, {90, 50}});
    TvPlotMouseData mouse;
    mouse.Button = TMouseButton::mbRight;
    mouse.X = mouse.XAxisPixels = 40;
    // The trace runs along pixel row 50 and can be hit up to 10 pixels away, inclusive: row 60
    // hits, while 61 and 39 are 11 away and miss.
    for (const auto& [y, hit] : {std::pair{50, true}, {60, true}, {61, false}, {39, false}}) {
        mouse.Y = mouse.YAxisPixels = y;
        EXPECT_EQ(FChannel->vMouseHitTest(mouse), hit) << y;
    }
    mouse.Y = 50;
    mouse.Button = TMouseButton::mbLeft;
    EXPECT_FALSE(FChannel->vMouseHitTest(mouse));
}

TEST_F(vPlotTimeChannelTest, DataCursorValuesStatusesAndTexts) {
    using S = IvPlotDataCursorTarget;
    Add({{20, 10}, {40, 30}});
    FChannel->AddXNull(60);
    FChannel->AddXY(80, 50);
    struct Case {
        S::TStyle Style;
        double P1, P2;
        double X, Y;
        TvPlotDataPointStatus Status;
        QString YText;
    };
    // Both pointers matter to the delta styles: X 20 and 70 are 50 apart, their Y values 10 and 40
    // differ by 30 on the straight line between 40 and 80 only if no null lies between, and the
    // expected 50 is the distance on the Y axis. The inverse is 1 / 50 = 0.02.
    const Case cases[] = {
        {S::ipcsValueXY, 30, 0, 30, 20, ipdpsValid, FYAxis->GetCursorText(20)},
        {S::ipcsValueY, 20, 0, 20, 10, ipdpsValid, FYAxis->GetCursorText(10)},
        {S::ipcsValueXY, 50, 0, 50, 0, ipdpsEmpty, "Empty"},  // beside a null point
        {S::ipcsValueX, 10, 0, 10, 0, ipdpsEmpty, ""},
        {S::ipcsDeltaX, 20, 70, 50, 0, ipdpsValid, ""},
        {S::ipcsDeltaY, 20, 70, 0, 50, ipdpsValid, FYAxis->GetCursorText(50)},
        {S::ipcsInverseDeltaX, 20, 70, 0.02, 0, ipdpsValid, ""},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh cursor, so a Y or text left by the case before cannot pass for a
        // result.
        TRecordingCursor cursor;
        cursor.Style = c.Style;
        cursor.P1 = c.P1;
        cursor.P2 = c.P2;
        FChannel->UpdateDataCursor(cursor);
        EXPECT_NEAR(cursor.X, c.X, 1e-12) << c.Style << " " << c.P1;
        EXPECT_NEAR(cursor.Y, c.Y, 1e-12) << c.Style << " " << c.P1;
        EXPECT_EQ(FChannel->DataCursorStatus(), c.Status) << c.Style << " " << c.P1;
        EXPECT_EQ(FChannel->DataCursorYText(), c.YText) << c.Style << " " << c.P1;
    }
    TRecordingCursor xy;
    xy.P1 = 30;
    FChannel->UpdateDataCursor(xy);
    EXPECT_EQ(xy.Text, FXAxis->GetCursorText(30) + ", " + FYAxis->GetCursorText(20));

    TRecordingCursor inverse;
    inverse.Style = S::ipcsInverseDeltaX;
    // Both pointers on one X make the difference 0. The inverse is then reported as infinity with
    // a text of its own, and nothing is raised.
    inverse.P1 = inverse.P2 = 40;
    FChannel->UpdateDataCursor(inverse);
    EXPECT_EQ(inverse.X, std::numeric_limits<double>::infinity());
    EXPECT_EQ(inverse.Text, "Infinite");

    FChannel->SetXAxisName("none");
    FChannel->UpdateDataCursor(xy);
    EXPECT_EQ(xy.Text, "No X-Axis");
}

TEST_F(vPlotTimeChannelTest, DataCursorOnADigitalChannelShowsTheLevel) {
    FChannel->SetDigitalEnabled(true);
    Add({{10, 0}, {30, 1}, {60, 0}});
    TRecordingCursor cursor;
    cursor.Style = IvPlotDataCursorTarget::ipcsValueY;
    // A level holds from its point until the next one. At 60, exactly on the last point, the new
    // level already applies, so the text is Low.
    for (const auto& [p, text] : {std::pair{40.0, "High"}, {20.0, "Low"}, {10.0, "Low"}, {60.0, "Low"}}) {
        cursor.P1 = p;
        FChannel->UpdateDataCursor(cursor);
        EXPECT_EQ(cursor.Text, text) << p;
    }
}

TEST_F(vPlotTimeChannelTest, DataCursorOnStepsAndCurves) {
    Add({{20, 10}, {40, 30}, {60, 20}});
    struct Case {
        TvPlotInterpolationStyle Style;
        double P1;
        TvPlotDataPointStatus Status;
        double Y;
    };
    // The step styles report the level of the point before the pointer: 30 at X 50, held since X
    // 40. Before the first point there is no such level, so X 10 is empty. The polynomial is empty
    // as well, because its values are stored per pixel while it is drawn.
    const Case cases[] = {
        {ipistDifferential, 50, ipdpsValid, 30},
        {ipistDifferential, 90, ipdpsValid, 20},  // the last level held beyond the data
        {ipistDifferentialTerminated, 30, ipdpsValid, 10},
        {ipistDifferentialTerminated, 10, ipdpsEmpty, 0},
        {ipistPolynomial, 30, ipdpsEmpty, 0},  // never painted
    };
    for (const Case& c : cases) {
        FChannel->SetInterpolationStyle(c.Style);
        TRecordingCursor cursor;
        cursor.P1 = c.P1;
        FChannel->UpdateDataCursor(cursor);
        EXPECT_EQ(FChannel->DataCursorStatus(), c.Status) << c.Style << " " << c.P1;
        EXPECT_DOUBLE_EQ(cursor.Y, c.Y) << c.Style << " " << c.P1;
    }
    // After a paint the curve's values at each pixel are read back; outside
    // the points' X there is none.
    FChannel->SetInterpolationStyle(ipistPolynomial);
    // Fills the per-pixel values from which the cursor reads the curve.
    Paint();
    TRecordingCursor cursor;
    cursor.P1 = 30;
    FChannel->UpdateDataCursor(cursor);
    // The value at X 30 is 23.75, on the parabola; a straight line between the points would give
    // 20.
    EXPECT_EQ(FChannel->DataCursorStatus(), ipdpsValid);
    // The parabola through the three points: y = -0.0375x² + 3.25x - 40.
    EXPECT_NEAR(cursor.Y, -0.0375 * 900 + 3.25 * 30 - 40, 1e-9);
    cursor.P1 = 70;
    FChannel->UpdateDataCursor(cursor);
    EXPECT_EQ(FChannel->DataCursorStatus(), ipdpsEmpty);
}

TEST_F(vPlotTimeChannelTest, OPCSettingsMapOntoTheTwoItemsAndNewDataAddsByTheSource) {
    // Server, group and the second item's settings are set on the channel and read back from the
    // items, which shows that both views share them.
    FChannel->SetOPCServerName("Server");
    FChannel->SetOPCGroupName("Group");
    FChannel->SetOPCItem2Name("Second");
    FChannel->SetOPCScalar2(2);
    EXPECT_EQ(FChannel->OPCItem(0).ServerName(), "Server");
    EXPECT_EQ(FChannel->OPCItem(0).GroupName(), "Group");
    EXPECT_EQ(FChannel->OPCItem(1).ItemName(), "Second");
    EXPECT_EQ(FChannel->OPCItem(1).Scalar(), 2);
    EXPECT_EQ(FChannel->OPCItem(1).PropertyName(), "Data");
    // Without the OPC library nothing connects.
    FChannel->OPCActivate();
    EXPECT_FALSE(FChannel->OPCActive());

    TManualClock clock;
    clock.SetNow(100);
    TClockOverride useClock(clock);
    FChannel->ResetElapsedStartTime();
    clock.Advance(2000);
    struct Case {
        TvOPCXValueSourceStyle Source;
        double X;
    };
    // The manual clock stands 2 seconds after the start time, which gives 2 or 2 / 86400 for the
    // elapsed sources. The server time stamp is 0 because no value has been delivered to the item.
    for (const Case& c : {Case{iopcxvsOPCServerTimeStamp, 0}, {iopcxvsSystemTimeStamp, clock.Now()},
                          {iopcxvsElapsedSeconds, 2}, {iopcxvsElapsedTime, 2.0 / 86400}}) {
        FChannel->Clear();
        FChannel->SetOPCXValueSource(c.Source);
        FChannel->OPCItemNewData(0);
        FChannel->OPCItemNewData(1);  // the second item adds nothing by itself
        ASSERT_EQ(FChannel->Count(), 1) << c.Source;
        EXPECT_NEAR(FChannel->GetXValue(0), c.X, 1e-9) << c.Source;
    }
    FChannel->Clear();
    FChannel->SetOPCXValueSource(iopcxvsOPCItem);
    // When X comes from an item, new data on one item does not yet make a pair, so the point waits
    // for the group update.
    FChannel->OPCItemNewData(0);
    EXPECT_EQ(FChannel->Count(), 0);
    FChannel->OPCGroupUpdated();
    EXPECT_EQ(FChannel->Count(), 1);
}

// With an OPC library, values delivered to the first item become points at
// the clock's time; in item mode both items join a group of the channel's
// own, and each group update adds (item 1, item 2).
TEST_F(vPlotTimeChannelTest, OPCValuesArriveAsPoints) {
    // Puts the fake library in place for the length of the test, so connections succeed here.
    testing::TFakeOPCScope scope;
    TManualClock clock;
    clock.SetNow(500);
    TClockOverride useClock(clock);
    FChannel->SetOPCServerName("Server");
    FChannel->SetOPCItemName("Level");
    FChannel->SetOPCItem2Name("Other");
    FChannel->SetOPCXValueSource(iopcxvsSystemTimeStamp);
    FChannel->DoInsert();  // auto-connect
    ASSERT_TRUE(FChannel->OPCActive());
    // The second item is needed only when it takes part in a point, so with the system time as X
    // it stays unconnected.
    EXPECT_FALSE(FChannel->OPCItem(1).Active());
    scope.Library().Deliver(FChannel->OPCItem(0).SignalHandle(), 42);
    ASSERT_EQ(FChannel->Count(), 1);
    EXPECT_EQ(FChannel->GetXValue(0), 500);
    EXPECT_EQ(FChannel->GetYValue(0), 42);

    FChannel->SetOPCXValueSource(iopcxvsOPCItem);
    // Activating again applies the new source: the second item connects, and both items are put
    // under one group name although the test set none.
    FChannel->OPCActivate();
    const QString group = FChannel->OPCGroupName();
    EXPECT_FALSE(group.isEmpty());
    EXPECT_EQ(FChannel->OPCItem(1).GroupName(), group);
    ASSERT_TRUE(FChannel->OPCItem(1).Active());
    scope.Library().Deliver(FChannel->OPCItem(0).SignalHandle(), 7);
    scope.Library().Deliver(FChannel->OPCItem(1).SignalHandle(), 8);
    EXPECT_EQ(FChannel->Count(), 1);  // item values alone add nothing
    ASSERT_EQ(scope.Library().Groups.size(), 1u);
    auto& [handle, fakeGroup] = *scope.Library().Groups.begin();
    // The update is announced by calling the group's callback directly. In this mode the first
    // item supplies X and the second Y, so the point is (7, 8), whereas before the first item's
    // value was the Y.
    fakeGroup.Callback->AfterGroupUpdate(handle);
    ASSERT_EQ(FChannel->Count(), 2);
    EXPECT_EQ(FChannel->GetXValue(1), 7);
    EXPECT_EQ(FChannel->GetYValue(1), 8);
}

// ---- Snapping of a data cursor on a time-based channel ----

class vPlotTimeChannelSnapTest : public TimeChannelTest {
protected:
    // The cursor refers to its channel by name, so the host's list has to contain the fixture's
    // channel. The host is also marked as a strip chart, and the view gets a rectangle that
    // matches the pixels of the axes.
    vPlotTimeChannelSnapTest() {
        FHost.StripChart = true;
        FHost.ChannelList = {FChannel.get()};
        FView = std::make_unique<TvPlotDataView>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                 FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FView->SetDrawRect({0, 0, 100, 100});
        FCursor = std::make_unique<TvPlotDataCursor>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                                     FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FCursor->SetChannelName("Channel 1");
        FCursor->SetDataView(FView.get());
        FCursor->SetVisible(true);
        FCursor->SetStyle(vPlotCursorEnums::ipcsValueX);
        FCursor->SetSnapToDataPoint(true);
    }

    // The cursor is given a bare pointer to the view, so the view is declared first and destroyed
    // last.
    std::unique_ptr<TvPlotDataView> FView;
    std::unique_ptr<TvPlotDataCursor> FCursor;
};

TEST_F(vPlotTimeChannelSnapTest, PointerSnapsToTheNearestPointFoundByTheIndexSearch) {
    Add({{10, 1}, {20, 1}, {40, 1}, {70, 1}, {90, 1}});
    struct Case {
        double From, To;
    };
    // 30 lies midway between 20 and 40: the search's own point (40) wins.
    for (const Case& c : {Case{24, 20}, {30, 40}, {36, 40}, {56, 70}, {54, 40}, {5, 10}, {97, 90}}) {
        // The search gives the point at or above the position, and its lower neighbour wins when
        // it is nearer: from 24 the search finds 40, 16 away, but 20 is 4 away. Positions outside
        // the points, 5 and 97, go to the nearest end.
        FCursor->SetPointer1Position(c.From);
        FCursor->DoSnapToDataPoint();
        EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), c.To) << c.From;
    }
}

TEST_F(vPlotTimeChannelSnapTest, OnPointsRunningBackwardsThePointerSnapsToTheNearestPointToo) {
    Add({{90, 1}, {70, 1}, {40, 1}, {20, 1}, {10, 1}});
    struct Case {
        double From, To;
    };
    // With falling X the search still gives the larger X, but the other candidate now follows it
    // in the list. From 82 the search finds 90 at index 0, 8 away, and 70 at index 1 is 12 away.
    for (const Case& c : {Case{24, 20}, {36, 40}, {56, 70}, {5, 10}, {97, 90}, {82, 90}}) {
        FCursor->SetPointer1Position(c.From);
        FCursor->DoSnapToDataPoint();
        EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), c.To) << c.From;
    }
}

// A time plot in select mode whose channel 0 holds the points (3, 6) and
// (7, 4) on axes of 0 to 10 that stay put; clicks and drags through the
// window.
class PlotBarsInput : public ::testing::Test {
protected:
    PlotBarsInput() {
        plot.resize(480, 320);
        for (TvPlotAxis* axis : {static_cast<TvPlotAxis*>(plot.GetXAxis(0)), static_cast<TvPlotAxis*>(plot.GetYAxis(0))}) {
            // Tracking would shift the axes as points arrive, and the pixel positions taken from
            // them would no longer fit the fixed range of 0 to 10.
            axis->SetTrackingEnabled(false);
            axis->SetMinSpan(0, 10);
        }
        channel = plot.GetChannel(0);
        channel->SetXAxisTrackingEnabled(false);
        channel->SetYAxisTrackingEnabled(false);
        channel->SetMarkersVisible(false);
        channel->SetBarEnabled(true);
        channel->SetBarWidth(1);
        channel->SetBarReference(0);
        channel->AddXY(3, 6);
        channel->AddXY(7, 4);
        plot.GetToolBar(0)->DoButtonClickSelect();
        plot.Events().OnClickDataPoint = [this](QObject*, int, int dataIndex) { clicked << dataIndex; };
        plot.Events().OnDataPointMoved = [this](QObject*, int, int dataIndex, double, double, double, double newY) {
            moved << std::pair{dataIndex, newY};
        };
        plot.show();
        // Mouse events are sent to the native window, so it must exist and be exposed first. The
        // paint that follows lays out the plot before a test asks for positions.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&plot));
        plot.PaintedImage();
    }

    // Turns a pair of axis values into a pixel position in the window, using the current layout.
    QPoint At(double x, double y) const {
        return {plot.GetXAxis(0)->PositionToPixels(x), plot.GetYAxis(0)->PositionToPixels(y)};
    }

    TvPlot plot;
    TvPlotChannel* channel = nullptr;
    QList<int> clicked;
    QList<std::pair<int, double>> moved;
};

// With markers off, a press inside a bar selects its point: a click fires
// OnClickDataPoint and a drag moves the point.
TEST_F(PlotBarsInput, ABarTakesTheClickAndTheDragOfItsPoint) {
    // X 7.2 is inside the bar of width 1 around 7, and Y 1 lies between the reference 0 and the
    // top at 4.
    QTest::mouseClick(plot.windowHandle(), Qt::LeftButton, {}, At(7.2, 1));
    EXPECT_EQ(clicked, QList<int>{1});
    EXPECT_EQ(channel->SelectDataIndex(), 1);
    // Beside the bars nothing is hit.
    QTest::mouseClick(plot.windowHandle(), Qt::LeftButton, {}, At(5, 1));
    EXPECT_EQ(clicked, QList<int>{1});

    channel->SetUserCanMoveDataPoints(true);
    channel->SetUserCanMoveDataPointsStyle(ipcdpmsYOnly);
    const QPoint from = At(3, 2);
    // The bar is gripped at Y 2, well below its point at Y 6, and dragged up by the pixels of one
    // unit. The point moves by the same distance, from 6 to 7, and does not jump to the pointer.
    const QPoint to = from + QPoint(0, At(0, 3).y() - At(0, 2).y());
    QTest::mousePress(plot.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(plot.windowHandle(), to);
    QTest::mouseRelease(plot.windowHandle(), Qt::LeftButton, {}, to);
    // Positions are whole pixels, so the new Y is near 7 but not exact; X stays exactly 3 because
    // movement is limited to Y.
    EXPECT_NEAR(channel->GetYValue(0), 7, 0.1);
    EXPECT_DOUBLE_EQ(channel->GetXValue(0), 3);
    // The whole drag is reported as one move.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().first, 0);
}

// With bars and markers on, either rectangle hits; with both off, neither.
TEST_F(PlotBarsInput, WithBarsAndMarkersEitherRectangleHits) {
    channel->SetMarkersVisible(true);
    channel->SetMarkersSize(4);
    plot.PaintedImage();
    const QPoint marker = At(3, 6) + QPoint(0, -3);  // above the bar's top, inside the marker
    QTest::mouseClick(plot.windowHandle(), Qt::LeftButton, {}, marker);
    // Y 1 is far below the marker at Y 6, so this second click can hit the bar alone.
    QTest::mouseClick(plot.windowHandle(), Qt::LeftButton, {}, At(3, 1));
    EXPECT_EQ(clicked, (QList<int>{0, 0}));

    channel->SetMarkersVisible(false);
    channel->SetBarEnabled(false);
    plot.PaintedImage();
    QTest::mouseClick(plot.windowHandle(), Qt::LeftButton, {}, At(3, 1));
    // The list still holds the two earlier clicks, so the last one added nothing although the
    // point itself is still there.
    EXPECT_EQ(clicked, (QList<int>{0, 0}));
}

}  // namespace
}  // namespace qv8::plot

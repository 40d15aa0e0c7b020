/*
 * Checks plot limits, which are lines, bands and bands built from elements, drawn against a pair
 * of named axes. Both axes map 0 to 100 onto 100 pixels, so a value turns into a pixel at a
 * glance; the vertical one runs upwards, so 30 is pixel 70. Most tests set up the limit, paint it
 * and then read pixels, hit tests or cursors, since interaction is tested against the limit as
 * last drawn. Drags go through the limit's mouse handlers, and the fake host records the events
 * that come out.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ErrorOf.h"
#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotLimit.h"

namespace qv8::plot {
namespace {

using testing::ErrorOf;
using testing::TFakePlotHost;

// A plot that can be in select mode and records the limits' line events.
class TLimitHost : public TFakePlotHost {
public:
    // Starts on, so only the test about select mode has to turn it off.
    bool SelectMode = true;
    std::vector<std::string> LineEvents;
    bool ToolbarSelectActive() const override { return SelectMode; }
    void DoLimitLinePositionChange(TvPlotObject*, int line, double oldValue, double newValue) override {
        // Each entry holds the line number, the old and the new value, so one comparison checks
        // both the order and the content of the events.
        LineEvents.push_back("Line" + std::to_string(line) + " " + Num(oldValue) + " " + Num(newValue));
    }
};

// An RGB32 image reports its pixels with full alpha, so the constants must carry 0xFF in the top
// byte to compare equal.
constexpr QRgb kLimitBlack = 0xFF000000;
constexpr QRgb kLimitRed = 0xFFFF0000;

// X axis 0..100 over pixels 0..100, Y axis 0..100 over pixels 100..0, on a
// 140 x 140 picture.
class vPlotLimitTest : public ::testing::Test {
protected:
    vPlotLimitTest() : FImage(140, 140, QImage::Format_RGB32), FCanvas(FImage) {
        FX = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FX->SetHorizontal(true);
        FX->SetMinSpan(0, 100);
        FX->SetDrawRect({0, 100, 100, 120});
        FX->UpdateScaleRect(FHost.MeasureCanvas());
        FY = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FY->SetMinSpan(0, 100);
        FY->SetDrawRect({0, 0, 10, 100});
        FY->UpdateScaleRect(FHost.MeasureCanvas());
        FLimit = std::make_unique<TvPlotLimit>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                               FHost.Recorder("Remove"), FHost.Recorder("Rename"));
        FLimit->SetXAxisName("X-Axis 1");
        FLimit->SetYAxisName("Y-Axis 1");
        // Setting the axis names notifies too, so the record is emptied before a test starts
        // counting.
        FHost.Clear();
    }

    void Paint() {
        // Without the refill, red from an earlier Paint would remain and a limit that is no longer
        // drawn would still seem to be there.
        FImage.fill(Qt::black);
        FLimit->Draw(FCanvas, clBlack);
    }
    QRgb At(int x, int y) const { return FImage.pixel(x, y); }
    int XPixel(double value) const { return FX->PositionToPixels(value); }
    int YPixel(double value) const { return FY->PositionToPixels(value); }
    // The handlers take two pairs of coordinates, and the helpers pass the same pixel in both.
    void Press(int x, int y) { FLimit->vMouseDown(TMouseButton::mbLeft, {}, x, y, x, y, nullptr); }
    void Move(int x, int y) {
        TvHintData hint;
        FLimit->vMouseMove(hint, {}, x, y, x, y, false);
    }
    void Release(int x, int y) { FLimit->vMouseUp(TMouseButton::mbLeft, {}, x, y, x, y, false, nullptr); }

    // The host comes first so that it is destroyed last, after the axes and the limit that were
    // built on it.
    TLimitHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotXAxis> FX;
    std::unique_ptr<TvPlotYAxis> FY;
    std::unique_ptr<TvPlotLimit> FLimit;
};

TEST_F(vPlotLimitTest, LineLimitsShowOnlyInsideTheirAxisRange) {
    struct Case {
        TvPlotLimitStyle style;
        double position;
        bool shown;
    };
    // The ends of the range belong to it: 100 is shown, while 101 and -0.5 are not.
    for (const Case c : {Case{iplsLineY, 50, true}, Case{iplsLineY, 100, true}, Case{iplsLineY, 150, false},
                         Case{iplsLineY, -0.5, false}, Case{iplsLineX, 30, true}, Case{iplsLineX, 101, false}}) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.position));
        FLimit->SetStyle(c.style);
        FLimit->SetLine1Position(c.position);
        Paint();
        EXPECT_EQ(FLimit->Line1Shown(), c.shown);
        EXPECT_FALSE(FLimit->Line2Shown());
        const bool x = c.style == iplsLineX;
        const int at = x ? XPixel(c.position) : YPixel(c.position);
        const QPoint onLine = x ? QPoint(at, 50) : QPoint(50, at);
        EXPECT_EQ(FLimit->HitTest(onLine.x(), onLine.y()), c.shown);
        // A hidden line may fall outside the picture, where no pixel can be read: 150 on the Y
        // axis lies about 50 pixels above the top.
        if (c.shown) {
            EXPECT_EQ(At(onLine.x(), onLine.y()), kLimitRed);
        }
    }
}

TEST_F(vPlotLimitTest, SwappedAxesTurnALineAcross) {
    FLimit->SetStyle(iplsLineY);
    FLimit->SetLine1Position(30);
    FLimit->SetXYAxesReversed(true);
    Paint();
    // The value is still measured on the Y axis, where 30 is pixel 70, but that pixel now counts
    // across, so the line stands upright at x = 70.
    const int at = YPixel(30);
    EXPECT_EQ(At(at, 20), kLimitRed);
    EXPECT_EQ(At(20, at), kLimitBlack);
    // A line can be hit a few pixels beside it; four is still close enough.
    EXPECT_TRUE(FLimit->HitTest(at + 4, 20));
}

TEST_F(vPlotLimitTest, BandsFillByTheirFillStyleAndCountAsAreasUnlessClear) {
    struct Case {
        TvPlotLimitStyle style;
        TBrushStyle fill;
        bool area;
        bool interiorFilled;
    };
    FLimit->SetLine1Position(20);
    FLimit->SetLine2Position(60);
    // A clear fill stops a plain band from being an area, but not a band built from elements.
    for (const Case c : {Case{iplsBandX, TBrushStyle::bsSolid, true, true},
                         Case{iplsBandX, TBrushStyle::bsClear, false, false},
                         Case{iplsBandY, TBrushStyle::bsSolid, true, true},
                         Case{iplsBandY, TBrushStyle::bsClear, false, false},
                         Case{iplsLineY, TBrushStyle::bsSolid, false, false},
                         Case{iplsPolyBandX, TBrushStyle::bsClear, true, false}}) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(static_cast<int>(c.fill)));
        FLimit->SetStyle(c.style);
        FLimit->SetFillStyle(c.fill);
        EXPECT_EQ(FLimit->IsAreaLimit(), c.area);
        // Only plain bands go on to the pixel checks; for the other styles interiorFilled is not
        // read.
        if (c.style != iplsBandX && c.style != iplsBandY) continue;
        Paint();
        EXPECT_TRUE(FLimit->Line1Shown() && FLimit->Line2Shown());
        const bool x = c.style == iplsBandX;
        const int a1 = x ? XPixel(20) : YPixel(20);
        const int a2 = x ? XPixel(60) : YPixel(60);
        // For the X band this is (20 + 60) / 2 = 40. For the Y band the ends are pixels 80 and 40,
        // which gives 60.
        const int middle = (a1 + a2) / 2;
        EXPECT_EQ(x ? At(middle, 50) : At(50, middle), c.interiorFilled ? kLimitRed : kLimitBlack);
        // Both lines stand in full; a solid band's rectangle leaves out its
        // right and bottom edge.
        if (c.fill == TBrushStyle::bsClear) {
            EXPECT_EQ(x ? At(a1, 50) : At(50, a1), kLimitRed);
            EXPECT_EQ(x ? At(a2, 50) : At(50, a2), kLimitRed);
        }
    }
}

TEST_F(vPlotLimitTest, BandElementsRefuseALowerLimitAboveTheUpper) {
    FLimit->SetStyle(iplsPolyBandY);
    FHost.Clear();
    // The upper limit comes before the lower one, so 5 and 6 are refused. A refused element is not
    // added and sends no notification, while equal limits are accepted.
    EXPECT_EQ(ErrorOf([&] { FLimit->AddBandElement(10, 5, 6); }),
              "the Upper Limit must be greater than or equal to the Lower Limit");
    EXPECT_EQ(FLimit->BandElements().Count(), 0);
    EXPECT_EQ(FHost.Count("Change"), 0);
    EXPECT_EQ(ErrorOf([&] { FLimit->AddBandElement(10, 5, 5); }), "");
    EXPECT_EQ(FLimit->BandElements().Count(), 1);
    EXPECT_EQ(FHost.Count("Change"), 1);
}

TEST_F(vPlotLimitTest, PolyBandsNeedTwoElementsAndSkipPairsBelowTheAxis) {
    FLimit->SetStyle(iplsPolyBandY);
    FLimit->AddBandElement(20, 80, 40);
    Paint();
    // A single element has nothing to join to, so nothing is filled even at its own position.
    EXPECT_EQ(At(XPixel(20), YPixel(60)), kLimitBlack);
    FLimit->AddBandElement(60, 80, 40);
    Paint();
    EXPECT_EQ(At(XPixel(40), YPixel(60)), kLimitRed);
    // The fill ends at the upper limit of 80, so 90 stays black, and 70 on the X axis lies beyond
    // the last element at 60.
    EXPECT_EQ(At(XPixel(40), YPixel(90)), kLimitBlack);
    EXPECT_EQ(At(XPixel(70), YPixel(60)), kLimitBlack);
    // A pair wholly left of the X axis is skipped.
    FLimit->ClearAllElements();
    FLimit->AddBandElement(-50, 80, 40);
    FLimit->AddBandElement(-10, 80, 40);
    Paint();
    EXPECT_EQ(At(0, YPixel(60)), kLimitBlack);
}

TEST_F(vPlotLimitTest, ClipToAxesKeepsABandInsideItsAxes) {
    FLimit->SetStyle(iplsBandX);
    FLimit->SetLine1Position(50);
    FLimit->SetLine2Position(130);
    Paint();
    // The axis ends at pixel 100 but the picture is 140 wide, so an unclipped band can be seen
    // past the axis.
    EXPECT_EQ(At(XPixel(120), 50), kLimitRed);
    FLimit->SetClipToAxes(true);
    Paint();
    EXPECT_EQ(At(XPixel(120), 50), kLimitBlack);
    EXPECT_EQ(At(XPixel(70), 50), kLimitRed);
}

TEST_F(vPlotLimitTest, OutsideSelectModeTheLinesCannotBeHitOrDragged) {
    FLimit->SetStyle(iplsBandX);
    FLimit->SetLine1Position(20);
    FLimit->SetLine2Position(60);
    FLimit->SetUserCanMove(true);
    FLimit->SetSelectModeOnlyInteraction(true);
    FHost.SelectMode = false;
    Paint();
    const int x = XPixel(20);
    EXPECT_FALSE(FLimit->HitTest(x, 50));
    Press(x, 50);
    Move(XPixel(30), 50);
    Release(XPixel(30), 50);
    EXPECT_EQ(FLimit->Line1Position(), 20);
    FLimit->SetSelectModeOnlyInteraction(false);
    // No repaint is needed here: the setting is looked at when the hit test is made.
    EXPECT_TRUE(FLimit->HitTest(x, 50));
}

TEST_F(vPlotLimitTest, DraggingLine1RaisesItsEventAtEveryMoveThatChangesIt) {
    FLimit->SetStyle(iplsBandX);
    FLimit->SetLine1Position(20);
    FLimit->SetLine2Position(60);
    FLimit->SetUserCanMove(true);
    Paint();
    // LineEvents belongs to TLimitHost, which does not override Clear, so it is emptied
    // separately.
    FHost.LineEvents.clear();
    FHost.Clear();
    // The press is two pixels beside the line, yet the first move reports 30 and not 28: the line
    // goes to the pointer and the offset is not kept.
    Press(XPixel(20) + 2, 50);
    Move(XPixel(30), 50);
    // Only y changes here, which does not move an upright line, so no event is expected.
    Move(XPixel(30), 60);
    Move(XPixel(40), 60);
    EXPECT_EQ(FHost.LineEvents, (std::vector<std::string>{"Line1 20 30", "Line1 30 40"}));
    EXPECT_EQ(FLimit->Line2Position(), 60);
    Paint();
    Release(XPixel(40), 60);
    // The release ends the drag and is reported as one click.
    EXPECT_EQ(FHost.Count("Click"), 1);
    // After the release moves drag nothing.
    Move(XPixel(50), 60);
    EXPECT_EQ(FLimit->Line1Position(), 40);
}

TEST_F(vPlotLimitTest, CursorFollowsMovabilityAndBandDirection) {
    struct Case {
        TvPlotLimitStyle style;
        bool canMove;
        bool reversed;
        TCursor cursor;
    };
    FLimit->SetLine1Position(20);
    FLimit->SetLine2Position(60);
    // A movable line shows the hand, and a movable band shows arrows along its direction of
    // travel. Reversing the axes turns the arrows of an X band from sideways to up and down.
    for (const Case c : {Case{iplsBandX, false, false, crDefault}, Case{iplsLineY, true, false, crHandPoint},
                         Case{iplsBandX, true, false, crSizeWE}, Case{iplsBandY, true, false, crSizeNS},
                         Case{iplsBandX, true, true, crSizeNS}}) {
        FLimit->SetStyle(c.style);
        FLimit->SetUserCanMove(c.canMove);
        FLimit->SetXYAxesReversed(c.reversed);
        Paint();
        EXPECT_EQ(FLimit->GetMouseCursor({}), c.cursor) << c.style << " " << c.canMove << " " << c.reversed;
    }
}

TEST_F(vPlotLimitTest, AxisReferencesFollowRenamesAndRemovals) {
    FLimit->SetStyle(iplsLineY);
    Paint();
    ASSERT_TRUE(FLimit->Line1Shown());
    FY->SetName("Level");
    // Changing the axis name does not reach the limit by itself in this fixture; the test passes
    // the notification on.
    FLimit->NotificationRename(FY.get());
    EXPECT_EQ(FLimit->YAxisName(), "Level");
    // The order matters: the limit is told first, then the host's list drops its last entry, which
    // is the Y axis, and only then is the axis destroyed. The next Paint thus meets no pointer to
    // a dead axis.
    FLimit->NotificationRemove(FY.get());
    FHost.Axes.pop_back();
    FY.reset();
    Paint();
    EXPECT_FALSE(FLimit->Line1Shown());
}

// Each name sends its own notification, although no axis has either name.
TEST_F(vPlotLimitTest, ChangingEitherAxisNameRepaints) {
    FLimit->SetXAxisName("Other X");
    FLimit->SetYAxisName("Other Y");
    EXPECT_EQ(FHost.Count("Change"), 2);
}

TEST_F(vPlotLimitTest, PropertiesSaveAndLoadThroughThePropertiesText) {
    FLimit->SetStyle(iplsBandX);
    FLimit->SetFillStyle(TBrushStyle::bsCross);
    FLimit->SetLine2Position(75.5);
    QStringList lines;
    SavePropertiesToStrings(FLimit.get(), "Limit0", lines, true);
    // Enumerations are written as their numbers, so reordering their values would change the
    // meaning of saved text.
    EXPECT_TRUE(lines.contains("Limit0.Style = 2"));
    EXPECT_TRUE(lines.contains("Limit0.FillStyle = 6"));
    EXPECT_TRUE(lines.contains("Limit0.Line2Position = 75.5"));
    // The colour was not changed from its default, and no line is expected for it.
    EXPECT_FALSE(lines.contains("Limit0.Color = 255"));
    // The copy has no callbacks. It must be loaded under the prefix used for saving, Limit0.
    TvPlotLimit copy(&FHost, {}, {}, {}, {});
    LoadPropertiesFromStrings(&copy, "Limit0", lines);
    EXPECT_EQ(copy.Style(), iplsBandX);
    EXPECT_EQ(copy.FillStyle(), TBrushStyle::bsCross);
    EXPECT_EQ(copy.Line2Position(), 75.5);
    // A number outside the enumeration raises an error, and the property keeps the value it had.
    QStringList bad{"Limit0.LineStyle = 9"};
    EXPECT_FALSE(ErrorOf([&] { LoadPropertiesFromStrings(&copy, "Limit0", bad); }).isEmpty());
    EXPECT_EQ(copy.LineStyle(), TPenStyle::psSolid);
}

}  // namespace
}  // namespace qv8::plot

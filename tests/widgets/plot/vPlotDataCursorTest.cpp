/*
 * Tests the plot's data cursor against a fake host, with no real plot behind it. The fixture wires
 * up two axes, a channel, a data view and the cursor; a test then moves pointers through setters,
 * keys, mouse calls or menu items, and reads back positions, values and hint state. Values and
 * hint geometry are read after UpdateCursor or Paint. The host acts as an XY plot until a test
 * sets StripChart, which is what opens up snapping and interpolated reads.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>

#include "FakePlotHost.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/PopupMenu.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {
namespace {

using testing::TFakePlotHost;
using namespace vPlotCursorEnums;

// A plot that records the hint texts and can lay itself out with a failure.
class TCursorHost : public TFakePlotHost {
public:
    std::vector<QString> Hints;
    // Makes the next layout request throw, so a test can interrupt a cursor operation halfway.
    // While it is false, a layout request does nothing at all.
    bool FailLayout = false;
    // Records each text handed over for customizing, so an empty list after a paint shows that no
    // hint text was prepared.
    void DoDataCursorCustomizeHint(TvPlotObject*, QString& text) override { Hints.push_back(text); }
    void RecalculateLayout() override {
        if (FailLayout) throw Exception("layout failed");
    }
};

// Keeps the geometry one to one: both axes span 0 to 100 over 100 pixels and the view is 100 by
// 100. A pointer at 50 percent of X therefore stands at pixel 50 and reads the value 50, and the
// numbers in the tests rely on that.
class vPlotDataCursorTest : public ::testing::Test {
protected:
    vPlotDataCursorTest() : FImage(140, 140, QImage::Format_RGB32), FCanvas(FImage) {
        FX = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        FX->SetHorizontal(true);
        FX->SetMinSpan(0, 100);
        FX->SetDrawRect({0, 100, 100, 120});
        // The scale is worked out from the draw rectangle, so this follows SetDrawRect. The host's
        // RecalculateLayout places nothing, which is why the fixture sets each rectangle by hand.
        FX->UpdateScaleRect(FHost.MeasureCanvas());
        FY = FHost.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        FY->SetMinSpan(0, 100);
        FY->SetDrawRect({0, 0, 10, 100});
        FY->UpdateScaleRect(FHost.MeasureCanvas());
        FChannel = Make<TvXYPlotChannel>();
        FChannel->SetName("Channel 1");
        // The links go by name: the cursor names its channel and the channel names its axes. These
        // strings must match the names given to MakeAxis and SetName above.
        FChannel->SetXAxisName("X-Axis 1");
        FChannel->SetYAxisName("Y-Axis 1");
        FHost.ChannelList.push_back(FChannel.get());
        FView = Make<TvPlotDataView>();
        FView->SetDrawRect({0, 0, 100, 100});
        FCursor = Make<TvPlotDataCursor>();
        FCursor->SetChannelName("Channel 1");
        FCursor->SetDataView(FView.get());
        FCursor->SetVisible(true);
        FHost.Clear();
    }

    template <typename T>
    std::unique_ptr<T> Make() {
        return std::make_unique<T>(&FHost, FHost.Recorder("Change"), FHost.Recorder("Insert"),
                                   FHost.Recorder("Remove"), FHost.Recorder("Rename"));
    }

    // Draws on a freshly blackened image. The hint's side, rectangle and visibility are checked
    // after a call to this, so a test paints again after each change.
    void Paint() {
        FImage.fill(Qt::black);
        FCursor->Draw(FCanvas, clBlack);
    }

    // The order of the members matters. The host comes first and is destroyed last, because the
    // parts are built with a pointer to it, and the image precedes the canvas that draws on it.
    TCursorHost FHost;
    QImage FImage;
    TCanvas FCanvas;
    std::unique_ptr<TvPlotXAxis> FX;
    std::unique_ptr<TvPlotYAxis> FY;
    std::unique_ptr<TvXYPlotChannel> FChannel;
    std::unique_ptr<TvPlotDataView> FView;
    std::unique_ptr<TvPlotDataCursor> FCursor;
};

// Positions are percentages of the view, held to 0 through 100: 150 becomes 100 and -3 becomes 0.
TEST_F(vPlotDataCursorTest, PointerPositionsAreClamped) {
    FCursor->SetPointer1Position(150);
    EXPECT_EQ(FCursor->Pointer1Position(), 100);
    FCursor->SetPointer2Position(-3);
    EXPECT_EQ(FCursor->Pointer2Position(), 0);
}

TEST_F(vPlotDataCursorTest, StylesReadTheirValuesOffTheChannel) {
    // p1 and p2 are pointer percentages, x and y the expected values. The text is both the
    // expected display and the label of a failure.
    struct Case {
        TvPlotDataCursorStyle style;
        double p1, p2, x, y;
        const char* text;
    };
    // A delta is pointer 2 less pointer 1: 70 - 20 = 50 for X, 60 - 50 = 10 for Y, and the other
    // value reads 0. Two pointers at 30 give a delta of 0, which has no inverse and shows as
    // "Infinite".
    for (const Case& c : {Case{ipcsValueXY, 50, 60, 50, 60, "50, 60"}, Case{ipcsDeltaX, 20, 70, 50, 0, "50"},
                          Case{ipcsDeltaY, 50, 60, 0, 10, "10"}, Case{ipcsInverseDeltaX, 30, 30, 0, 0, "Infinite"}}) {
        FCursor->SetStyle(c.style);
        FCursor->SetPointer1Position(c.p1);
        FCursor->SetPointer2Position(c.p2);
        FCursor->UpdateCursor();
        // With a zero delta the inverse has no number to compare, so the row's x is only a filler
        // and the text carries the check.
        if (c.style != ipcsInverseDeltaX) {
            EXPECT_NEAR(FCursor->ValueX(), c.x, 1e-9) << c.text;
        }
        EXPECT_NEAR(FCursor->ValueY(), c.y, 1e-9) << c.text;
        EXPECT_EQ(FCursor->DisplayText(), c.text);
    }
}

TEST_F(vPlotDataCursorTest, PointerLayoutFollowsTheStyleOnAnXYPlot) {
    EXPECT_TRUE(FCursor->Pointer1Shown() && FCursor->Pointer1Vertical());
    EXPECT_TRUE(FCursor->Pointer2Shown() && !FCursor->Pointer2Vertical());
    FCursor->SetStyle(ipcsValueY);
    EXPECT_FALSE(FCursor->Pointer1Shown());
    EXPECT_FALSE(FCursor->HintVertical());
    FCursor->SetStyle(ipcsDeltaY);
    EXPECT_FALSE(FCursor->Pointer1Vertical() || FCursor->Pointer2Vertical());
    // Swapping the axes turns the pointers too: those that read Y lay horizontal and now stand
    // vertical.
    FCursor->SetXYAxesReversed(true);
    EXPECT_TRUE(FCursor->Pointer1Vertical() && FCursor->Pointer2Vertical());
}

TEST_F(vPlotDataCursorTest, HintFlipsLeftAtTheRightEdgeAndStaysInside) {
    FCursor->SetStyle(ipcsValueX);
    // Only 5 pixels remain to the right of the pointer, too few for the hint, so it goes to the
    // left side. At 2 the room is on the right.
    FCursor->SetPointer1Position(95);
    Paint();
    EXPECT_EQ(FCursor->HintOrientationSide(), iosTopLeft);
    const TRect hint = FCursor->HintRect();
    EXPECT_LT(hint.Right, 95);
    EXPECT_GE(hint.Left, 0);
    EXPECT_GE(hint.Top, 0);
    EXPECT_LE(hint.Bottom, 100);

    FCursor->SetPointer1Position(2);
    Paint();
    EXPECT_EQ(FCursor->HintOrientationSide(), iosBottomRight);
    EXPECT_GT(FCursor->HintRect().Left, 2);
}

TEST_F(vPlotDataCursorTest, MissingChannelAndAllChannels) {
    FCursor->SetChannelName("Channel 9");
    Paint();
    ASSERT_FALSE(FHost.Hints.empty());
    EXPECT_EQ(FHost.Hints.back(), "No Channel");

    FHost.Hints.clear();
    // With "<All>" no single channel owns the hint, so none is shown and no text is prepared, yet
    // the pointer's X value is still read.
    FCursor->SetChannelName("<All>");
    FCursor->SetPointer1Position(30);
    Paint();
    EXPECT_FALSE(FCursor->HintShowing());
    EXPECT_TRUE(FHost.Hints.empty());
    EXPECT_EQ(FCursor->ValueX(), 30);  // the channel still reported
}

TEST_F(vPlotDataCursorTest, DraggingAPointerMovesItAndTheHintHidesOnRelease) {
    FCursor->SetHintHideOnRelease(true);
    Paint();
    EXPECT_FALSE(FCursor->HintShowing());
    TvPlotMouseData data;
    // Pointer 1 starts at 50 percent, pixel column 50. Row 20 keeps the press away from the
    // horizontal pointer 2, so the drag of 20 pixels moves pointer 1 alone, from 50 to 70.
    data.X = 50;
    data.Y = 20;
    ASSERT_TRUE(FCursor->vMouseHitTest(data));
    FCursor->vMouseDown(TMouseButton::mbLeft, {}, 50, 20, 50, 20, nullptr);
    TvHintData hint;
    FCursor->vMouseMove(hint, {}, 70, 20, 70, 20, false);
    EXPECT_EQ(FCursor->Pointer1Position(), 70);
    Paint();
    EXPECT_TRUE(FCursor->HintShowing());
    FCursor->vMouseUp(TMouseButton::mbLeft, {}, 70, 20, 70, 20, false, nullptr);
    Paint();
    EXPECT_FALSE(FCursor->HintShowing());
}

TEST_F(vPlotDataCursorTest, SnappingNeverHappensOnAnXYPlot) {
    // Gives snapping a point it could go to. The pointer staying at its initial 50 shows that the
    // kind of plot, not a lack of data, prevents the snap.
    FChannel->AddXY(33, 1);
    FCursor->SetSnapToDataPoint(true);
    FCursor->DoSnapToDataPoint();
    EXPECT_EQ(FCursor->Pointer1Position(), 50);
}

TEST_F(vPlotDataCursorTest, PopupMenuOffersChannelsStylesAndOptionsButNoSnapOnAnXYPlot) {
    FChannel->SetTitleText("Gain\r\nCurve");
    QMenu menu;
    FCursor->SetMenuItemVisible(ipcsDeltaY, false);
    FCursor->ClearPopupMenu(&menu);
    QStringList captions;
    for (QAction* item : menu.actions()) captions << item->text();
    EXPECT_EQ(captions, (QStringList{"Channel", "Style", "Options", "Edit..."}));

    QMenu* channels = menu.actions()[0]->menu();
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->actions().size(), 2);
    // The entry shows the channel's title with its line break removed, not its name. Entry 0 is
    // "<All>", so the channels start at index 1.
    EXPECT_EQ(channels->actions()[1]->text(), "GainCurve");
    EXPECT_TRUE(channels->actions()[1]->isChecked());
    channels->actions()[0]->trigger();
    EXPECT_EQ(FCursor->ChannelName(), "<All>");

    QMenu* styles = menu.actions()[1]->menu();
    ASSERT_EQ(styles->actions().size(), 6);
    EXPECT_EQ(styles->actions()[3]->text(), "Period");
    // A style switched off stays in the submenu as a hidden action, so the indexes of the others
    // don't shift.
    EXPECT_FALSE(styles->actions()[4]->isVisible());
    styles->actions()[5]->trigger();
    EXPECT_EQ(FCursor->Style(), ipcsInverseDeltaX);

    // Rebuilding replaces the submenus rather than piling them up.
    FCursor->ClearPopupMenu(&menu);
    // Channel, Style and Options each own one submenu; leftovers of the first build would make
    // this six. The pointers taken above belong to that first build and must not be used from here
    // on.
    EXPECT_EQ(menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);

    FHost.StripChart = true;
    FCursor->ClearPopupMenu(&menu);
    EXPECT_EQ(menu.actions()[3]->text(), "Snap to Data-Point");
}

// A channel ordered by X, as a strip chart's channels are, with the index
// search snapping uses.
class TOrderedChannel : public TvXYPlotChannel {
public:
    using TvXYPlotChannel::TvXYPlotChannel;
    // Scans from the start and stops at the first greater X, so the points must be in ascending
    // order. For points at 0, 10, 20 and so on, 52 gives index 5; among equal X values the last
    // wins, and -1 means no point lies at or below x.
    int IndexAtOrBelow(double x) override {
        int found = -1;
        for (int i = 0; i < Count() && GetXValue(i) <= x; ++i) found = i;
        return found;
    }
};

// With snapping, keys move a pointer by data points from where it snaps;
// Up and Down move the hint by a pixel.
TEST_F(vPlotDataCursorTest, SnappingKeysMoveByDataPointsAlongTheXAxis) {
    FHost.StripChart = true;
    auto strip = Make<TOrderedChannel>();
    strip->SetName("Strip");
    strip->SetXAxisName("X-Axis 1");
    strip->SetYAxisName("Y-Axis 1");
    for (int i = 0; i <= 10; ++i) strip->AddXY(i * 10, 5);
    FHost.ChannelList = {strip.get()};
    FCursor->SetChannelName("Strip");
    // In this style both pointers run along the X axis, so pointer 2 can step by data points as
    // well.
    FCursor->SetStyle(ipcsDeltaX);
    FCursor->SetPointer1Position(52);
    FCursor->SetSnapToDataPoint(true);
    const auto press = [&](int key, TShiftState shift = {}) { FCursor->vKeyDown(key, shift, nullptr); };
    struct TStep {
        int Key;
        double Pointer1;
    };
    // Each step starts where the one before ended, so the order counts. From 52, nearest the point
    // at 50, Right goes to 60; Page Down goes back five points, from 100 to 50; Left at the first
    // point stays at 0.
    for (const TStep step : {TStep{VK_RIGHT, 60}, {VK_PRIOR, 100}, {VK_NEXT, 50}, {VK_LEFT, 40}, {VK_HOME, 0},
                             {VK_LEFT, 0}, {VK_END, 100}}) {
        press(step.Key);
        EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), step.Pointer1) << step.Key;
    }
    press(VK_UP);
    // The view is 100 pixels high, so one pixel is one percent and the hint goes from 50 to 51.
    EXPECT_DOUBLE_EQ(FCursor->HintPosition(), 51);

    // Ctrl moves pointer 2 (at 60), pointer 1 stays.
    press(VK_LEFT, TShiftState{TShiftStateItem::ssCtrl});
    EXPECT_DOUBLE_EQ(FCursor->Pointer2Position(), 50);
    EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), 100);

    // A reversed X axis turns the direction round.
    FX->SetReverseScale(true);
    press(VK_HOME);
    press(VK_LEFT);
    // PositionToPercent gives a fraction, hence the factor 100. Left now ends on the point at X
    // 10, the second one, so it steps up through the data instead of down.
    EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), FX->PositionToPercent(10) * 100);

    // On an XY plot nothing snaps, so the pointers stay.
    FHost.StripChart = false;
    // 33 lies between two data points, so a step or a snap would show as a changed position.
    FCursor->SetPointer1Position(33);
    press(VK_RIGHT);
    EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), 33);
}

// The popup's snap item, read and clicked without opening the menu, snaps
// both pointers when it switches snapping on.
TEST_F(vPlotDataCursorTest, SnapMenuItemSnapsBothPointers) {
    FHost.StripChart = true;
    auto strip = Make<TOrderedChannel>();
    strip->SetName("Strip");
    strip->SetXAxisName("X-Axis 1");
    for (int i = 0; i <= 10; ++i) strip->AddXY(i * 10, 5);
    FHost.ChannelList = {strip.get()};
    FCursor->SetChannelName("Strip");
    FCursor->SetStyle(ipcsDeltaX);
    FCursor->SetPointer1Position(52);
    FCursor->SetPointer2Position(67);
    QMenu menu;
    FCursor->ClearPopupMenu(&menu);
    const TMenuModel model(menu);
    EXPECT_EQ(model.Captions(), (std::vector<QString>{"Channel", "Style", "Options", "Snap to Data-Point", "Edit..."}));
    EXPECT_FALSE(model.Find("Snap to Data-Point")->Checked);
    EXPECT_TRUE(model.Click("Snap to Data-Point"));
    EXPECT_TRUE(FCursor->SnapToDataPoint());
    EXPECT_DOUBLE_EQ(FCursor->Pointer1Position(), 50);
    // Snapping takes the nearest point, not the one at or below: 67 goes up to 70, while 52 goes
    // down to 50.
    EXPECT_DOUBLE_EQ(FCursor->Pointer2Position(), 70);
    FCursor->ClearPopupMenu(&menu);
    // The check mark is read from a rebuilt menu through a new model, since the first model was
    // made before the click.
    EXPECT_TRUE(TMenuModel(menu).Find("Snap to Data-Point")->Checked);
}

// Reading a value off screen moves the cursor and the axis; everything is
// put back, and the axis's events unblocked, also when the layout raises.
TEST_F(vPlotDataCursorTest, InterpolatedValueRestoresEverythingWhenTheLayoutFails) {
    double y = 5;
    EXPECT_EQ(FCursor->GetInterpolatedYValue("Channel 1", 10, y), ipdpsNull);  // not a strip chart
    // The out parameter is overwritten even when no value is found: the 5 passed in comes back as
    // 0.
    EXPECT_EQ(y, 0);

    FHost.StripChart = true;
    FHost.FailLayout = true;
    // This style and the hidden state differ from what the fixture set up, so the checks below can
    // tell a true restore from a reset to defaults.
    FCursor->SetStyle(ipcsDeltaX);
    FCursor->SetVisible(false);
    EXPECT_THROW(FCursor->GetInterpolatedYValue("Channel 1", 10, y), Exception);
    EXPECT_EQ(FX->Min(), 0);
    EXPECT_FALSE(FX->EventsBlocked());
    EXPECT_EQ(FCursor->Style(), ipcsDeltaX);
    EXPECT_FALSE(FCursor->Visible());
    EXPECT_EQ(FCursor->Pointer1Position(), 50);
    EXPECT_EQ(FCursor->ChannelName(), "Channel 1");
}

}  // namespace
}  // namespace qv8::plot

/*
 * Checks how an axis moves its range: by itself as tracked values arrive, and through zoom calls,
 * mouse, wheel, keys and menu. A helper builds an axis with a known scale and feeds it one value
 * first, so that the special treatment of a first value is over before a test begins. The tests
 * then compare minimum and span together. User input is also followed through the fake host's
 * event log, which records what the axis reports, and input that moves the range can switch
 * tracking off.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include <cmath>
#include <functional>

#include "FakePlotHost.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/KeyState.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

using testing::TFakeChannel;
using testing::TFakePlotHost;
using Events = std::vector<std::string>;

// Reports Ctrl as pressed and every other key as up, so the wheel test does not depend on the real
// keyboard.
class TCtrlHeld : public TKeyState {
public:
    bool IsKeyDown(int key) const override { return key == VK_CONTROL; }
};

class vPlotAxisTrackingTest : public ::testing::Test {
protected:
    // A horizontal axis 200 pixels long over min..min + span whose first
    // tracked value has been taken.
    std::unique_ptr<TvPlotXAxis> Axis(double min, double span, TvPlotTrackingStyle style = iptsScaleMinMax) {
        auto axis = FHost.MakeAxis<TvPlotXAxis>("X-Axis 1");
        axis->SetHorizontal(true);
        axis->SetMinSpan(min, span);
        axis->SetDrawRect({0, 0, 200, 40});
        // Mouse positions are turned into values through the scale rectangle, so it is computed
        // before a test can drag or zoom. With a span of 10, 20 pixels are one unit.
        axis->UpdateScaleRect(FHost.MeasureCanvas());
        axis->SetTrackingStyle(style);
        axis->SetTrackingAlignFirstStyle(ipafsNone);
        // Uses up the first alignment with a value that lies in the range and so does not move it.
        // Clearing the log afterwards leaves each test with its own events only.
        axis->NewTrackingData(min);
        FHost.Clear();
        return axis;
    }

    // Returns minimum and span, not minimum and maximum: the pair {2, 10} means 2..12.
    static std::pair<double, double> Range(const TvPlotAxis& axis) { return {axis.Min(), axis.Span()}; }

    TvPlotMouseData At(int x, int y = 20) {
        TvPlotMouseData data;
        data.X = x;
        data.Y = y;
        return data;
    }

    TFakePlotHost FHost;
};

// The first value 50 becomes the minimum or the maximum of the unchanged span. ipafsAuto moves the
// range only if the value lies outside, so 5 leaves 0..10 alone, and ipafsNone leaves it even for
// 50. ResetFirstAlign arms the alignment again, so 150 then becomes the minimum.
TEST_F(vPlotAxisTrackingTest, FirstValueAlignment) {
    struct TCase {
        TvPlotAlignFirstStyle Style;
        double Value;
        std::pair<double, double> Range;
    };
    for (const TCase& c : {TCase{ipafsMin, 50, {50, 10}},
                          {ipafsMax, 50, {40, 10}},
                          {ipafsAuto, 5, {0, 10}},
                          {ipafsAuto, 50, {50, 10}},
                          {ipafsNone, 50, {0, 10}}}) {
        auto axis = FHost.MakeAxis<TvPlotXAxis>("X");
        axis->SetMinSpan(0, 10);
        axis->SetTrackingAlignFirstStyle(c.Style);
        axis->NewTrackingData(c.Value);
        EXPECT_EQ(Range(*axis), c.Range) << int(c.Style) << " " << c.Value;
        axis->ResetFirstAlign();
        axis->NewTrackingData(c.Value + 100);  // aligns again
        if (c.Style == ipafsMin) {
            EXPECT_EQ(axis->Min(), 150);
        }
    }
}

TEST_F(vPlotAxisTrackingTest, Styles) {
    struct TCase {
        TvPlotTrackingStyle Style;
        double Value;
        std::pair<double, double> Range;
    };
    // Below the range the styles differ in what they keep. For -5, iptsScaleMinMax keeps the span
    // and gives -5..5, iptsScaleMin keeps the top and gives -5..10, and iptsScaleMax does not
    // react. Smooth scrolling moves just far enough to put 12 at the top, while page scrolling
    // moves by whole spans, to 10..20.
    for (const TCase& c : {TCase{iptsScaleMinMax, -5, {-5, 10}},
                          {iptsScaleMinMax, 25, {0, 25}},
                          {iptsScaleMax, 25, {0, 25}},
                          {iptsScaleMax, -5, {0, 10}},
                          {iptsScaleMin, -5, {-5, 15}},
                          {iptsScrollSmooth, 12, {2, 10}},
                          {iptsScrollSmooth, -3, {-3, 10}},
                          {iptsScrollPage, 12, {10, 10}},
                          {iptsScrollPage, -3, {-10, 10}},
                          {iptsExpandMinMax, 12, {0, 12}},
                          {iptsExpandMinMax, -3, {-3, 13}}}) {
        auto axis = Axis(0, 10, c.Style);
        axis->NewTrackingData(c.Value);
        EXPECT_EQ(Range(*axis), c.Range) << int(c.Style) << " " << c.Value;
    }
}

TEST_F(vPlotAxisTrackingTest, ScrollCompressionSpanMinimumAndMargins) {
    auto compress = Axis(0, 10, iptsScrollSmooth);
    // As long as the limit of 30 is not reached the range grows instead of scrolling: 20 gives
    // 0..20, not 10..20.
    compress->SetTrackingScrollCompressMax(30);
    compress->NewTrackingData(20);
    EXPECT_EQ(Range(*compress), (std::pair{0.0, 20.0}));

    auto minimum = Axis(0, 10);
    // The range 0..10 is widened by 15 on both sides to reach the span of 40, although 5 was
    // already inside.
    minimum->SetTrackingSpanMinimum(40);
    minimum->NewTrackingData(5);
    EXPECT_EQ(Range(*minimum), (std::pair{-15.0, 40.0}));

    auto margins = Axis(0, 10);
    // The margin is kept between the value and the end: 9 + 2 passes 10, so the top becomes 11.
    // Later 0.5 - 1 moves the minimum to -0.5, and the span of 11 is kept.
    margins->SetTrackingMaxMargin(2);
    margins->NewTrackingData(9);
    EXPECT_EQ(Range(*margins), (std::pair{0.0, 11.0}));
    margins->SetTrackingMinMargin(1);
    margins->NewTrackingData(0.5);
    EXPECT_EQ(Range(*margins), (std::pair{-0.5, 11.0}));
}

// Tracking keeps what it knows of its settings between values: a setting
// changed after tracking began must still rule the very next value.
TEST_F(vPlotAxisTrackingTest, SettingsChangedAfterTrackingBeganRuleTheNextValue) {
    struct TCase {
        const char* Change;
        std::function<void(TvPlotAxis&)> Apply;
        double Value;
        std::pair<double, double> Range;
    };
    // The value of each row gives another range under the old settings. With the style row, 12
    // would give 0..12 instead of 2..12. A log scale cannot start at 0, so the last row ends with
    // 1..12.
    const TCase cases[] = {
        {"style", [](TvPlotAxis& a) { a.SetTrackingStyle(iptsScrollSmooth); }, 12, {2, 10}},
        {"first alignment again",
         [](TvPlotAxis& a) {
             a.ResetFirstAlign();
             a.SetTrackingAlignFirstStyle(ipafsMin);
         },
         5,
         {5, 10}},
        {"span minimum", [](TvPlotAxis& a) { a.SetTrackingSpanMinimum(20); }, 5, {-5, 20}},
        {"log scale", [](TvPlotAxis& a) { a.SetScaleType(ipstLog10); }, 12, {1, 11}},
    };
    for (const TCase& c : cases) {
        // A new axis for every row, so that the changes do not add up.
        auto axis = Axis(0, 10);
        axis->NewTrackingData(4);  // in range, under the plain settings
        c.Apply(*axis);
        axis->NewTrackingData(c.Value);
        EXPECT_EQ(Range(*axis), c.Range) << c.Change;
    }
}

TEST_F(vPlotAxisTrackingTest, IncrementAlignmentNeedsAnIncrement) {
    auto axis = Axis(3, 40);
    axis->SetTrackingIncrementStyle(iptisMajor);
    // No tick computation yet: nothing to align to, the range stays.
    axis->NewTrackingData(47);
    EXPECT_EQ(Range(*axis), (std::pair{3.0, 44.0}));

    // Without labels a desired increment that leaves room for the minor
    // ticks is taken whatever the font.
    axis->SetMinSpan(0, 100);
    axis->SetLabelsVisible(false);
    axis->SetDesiredIncrement(10);
    axis->CalculateTicks(FHost.MeasureCanvas());
    // The steps below rely on this increment. No further tick computation follows, so the
    // alignment works with the 10 found here.
    ASSERT_EQ(axis->MajorIncrement(), 10);
    axis->SetMinSpan(3, 44);
    // Both ends move outwards to multiples of 10: 3..47 becomes 0..50.
    axis->NewTrackingData(47);
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 50.0}));
    axis->SetMinSpan(-3, 10);
    axis->NewTrackingData(1);
    // The value 1 was already in range, yet -3..7 is aligned too. The minimum goes down to -10,
    // not towards zero.
    EXPECT_EQ(Range(*axis), (std::pair{-10.0, 20.0}));
}

TEST_F(vPlotAxisTrackingTest, ZoomAndFit) {
    auto axis = Axis(0, 10);
    // Caught by hand because the message is checked as well. The comparison after it shows that a
    // refused factor leaves the range as it was.
    try {
        axis->Zoom(0);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Linear Scale Zoom Factor must be Greater than Zero");
    }
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 10.0}));
    // The factor multiplies the span around the middle: 0..10 has its middle at 5, so factor 2
    // gives -5..15.
    axis->Zoom(2);
    EXPECT_EQ(Range(*axis), (std::pair{-5.0, 20.0}));

    // The scale now shows -5..15 on 200 pixels, so pixel 50 is 0 and pixel 150 is 10.
    axis->ZoomToRect({50, 0, 150, 40});
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 10.0}));

    TFakeChannel a;
    // Channels are matched to the axis by name without regard to case, so this one counts and
    // "other" is left out.
    a.XName = "x-axis 1";
    a.XMin = 2;
    a.XMax = 8;
    a.RunXMin = 1;
    a.RunXMax = 9;
    TFakeChannel b;
    b.XName = "other";
    b.XMin = -100;
    b.XMax = 100;
    FHost.ChannelList = {&a, &b};
    axis->SetTrackingMinMargin(1);
    axis->SetTrackingMaxMargin(2);
    axis->ZoomToFit();
    // The data 2..8 with margins 1 and 2 give 1..10. With the span minimum of 20 the data range
    // grows upwards only, to 2..22, and the margins make it 1..24.
    EXPECT_EQ(Range(*axis), (std::pair{1.0, 9.0}));
    axis->SetTrackingSpanMinimum(20);
    axis->ZoomToFit();
    EXPECT_EQ(Range(*axis), (std::pair{1.0, 23.0}));
    axis->ZoomToFitFast();  // running values, no span minimum
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 11.0}));
    FHost.ChannelList = {&b};
    b.XName = "X-AXIS 1";
    b.XMin = b.XMax = 4;  // no spread: unchanged
    axis->ZoomToFit();
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 11.0}));

    auto log = Axis(1, 99);
    log->SetScaleType(ipstLog10);
    // On a log scale factor 1 is not neutral but stands for one decade: the minimum is divided by
    // 10 and the span multiplied by 10.
    log->Zoom(1);
    EXPECT_DOUBLE_EQ(log->Min(), 0.1);
    EXPECT_DOUBLE_EQ(log->Span(), 990);
}

TEST_F(vPlotAxisTrackingTest, WheelScrollsOrZoomsWithCtrl) {
    auto axis = Axis(0, 100);
    // One notch of 120 scrolls by a twentieth of the span and ends tracking, so that new values do
    // not pull the range back. A delta of 0 counts as not handled.
    EXPECT_TRUE(axis->vMouseWheel(120, {}, 10, 10));
    EXPECT_EQ(Range(*axis), (std::pair{5.0, 100.0}));
    EXPECT_FALSE(axis->TrackingEnabled());
    EXPECT_FALSE(axis->DoMouseWheel(0, {}, 10, 10));
    {
        TCtrlHeld ctrl;
        // The simulated key lasts until the end of this block.
        TKeyStateOverride held(ctrl);
        axis->vMouseWheel(-120, {}, 10, 10);
    }
    // With Ctrl one notch back widens the span by the factor 10^0.025, about 1.059, around the
    // middle of 5..105, which stays at 55.
    const double span = 100 * std::pow(10.0, 0.025);
    EXPECT_DOUBLE_EQ(axis->Span(), span);
    EXPECT_DOUBLE_EQ(axis->Mid(), 55);
}

TEST_F(vPlotAxisTrackingTest, DragScrollsWithinTheScrollLimits) {
    auto axis = Axis(0, 10);
    axis->SetScrollMinMaxEnabled(true);
    axis->SetScrollMin(0);
    axis->SetScrollMax(100);
    // At 20 pixels a unit, moving from 100 to 60 raises the minimum by 2. Moving to 180 would give
    // -4 and stops at 0. The far left stops at 90, because the maximum, 90 + 10, may not pass 100.
    axis->vMouseDown(TMouseButton::mbLeft, {}, 100, 20, 0, 0, nullptr);
    TvHintData hint;
    axis->vMouseMove(hint, {}, 60, 20, 0, 0, false);  // the scale follows the mouse
    EXPECT_EQ(Range(*axis), (std::pair{2.0, 10.0}));
    axis->vMouseMove(hint, {}, 180, 20, 0, 0, false);  // would go below ScrollMin
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 10.0}));
    axis->vMouseMove(hint, {}, -10000, 20, 0, 0, false);  // would pass ScrollMax
    EXPECT_EQ(Range(*axis), (std::pair{90.0, 10.0}));
    FHost.Clear();
    axis->vMouseUp(TMouseButton::mbLeft, {}, 100, 20, 0, 0, false, nullptr);
    // The finished event carries the range from before the drag and the final one, not the
    // difference to the last move.
    EXPECT_EQ(FHost.Events(), (Events{"Click", "Finished 0 10 90 10", "MouseUp"}));
}

// Mouse, wheel and key input through both sets of entry points changes nothing and does not end
// tracking either, so the value -5 still moves the range.
TEST_F(vPlotAxisTrackingTest, DisabledAxisIgnoresInputButTracks) {
    auto axis = Axis(0, 10);
    axis->SetEnabled(false);
    axis->vMouseDown(TMouseButton::mbLeft, {}, 100, 20, 0, 0, nullptr);
    TvHintData hint;
    axis->vMouseMove(hint, {}, 60, 20, 0, 0, false);
    axis->DoMouseLeft(At(100));
    axis->DoMouseMove(At(60));
    axis->vMouseWheel(120, {}, 10, 10);
    int key = VK_PRIOR;
    axis->vKeyDown(key, {}, nullptr);
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 10.0}));
    EXPECT_TRUE(axis->TrackingEnabled());
    axis->NewTrackingData(-5);
    EXPECT_EQ(Range(*axis), (std::pair{-5.0, 10.0}));
}

// In scroll mode a page key moves by one span and an arrow by a hundredth of it. In zoom mode the
// same page key divides the span by ten around the middle: 0..100 becomes 45..55. A key without a
// function leaves no event.
TEST_F(vPlotAxisTrackingTest, Keys) {
    auto axis = Axis(0, 10);
    int key = VK_PRIOR;
    axis->vKeyDown(key, {}, nullptr);
    EXPECT_EQ(Range(*axis), (std::pair{10.0, 10.0}));
    EXPECT_EQ(FHost.Events().back(), "Finished 0 10 10 10");
    key = VK_HOME;
    axis->vKeyDown(key, {}, nullptr);
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 10.0}));
    key = VK_RIGHT;
    axis->vKeyDown(key, {}, nullptr);
    EXPECT_DOUBLE_EQ(axis->Min(), 0.1);
    axis->SetMode(ipamZoom);
    axis->SetMinSpan(0, 100);
    key = VK_PRIOR;
    axis->vKeyDown(key, {}, nullptr);
    EXPECT_EQ(Range(*axis), (std::pair{45.0, 10.0}));
    FHost.Clear();
    key = 'A';
    axis->vKeyDown(key, {}, nullptr);
    EXPECT_EQ(FHost.Events(), Events{});
}

// Switching tracking off remembers the range, and switching it on brings it back unless restoring
// is disabled. While tracking is off, new values are ignored.
TEST_F(vPlotAxisTrackingTest, TrackingSwitchRestoresTheRange) {
    auto axis = Axis(0, 10);
    axis->SetTrackingEnabled(false);
    axis->SetMinSpan(50, 5);
    axis->SetTrackingEnabled(true);
    EXPECT_EQ(Range(*axis), (std::pair{0.0, 10.0}));
    axis->SetRestoreValuesOnResume(false);
    axis->SetTrackingEnabled(false);
    axis->SetMinSpan(50, 5);
    axis->SetTrackingEnabled(true);
    EXPECT_EQ(Range(*axis), (std::pair{50.0, 5.0}));
    axis->SetTrackingEnabled(false);
    axis->NewTrackingData(1000);
    EXPECT_EQ(Range(*axis), (std::pair{50.0, 5.0}));
}

TEST_F(vPlotAxisTrackingTest, MasterInputFansOut) {
    auto axis = Axis(0, 10);
    axis->SetMasterUIInput(true);
    // Press, move and release follow the order of a real drag. Exactly one repeat of each kind is
    // expected, so an input passed on twice fails as much as one that is lost.
    axis->DoMouseLeft(At(100));
    axis->DoMouseMove(At(110));
    axis->DoMouseUp(At(110));
    axis->vMouseWheel(120, {}, 0, 0);
    int key = VK_UP;
    axis->vKeyDown(key, {}, nullptr);
    const Events events = FHost.Events();
    for (const char* repeat : {"RepeatLeft", "RepeatMove", "RepeatUp", "RepeatWheel", "RepeatKey"})
        EXPECT_EQ(std::count(events.begin(), events.end(), repeat), 1) << repeat;
}

TEST_F(vPlotAxisTrackingTest, CursorHintSelectionAndMenu) {
    auto axis = Axis(0, 10);
    EXPECT_EQ(axis->GetMouseCursor(At(0)), crHandPoint);
    axis->SetMode(ipamZoom);
    EXPECT_EQ(axis->GetMouseCursor(At(0)), crSizeWE);
    // A cursor supplied by the host takes precedence over the one chosen by the mode.
    FHost.CursorOverride = crCross;
    EXPECT_EQ(axis->GetMouseCursor(At(0)), crCross);

    axis->SetTitle("Time");
    TvHintData hint;
    axis->DoMouseHint(At(30, 25), hint);
    EXPECT_EQ(hint.Text, "Time");
    EXPECT_EQ(hint.Left, 30);
    EXPECT_EQ(hint.Top, 5);
    EXPECT_EQ(hint.Width, FHost.MeasureCanvas().TextWidth("Time") + 4);

    auto other = FHost.MakeAxis<TvPlotXAxis>("X-Axis 2");
    axis->SetUserSelected(true);
    // With Ctrl held, focus on another axis adds to the selection, so this axis stays selected;
    // without it the selection here is dropped.
    axis->SetShiftState(TShiftStateItem::ssCtrl);
    axis->NotificationSetFocus(other.get());
    EXPECT_TRUE(axis->UserSelected());
    axis->SetShiftState({});
    axis->NotificationSetFocus(other.get());
    EXPECT_FALSE(axis->UserSelected());

    QMenu menu;
    axis->ClearPopupMenu(&menu);
    QStringList captions;
    for (const QAction* action : menu.actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Tracking Enabled", "Update Resume Values", "Zoom to Fit", "Edit..."}));
    EXPECT_TRUE(menu.actions()[0]->isChecked());
    // Resume values can be updated only while tracking is off, so the entry is disabled until the
    // first action has been triggered.
    EXPECT_FALSE(menu.actions()[1]->isEnabled());
    menu.actions()[0]->trigger();
    EXPECT_FALSE(axis->TrackingEnabled());
    axis->SetMinSpan(3, 4);
    // Filling the menu again replaces its entries, so there are still 4 and not 8. The actions are
    // fetched anew afterwards, since the earlier ones may be gone.
    axis->ClearPopupMenu(&menu);
    EXPECT_EQ(menu.actions().size(), 4);
    EXPECT_TRUE(menu.actions()[1]->isEnabled());
}

}  // namespace
}  // namespace qv8::plot

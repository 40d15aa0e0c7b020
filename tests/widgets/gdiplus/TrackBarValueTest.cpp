/*
 * Drives a TGpTrackBar through its setters and through key, wheel and mouse events, then checks
 * the value, the number of change events and the pixel rectangles. The value cases share one
 * parameterised body: a setup brings a fresh bar to its start, the counter is cleared, one action
 * follows, and position and count are compared. The geometry and mouse cases fix size and range
 * first, because their pixel numbers follow from the track length less the thumb length. Repeat
 * ticks are called directly instead of being waited for. The crossed-bounds case sends its input
 * through a shown window, where keys depend on the focus.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>

#include <functional>
#include <string>
#include <vector>

#include "GdipWidgetTestSupport.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

namespace qv8::gdiplus {
namespace {

// A bar that counts its change events.
struct CountedBar {
    TGpTrackBar Bar;
    int Changes = 0;
    // The handler is installed before any setter runs, so changes made while a case is being
    // prepared are counted too. A body that wants a clean count resets Changes first.
    CountedBar() {
        Bar.OnChange = [this](QObject* sender) {
            EXPECT_EQ(sender, &Bar);
            ++Changes;
        };
    }
};

// A vertical bar of the editor's kind: 26 wide, its track 161 long, the
// stock 16 x 29 thumb, range -80..40.
void MakeValueEditorBar(TGpTrackBar& bar) {
    // The track is 6 pixels shorter than the bar's height of 167. The thumb takes 29 of its 161
    // pixels, which leaves 132 pixels of travel for the 120 units of the range, so 11 pixels stand
    // for 10 units.
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    bar.resize(26, 167);
    bar.Slider().SetSize(3);
    bar.Slider().SetOffset(10);
    bar.TickMark().SetStyle(TTickStyle::tsNone);
    LoadStockThumbPictures(bar.Thumb(), TTrackBarOrientation::trVertical, true);
    bar.Loaded();
    bar.SetMin(-80);
    bar.SetMax(40);
}

// One row of the value table. Setup may be empty, Act holds the step under test, and Position and
// Changes are what is expected after Act, without the events that Setup raised.
struct ValueCase {
    std::string Name;
    std::function<void(TGpTrackBar&)> Setup;
    std::function<void(TGpTrackBar&)> Act;
    int Position;
    int Changes;
};

// The bounds come before the position, because a bound can move the position and a request is
// clamped to the bounds in force. With 100, 10, 50, Min first takes the position to 100, and the
// request then brings it to 50, between the crossed bounds.
void Range(TGpTrackBar& bar, int min, int max, int position) {
    bar.SetMax(max);
    bar.SetMin(min);
    bar.SetPosition(position);
}

// Sends the press without a release, which is enough for the value cases because the bar steps on
// the press.
void Key(TGpTrackBar& bar, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(bar, QEvent::KeyPress, key, modifiers);
}

class TrackBarValueModel : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TrackBarValueModel, PositionAndChangeCount) {
    CountedBar counted;
    const ValueCase& tested = GetParam();
    if (tested.Setup) tested.Setup(counted.Bar);
    // Setup may raise events of its own; without this reset they would be added to the count
    // expected from Act.
    counted.Changes = 0;
    tested.Act(counted.Bar);
    EXPECT_EQ(counted.Bar.Position(), tested.Position);
    EXPECT_EQ(counted.Changes, tested.Changes);
}

// The position equals Max, so an upward step has no room left, while a downward one has 120 units.
const auto kAtTop = [](TGpTrackBar& bar) { Range(bar, -80, 40, 40); };
// The orientation decides where Home and End lead: from 5 in 0..10, Home goes to 10 on this
// vertical bar and to 0 on the horizontal one.
const auto kVerticalAt5 = [](TGpTrackBar& bar) {
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    Range(bar, 0, 10, 5);
};
const auto kHorizontalAt5 = [](TGpTrackBar& bar) { Range(bar, 0, 10, 5); };

// The event follows the request, not the result. At 40 with Max 40, a request for 45 is clamped
// back to 40 and still raises one event, while a request for 40 raises none. Page Up at the top
// behaves like the request for 45, but Up and Right raise nothing there. A new bound raises an
// event when it moves the position, as Max 30 does from 40; setting 30 again is silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackBarValueModel,
    ::testing::Values(
        ValueCase{"SameValueFiresNothing", kAtTop, [](TGpTrackBar& bar) { bar.SetPosition(40); }, 40, 0},
        ValueCase{"AboveMaxStaysAndFiresOnce", kAtTop, [](TGpTrackBar& bar) { bar.SetPosition(45); }, 40, 1},
        ValueCase{"BelowMinClampsAndFires", kAtTop, [](TGpTrackBar& bar) { bar.SetPosition(-200); }, -80, 1},
        ValueCase{"MaxBelowPositionMovesAndFires", kAtTop, [](TGpTrackBar& bar) { bar.SetMax(30); }, 30, 1},
        ValueCase{"SameMaxAgainFiresNothing", [](TGpTrackBar& bar) { kAtTop(bar); bar.SetMax(30); },
                  [](TGpTrackBar& bar) { bar.SetMax(30); }, 30, 0},
        ValueCase{"MinAbovePositionMovesAndFires", [](TGpTrackBar& bar) { Range(bar, -80, 40, -80); },
                  [](TGpTrackBar& bar) { bar.SetMin(-10); }, -10, 1},
        ValueCase{"MinAboveMaxIsAcceptedAndTakesThePosition", kAtTop,
                  [](TGpTrackBar& bar) {
                      // Min may pass Max without changing it. The position follows the bound that
                      // was just set, from 40 to 50, in one change.
                      bar.SetMin(50);
                      EXPECT_EQ(bar.Min(), 50);
                      EXPECT_EQ(bar.Max(), 40);
                  },
                  50, 1},
        ValueCase{"MinAboveMaxThenRequestIsClampedBetweenTheBounds",
                  [](TGpTrackBar& bar) { kAtTop(bar); bar.SetMin(50); bar.SetPosition(45); },
                  [](TGpTrackBar& bar) { bar.SetPosition(60); }, 50, 1},
        ValueCase{"BoundsMovedPastThePositionTakeItToTheNearerOne",
                  [](TGpTrackBar& bar) { Range(bar, 100, 10, 50); },
                  [](TGpTrackBar& bar) { bar.SetMax(60); }, 60, 1},
        ValueCase{"PageUpAtTopStaysAndFiresOnce", kAtTop, [](TGpTrackBar& bar) { Key(bar, Qt::Key_PageUp); }, 40, 1},
        ValueCase{"PageDownByPageSize",
                  [](TGpTrackBar& bar) { kAtTop(bar); bar.SetPageSize(25); },
                  [](TGpTrackBar& bar) { Key(bar, Qt::Key_PageDown); }, 15, 1},
        ValueCase{"UpAtTopFiresNothing", kAtTop, [](TGpTrackBar& bar) { Key(bar, Qt::Key_Up); }, 40, 0},
        ValueCase{"RightAtTopFiresNothing", kAtTop, [](TGpTrackBar& bar) { Key(bar, Qt::Key_Right); }, 40, 0},
        ValueCase{"DownStepsOne", kAtTop, [](TGpTrackBar& bar) { Key(bar, Qt::Key_Down); }, 39, 1},
        ValueCase{"CtrlDownStepsLikeDown", kAtTop,
                  [](TGpTrackBar& bar) { Key(bar, Qt::Key_Down, Qt::ControlModifier); }, 39, 1},
        ValueCase{"ShiftUpDoesNothing", kVerticalAt5,
                  [](TGpTrackBar& bar) { Key(bar, Qt::Key_Up, Qt::ShiftModifier); }, 5, 0},
        ValueCase{"HandlerThatSwallowsTheKeyStopsIt",
                  [](TGpTrackBar& bar) {
                      kVerticalAt5(bar);
                      // The key is passed by reference, and a handler that sets it to 0 consumes
                      // it: Up then leaves the position at 5 and raises nothing.
                      bar.OnKeyDown = [](QObject*, int& key, TShiftState) { key = 0; };
                  },
                  [](TGpTrackBar& bar) { Key(bar, Qt::Key_Up); }, 5, 0},
        ValueCase{"WheelDownAtBottomDoesNothing", [](TGpTrackBar& bar) { Range(bar, 0, 10, 0); },
                  [](TGpTrackBar& bar) { SendWheel(bar, -120); }, 0, 0},
        ValueCase{"WheelUpOneNotchOneStep",
                  [](TGpTrackBar& bar) { kHorizontalAt5(bar); bar.SetPageSize(4); },
                  [](TGpTrackBar& bar) { SendWheel(bar, 120); }, 6, 1},
        ValueCase{"WheelDeltasAddUpToANotch", kHorizontalAt5,
                  [](TGpTrackBar& bar) {
                      // A wheel notch is a delta of 120. The first 60 is kept without moving the
                      // bar, and the second completes the notch and gives one step, from 5 to 6,
                      // with one event.
                      SendWheel(bar, 60);
                      EXPECT_EQ(bar.Position(), 5);
                      SendWheel(bar, 60);
                  },
                  6, 1},
        ValueCase{"VerticalHomeGoesToMax", kVerticalAt5, [](TGpTrackBar& bar) { Key(bar, Qt::Key_Home); }, 10, 1},
        ValueCase{"VerticalEndGoesToMin", kVerticalAt5, [](TGpTrackBar& bar) { Key(bar, Qt::Key_End); }, 0, 1},
        ValueCase{"HorizontalHomeGoesToMin", kHorizontalAt5, [](TGpTrackBar& bar) { Key(bar, Qt::Key_Home); }, 0, 1},
        ValueCase{"HorizontalEndGoesToMax", kHorizontalAt5, [](TGpTrackBar& bar) { Key(bar, Qt::Key_End); }, 10, 1},
        ValueCase{"DisabledStillFiresOnSetPosition",
                  [](TGpTrackBar& bar) { kHorizontalAt5(bar); bar.setEnabled(false); },
                  [](TGpTrackBar& bar) { bar.SetPosition(7); }, 7, 1},
        ValueCase{"PageUpNearIntMaxDoesNotWrap",
                  [](TGpTrackBar& bar) {
                      // The position starts one below the largest int, so adding a page of 10 in
                      // plain int arithmetic would overflow. The expected result is the bound
                      // itself, with one event.
                      Range(bar, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1);
                      bar.SetPageSize(10);
                  },
                  [](TGpTrackBar& bar) { Key(bar, Qt::Key_PageUp); }, std::numeric_limits<int>::max(), 1}),
    CaseName());

TEST(TrackBarValueModelChain, HandlerSettingTheTwinEndsWhenTheValueIsUnchanged) {
    // Twin sliders mirror each other through OnChange; the chain ends
    // because a request for the unchanged value raises nothing.
    TGpTrackBar first;
    TGpTrackBar twin;
    first.SetMax(100);
    twin.SetMax(100);
    int calls = 0;
    // The new value has to be readable through Position() by the time the event is raised, since
    // the handler passes it on to the twin.
    first.OnChange = [&](QObject*) {
        ++calls;
        twin.SetPosition(first.Position());
    };
    twin.OnChange = [&](QObject*) {
        ++calls;
        first.SetPosition(twin.Position());
    };
    // The first bar takes 30 and calls its handler, which sets the twin; the twin's handler asks
    // the first bar for 30 again. That bar already holds 30, so the count stops at 2.
    first.SetPosition(30);
    EXPECT_EQ(twin.Position(), 30);
    EXPECT_EQ(calls, 2);
}

TEST(TrackBarKeys, HeldKeyGivesOneKeyUpAfterTheRepeats) {
    TGpTrackBar bar;
    bar.SetMax(100);
    std::vector<std::string> events;
    bar.OnChange = [&](QObject*) { events.push_back("change"); };
    bar.OnKeyUp = [&](QObject* sender, int& key, TShiftState) {
        EXPECT_EQ(sender, &bar);
        // Handlers receive the virtual-key code, not the Qt key that was sent.
        EXPECT_EQ(key, VK_PRIOR);
        events.push_back("up " + std::to_string(bar.Position()));
    };
    SendKey(bar, QEvent::KeyPress, Qt::Key_PageUp);
    // A held key arrives as pairs of release and press marked as auto-repeat. The presses go on
    // paging, but the marked releases must stay away from OnKeyUp, or the log would hold an "up"
    // between the changes.
    for (int i = 0; i < 3; ++i) {
        SendKey(bar, QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier, true);
        SendKey(bar, QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier, true);
    }
    // This release carries no repeat mark and ends the hold. The page size is 1 here, so the first
    // press and three repeats have brought the position to 4.
    SendKey(bar, QEvent::KeyRelease, Qt::Key_PageUp);
    const std::vector<std::string> expected{"change", "change", "change", "change", "up 4"};
    EXPECT_EQ(events, expected);
}

// ---- Geometry ----

TEST(TrackBarGeometry, EditorBarMapsValuesToPixels) {
    TGpTrackBar bar;
    MakeValueEditorBar(bar);
    // Width is measured along the track and Size across it, so the upright 16 x 29 thumb reports
    // 29 and 16.
    EXPECT_EQ(bar.Thumb().Width(), 29);
    EXPECT_EQ(bar.Thumb().Size(), 16);
    const TRect track = bar.GetTrackRect();
    EXPECT_EQ(track.Height(), 161);
    // Travel is the track less the thumb: 161 - 29 = 132.
    EXPECT_EQ(bar.Travel(), 132);
    // Max lies at the top of a vertical bar, so at 40 the thumb touches the track's top edge.
    bar.SetPosition(40);
    EXPECT_EQ(bar.GetThumbRect().Top, track.Top);
    // -20 lies 60 units above Min in a range of 120, which is half of the 132 pixels of travel, so
    // the offset is 66. Offsets count upwards from the bottom, where Min lies.
    bar.SetPosition(-20);
    EXPECT_EQ(bar.ValueOffset(), 66);
    EXPECT_EQ(bar.GetThumbRect().Bottom, track.Bottom - 66);
    bar.SetPosition(-80);
    EXPECT_EQ(bar.GetThumbRect().Bottom, track.Bottom);
    // Across the axis the thumb is centred on the 3-pixel groove.
    EXPECT_EQ(track.Left, 13);
    EXPECT_EQ(bar.GetSliderRect(), Rect(13, track.Top, 16, track.Bottom));
    EXPECT_EQ(bar.GetThumbRect().Left, 6);
    EXPECT_EQ(bar.GetThumbRect().Right, 22);
}

TEST(TrackBarGeometry, PixelToValueIsClamped) {
    TGpTrackBar bar;
    MakeValueEditorBar(bar);
    // Offsets are pixels of travel from Min's end. One outside 0..132 gives the nearer bound
    // instead of an extrapolated value, and 66 gives back -20, the reverse of the mapping from
    // value to pixel.
    EXPECT_EQ(bar.PositionFromOffset(-10), -80);
    EXPECT_EQ(bar.PositionFromOffset(500), 40);
    EXPECT_EQ(bar.PositionFromOffset(66), -20);
}

// Offset is the pixel offset expected for the middle value of a three-value range over the given
// Travel.
struct HalfCase {
    std::string Name;
    int Travel;
    int Offset;
};

class TrackBarRounding : public ::testing::TestWithParam<HalfCase> {};

TEST_P(TrackBarRounding, HalvesGoToEven) {
    TGpTrackBar bar;
    bar.Thumb().SetWidth(10);
    // The 10 is the thumb and the 6 is the part of the width outside the track. A travel of 11
    // therefore needs a bar 27 wide.
    bar.resize(GetParam().Travel + 10 + 6, 26);
    bar.SetMax(2);
    bar.SetPosition(1);
    EXPECT_EQ(bar.Travel(), GetParam().Travel);
    EXPECT_EQ(bar.ValueOffset(), GetParam().Offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackBarRounding,
                         ::testing::Values(HalfCase{"Travel11", 11, 6}, HalfCase{"Travel9", 9, 4}), CaseName());

TEST(TrackBarGeometry, NoTravelKeepsThePosition) {
    // The track is no longer than the thumb: there is no pixel scale, so a
    // drag or a jump keeps the value instead of dividing by zero.
    TGpTrackBar bar;
    bar.resize(16, 26);  // track 10 = thumb width 10
    bar.SetMax(100);
    bar.SetPosition(40);
    EXPECT_EQ(bar.Travel(), 0);
    EXPECT_EQ(bar.PositionFromOffset(5), 40);
    // The track is now 6 pixels, shorter than the thumb, and the travel is -4. A guard against
    // zero alone would let this through and turn the scale round.
    bar.resize(12, 26);
    EXPECT_LT(bar.Travel(), 0);
    EXPECT_EQ(bar.PositionFromOffset(-3), 40);
    // The value also has to survive when the request comes from a press in jump mode.
    bar.SetMoveOnClick(TMoveOnClick::mcMove);
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(1, 1));
    EXPECT_EQ(bar.Position(), 40);
}

TEST(TrackBarGeometry, HugeRangeMapsWithoutOverflow) {
    TGpTrackBar bar;
    bar.resize(216, 26);  // travel 200
    // The range spans 2^32 - 1 units, more than an int can hold, so the distance between the
    // bounds needs a wider type. From Min to 0 there are 2^31 units, a hair over half, which
    // rounds to 100 of the 200 pixels.
    bar.SetMin(std::numeric_limits<int>::min());
    bar.SetMax(std::numeric_limits<int>::max());
    bar.SetPosition(0);
    EXPECT_EQ(bar.ValueOffset(), 100);
    EXPECT_EQ(bar.PositionFromOffset(200), std::numeric_limits<int>::max());
    EXPECT_EQ(bar.PositionFromOffset(0), std::numeric_limits<int>::min());
}

// ---- Mouse ----

TEST(TrackBarMouse, PressOnTrackPagesThenRepeatsUntilThePressPoint) {
    CountedBar counted;
    TGpTrackBar& bar = counted.Bar;
    MakeValueEditorBar(bar);
    // With Min at the bottom and the position at 0, the thumb rests at the lower end, and the
    // press at y 40 falls on the track above it. Paging therefore runs toward Max.
    bar.SetMin(0);
    bar.SetMax(100);
    bar.SetPosition(0);
    bar.SetPageSize(10);
    counted.Changes = 0;
    const QPoint press(14, 40);
    SendMouse(bar, QEvent::MouseButtonPress, press);
    EXPECT_EQ(bar.Position(), 10);
    ASSERT_NE(bar.RepeatTimer(), nullptr);
    EXPECT_TRUE(bar.RepeatTimer()->isActive());
    EXPECT_EQ(bar.RepeatTimer()->interval(), 400);
    // Calling the tick by hand avoids waiting. The first one pages like the press did and shortens
    // the interval from the initial 400 to 100.
    bar.RepeatTimerTick();
    EXPECT_EQ(bar.RepeatTimer()->interval(), 100);
    EXPECT_EQ(bar.Position(), 20);
    int ticks = 0;
    int last = -1;
    // Runs until a tick leaves the position alone. The limit of 50 ends the loop if the ticks
    // never settle; from 20 to Max there are only eight pages of 10.
    while (bar.Position() != last && ticks < 50) {
        last = bar.Position();
        bar.RepeatTimerTick();
        ++ticks;
    }
    // The thumb stops where the press point lies inside it.
    const TRect thumb = bar.GetThumbRect();
    EXPECT_LE(thumb.Top, press.y() + bar.Thumb().Width());
    EXPECT_GE(thumb.Bottom, press.y());
    EXPECT_LT(bar.Position(), 100);
    // Each page of 10 raised one event and the last, idle tick raised none. A higher count would
    // mean an event without a movement.
    EXPECT_EQ(counted.Changes, bar.Position() / 10);
    SendMouse(bar, QEvent::MouseButtonRelease, press);
    EXPECT_FALSE(bar.RepeatTimer()->isActive());
}

TEST(TrackBarMouse, TickAfterReleaseDoesNothing) {
    TGpTrackBar bar;
    MakeValueEditorBar(bar);
    bar.SetMin(0);
    bar.SetMax(100);
    bar.SetPageSize(10);
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(14, 40));
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(14, 40));
    // Plays a tick that arrives after the button has come up. The press paged from 0 to 10, and
    // this tick must add nothing.
    bar.RepeatTimerTick();
    EXPECT_EQ(bar.Position(), 10);
}

TEST(TrackBarMouse, DragReportsEveryMoveAndTheFinalValueAtRelease) {
    // The output-delay handlers send on every change but read the final
    // value once, in OnMouseUp, which comes after the last change.
    TGpTrackBar bar;
    bar.resize(496, 26);  // travel 480: 10 units a pixel
    bar.SetMax(4800);
    std::vector<std::string> events;
    bar.OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { events.push_back("down"); };
    bar.OnChange = [&](QObject*) { events.push_back("change"); };
    bar.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) {
        events.push_back("up " + std::to_string(bar.Position()));
    };
    const TRect thumb = bar.GetThumbRect();
    // The middle of the thumb is taken because a press there starts a drag, while a press beside
    // the thumb would page and add a change of its own.
    const QPoint grab(thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2);
    SendMouse(bar, QEvent::MouseButtonPress, grab);
    // Six moves of 4 pixels shift the value by 40 each, so each raises one event and the last
    // leaves 24 x 10 = 240.
    for (int dx = 4; dx <= 24; dx += 4) SendMove(bar, grab + QPoint(dx, 0));
    // The release is at the point of the last move, so it brings no further change, and "up" stays
    // the last entry.
    SendMouse(bar, QEvent::MouseButtonRelease, grab + QPoint(24, 0));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "down");
    EXPECT_EQ(events.back(), "up 240");
    EXPECT_EQ(std::count(events.begin(), events.end(), "change"), 6);
}

TEST(TrackBarMouse, DragHintIsNotShownTwiceForTheSameValue) {
    TGpTrackBar bar;
    bar.resize(216, 26);  // travel 200: one unit a pixel
    bar.SetMax(200);
    bar.SetTrackHint(true);
    std::vector<int> hinted;
    bar.OnGetTrackHint = [&](QObject*, int position, QString& hint) {
        hinted.push_back(position);
        hint = QStringLiteral("%1 ms").arg(position);
    };
    // The thumb's rectangle is read anew for each drag, because the position differs from one drag
    // to the next.
    const auto drag = [&bar](int dx) {
        const TRect thumb = bar.GetThumbRect();
        const QPoint grab(thumb.Left + thumb.Width() / 2, thumb.Top + thumb.Height() / 2);
        SendMouse(bar, QEvent::MouseButtonPress, grab);
        SendMove(bar, grab + QPoint(dx, 0));
        SendMouse(bar, QEvent::MouseButtonRelease, grab + QPoint(dx, 0));
    };
    drag(10);
    EXPECT_EQ(bar.Position(), 10);
    // Setting the value from code neither shows a hint nor clears the bar's memory that 10 was the
    // last value hinted, so the next drag to 10 stays silent.
    bar.SetPosition(0);
    drag(10);  // ends on the value last hinted
    // This drag starts at 10, where the previous one ended, and reaches 15, a value not hinted
    // just before.
    drag(5);
    const std::vector<int> expected{10, 15};
    EXPECT_EQ(hinted, expected);
}

TEST(TrackBarMouse, JumpPutsTheThumbAtThePressPoint) {
    TGpTrackBar vertical;
    MakeValueEditorBar(vertical);
    vertical.SetMoveOnClick(TMoveOnClick::mcMove);
    vertical.SetPosition(-80);
    // A top edge 30 pixels down the track means an offset of 132 - 30 = 102. That is 92.7 units
    // above Min, so the position becomes 13, and 93 units map back to 102 pixels: rounding to
    // whole values does not shift the thumb here.
    const int y = vertical.GetTrackRect().Top + 30;
    SendMouse(vertical, QEvent::MouseButtonPress, QPoint(14, y));
    EXPECT_EQ(vertical.GetThumbRect().Top, y);

    TGpTrackBar horizontal;
    horizontal.resize(216, 26);
    horizontal.SetMax(200);
    horizontal.SetMoveOnClick(TMoveOnClick::mcMove);
    SendMouse(horizontal, QEvent::MouseButtonPress, QPoint(120, 20));
    const TRect thumb = horizontal.GetThumbRect();
    // The horizontal thumb is centred on the press point, whereas the vertical one above takes it
    // as its top edge. At one unit a pixel, no rounding moves it.
    EXPECT_EQ(thumb.Left + thumb.Width() / 2, 120);
}

TEST(TrackBarMouse, EndButtonsStepOnReleaseAndRepeatWhileHeld) {
    TGpTrackBar bar;
    bar.resize(200, 30);
    bar.SetMax(50);
    bar.SetPosition(10);
    bar.Buttons().SetVisible(true);
    const TRect plus = bar.GetMaxButtonRect();
    const QPoint inside(plus.Left + 2, plus.Top + 2);
    SendMouse(bar, QEvent::MouseButtonPress, inside);
    // The press alone does not step; the value moves with a repeat tick or with the release.
    EXPECT_EQ(bar.Position(), 10);
    bar.RepeatTimerTick();
    EXPECT_EQ(bar.Position(), 11);
    // A release inside the button adds its step even after ticks have stepped: 10, then 11 by the
    // tick, then 12.
    SendMouse(bar, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(bar.Position(), 12);
    const TRect minus = bar.GetMinButtonRect();
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(minus.Left + 2, minus.Top + 2));
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(100, 2));  // released elsewhere: no step
    EXPECT_EQ(bar.Position(), 12);
}

TEST(TrackBarRating, ItemsPickTheirValue) {
    TGpTrackBar bar;
    bar.resize(150, 30);
    bar.SetMax(5);
    QImage item(16, 16, QImage::Format_RGB32);
    item.fill(Qt::red);
    QByteArray bytes;
    {
        // The inner scope ends the buffer before the bytes are handed to the two pictures.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        item.save(&buffer, "PNG");
    }
    bar.RateActive().LoadFromBytes(bytes);
    bar.RateInActive().LoadFromBytes(bytes);
    ASSERT_TRUE(bar.IsRatingMode());
    const TRect third = bar.RatingItemRect(3);
    SendMouse(bar, QEvent::MouseButtonPress, QPoint(third.Left + 2, third.Top + 2));
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(third.Left + 2, third.Top + 2));
    EXPECT_EQ(bar.Position(), 3);
    const TRect first = bar.RatingItemRect(1);
    // No press goes before this release, so the value comes from the release point alone. A point
    // left of the first item means 0.
    SendMouse(bar, QEvent::MouseButtonRelease, QPoint(first.Left - 2, first.Top + 2));
    EXPECT_EQ(bar.Position(), 0);
    // With Max 5 there is no sixth item, and a Left of -1 reports that.
    EXPECT_EQ(bar.RatingItemRect(6).Left, -1);
}

// ---- Bounds set crosswise, through the window ----

TEST(TrackBarCrossedBounds, PositionStaysBetweenTheBoundsAndTheThumbFollowsIt) {
    QWidget window;
    window.resize(240, 80);
    TGpTrackBar bar(&window);
    bar.setGeometry(20, 20, 200, 40);
    bar.SetMax(10);
    bar.SetMin(100);
    EXPECT_EQ(bar.Min(), 100);
    EXPECT_EQ(bar.Max(), 10);
    // Min set above the Position takes it, and Min is drawn at the start.
    EXPECT_EQ(bar.Position(), 100);
    const TRect track = bar.GetTrackRect();
    EXPECT_EQ(bar.GetThumbRect().Left, track.Left);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Keys are sent to the window's handle and go on to the focused widget, so the loop below
    // needs the bar to hold the focus first.
    bar.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.hasFocus(); }));

    // Right, Page Up and End go toward Max, which lies at the track's end.
    struct Step {
        Qt::Key Key;
        int Position;
    };
    // Each row starts from the result of the one before it. With Min 100 and Max 10 the steps
    // toward Max lower the value: Right goes from 100 to 99, and Left goes from 10 back to 11. The
    // page size is 1, so Page Up gives 99 as well.
    for (const Step& step : {Step{Qt::Key_Right, 99}, Step{Qt::Key_End, 10}, Step{Qt::Key_Left, 11},
                             Step{Qt::Key_Home, 100}, Step{Qt::Key_PageUp, 99}, Step{Qt::Key_PageDown, 100}}) {
        QTest::keyClick(window.windowHandle(), step.Key);
        EXPECT_EQ(bar.Position(), step.Position) << static_cast<int>(step.Key);
    }
    QTest::keyClick(window.windowHandle(), Qt::Key_End);
    EXPECT_EQ(bar.GetThumbRect().Right, track.Right);

    // A press beside the thumb pages toward the press point, and the thumb
    // moves there.
    QTest::keyClick(window.windowHandle(), Qt::Key_Home);
    const int left = bar.GetThumbRect().Left;
    // The click is addressed to the window, so the bar's point (150, 20) is translated by the
    // bar's corner to (170, 40).
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, bar.mapTo(&window, QPoint(150, 20)));
    EXPECT_EQ(bar.Position(), 99);
    EXPECT_GT(bar.GetThumbRect().Left, left);
}

}  // namespace
}  // namespace qv8::gdiplus

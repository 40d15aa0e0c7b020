#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include "qv8/platform/Clock.h"
#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/MouseCapture.h"
#include "qv8/platform/PopupMenu.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// The default XY plot with its input hooks reachable, laid out once, and
// counting the window repaints it asks for.
class TTestPlot : public TvXYPlot {
public:
    TTestPlot() { ReCalcLayout(); }
    using TvPlotComponent::vMouseDown;
    using TvPlotComponent::vMouseMove;
    using TvPlotComponent::vMouseUp;
    using TvPlotComponent::vKeyDown;
    using TvPlotComponent::vWantSpecialKey;
    int WindowRepaints = 0;

    QPoint Middle(const TvPlotLayoutObject& object) const {
        const TRect r = object.DrawRect();
        return {Div(r.Left + r.Right, 2), Div(r.Top + r.Bottom, 2)};
    }
    void Press(QPoint at, TMouseButton button = TMouseButton::mbLeft, TShiftState shift = {}) {
        vMouseDown(button, shift, at.x(), at.y());
    }
    void Release(QPoint at, TMouseButton button = TMouseButton::mbLeft) { vMouseUp(button, {}, at.x(), at.y()); }
    void Hover(QPoint at) { vMouseMove({}, at.x(), at.y()); }

protected:
    void InvalidateWindow() override { ++WindowRepaints; }
};

const TShiftState kLeftHeld{TShiftStateItem::ssLeft};

// Takes popup menus instead of opening them.
class TRecordingPresenter : public TPopupMenuPresenter {
public:
    void Popup(QMenu& menu, QPoint) override { Shown = &menu; }
    QMenu* Shown = nullptr;
};

// Timers on a clock the test moves, a recorded mouse capture and menus that
// are taken, not opened; in force before the plot is made.
class PlotInput : public ::testing::Test {
protected:
    TManualTimerSource timers;
    TTimerSourceOverride timerOverride{timers};
    TRecordedMouseCapture capture;
    TMouseCaptureOverride captureOverride{capture};
    TRecordingPresenter presenter;
    TPopupMenuOverride presenterOverride{presenter};
};

TEST_F(PlotInput, AClickSelectsTheObjectAndEmptyAreaDeselectsAll) {
    TTestPlot plot;
    std::vector<int> gotFocus;
    plot.EventsOf(ipokYAxis).OnGotFocus = [&](QObject*, int index) { gotFocus.push_back(index); };
    TvPlotYAxis* yAxis = plot.GetYAxis(0);
    const QPoint onAxis = plot.Middle(*yAxis);
    plot.Press(onAxis);
    plot.Release(onAxis);
    EXPECT_TRUE(yAxis->UserSelected());
    EXPECT_EQ(gotFocus, std::vector<int>{0});
    EXPECT_EQ(plot.LastMouseClickObject(), yAxis);
    // Selecting the X axis deselects the Y axis (no Shift or Ctrl held).
    plot.Press(plot.Middle(*plot.GetXAxis(0)));
    plot.Release(plot.Middle(*plot.GetXAxis(0)));
    EXPECT_FALSE(yAxis->UserSelected());
    EXPECT_TRUE(plot.GetXAxis(0)->UserSelected());
    // With Shift both stay selected; with Ctrl a second press deselects.
    plot.Press(onAxis, TMouseButton::mbLeft, TShiftStateItem::ssShift);
    plot.Release(onAxis);
    EXPECT_TRUE(yAxis->UserSelected());
    EXPECT_TRUE(plot.GetXAxis(0)->UserSelected());
    plot.Press(onAxis, TMouseButton::mbLeft, TShiftStateItem::ssCtrl);
    plot.Release(onAxis);
    EXPECT_FALSE(yAxis->UserSelected());
    // The outer margin holds no object.
    plot.Press({3, 197});
    plot.Release({3, 197});
    EXPECT_FALSE(plot.GetXAxis(0)->UserSelected());
    EXPECT_EQ(plot.LastMouseClickObject(), nullptr);
}

TEST_F(PlotInput, ObjectsUnderTheMouseAreFoundInPriorityOrder) {
    TTestPlot plot;
    TvPlotMouseData data;
    const QPoint inView = plot.Middle(*plot.GetDataView(0));
    data.X = inView.x();
    data.Y = inView.y();
    EXPECT_EQ(plot.GetObjectAt(data), plot.GetDataView(0));
    const QPoint onAxis = plot.Middle(*plot.GetYAxis(0));
    data.X = onAxis.x();
    data.Y = onAxis.y();
    EXPECT_EQ(plot.GetObjectAt(data), plot.GetYAxis(0));
    plot.GetYAxis(0)->SetEnabled(false);
    EXPECT_EQ(plot.GetObjectAt(data), nullptr);
}

TEST_F(PlotInput, DraggingAnAxisScrollsItsRange) {
    TTestPlot plot;
    TvPlotYAxis* yAxis = plot.GetYAxis(0);
    const QPoint start = plot.Middle(*yAxis);
    plot.Press(start);
    const int length = yAxis->ScaleLength();
    // Dragged down by a quarter of the scale: the range moves up by a
    // quarter of its span.
    plot.vMouseMove(kLeftHeld, start.x(), start.y() + length / 4);
    plot.Release({start.x(), start.y() + length / 4});
    EXPECT_NEAR(yAxis->Min(), 100.0 * (length / 4) / length, 1e-9);
    EXPECT_EQ(plot.MouseDownObject(), nullptr);
}

TEST_F(PlotInput, AnObjectRemovedDuringADragIsNeverReachedAgain) {
    TTestPlot plot;
    const QPoint start = plot.Middle(*plot.GetYAxis(0));
    plot.Press(start);
    ASSERT_EQ(plot.MouseDownObject(), plot.GetYAxis(0));
    plot.Hover(start);
    ASSERT_EQ(plot.LastMouseOverObject(), plot.GetYAxis(0));
    plot.DeleteYAxis(0);
    EXPECT_EQ(plot.MouseDownObject(), nullptr);
    EXPECT_EQ(plot.LastMouseOverObject(), nullptr);
    plot.vMouseMove(kLeftHeld, start.x(), start.y() + 10);
    plot.Release({start.x(), start.y() + 10});
    EXPECT_EQ(plot.LastMouseClickObject(), nullptr);
}

TEST_F(PlotInput, AMenuOfARemovedObjectIsEmptied) {
    TTestPlot plot;
    std::vector<int> popups;
    plot.EventsOf(ipokXAxis).OnPopupMenu = [&](QObject*, int index, bool&, int, int) { popups.push_back(index); };
    const QPoint onAxis = plot.Middle(*plot.GetXAxis(0));
    plot.Press(onAxis, TMouseButton::mbRight);
    plot.Release(onAxis, TMouseButton::mbRight);
    EXPECT_EQ(popups, std::vector<int>{0});
    EXPECT_EQ(presenter.Shown, &plot.PopupMenuObject());
    EXPECT_EQ(capture.Capture(), nullptr);
    ASSERT_FALSE(plot.PopupMenuObject().actions().isEmpty());
    plot.DeleteXAxis(0);
    EXPECT_TRUE(plot.PopupMenuObject().actions().isEmpty());
    EXPECT_FALSE(plot.PopupMenuObject().isVisible());
}

TEST_F(PlotInput, AHintShowsAfterThePauseAndHidesAfterTheHidePause) {
    TTestPlot plot;
    const QPoint onAxis = plot.Middle(*plot.GetYAxis(0));
    plot.Hover(onAxis);
    EXPECT_TRUE(plot.TimerActive());
    timers.Advance(300);
    // Moving on over the object starts the pause again.
    plot.Hover(onAxis + QPoint(0, 1));
    timers.Advance(499);
    EXPECT_FALSE(plot.HintData().Visible);
    timers.Advance(1);
    EXPECT_TRUE(plot.HintData().Visible);
    EXPECT_EQ(plot.HintData().Text, "Y-Axis 1");
    // The plot is not shown, so its window is not active: the hint leaves
    // the mouse alone.
    EXPECT_EQ(capture.Capture(), nullptr);
    plot.ReCalcLayout();
    EXPECT_TRUE(plot.HintShowing());
    timers.Advance(2499);
    EXPECT_TRUE(plot.HintData().Visible);
    timers.Advance(1);
    EXPECT_FALSE(plot.HintData().Visible);
    EXPECT_FALSE(plot.TimerActive());
    EXPECT_EQ(capture.Capture(), nullptr);
    // The same object shows its hint again only after another one.
    plot.Hover(onAxis + QPoint(0, 5));
    EXPECT_FALSE(plot.TimerActive());
}

TEST_F(PlotInput, AMoveOffAnAxisHidesItsHintAndHintsCanBeSwitchedOff) {
    TTestPlot plot;
    const QPoint onAxis = plot.Middle(*plot.GetYAxis(0));
    plot.Hover(onAxis);
    timers.Advance(500);
    ASSERT_TRUE(plot.HintData().Visible);
    plot.Hover(onAxis + QPoint(0, 2));
    EXPECT_FALSE(plot.HintData().Visible);
    // A press hides a pending hint too.
    plot.Hover(plot.Middle(*plot.GetXAxis(0)));
    plot.Press(plot.Middle(*plot.GetXAxis(0)));
    EXPECT_FALSE(plot.TimerActive());

    TTestPlot quiet;
    quiet.SetHintsShow(false);
    quiet.Hover(quiet.Middle(*quiet.GetYAxis(0)));
    EXPECT_FALSE(quiet.TimerActive());
}

TEST_F(PlotInput, AToolbarHintFollowsTheMouseFromButtonToButton) {
    TTestPlot plot;
    std::vector<TvPlotToolBarButton*> buttons;
    for (const auto& button : plot.GetToolBar(0)->Buttons())
        if (button->Visible() && button->Style() == iptbbsButton) buttons.push_back(button.get());
    ASSERT_GE(buttons.size(), 2u);
    const auto middle = [](const TvPlotToolBarButton& b) {
        return QPoint(Div(b.Left + b.Right, 2), Div(b.Top + b.Bottom, 2));
    };
    plot.Hover(middle(*buttons[0]));
    timers.Advance(500);
    ASSERT_TRUE(plot.HintData().Visible);
    EXPECT_EQ(plot.HintData().Text, buttons[0]->Hint);
    plot.Hover(middle(*buttons[1]));
    EXPECT_TRUE(plot.HintData().Visible);
    EXPECT_EQ(plot.HintData().Text, buttons[1]->Hint);
    timers.Advance(2499);
    EXPECT_TRUE(plot.HintData().Visible);
    timers.Advance(1);
    EXPECT_FALSE(plot.HintData().Visible);
}

TEST_F(PlotInput, ArrowKeysStayWithThePlotAndReachSelectedObjects) {
    TTestPlot plot;
    for (int key = 37; key <= 40; ++key) {
        int code = key;
        int result = 0;
        plot.vWantSpecialKey(code, result);
        EXPECT_EQ(result, 1) << key;
    }
    int other = 9;
    int result = 0;
    plot.vWantSpecialKey(other, result);
    EXPECT_EQ(result, 0);
    // Only the selected axis moves.
    const QPoint onAxis = plot.Middle(*plot.GetYAxis(0));
    plot.Press(onAxis);
    plot.Release(onAxis);
    int up = 38;
    plot.vKeyDown(up, {});
    EXPECT_GT(plot.GetYAxis(0)->Min(), 0);
    EXPECT_EQ(plot.GetXAxis(0)->Min(), 0);
}

TEST_F(PlotInput, AxesRepeatTheirInputOnTheirSiblingsOnce) {
    TTestPlot plot;
    plot.AddYAxis();
    TvPlotYAxis* first = plot.GetYAxis(0);
    TvPlotYAxis* second = plot.GetYAxis(1);
    first->SetMasterUIInput(true);
    second->SetMasterUIInput(true);
    int up = 38;
    first->vKeyDown(up, {}, nullptr);
    EXPECT_GT(second->Min(), 0);
    EXPECT_EQ(second->Min(), first->Min());
}

// In a dialog a plot passes Esc on to the dialog, which closes, unless the
// plot uses it: Esc during a zoom-box drag drops the box and the dialog
// stays.
TEST(PlotKeys, EscGoesOnToTheDialogUnlessItDropsAZoomBox) {
    QDialog dialog;
    auto* plot = new TvXYPlot(&dialog);
    plot->SetBounds(0, 0, 320, 240);
    dialog.resize(320, 240);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    plot->PaintedImage();
    QWindow* window = dialog.windowHandle();
    const TvPlotDataView& view = *plot->GetDataView(0);
    const TRect area = view.DrawRect();
    const QPoint inside = plot->mapTo(&dialog, QPoint((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2));

    QTest::mouseClick(window, Qt::LeftButton, {}, inside);
    ASSERT_EQ(QApplication::focusWidget(), plot);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc after a click on the plot";

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    plot->GetToolBar(0)->DoButtonClickZoomBox();
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QTest::mouseMove(window, inside + QPoint(30, 30));
    ASSERT_TRUE(view.ZoomBoxActive());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(view.ZoomBoxActive());
    EXPECT_TRUE(dialog.isVisible()) << "the Esc that dropped the zoom box";
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside + QPoint(30, 30));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "the next Esc";
}

TEST(PlotRepaint, AddedPointsNeverPaintAndRequestAtMostOncePerFrame) {
    TManualClock clock;
    clock.SetMilliseconds(1000);
    clock.SetNow(46000.5);
    TClockOverride clockOverride(clock);
    TTestPlot plot;
    EXPECT_EQ(plot.GetNow(), 46000.5);
    plot.RepaintNow();
    plot.WindowRepaints = 0;
    const int paints = plot.PaintCount();
    for (int i = 0; i < 1000; ++i) plot.GetChannel(0)->AddXY(i, i);
    EXPECT_EQ(plot.PaintCount(), paints);
    EXPECT_EQ(plot.WindowRepaints, 0);
    EXPECT_TRUE(plot.NeedsRepaint());
    // The held change goes out once the frame (1/60 s) has passed.
    clock.Advance(16);
    TvUpdateObject::Instance().Tick();
    EXPECT_EQ(plot.WindowRepaints, 0);
    clock.Advance(1);
    TvUpdateObject::Instance().Tick();
    EXPECT_EQ(plot.WindowRepaints, 1);
    for (int i = 0; i < 1000; ++i) plot.GetChannel(0)->AddXY(i, i);
    EXPECT_EQ(plot.WindowRepaints, 1);
    // A change while one is held only joins it, also past its frame: the
    // shared timer paints them together.
    clock.Advance(17);
    plot.GetChannel(0)->AddXY(0, 0);
    EXPECT_EQ(plot.WindowRepaints, 1);
    TvUpdateObject::Instance().Tick();
    EXPECT_EQ(plot.WindowRepaints, 2);
    EXPECT_FALSE(plot.NeedsRepaint());
}

// Counts the object changes that reach the plot.
class TCountingPlot : public TTestPlot {
public:
    int ObjectChanges = 0;

protected:
    void DoObjectChange() override {
        ++ObjectChanges;
        TTestPlot::DoObjectChange();
    }
};

// While the plot holds a repaint, a change on the plot's own route stops at
// the object: the repaint will show it. A handler set in the route's place
// hears every change.
TEST(PlotRepaint, ChangesJoinAHeldRepaintWhereTheyAriseAndEveryHandlerHearsEach) {
    TManualClock clock;
    clock.SetMilliseconds(1000);
    TClockOverride clockOverride(clock);
    TCountingPlot plot;
    plot.RepaintNow();
    plot.WindowRepaints = 0;
    TvPlotChannelCustom* channel = plot.GetChannel(0);
    // X grows at each point, so its axis changes too: two changes a point,
    // of which the first asks for the repaint.
    for (int i = 1; i <= 100; ++i) channel->AddXY(i * 1000, 0);
    EXPECT_TRUE(plot.NeedsRepaint());
    EXPECT_EQ(plot.ObjectChanges, 1);
    EXPECT_EQ(plot.GetXAxis(0)->Max(), 100000);

    int channelChanges = 0;
    channel->SetOnChange([&](QObject* sender) {
        EXPECT_EQ(sender, channel);
        ++channelChanges;
    });
    for (int i = 101; i <= 110; ++i) channel->AddXY(i * 1000, 0);
    EXPECT_EQ(channelChanges, 10);
    EXPECT_EQ(plot.ObjectChanges, 1);

    channel->SetOnChange(plot.Master().ChangeHandler());
    int masterChanges = 0;
    plot.Master().SetOnChange([&](QObject* sender) {
        EXPECT_EQ(sender, &plot.Master());
        ++masterChanges;
    });
    for (int i = 111; i <= 120; ++i) channel->AddXY(i * 1000, 0);
    EXPECT_EQ(masterChanges, 20);
    EXPECT_EQ(plot.ObjectChanges, 1);
    EXPECT_EQ(channelChanges, 10);

    // Once the held repaint is painted, the next change travels again: the
    // axis's, which asks for a repaint that the channel's then joins.
    plot.Master().SetChangeHost(&plot);
    clock.Advance(17);
    TvUpdateObject::Instance().Tick();
    EXPECT_EQ(plot.WindowRepaints, 1);
    EXPECT_FALSE(plot.NeedsRepaint());
    channel->AddXY(121000, 0);
    EXPECT_EQ(plot.ObjectChanges, 2);
    EXPECT_TRUE(plot.NeedsRepaint());
}

// A handler of the axes' range events may delete an axis while a point is
// being added: the point's tracking then finds no axis, rather than the one
// just freed, with and without marker extents.
TEST(PlotTracking, AHandlerDeletingAnAxisWhileAPointIsAddedLeavesTheAddSound) {
    for (const bool markers : {false, true}) {
        TTestPlot plot;
        TvPlotChannelCustom* channel = plot.GetChannel(0);
        channel->SetMarkersVisible(markers);
        channel->AddXY(0, 0);
        plot.Events().OnXAxisMinSpanChange = [&](QObject*, int, double, double, double, double) {
            if (plot.YAxisCount() > 0) plot.DeleteYAxis(0);
        };
        plot.Events().OnYAxisMinSpanChange = [&](QObject*, int, double, double, double, double) {
            if (plot.YAxisCount() > 0) plot.DeleteYAxis(0);
        };
        channel->AddXY(1000, 5);
        EXPECT_EQ(plot.YAxisCount(), 0) << markers;
        EXPECT_EQ(channel->Count(), 2) << markers;
        EXPECT_EQ(channel->YAxis(), nullptr) << markers;
        EXPECT_GE(plot.GetXAxis(0)->Max(), 1000) << markers;
    }
}

// Tracking tells each range handler every move of its own axis kind, the
// other kind's handlers aside: an axis asks only for its own kind's
// handlers before it takes the quiet way. Both axes widen at every point,
// the Y axis both ways.
TEST(PlotTracking, EachRangeHandlerHearsEveryTrackedMoveOfItsOwnAxisKind) {
    struct TMoves {
        int Min = 0;
        int Span = 0;
        int Either = 0;
    };
    struct TAxesSeen {
        TMoves X;
        TMoves Y;
        double XMin, XSpan, YMin, YSpan;
    };
    const auto addPoints = [](TTestPlot& plot) {
        TAxesSeen seen{};
        TvPlotAxis* x = plot.GetXAxis(0);
        TvPlotAxis* y = plot.GetYAxis(0);
        const auto note = [](TMoves& moves, double oldMin, double oldSpan, const TvPlotAxis* axis) {
            moves.Min += axis->Min() != oldMin;
            moves.Span += axis->Span() != oldSpan;
            moves.Either += axis->Min() != oldMin || axis->Span() != oldSpan;
        };
        for (int i = 1; i <= 60; ++i) {
            const double xMin = x->Min(), xSpan = x->Span(), yMin = y->Min(), ySpan = y->Span();
            plot.GetChannel(0)->AddXY(i * 1000.0, (i % 2 ? 1 : -1) * i * 100.0);
            note(seen.X, xMin, xSpan, x);
            note(seen.Y, yMin, ySpan, y);
        }
        seen.XMin = x->Min();
        seen.XSpan = x->Span();
        seen.YMin = y->Min();
        seen.YSpan = y->Span();
        return seen;
    };
    TTestPlot unheard;
    const TAxesSeen moves = addPoints(unheard);
    ASSERT_GE(moves.X.Span, 50);
    ASSERT_GE(moves.Y.Min, 25);
    ASSERT_GE(moves.Y.Span, 25);

    enum TField { kMin, kSpan, kMinSpan };
    struct TRow {
        const char* Name;
        bool XAxis;
        TField Field;
    };
    const TRow rows[] = {
        {"OnXAxisMinChange", true, kMin},          {"OnXAxisSpanChange", true, kSpan},
        {"OnXAxisMinSpanChange", true, kMinSpan},  {"OnYAxisMinChange", false, kMin},
        {"OnYAxisSpanChange", false, kSpan},       {"OnYAxisMinSpanChange", false, kMinSpan},
    };
    for (const TRow& row : rows) {
        TTestPlot plot;
        int heard = 0;
        double lastMin = 0;
        double lastSpan = 0;
        const auto value = [&](QObject*, int, double, double newValue) {
            ++heard;
            (row.Field == kMin ? lastMin : lastSpan) = newValue;
        };
        const auto minSpan = [&](QObject*, int, double, double, double newMin, double newSpan) {
            ++heard;
            lastMin = newMin;
            lastSpan = newSpan;
        };
        TvPlotEvents& events = plot.Events();
        if (row.XAxis) {
            if (row.Field == kMin) events.OnXAxisMinChange = value;
            if (row.Field == kSpan) events.OnXAxisSpanChange = value;
            if (row.Field == kMinSpan) events.OnXAxisMinSpanChange = minSpan;
        } else {
            if (row.Field == kMin) events.OnYAxisMinChange = value;
            if (row.Field == kSpan) events.OnYAxisSpanChange = value;
            if (row.Field == kMinSpan) events.OnYAxisMinSpanChange = minSpan;
        }
        const TAxesSeen seen = addPoints(plot);
        const TMoves& own = row.XAxis ? moves.X : moves.Y;
        EXPECT_EQ(heard, row.Field == kMin ? own.Min : row.Field == kSpan ? own.Span : own.Either) << row.Name;
        if (row.Field != kSpan && own.Min > 0) {
            EXPECT_EQ(lastMin, row.XAxis ? seen.XMin : seen.YMin) << row.Name;
        }
        if (row.Field != kMin) {
            EXPECT_EQ(lastSpan, row.XAxis ? seen.XSpan : seen.YSpan) << row.Name;
        }
        EXPECT_EQ(seen.XMin, moves.XMin) << row.Name;
        EXPECT_EQ(seen.XSpan, moves.XSpan) << row.Name;
        EXPECT_EQ(seen.YMin, moves.YMin) << row.Name;
        EXPECT_EQ(seen.YSpan, moves.YSpan) << row.Name;
    }
}

TEST(PlotClipboard, CopiesABitmapWithoutToolbarAndDeselectsAll) {
    TTestPlot plot;
    plot.SetCopyToClipBoardFormat(ipefBitmap);
    plot.GetXAxis(0)->SetUserSelected(true);
    int paintsWithToolbar = 0;
    plot.Events().OnAfterPaint = [&](QObject*) {
        if (plot.GetToolBar(0)->Visible()) ++paintsWithToolbar;
    };
    plot.CopyToClipBoard();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(500, 200));
    EXPECT_EQ(paintsWithToolbar, 0);
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
    EXPECT_FALSE(plot.GetXAxis(0)->UserSelected());
    EXPECT_FALSE(plot.UpdateActive());
    // The metafile format is given as a bitmap.
    QGuiApplication::clipboard()->clear();
    plot.SetCopyToClipBoardFormat(ipefMetaFile);
    plot.CopyToClipBoard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(500, 200));
}

TEST(PlotClipboard, CopiesJPEGBytes) {
    TTestPlot plot;
    plot.SetCopyToClipBoardFormat(ipefJPEG);
    plot.CopyToClipBoard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray jpeg = data->data(QStringLiteral("image/jpeg"));
    ASSERT_GE(jpeg.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);
}

}  // namespace
}  // namespace qv8::plot

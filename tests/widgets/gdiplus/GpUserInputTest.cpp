// The controls as a person's mouse meets them, in an application object
// that catches nothing.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../../support/ErrorBoxes.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/RoundControls.h"

namespace qv8::gdiplus {
namespace {

// The application object does not catch the exception, so it has to be stopped before it unwinds
// through Qt's event delivery. What remains to be seen is an error box with the exception's
// message and a window still open.
TEST(GpHandlerErrors, AnErrorInATrackBarsOnChangeFromAClickIsShownAndTheProgramGoesOn) {
    QWidget window;
    window.resize(240, 80);
    auto* bar = new TGpTrackBar(&window);
    bar->setGeometry(10, 10, 200, 40);
    bar->SetMax(10);
    bar->SetPosition(0);
    int changes = 0;
    bar->OnChange = [&](QObject*) {
        ++changes;
        throw Exception(QStringLiteral("Value out of range"));
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // In the bar's own coordinates this is (180, 20): half its height and far to the right of a
    // thumb at position 0, so the click changes the position.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(190, 30));
    EXPECT_GE(changes, 1);
    // The handler may run more than once, but exactly one box may be open.
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Value out of range"});
    CloseErrorBoxes();
    EXPECT_TRUE(window.isVisible());
}

// Qt sends moves without a pressed button only to widgets with mouse tracking on. Without it the
// handler would stay silent and the point would remain (0, 0).
TEST(GpMouseMoves, WithoutAButtonReachTheProgressBarsOnMouseMove) {
    QWidget window;
    window.resize(200, 60);
    auto* bar = new TGpProgressBar(&window);
    bar->setGeometry(10, 10, 128, 18);
    QPoint moved;
    bar->OnMouseMove = [&](QObject*, TShiftState, int x, int y) { moved = QPoint(x, y); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(20, 15));
    QTest::mouseMove(window.windowHandle(), QPoint(30, 20));
    // The handler gets the bar's own coordinates: (30, 20) in the window less the bar's corner at
    // (10, 10).
    EXPECT_EQ(moved, QPoint(20, 10));
}

// ---- The rounded edit box's handlers, fired from its inner edit's events

struct TRoundEditCase {
    std::string Name;
    // Makes the handler under test fail, counting its calls.
    std::function<void(TRoundEdit&, const std::function<void()>&)> Fail;
    // The input that fires it, through the window.
    std::function<void(QWindow&, QPoint inEdit, QPoint elsewhere, QWidget& edit)> Act;
};

class RoundEditHandlerErrors : public ::testing::TestWithParam<TRoundEditCase> {
protected:
    // Runs also when an assertion has ended the test early, so a box left open cannot turn up in
    // the next case's list.
    void TearDown() override { CloseErrorBoxes(); }
};

TEST_P(RoundEditHandlerErrors, AreShownAndTheProgramGoesOn) {
    QWidget window;
    window.resize(260, 100);
    auto* box = new TRoundEdit(&window);
    box->move(20, 20);
    // A second widget that can take the focus: the box's edit loses its own only when something
    // else gains it. Its centre is also the place away from the box for the pointer.
    auto* other = new QLineEdit(&window);
    other->setGeometry(150, 60, 100, 22);
    int calls = 0;
    GetParam().Fail(*box, [&] {
        ++calls;
        throw Exception(QStringLiteral("Preset name too long"));
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Qt sends focus events only within the active window, so the focus and key cases would fail
    // if input came earlier.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    // The handlers sit on the box, but the mouse and keys reach the line edit inside it, so the
    // box has to pass those events on.
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Input goes to the window, so the point must be in the window's coordinates.
    const QPoint inEdit = edit->mapTo(&window, edit->rect().center());
    GetParam().Act(*window.windowHandle(), inEdit, other->geometry().center(), *edit);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Preset name too long"});
    EXPECT_TRUE(window.isVisible());
}

// Aimed at the window and not at a widget, so that Qt itself finds the widget under the point, as
// with a real mouse.
void Click(QWindow& window, QPoint at) { QTest::mouseClick(&window, Qt::LeftButton, {}, at); }

// Each handler keeps its own copy of fail, because the call that sets it has returned long before
// the event arrives.
INSTANTIATE_TEST_SUITE_P(
    RoundEdit, RoundEditHandlerErrors,
    ::testing::Values(
        TRoundEditCase{"OnClick", [](TRoundEdit& box, auto fail) { box.OnClick = [fail](QObject*) { fail(); }; },
                       [](QWindow& w, QPoint in, QPoint, QWidget&) { Click(w, in); }},
        TRoundEditCase{"OnDblClick", [](TRoundEdit& box, auto fail) { box.OnDblClick = [fail](QObject*) { fail(); }; },
                       [](QWindow& w, QPoint in, QPoint, QWidget&) { QTest::mouseDClick(&w, Qt::LeftButton, {}, in); }},
        TRoundEditCase{"OnEnter", [](TRoundEdit& box, auto fail) { box.OnEnter = [fail](QObject*) { fail(); }; },
                       [](QWindow& w, QPoint in, QPoint, QWidget&) { Click(w, in); }},
        TRoundEditCase{"OnExit", [](TRoundEdit& box, auto fail) { box.OnExit = [fail](QObject*) { fail(); }; },
                       [](QWindow& w, QPoint in, QPoint elsewhere, QWidget&) {
                           // The edit must have the focus before it can lose it.
                           Click(w, in);
                           Click(w, elsewhere);
                       }},
        TRoundEditCase{"OnMouseDown",
                       [](TRoundEdit& box, auto fail) {
                           box.OnMouseDown = [fail](QObject*, TMouseButton, TShiftState, int, int) { fail(); };
                       },
                       [](QWindow& w, QPoint in, QPoint, QWidget&) { Click(w, in); }},
        TRoundEditCase{"OnMouseUp",
                       [](TRoundEdit& box, auto fail) {
                           box.OnMouseUp = [fail](QObject*, TMouseButton, TShiftState, int, int) { fail(); };
                       },
                       [](QWindow& w, QPoint in, QPoint, QWidget&) { Click(w, in); }},
        TRoundEditCase{"OnMouseMove",
                       [](TRoundEdit& box, auto fail) {
                           box.OnMouseMove = [fail](QObject*, TShiftState, int, int) { fail(); };
                       },
                       [](QWindow& w, QPoint in, QPoint, QWidget&) {
                           QTest::mouseMove(&w, in);
                           // The first move may only bring the pointer into the edit; this one, 3
                           // pixels on, surely moves within it.
                           QTest::mouseMove(&w, in + QPoint(3, 0));
                       }},
        TRoundEditCase{"OnKeyUp",
                       [](TRoundEdit& box, auto fail) {
                           box.OnKeyUp = [fail](QObject*, int&, TShiftState) { fail(); };
                       },
                       [](QWindow& w, QPoint in, QPoint, QWidget& edit) {
                           Click(w, in);
                           // A key goes to the widget with the focus, so typing waits for it. A
                           // failed assertion leaves just this lambda, and the test body goes on
                           // to its own checks.
                           ASSERT_TRUE(QTest::qWaitFor([&] { return edit.hasFocus(); }));
                           QTest::keyClick(&w, Qt::Key_A);
                       }},
        TRoundEditCase{"OnMouseEnter",
                       [](TRoundEdit& box, auto fail) { box.OnMouseEnter = [fail](QObject*) { fail(); }; },
                       [](QWindow& w, QPoint in, QPoint elsewhere, QWidget&) {
                           // The pointer may still rest on the edit from an earlier case, and then
                           // no enter event would follow.
                           QTest::mouseMove(&w, elsewhere);
                           QTest::mouseMove(&w, in);
                       }},
        TRoundEditCase{"OnMouseLeave",
                       [](TRoundEdit& box, auto fail) { box.OnMouseLeave = [fail](QObject*) { fail(); }; },
                       [](QWindow& w, QPoint in, QPoint elsewhere, QWidget&) {
                           // Out, in and out again: a leave event needs an enter before it,
                           // wherever the pointer was at the start.
                           QTest::mouseMove(&w, elsewhere);
                           QTest::mouseMove(&w, in);
                           QTest::mouseMove(&w, elsewhere);
                       }}),
    [](const auto& param) { return param.param.Name; });

// ---- A press held on a track bar's track

// A bar whose page is wider than its thumb, in a window; pressed and held
// at x = 60 of the bar.
class TrackBarHeldPress : public ::testing::Test {
protected:
    // If the window is not exposed in time, the failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        FWindow.resize(240, 60);
        FBar = new TGpTrackBar(&FWindow);
        FBar->setGeometry(10, 10, 220, 40);
        FBar->SetMax(100);
        FBar->SetPageSize(10);
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
    }
    QPoint PressPoint() const { return FPress; }

    QWidget FWindow;
    // The window owns the bar. This pointer turns null when the bar is deleted, which the tests
    // that free it rely on.
    QPointer<TGpTrackBar> FBar;
    // In window coordinates: less the bar's corner at (10, 10) it is (60, 20) in the bar, at half
    // its height.
    const QPoint FPress{70, 30};
};

TEST_F(TrackBarHeldPress, PagesTowardThePointerAndStopsOnceTheThumbReachesOrPassesIt) {
    // The right side is one page in pixels: 10 of 100 positions along the travel. Only such a page
    // can carry the thumb clean over the pointer, after which a careless bar would page back and
    // forth.
    ASSERT_LT(FBar->Thumb().Width(), 10 * FBar->Travel() / 100);  // a page jumps further than the thumb is wide
    std::vector<int> positions;
    FBar->OnChange = [&](QObject*) { positions.push_back(FBar->Position()); };
    QTest::mousePress(FWindow.windowHandle(), Qt::LeftButton, {}, PressPoint());
    // Called directly, so the test does not wait for the timer. The whole range is ten pages, so
    // after 20 ticks a bar that did not stop would be at its end.
    for (int tick = 0; tick < 20; ++tick) FBar->RepeatTimerTick();
    QTest::mouseRelease(FWindow.windowHandle(), Qt::LeftButton, {}, PressPoint());

    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << ::testing::PrintToString(positions);
    // Together with the sorting check this makes the positions strictly rising: no step back and
    // no change reported twice.
    EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
    // The thumb reached the pointer on the last page and went no further.
    EXPECT_GT(FBar->GetThumbRect().Right, 60);
    // One page earlier the thumb had not yet passed the pointer, so the last page was needed.
    FBar->SetPosition(positions.back() - 10);
    EXPECT_LE(FBar->GetThumbRect().Right, 60);
}

TEST_F(TrackBarHeldPress, ABarFreedByItsOwnChangeHandlerIsNotTouchedAgain) {
    int changes = 0;
    FBar->OnChange = [&](QObject* sender) {
        ++changes;
        // Deletes the bar while its own press handling is still on the call stack; after firing
        // OnChange the bar may not touch its members without checking that it still exists.
        delete sender;
    };
    QTest::mousePress(FWindow.windowHandle(), Qt::LeftButton, {}, PressPoint());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(FBar.isNull());
    QTest::mouseRelease(FWindow.windowHandle(), Qt::LeftButton, {}, PressPoint());
    // Runs the event loop for a while, so that pending events or a timer left behind would get
    // their chance to fire.
    QTest::qWait(50);
    EXPECT_EQ(changes, 1);
}

TEST_F(TrackBarHeldPress, ABarFreedByItsOwnHandlersOnTheRepeatTimerOrAtReleaseIsNotTouchedAgain) {
    int changes = 0;
    FBar->OnChange = [&](QObject* sender) {
        // The press makes the first change and the bar survives it; the second comes from the
        // timer tick, so the bar is freed inside RepeatTimerTick.
        if (++changes == 2) delete sender;
    };
    QTest::mousePress(FWindow.windowHandle(), Qt::LeftButton, {}, PressPoint());
    ASSERT_FALSE(FBar.isNull());
    FBar->RepeatTimerTick();
    EXPECT_TRUE(FBar.isNull());

    auto* bar = new TGpTrackBar(&FWindow);
    bar->setGeometry(10, 10, 220, 40);
    // A child added to a window already shown stays hidden until it is shown itself, and would get
    // no click.
    bar->show();
    bar->OnMouseDown = [](QObject* sender, TMouseButton, TShiftState, int, int) { delete sender; };
    // After the deletion the plain pointer dangles; only this one can tell that the bar is gone.
    const QPointer<TGpTrackBar> watched(bar);
    QTest::mouseClick(FWindow.windowHandle(), Qt::LeftButton, {}, PressPoint());
    EXPECT_TRUE(watched.isNull());
}

}  // namespace
}  // namespace qv8::gdiplus

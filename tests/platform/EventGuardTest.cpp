/*
 * Checks that an exception thrown in an event handler or slot ends at a guard and appears as an
 * error box, instead of passing through Qt's event loop, which isn't made to carry exceptions. The
 * guard is tried as a base class of a widget, as a wrapper around a slot, as a direct call, and
 * inside the standard controls. Each test provokes an error and then reads the texts of the open
 * boxes. The boxes don't block and stay open after the event, so each test has to close its own or
 * the next one would find them.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <string>

#include "../support/ErrorBoxes.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/StdChoices.h"
#include "qv8/platform/StdEdit.h"
#include "qv8/platform/StdGraphics.h"
#include "qv8/platform/StdLabel.h"
#include "qv8/platform/StdUpDown.h"

namespace qv8 {
namespace {

// A library widget whose press handler fails.
class TFailingWidget : public TGuardedEvents<QWidget> {
public:
    using TGuardedEvents::TGuardedEvents;
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        // Counted before the throw, so a test can tell that the handler ran although it never
        // finished.
        ++Presses;
        throw Exception(QStringLiteral("Log File Name not Defined"));
    }
};

class EventGuard : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so no box is carried into the next test.
    void TearDown() override { CloseErrorBoxes(); }
};

TEST_F(EventGuard, AnErrorInAWidgetsInputIsShownOnceOverItsWindowAndTheProgramGoesOn) {
    QWidget window;
    window.resize(200, 100);
    auto* widget = new TFailingWidget(&window);
    widget->setGeometry(10, 10, 50, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Sent through the native window, so the click takes the path of real input. 20,20 lies inside
    // the widget, which covers 50 x 30 from 10,10.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(widget->Presses, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Log File Name not Defined"});
    // The list also holds the window itself, for which the cast gives null. A box must belong to
    // the top-level window, not to the small widget that failed.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* box = qobject_cast<QMessageBox*>(top);
        EXPECT_TRUE(box == nullptr || box->parentWidget() == &window);
    }

    // The same error again while its box is open adds no second box.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, {});
    // Goes straight to the widget, so an open box that blocks input to the window can't hold the
    // press back.
    QApplication::sendEvent(widget, &press);
    // Shows that the handler did run and throw again, so the single box below comes from joining
    // equal errors and not from a lost press.
    EXPECT_EQ(widget->Presses, 2);
    EXPECT_EQ(OpenErrorBoxTexts().size(), 1);
}

TEST_F(EventGuard, AGuardedSlotReportsTheErrorsOfTimerTicksAndPassesTheSignalsArguments) {
    QWidget owner;
    QTimer timer;
    int ticks = 0;
    // The owner is also the context of the connection, so Qt drops the connection when the owner
    // is destroyed.
    QObject::connect(&timer, &QTimer::timeout, &owner, Guarded(&owner, [&] {
                         ++ticks;
                         throw std::runtime_error("tick failed");
                     }));
    // An interval of 0 fires on each pass of the event loop, so several ticks may fail before the
    // stop. Equal errors share one box, and the list still has one text.
    timer.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }));
    timer.stop();
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"tick failed"});

    bool seen = false;
    // Called directly, without a signal, to show that the wrapper hands its argument on to the
    // function.
    auto slot = Guarded(&owner, [&](bool checked) { seen = checked; });
    slot(true);
    EXPECT_TRUE(seen);
}

TEST(EventGuardRun, TellsWhetherTheActionRanToItsEnd) {
    // No owner widget is needed; null is accepted, also when the action fails.
    EXPECT_TRUE(RunGuarded(nullptr, [] {}));
    // An int is no exception class and carries no message, so the box falls back to a fixed text.
    EXPECT_FALSE(RunGuarded(nullptr, [] { throw 42; }));
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Unknown error"});
    // This test has no fixture to close the box for it.
    CloseErrorBoxes();
}

// ---- The standard controls' handlers, fired from their own events and
// from the signals of the Qt widgets they are

struct TStandardControlCase {
    // Becomes the last part of the test's name, so it has to be unique and without spaces.
    std::string Name;
    // Makes a control in window whose handler under test fails; the
    // control comes back at 10, 10 and 80 x 24 and keeps the focus.
    std::function<QWidget*(QWidget& window, const std::function<void()>& fail)> Make;
    // Sends the input that fires the handler. Both points are in window coordinates: inside lies
    // in the control, elsewhere in a second widget that can take the focus.
    std::function<void(QWindow& window, QPoint inside, QPoint elsewhere)> Act;
};

class StandardControlHandlerErrors : public testing::TestWithParam<TStandardControlCase> {
protected:
    void TearDown() override { CloseErrorBoxes(); }
};

TEST_P(StandardControlHandlerErrors, AreShownAndTheProgramGoesOn) {
    QWidget window;
    window.resize(240, 100);
    auto* other = new QWidget(&window);
    // Lets a click take the focus, which the OnExit case needs to draw it away from the edit.
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(150, 60, 60, 24);
    int calls = 0;
    // Handed to the control as its handler's body. It refers to the local counter, so it is good
    // only while this test runs.
    QWidget* control = GetParam().Make(window, [&] {
        ++calls;
        throw Exception(QStringLiteral("Gain out of range"));
    });
    // Replaces whatever size Make left, so every case can be clicked at the same place.
    control->setGeometry(10, 10, 80, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // Keys go to the focus widget of an active window, so without this wait the typing cases could
    // miss the control.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    control->setFocus(Qt::OtherFocusReason);
    // Both widgets are direct children of the window, so their geometry is already in window
    // coordinates: the centres are 49,21 and 179,71.
    GetParam().Act(*window.windowHandle(), control->geometry().center(), other->geometry().center());
    // One input may fire a handler more than once, so only a minimum is asked for; the repeated
    // error still gives a single box.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Gain out of range"});
}

void Click(QWindow& window, QPoint at) { QTest::mouseClick(&window, Qt::LeftButton, {}, at); }
// Needs no point, as the key goes to whichever control has the focus.
void TypeA(QWindow& window, QPoint, QPoint) { QTest::keyClick(&window, Qt::Key_A); }
void ClickInside(QWindow& window, QPoint inside, QPoint) { Click(window, inside); }

INSTANTIATE_TEST_SUITE_P(
    Platform, StandardControlHandlerErrors,
    testing::Values(
        TStandardControlCase{"EditOnChange",
                             [](QWidget& w, auto fail) {
                                 auto* edit = new TEdit(&w);
                                 // The function is captured by value, here and in the cases below,
                                 // because the handler outlives this call and a reference to the
                                 // parameter would dangle.
                                 edit->SetOnChange([fail](QObject*) { fail(); });
                                 return edit;
                             },
                             TypeA},
        TStandardControlCase{"EditOnKeyDown",
                             [](QWidget& w, auto fail) {
                                 auto* edit = new TEdit(&w);
                                 edit->SetOnKeyDown([fail](QObject*, int&, TShiftState) { fail(); });
                                 return edit;
                             },
                             TypeA},
        TStandardControlCase{"EditOnExit",
                             [](QWidget& w, auto fail) {
                                 auto* edit = new TEdit(&w);
                                 // Fires when the focus leaves: the test gives it to the edit
                                 // first, and the click on the other widget takes it away.
                                 edit->SetOnExit([fail](QObject*) { fail(); });
                                 return edit;
                             },
                             [](QWindow& w, QPoint, QPoint elsewhere) { Click(w, elsewhere); }},
        TStandardControlCase{"EditOnMouseDown",
                             [](QWidget& w, auto fail) {
                                 auto* edit = new TEdit(&w);
                                 edit->SetOnMouseDown([fail](QObject*, TMouseButton, TShiftState, int, int) { fail(); });
                                 return edit;
                             },
                             ClickInside},
        TStandardControlCase{"MemoOnChange",
                             [](QWidget& w, auto fail) {
                                 auto* memo = new TMemo(&w);
                                 memo->SetOnChange([fail](QObject*) { fail(); });
                                 return memo;
                             },
                             TypeA},
        TStandardControlCase{"CheckBoxOnClick",
                             [](QWidget& w, auto fail) {
                                 auto* box = new TCheckBox(&w);
                                 box->SetCaption(QStringLiteral("Mute"));
                                 // Fired by the space bar, which toggles a focused check box, so
                                 // the click handler is reached without the mouse.
                                 box->SetOnClick([fail](QObject*) { fail(); });
                                 return box;
                             },
                             [](QWindow& w, QPoint, QPoint) { QTest::keyClick(&w, Qt::Key_Space); }},
        TStandardControlCase{"ComboBoxOnChange",
                             [](QWidget& w, auto fail) {
                                 auto* box = new TComboBox(&w);
                                 // The Down key needs an entry to move to; an empty list would
                                 // have nothing to change.
                                 box->SetItems({QStringLiteral("Low"), QStringLiteral("High")});
                                 box->SetOnChange([fail](QObject*) { fail(); });
                                 return box;
                             },
                             [](QWindow& w, QPoint, QPoint) { QTest::keyClick(&w, Qt::Key_Down); }},
        TStandardControlCase{"LabelOnClick",
                             [](QWidget& w, auto fail) {
                                 auto* label = new TLabel(&w);
                                 // Turned off so that the label keeps the 80 x 24 the test gives
                                 // it, and the click lands inside, however short the caption.
                                 label->SetAutoSize(false);
                                 label->SetCaption(QStringLiteral("Gain"));
                                 label->SetOnClick([fail](QObject*) { fail(); });
                                 return label;
                             },
                             ClickInside},
        TStandardControlCase{"ImageOnClick",
                             [](QWidget& w, auto fail) {
                                 auto* image = new TImage(&w);
                                 // No picture is loaded, so an empty image has to answer clicks as
                                 // well.
                                 image->SetOnClick([fail](QObject*) { fail(); });
                                 return image;
                             },
                             ClickInside},
        TStandardControlCase{"UpDownOnClick",
                             [](QWidget& w, auto fail) {
                                 auto* upDown = new TUpDown(&w);
                                 // The handler ignores which button was hit, so it doesn't matter
                                 // on which side of the middle the click falls.
                                 upDown->SetOnClick([fail](QObject*, TUDBtnType) { fail(); });
                                 return upDown;
                             },
                             ClickInside}),
    [](const auto& param) { return param.param.Name; });

}  // namespace
}  // namespace qv8

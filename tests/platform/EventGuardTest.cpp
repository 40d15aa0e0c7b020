#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

#include "platform/EventGuard.h"
#include "platform/Exception.h"
#include "../support/ErrorBoxes.h"

namespace qv8 {
namespace {

// A library widget whose press handler fails.
class TFailingWidget : public TGuardedEvents<QWidget> {
public:
    using TGuardedEvents::TGuardedEvents;
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        ++Presses;
        throw Exception(QStringLiteral("Log File Name not Defined"));
    }
};

class EventGuard : public ::testing::Test {
protected:
    void TearDown() override { CloseErrorBoxes(); }
};

TEST_F(EventGuard, AnErrorInAWidgetsInputIsShownOnceOverItsWindowAndTheProgramGoesOn) {
    QWidget window;
    window.resize(200, 100);
    auto* widget = new TFailingWidget(&window);
    widget->setGeometry(10, 10, 50, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(widget->Presses, 1);
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Log File Name not Defined"});
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const auto* box = qobject_cast<QMessageBox*>(top);
        EXPECT_TRUE(box == nullptr || box->parentWidget() == &window);
    }

    // The same error again while its box is open adds no second box.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    EXPECT_EQ(widget->Presses, 2);
    EXPECT_EQ(OpenErrorBoxTexts().size(), 1);
}

TEST_F(EventGuard, AGuardedSlotReportsTheErrorsOfTimerTicksAndPassesTheSignalsArguments) {
    QWidget owner;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &owner, Guarded(&owner, [&] {
                         ++ticks;
                         throw std::runtime_error("tick failed");
                     }));
    timer.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }));
    timer.stop();
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"tick failed"});

    bool seen = false;
    auto slot = Guarded(&owner, [&](bool checked) { seen = checked; });
    slot(true);
    EXPECT_TRUE(seen);
}

TEST(EventGuardRun, TellsWhetherTheActionRanToItsEnd) {
    EXPECT_TRUE(RunGuarded(nullptr, [] {}));
    EXPECT_FALSE(RunGuarded(nullptr, [] { throw 42; }));
    EXPECT_EQ(OpenErrorBoxTexts(), QStringList{"Unknown error"});
    CloseErrorBoxes();
}

}  // namespace
}  // namespace qv8

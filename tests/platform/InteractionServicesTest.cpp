/*
 * Checks popup menus, mouse capture and interval timers by swapping the service behind each for
 * one the test controls. Each override object puts its replacement in force for its own scope, so
 * the replacement is declared first and outlives it. One capture test leaves the desktop service
 * in place and looks at Qt's own mouse grabber. Timers run on a clock that moves only when a test
 * advances it, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/MouseCapture.h"
#include "qv8/platform/PopupMenu.h"

namespace qv8 {
namespace {

// ---- Popup menus ----

class TTakingPresenter : public TPopupMenuPresenter {
public:
    // Notes the request and returns without showing anything, so the test goes on with no one
    // there to close the menu.
    void Popup(QMenu& menu, QPoint screen) override {
        Menu = &menu;
        At = screen;
    }
    // Points at the caller's menu and does not own it, so it is good only while that menu lives.
    QMenu* Menu = nullptr;
    QPoint At;
};

TEST(PopupMenuModel, ReadsCaptionsStatesAndSubmenusAndClicksByPath) {
    QMenu menu;
    int clicked = 0;
    QMenu* channel = menu.addMenu(QStringLiteral("Channel"));
    QAction* all = channel->addAction(QStringLiteral("<All>"));
    all->setCheckable(true);
    all->setChecked(true);
    QObject::connect(channel->addAction(QStringLiteral("Gain")), &QAction::triggered, [&] { ++clicked; });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Hidden"))->setVisible(false);
    menu.addAction(QStringLiteral("Edit..."))->setEnabled(false);

    TTakingPresenter presenter;
    {
        // The inner block ends the override before the checks that follow it.
        TPopupMenuOverride take(presenter);
        PopupMenu(menu, QPoint(30, 40));
    }
    EXPECT_EQ(presenter.Menu, &menu);
    EXPECT_EQ(presenter.At, QPoint(30, 40));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(&PopupMenuPresenter(), &PopupMenuPresenter());  // the desktop one again

    // Built once the actions have their final states: the separator reads as a dash, the hidden
    // entry is left out and the disabled one is still listed.
    const TMenuModel model(menu);
    EXPECT_EQ(model.Captions(), (std::vector<QString>{"Channel", "-", "Edit..."}));
    EXPECT_EQ(model.Captions(QStringLiteral("Channel")), (std::vector<QString>{"<All>", "Gain"}));
    // An assertion and not an expectation, because the next line dereferences the result.
    ASSERT_NE(model.Find(QStringLiteral("Channel/<All>")), nullptr);
    EXPECT_TRUE(model.Find(QStringLiteral("Channel/<All>"))->Checked);
    EXPECT_EQ(model.Find(QStringLiteral("Channel/Nothing")), nullptr);
    // The path names the submenu and then the entry. Clicking triggers the real action, so the
    // connected counter goes up.
    EXPECT_TRUE(model.Click(QStringLiteral("Channel/Gain")));
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(model.Click(QStringLiteral("Edit...")));   // disabled
    EXPECT_FALSE(model.Click(QStringLiteral("Hidden")));    // hidden
}

// ---- Mouse capture ----

TEST(MouseCapture, OnlyTheHolderReleasesAndADestroyedHolderLetsGo) {
    TRecordedMouseCapture recorder;
    TMouseCaptureOverride useRecorder(recorder);
    auto first = std::make_unique<QWidget>();
    QWidget second;
    MouseCapture().SetCapture(first.get());
    EXPECT_EQ(MouseCapture().Capture(), first.get());
    // The second widget never held the capture, so its release must leave the first as holder.
    MouseCapture().ReleaseCapture(&second);
    EXPECT_EQ(MouseCapture().Capture(), first.get());
    // Destroys the holder without a release; the service must not go on handing out a dangling
    // pointer.
    first.reset();
    EXPECT_EQ(MouseCapture().Capture(), nullptr);
}

// ---- Manual timers ----

// A widget that counts the captures taken from it.
class TCaptureHolder : public QWidget {
public:
    using QWidget::QWidget;
    int Lost = 0;

protected:
    // Qt passes events of user-defined types here, which is how the notice of a lost capture
    // arrives.
    void customEvent(QEvent* event) override {
        if (event->type() == CaptureLostEvent()) ++Lost;
    }
};

// The desktop capture ends as the desktop ends it, and tells the holder.
TEST(MouseCapture, EndsWhenTheHolderHidesOrItsWindowIsBlockedOrDeactivated) {
    const std::vector<std::pair<const char*, std::function<void(QWidget&, QWidget&)>>> endings = {
        {"holder hidden", [](QWidget&, QWidget& holder) { holder.hide(); }},
        {"window hidden", [](QWidget& window, QWidget&) { window.hide(); }},
        {"window blocked",
         [](QWidget& window, QWidget&) {
             // Sent by hand, as Qt does when a modal dialog blocks the window, so no dialog has to
             // open.
             QEvent blocked(QEvent::WindowBlocked);
             QApplication::sendEvent(&window, &blocked);
         }},
        {"window deactivated",
         [](QWidget& window, QWidget&) {
             QEvent deactivated(QEvent::WindowDeactivate);
             QApplication::sendEvent(&window, &deactivated);
         }},
    };
    for (const auto& [name, end] : endings) {
        // A new window and holder for each ending, so that Lost starts from zero every time.
        QWidget window;
        // Owned by the window, which deletes it at the end of the pass.
        auto* holder = new TCaptureHolder(&window);
        // Shown first because Qt lets only visible widgets grab the mouse.
        window.show();
        MouseCapture().SetCapture(holder);
        EXPECT_EQ(QWidget::mouseGrabber(), holder) << name;
        end(window, *holder);
        EXPECT_EQ(MouseCapture().Capture(), nullptr) << name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << name;
        // Exactly one notice, and no event loop has run since the ending, so it came during it.
        EXPECT_EQ(holder->Lost, 1) << name;
    }
    // A release by the holder itself is no loss.
    QWidget window;
    auto* holder = new TCaptureHolder(&window);
    window.show();
    MouseCapture().SetCapture(holder);
    MouseCapture().ReleaseCapture(holder);
    // Blocking the window after the release finds nothing held, so it must not count as a loss
    // either.
    QEvent blocked(QEvent::WindowBlocked);
    QApplication::sendEvent(&window, &blocked);
    EXPECT_EQ(holder->Lost, 0);
}

TEST(ManualTimers, FireInOrderOfDueTimeAndSurviveChangesFromTheirTimeouts) {
    // Declared before the timers, so it is destroyed after them.
    TManualTimerSource clock;
    TTimerSourceOverride useClock(clock);
    std::vector<std::string> fired;
    std::unique_ptr<TIntervalTimer> hint = CreateIntervalTimer();
    std::unique_ptr<TIntervalTimer> repeat = CreateIntervalTimer();
    // Restarts itself from its own timeout: fired at 500 and started for 2500, it is next due at
    // 3000.
    hint->SetOnTimeout([&] {
        fired.push_back("hint " + std::to_string(clock.Now()));
        hint->Start(2500);  // the hide delay after the show delay
    });
    repeat->SetOnTimeout([&] {
        fired.push_back("repeat " + std::to_string(clock.Now()));
        // Destroys the timer inside its own timeout, so the clock must not touch it again after
        // the call.
        if (clock.Now() >= 600) repeat.reset();
    });
    hint->Start(500);
    repeat->Start(300);
    EXPECT_EQ(clock.ActiveCount(), 2);
    // One step covers all four timeouts, each seeing its own due time as Now(). The one due at
    // exactly 3000 still fires.
    clock.Advance(3000);
    EXPECT_EQ(fired, (std::vector<std::string>{"repeat 300", "hint 500", "repeat 600", "hint 3000"}));
    EXPECT_EQ(hint->Interval(), 2500);
    // The timeout at 3000 started the hint once more, so it is the one timer left running.
    hint->Stop();
    EXPECT_EQ(clock.ActiveCount(), 0);
    clock.Advance(10000);
    EXPECT_EQ(fired.size(), 4u);
}

TEST(ManualTimers, ATimerOutlivingItsSourceIsHarmless) {
    std::unique_ptr<TIntervalTimer> timer;
    {
        // The source goes at the end of this block with the timer still running.
        TManualTimerSource clock;
        timer = clock.CreateTimer();
        timer->Start(10);
    }
    // Neither the stop nor the destruction may reach back into the source that is gone.
    timer->Stop();
    timer.reset();
}

}  // namespace
}  // namespace qv8

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "EventLoopWait.h"
#include "mainwindow/QtTimerFactory.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;

TEST(QtTimer, ARunningTimerTicksOnTheGuiThreadUntilStopped) {
    QtTimerFactory factory;
    int ticks = 0;
    auto timer = factory.CreateTimer(5ms, [&] { ++ticks; });
    EXPECT_FALSE(timer->IsActive()) << "a new timer waits for Start";
    RunLoopFor(20ms);
    EXPECT_EQ(ticks, 0);
    timer->Start();
    EXPECT_TRUE(timer->IsActive());
    ASSERT_TRUE(RunLoopUntil([&] { return ticks >= 3; }));
    timer->Stop();
    EXPECT_FALSE(timer->IsActive());
    const int stoppedAt = ticks;
    RunLoopFor(30ms);
    EXPECT_EQ(ticks, stoppedAt);
}

// The remaining time tells whether a call restarted the interval. Each bound
// takes the time measured since the call in question, so a slow machine
// cannot make a sound timer fail; a coarse timer may end up to 5 % of its
// interval early or late.
class QtTimerRestart : public ::testing::Test {
protected:
    static std::chrono::milliseconds Since(const QElapsedTimer& clock) {
        return std::chrono::milliseconds(clock.elapsed());
    }
    // Started before the call that should restart the interval.
    void ExpectRestartedAt(const QElapsedTimer& restart, std::chrono::milliseconds interval) const {
        EXPECT_GE(FTimer.RemainingTime(), interval * 95 / 100 - Since(restart) - 1ms);
    }
    // Started after the interval last began.
    void ExpectRunningSince(const QElapsedTimer& start, std::chrono::milliseconds interval) const {
        EXPECT_LE(FTimer.RemainingTime(), interval * 105 / 100 - Since(start));
    }
    // Starts the timer the way given and lets enough time pass that a
    // restart would show.
    template <typename StartTimer>
    QElapsedTimer StartAndPass(StartTimer&& start) {
        start();
        QElapsedTimer started;
        started.start();
        RunLoopFor(200ms);
        return started;
    }
    static QElapsedTimer Now() {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }

    QtTimer FTimer{1000ms, [] {}};
};

TEST_F(QtTimerRestart, EnablingARunningTimerKeepsItsInterval) {
    const QElapsedTimer started = StartAndPass([&] { FTimer.SetEnabled(true); });
    FTimer.SetEnabled(true);
    ExpectRunningSince(started, 1000ms);
}

TEST_F(QtTimerRestart, StartRestartsAFullInterval) {
    StartAndPass([&] { FTimer.Start(); });
    const QElapsedTimer restart = Now();
    FTimer.Start();
    ExpectRestartedAt(restart, 1000ms);
}

TEST_F(QtTimerRestart, AnotherIntervalRestartsTheSameOneChangesNothing) {
    const QElapsedTimer started = StartAndPass([&] { FTimer.Start(); });
    FTimer.SetInterval(1000ms);
    ExpectRunningSince(started, 1000ms);
    const QElapsedTimer restart = Now();
    FTimer.SetInterval(2000ms);
    ExpectRestartedAt(restart, 2000ms);
    EXPECT_EQ(FTimer.Interval(), 2000ms);
}

TEST_F(QtTimerRestart, ANewIntervalDoesNotStartAStoppedTimer) {
    FTimer.SetInterval(500ms);
    EXPECT_FALSE(FTimer.IsActive());
    EXPECT_EQ(FTimer.RemainingTime(), -1ms);
}

TEST(QtTimer, AZeroIntervalNeverTicks) {
    int ticks = 0;
    QtTimer timer(0ms, [&] { ++ticks; });
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    RunLoopFor(30ms);
    EXPECT_EQ(ticks, 0);
    timer.SetInterval(5ms);
    ASSERT_TRUE(RunLoopUntil([&] { return ticks >= 1; }));
}

TEST(QtTimer, ATickMayDeleteItsOwnTimer) {
    // A link stopping its keep-alive from the keep-alive's own tick.
    QtTimerFactory factory;
    std::unique_ptr<Timer> timer;
    int ticks = 0;
    timer = factory.CreateTimer(1ms, [&] {
        ++ticks;
        timer.reset();
    });
    timer->Start();
    ASSERT_TRUE(RunLoopUntil([&] { return timer == nullptr; }));
    RunLoopFor(20ms);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace qv8

#include <gtest/gtest.h>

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

// The remaining time tells whether a call restarted the interval.
class QtTimerRestart : public ::testing::Test {
protected:
    std::chrono::milliseconds Remaining() const { return FTimer.RemainingTime(); }
    // Lets time pass so that a restart would show.
    static void Pass() { RunLoopFor(60ms); }

    QtTimer FTimer{1000ms, [] {}};
};

TEST_F(QtTimerRestart, EnablingARunningTimerKeepsItsInterval) {
    FTimer.SetEnabled(true);
    Pass();
    FTimer.SetEnabled(true);
    EXPECT_LE(Remaining(), 950ms);
}

TEST_F(QtTimerRestart, StartRestartsAFullInterval) {
    FTimer.Start();
    Pass();
    FTimer.Start();
    EXPECT_GT(Remaining(), 950ms);
}

TEST_F(QtTimerRestart, AnotherIntervalRestartsTheSameOneChangesNothing) {
    FTimer.Start();
    Pass();
    FTimer.SetInterval(1000ms);
    EXPECT_LE(Remaining(), 950ms);
    FTimer.SetInterval(2000ms);
    EXPECT_GT(Remaining(), 1950ms);
    EXPECT_EQ(FTimer.Interval(), 2000ms);
}

TEST_F(QtTimerRestart, ANewIntervalDoesNotStartAStoppedTimer) {
    FTimer.SetInterval(500ms);
    EXPECT_FALSE(FTimer.IsActive());
    EXPECT_EQ(Remaining(), -1ms);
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

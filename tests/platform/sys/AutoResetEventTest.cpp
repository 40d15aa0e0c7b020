/*
 * Checks an event that stays set until one wait or TryConsume takes it, and WaitForAny, which
 * waits on several such events. Results carry a kind and, when signalled, the index of the event
 * in the list. A zero timeout only looks at the present state and a negative one waits without
 * limit, so most tests run in one thread and just the blocking cases need a second one.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "qv8/platform/sys/AutoResetEvent.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using Kind = WaitResult::Kind;

TEST(AutoResetEvent, ASetWakesOneWaitAndResets) {
    AutoResetEvent event;
    EXPECT_FALSE(event.TryConsume());
    event.Set();
    event.Set();  // setting twice is still one signal
    const WaitResult first = WaitForAny({&event}, 0ms);
    EXPECT_EQ(first.kind, Kind::Signalled);
    EXPECT_EQ(first.index, 0u);
    // The first wait took the signal, so the second Set left nothing behind.
    EXPECT_EQ(WaitForAny({&event}, 0ms).kind, Kind::Timeout);

    event.Set();
    EXPECT_TRUE(event.TryConsume());
    EXPECT_FALSE(event.TryConsume());
}

TEST(AutoResetEvent, FdIsReadableInAPollSetWhileSet) {
    AutoResetEvent event;
    pollfd fd{event.Fd(), POLLIN, 0};
    // A zero timeout makes poll return at once with the number of ready descriptors, so 0 means
    // not set and 1 means set.
    EXPECT_EQ(poll(&fd, 1, 0), 0);
    event.Set();
    EXPECT_EQ(poll(&fd, 1, 0), 1);
    EXPECT_TRUE(event.TryConsume());
    EXPECT_EQ(poll(&fd, 1, 0), 0);
}

TEST(AutoResetEvent, EarlierEventWinsAndOnlyItIsReset) {
    AutoResetEvent receive, transmit, stop;
    stop.Set();
    transmit.Set();
    // Two events are set, and position in the list decides, not the order of the Set calls:
    // transmit at index 1 is reported before stop at index 2. The next wait finding stop proves
    // that the first one did not reset it.
    WaitResult result = WaitForAny({&receive, &transmit, &stop}, 0ms);
    EXPECT_EQ(result.kind, Kind::Signalled);
    EXPECT_EQ(result.index, 1u);
    result = WaitForAny({&receive, &transmit, &stop}, 0ms);
    EXPECT_EQ(result.kind, Kind::Signalled);
    EXPECT_EQ(result.index, 2u);
    EXPECT_EQ(WaitForAny({&receive, &transmit, &stop}, 0ms).kind, Kind::Timeout);
}

TEST(AutoResetEvent, TimeoutWaitsItsFullTime) {
    AutoResetEvent event;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForAny({&event}, 30ms).kind, Kind::Timeout);
    // A wait that rounds its remaining time down could return slightly early and would fail here.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(AutoResetEvent, SetFromAnotherThreadEndsAnUnlimitedWait) {
    AutoResetEvent first, second;
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        second.Set();
    });
    const WaitResult result = WaitForAny({&first, &second}, -1ms);
    setter.join();
    EXPECT_EQ(result.kind, Kind::Signalled);
    EXPECT_EQ(result.index, 1u);
}

// A handler has to be installed even though it does nothing: by default SIGUSR1 ends the process,
// and an ignored signal would not interrupt poll.
void IgnoreSignal(int) {}

// Signals that interrupt poll neither end a wait nor restart its time: the
// 150 ms wait ends while signals still arrive every 5 ms (for up to 1 s).
TEST(AutoResetEvent, SignalsDuringAWaitAreRetriedWithTheRemainingTime) {
    struct sigaction action {}, previous{};
    action.sa_handler = IgnoreSignal;  // no SA_RESTART: poll fails with EINTR
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

    AutoResetEvent event, never;
    std::atomic<bool> waiting{true};
    WaitResult signalled, timedOut;
    std::chrono::steady_clock::duration timedWait{};
    // The waiter makes an unlimited wait and then a timed one, so both kinds are exposed to the
    // signals. The results are plain variables, which is fine because they are read only after
    // join.
    std::thread waiter([&] {
        signalled = WaitForAny({&event}, -1ms);
        const auto start = std::chrono::steady_clock::now();
        timedOut = WaitForAny({&never}, 150ms);
        timedWait = std::chrono::steady_clock::now() - start;
        waiting = false;
    });
    // These signals come before the event is set, so the first wait must survive them and still
    // report Signalled.
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(5ms);
        pthread_kill(waiter.native_handle(), SIGUSR1);
    }
    event.Set();
    // The loop stops once the timed wait is over, or after 200 rounds of at least 5 ms, which is
    // about 1 s. A wait that began its 150 ms anew at each signal would therefore run beyond the 1
    // s limit checked below.
    for (int i = 0; i < 200 && waiting; ++i) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(5ms);
    }
    // Joining comes after the last pthread_kill, which needs a valid thread handle, and before the
    // old action is restored, so that no late signal meets the default action.
    waiter.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_EQ(signalled.kind, Kind::Signalled);
    EXPECT_EQ(timedOut.kind, Kind::Timeout);
    EXPECT_GE(timedWait, 150ms);
    EXPECT_LT(timedWait, 1s);
}

}  // namespace
}  // namespace qv8

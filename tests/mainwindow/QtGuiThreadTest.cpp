/*
 * Checks how worker threads hand calls to the GUI thread, here the thread the test itself runs on.
 * A worker's calls are queued and run only while that thread turns its event loop, so each test
 * decides when, or whether, they run. InvokeSync blocks the worker until the call has run or is
 * given up, and its result tells which; Post returns without waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stop_token>
#include <thread>
#include <vector>

#include "EventLoopWait.h"
#include "mainwindow/QtGuiThread.h"

namespace qv8 {
namespace {

using test::RunLoopUntil;

TEST(QtGuiThread, ASynchronousHandOverRunsOnTheGuiThreadAndWaitsForIt) {
    QtGuiThread gui;
    const std::thread::id guiId = std::this_thread::get_id();
    std::thread::id ranOn;
    int value = 0;
    auto worker = std::async(std::launch::async, [&] {
        const bool ran = gui.InvokeSync([&] { ranOn = std::this_thread::get_id(), value = 42; }, {});
        return std::make_pair(ran, value);  // value read after the hand-over: it must be set
    });
    // The loop has to turn while the worker is blocked: calling get() straight away would block
    // the very thread that must run the call, and neither would go on. The zero wait only polls
    // the future.
    ASSERT_TRUE(RunLoopUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), std::make_pair(true, 42));
    EXPECT_EQ(ranOn, guiId);
}

TEST(QtGuiThread, OnTheGuiThreadItselfTheCallRunsAtOnce) {
    QtGuiThread gui;
    bool ran = false;
    // No event loop turns in this test, so the call can only have run inside InvokeSync itself;
    // queued and waited for on this thread, it would never finish.
    EXPECT_TRUE(gui.InvokeSync([&] { ran = true; }, {}));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(gui.IsGuiThread());
}

TEST(QtGuiThread, AStopBeforeTheCallRunsGivesUpAndTheCallNeverRuns) {
    // Closing a transport while its worker waits to deliver must not
    // deadlock, and the delivery must not run afterwards.
    QtGuiThread gui;
    std::stop_source stop;
    std::atomic<bool> ran{false};
    std::atomic<bool> handedOver{false};
    auto worker = std::async(std::launch::async, [&] {
        handedOver = true;
        return gui.InvokeSync([&] { ran = true; }, stop.get_token());
    });
    while (!handedOver) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the call is queued, the loop not run
    stop.request_stop();
    EXPECT_FALSE(worker.get());
    // Gives a call left in the queue its chance to run, so that the check of ran below proves
    // something.
    test::RunLoopFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
}

TEST(QtGuiThread, AStopAlreadyRequestedRunsNothing) {
    QtGuiThread gui;
    std::stop_source stop;
    stop.request_stop();
    bool ran = false;
    auto worker = std::async(std::launch::async, [&] { return gui.InvokeSync([&] { ran = true; }, stop.get_token()); });
    EXPECT_FALSE(worker.get());
    test::RunLoopFor(std::chrono::milliseconds(10));
    EXPECT_FALSE(ran);
}

TEST(QtGuiThread, DeletingItReleasesAWaitingWorker) {
    auto gui = std::make_unique<QtGuiThread>();
    std::atomic<bool> handedOver{false};
    bool ran = false;
    auto worker = std::async(std::launch::async, [&] {
        handedOver = true;
        return gui->InvokeSync([&] { ran = true; }, {});
    });
    while (!handedOver) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gui.reset();
    // The loop has not turned, so a queued call cannot have run; a worker still waiting would hang
    // the test at get().
    EXPECT_FALSE(worker.get());
    test::RunLoopFor(std::chrono::milliseconds(10));
    EXPECT_FALSE(ran);
}

TEST(QtGuiThread, PostedCallsRunLaterInOrderOnTheGuiThread) {
    QtGuiThread gui;
    std::vector<int> order;
    auto worker = std::async(std::launch::async, [&] {
        for (int i = 0; i < 100; ++i) gui.Post([&order, i] { order.push_back(i); });
    });
    // All hundred calls are queued before the one below, which is why -1 must come last. Waiting
    // here without turning the loop works because Post does not block.
    worker.get();
    gui.Post([&] { order.push_back(-1); });
    EXPECT_TRUE(order.empty()) << "a posted call never runs inside Post";
    ASSERT_TRUE(RunLoopUntil([&] { return order.size() == 101; }));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(order.back(), -1);
}

TEST(QtGuiThread, PostedAndSynchronousCallsKeepTheirOrder) {
    // An error posted before a frame is handed over is seen first.
    QtGuiThread gui;
    std::vector<std::string> seen;
    auto worker = std::async(std::launch::async, [&] {
        gui.Post([&] { seen.push_back("error"); });
        gui.InvokeSync([&] { seen.push_back("frame"); }, {});
    });
    ASSERT_TRUE(RunLoopUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"error", "frame"}));
}

}  // namespace
}  // namespace qv8

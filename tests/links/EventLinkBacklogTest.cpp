// What a network or USB link does with bytes pushed into it while its worker
// is busy handing a frame on: it keeps every one, tells the source to wait
// once the backlog reaches its bound and to go on once the worker has caught
// up, and hands everything pushed before a hang-up on before the error.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "LinkTestSupport.h"
#include "links/LNet.h"

namespace qv8 {
namespace {

using test::NumberedReply;

// A network link whose owner holds the first frame it is handed until the
// test lets it go, so the test can push bytes while the worker waits.
class EventLinkBacklog : public ::testing::Test {
protected:
    void SetUp() override {
        owner.onFrame = [this](const Bytes&) {
            if (FHeld.exchange(true)) return;
            FInDelivery = true;
            FRelease.get_future().wait();
        };
        gui.Run([&] {
            link.SetRoomHandler([this] {
                FRoomOnGuiThread = gui.IsGuiThread();
                ++FRoomCalls;
            });
            ASSERT_TRUE(link.Open());
        });
    }
    // Pushes frame 0; the worker hands it on and waits there.
    void HoldFrameZero() {
        Push(0);
        ASSERT_TRUE(test::WaitUntil([&] { return FInDelivery.load(); }));
    }
    void TearDown() override {
        Release();
        gui.Run([&] { link.Close(); });
    }
    void Release() {
        if (!FReleased.exchange(true)) FRelease.set_value();
    }
    // One read of the source: true while the link has room for more.
    bool Push(std::uint16_t i) {
        const Bytes frame = NumberedReply(i);
        return link.OnReceive(frame.data(), frame.size());
    }
    // Every frame handed on is frame 0, 1, 2 ... in order.
    void ExpectFramesInOrder(std::size_t count) {
        const auto frames = owner.Frames();
        ASSERT_EQ(frames.size(), count);
        for (std::size_t k = 0; k < count; ++k) {
            ASSERT_EQ(frames[k].bytes, NumberedReply(static_cast<std::uint16_t>(k))) << "frame " << k;
        }
    }

    test::TestGuiThread gui;
    test::ManualTimerFactory timers;
    test::RecordingOwner owner;
    LNet link{owner, gui, timers, kDeviceAddress};
    std::atomic<int> FRoomCalls{0};
    std::atomic<bool> FRoomOnGuiThread{false};

private:
    std::atomic<bool> FHeld{false};
    std::atomic<bool> FInDelivery{false};
    std::atomic<bool> FReleased{false};
    std::promise<void> FRelease;
};

// The source is told to wait exactly when the backlog reaches its bound;
// what it pushes after that is kept too, and once the worker has caught up
// the source hears so on the GUI thread and every frame is handed on.
TEST_F(EventLinkBacklog, AFullBacklogHoldsTheSourceAndLosesNothing) {
    HoldFrameZero();
    const std::size_t frameSize = NumberedReply(0).size();
    std::uint16_t pushed = 1;
    while (Push(pushed)) {
        ++pushed;
        ASSERT_LT(link.ReceiveBacklog(), EventLink::kReceiveBacklog);
    }
    EXPECT_GE(link.ReceiveBacklog(), EventLink::kReceiveBacklog);
    EXPECT_LT(link.ReceiveBacklog(), EventLink::kReceiveBacklog + frameSize);
    // A source that pushed the read it already had: kept, and told again.
    EXPECT_FALSE(Push(++pushed));
    EXPECT_EQ(FRoomCalls.load(), 0);
    Release();

    ASSERT_TRUE(owner.WaitForFrames(pushed + 1u));
    ExpectFramesInOrder(pushed + 1u);
    ASSERT_TRUE(test::WaitUntil([&] { return FRoomCalls.load() == 1; }));
    EXPECT_TRUE(FRoomOnGuiThread.load());
    EXPECT_TRUE(owner.Errors().empty());
}

// The peer hung up: what it sent before is handed on, then the port error
// ends the link.
TEST_F(EventLinkBacklog, AHangUpHandsOnWhatCameBeforeItThenEndsTheLink) {
    HoldFrameZero();
    for (std::uint16_t i = 1; i <= 100; ++i) Push(i);
    link.HangUp();
    Release();
    ASSERT_TRUE(owner.WaitForErrors(1));
    EXPECT_EQ(owner.Errors()[0].code, LinkErrorCode::PortError);
    ExpectFramesInOrder(101);
    EXPECT_FALSE(link.IsOpen());
}

// A link closed by the window's reply handler while its source was held
// takes nothing more from it: the source may go on.
TEST_F(EventLinkBacklog, ClosingLetsAHeldSourceGo) {
    owner.onFrame = [this](const Bytes&) {
        if (owner.Frames().empty()) {
            for (std::uint16_t i = 1; Push(i); ++i) {
            }
            link.Close();
        }
    };
    Push(0);
    ASSERT_TRUE(test::WaitUntil([&] { return FRoomCalls.load() == 1; }));
    EXPECT_TRUE(FRoomOnGuiThread.load());
    EXPECT_EQ(owner.Frames().size(), 1u);
}

}  // namespace
}  // namespace qv8

// What a network or USB link keeps of the bytes pushed into it while its
// worker is busy handing a frame on: a bounded backlog of the newest bytes,
// dropped when the peer hangs up.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "LinkTestSupport.h"
#include "links/LNet.h"
#include "protocol/Commands.h"

namespace qv8 {
namespace {

using test::Reply;

// Meter reply number i: its levels carry i, so each frame is told apart.
Bytes Numbered(std::uint16_t i) {
    Bytes payload(28, 0x20);
    payload[0] = static_cast<std::uint8_t>(i >> 8);
    payload[1] = static_cast<std::uint8_t>(i);
    return Reply(Code::Meters, payload);
}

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
        gui.Run([&] { ASSERT_TRUE(link.Open()); });
    }
    // Pushes frame 0 and what follows it in the same read; the worker hands
    // frame 0 on and waits there.
    void HoldFrameZero(Bytes after = {}) {
        Bytes read = Numbered(0);
        read.insert(read.end(), after.begin(), after.end());
        link.OnReceive(read.data(), read.size());
        ASSERT_TRUE(test::WaitUntil([&] { return FInDelivery.load(); }));
    }
    void TearDown() override {
        Release();
        gui.Run([&] { link.Close(); });
    }
    void Release() {
        if (!FReleased.exchange(true)) FRelease.set_value();
    }
    // Pushes frames first .. last as a flood would, a read at a time.
    void Push(std::uint16_t first, std::uint16_t last) {
        for (std::uint16_t i = first; i <= last; ++i) link.OnReceive(Numbered(i).data(), Numbered(i).size());
    }

    test::TestGuiThread gui;
    test::ManualTimerFactory timers;
    test::RecordingOwner owner;
    LNet link{owner, gui, timers, kDeviceAddress};

private:
    std::atomic<bool> FHeld{false};
    std::atomic<bool> FInDelivery{false};
    std::atomic<bool> FReleased{false};
    std::promise<void> FRelease;
};

// The oldest bytes go; every frame handed on is one the peer sent whole,
// none is glued together across the gap, and the newest is among them.
TEST_F(EventLinkBacklog, AFloodKeepsTheNewestBytesAndNoFrameIsSplicedAcrossTheGap) {
    const std::size_t frameSize = Numbered(0).size();
    constexpr std::uint16_t kLast = 1000;
    // The worker holds the start of frame 1, cut where the kept bytes will
    // begin within a frame: glued to the bytes after the gap, it would make
    // a frame whole.
    const std::size_t cut = (kLast * frameSize - EventLink::kReceiveBacklog) % frameSize;
    ASSERT_GT(cut, 5u);
    const Bytes first = Numbered(1);
    HoldFrameZero(Bytes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(cut)));
    Push(2, kLast + 1);
    EXPECT_LE(link.ReceiveBacklog(), EventLink::kReceiveBacklog);
    Release();

    ASSERT_TRUE(owner.WaitFor([&](const test::RecordingOwner& o) {
        const auto frames = o.Frames();
        return !frames.empty() && frames.back().bytes == Numbered(kLast + 1);
    }));
    const auto frames = owner.Frames();
    EXPECT_LE(frames.size(), 1 + EventLink::kReceiveBacklog / frameSize + 1);
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const Bytes& bytes = frames[k].bytes;
        ASSERT_EQ(bytes.size(), frameSize);
        const std::uint16_t number = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
        EXPECT_EQ(bytes, Numbered(number)) << "frame " << k << " is not one the peer sent";
    }
    EXPECT_TRUE(owner.Errors().empty());
}

// The peer hung up: what was not handed on yet is dropped, not delivered
// to a window that is about to hear the link has gone.
TEST_F(EventLinkBacklog, AHangUpDropsWhatWasNotHandedOnAndEndsTheLink) {
    HoldFrameZero();
    Push(1, 200);
    link.HangUp();
    EXPECT_EQ(link.ReceiveBacklog(), 0u);
    Release();
    ASSERT_TRUE(owner.WaitForErrors(1));
    EXPECT_EQ(owner.Errors()[0].code, LinkErrorCode::PortError);
    gui.Drain();
    EXPECT_EQ(owner.Frames().size(), 1u) << "only the frame already in hand";
    EXPECT_FALSE(link.IsOpen());
}

}  // namespace
}  // namespace qv8

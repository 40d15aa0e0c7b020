#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "EndToEndSupport.h"
#include "sim/SimDevice.h"
#include "sim/SimResponder.h"

namespace qv8::test {

// Sends one command of each class in turn over the rig's open link: each gets
// the reply it asks for from the device, handed over by that link with a round
// trip no longer than the wall time it took, and no frame is written twice.
inline void ExpectEachCommandClassAnswered(LinkRig& rig, const sim::SimDevice& device, LinkId link) {
    using Clock = std::chrono::steady_clock;
    const auto cases = OneCommandOfEachClass();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto start = Clock::now();
        rig.Send(*cases[i].first);
        ASSERT_TRUE(rig.owner.WaitForFrames(i + 1)) << "command " << int(cases[i].first->Command());
        const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        const auto frame = rig.owner.Frames()[i];
        const LCmd reply(frame.bytes, kFramed);
        EXPECT_EQ(reply.Address(), kDeviceAddress);
        EXPECT_EQ(reply.Command(), cases[i].second) << "command " << int(cases[i].first->Command());
        EXPECT_LE(frame.roundTripMs, static_cast<std::uint32_t>(wallMs) + 1);
        EXPECT_EQ(frame.link, link);
    }
    EXPECT_TRUE(rig.owner.Errors().empty());
    EXPECT_EQ(device.ReceivedFrames().size(), cases.size()) << "no frame was written twice";
}

// A lamp reply, as the device sends it unasked.
inline Bytes LampFrame() {
    return sim::EncodeFrame({sim::kDeviceAddress, sim::kEditorAddress, sim::ReplyCode::CompLamps, {1}});
}

// Six requests given at once, so five wait in the queue, and every reply
// followed by a lamp frame in the same write: one read completes two frames
// while several are queued. Each request reaches the device exactly once, in
// the order given.
inline void ExpectEveryQueuedFrameWrittenOnceInOrder(LinkRig& rig, sim::SimDevice& device) {
    constexpr std::uint8_t kRequests = 6;
    device.Inject(sim::SimFault::Trailer(LampFrame()).Always());
    std::vector<Bytes> sent;
    rig.gui.Run([&] {
        for (std::uint8_t slot = 0; slot < kRequests; ++slot) {
            const CM_MCS_CMD cmd(kDeviceAddress, Code::SlotName, slot);
            sent.push_back(cmd.ToBytes(kFramed));
            rig.path->SendCommand(cmd, kNoMerge, kFramed);
        }
    });
    EXPECT_TRUE(rig.owner.WaitForFrames(2 * kRequests)) << "a reply and a lamp frame for each request";
    rig.gui.Drain();
    std::vector<Bytes> received;
    for (const sim::SimLogEntry& entry : device.ReceivedFrames()) received.push_back(entry.bytes);
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(rig.owner.Errors().empty());
}

// The device never answers the first request and two more wait behind it
// under a reply time-out of ten seconds: dropping the transports after
// sending writes both at once, in their order, without waiting for a reply.
inline void ExpectDropAfterSendingWritesTheQueue(LinkRig& rig, sim::SimDevice& device, LinkLower& link) {
    device.Inject(sim::SimFault::Drop().ForCommand(Code::Scan).Always());
    std::vector<Bytes> sent;
    rig.gui.Run([&] {
        link.SetTimeout(10'000);
        const CM_MCS_CMD unanswered(kDeviceAddress, Code::Scan);
        sent.push_back(unanswered.ToBytes(kFramed));
        rig.path->SendCommand(unanswered, kNoMerge, kFramed);
        for (std::uint8_t slot = 0; slot < 2; ++slot) {
            const CM_MCS_CMD cmd(kDeviceAddress, Code::SlotName, slot);
            sent.push_back(cmd.ToBytes(kFramed));
            rig.path->SendCommand(cmd, kNoMerge, kFramed);
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() == 1; })) << "the first request is out";
    rig.gui.Run([&] { rig.path->DropAllAfterSending(); });
    EXPECT_FALSE(rig.path->AnyTransport());
    EXPECT_TRUE(WaitUntil([&] { return device.ReceivedFrames().size() == sent.size(); }));
    std::vector<Bytes> received;
    for (const sim::SimLogEntry& entry : device.ReceivedFrames()) received.push_back(entry.bytes);
    EXPECT_EQ(received, sent);
}

// The frame handler drops the transport that delivers to it (the reply
// comes with a second frame in the same read): the drop returns, the second
// frame is not handed on, and the GUI thread goes on working.
inline void ExpectDropFromFrameHandlerReturns(LinkRig& rig, sim::SimDevice& device, std::function<void()> drop) {
    device.Inject(sim::SimFault::Trailer(LampFrame()));
    std::atomic<bool> dropped{false};
    rig.owner.onFrame = [&](const Bytes&) {
        drop();
        dropped = true;
    };
    rig.Send(CM_MCS_CMD(kDeviceAddress, Code::Scan));
    ASSERT_TRUE(rig.owner.WaitFor([&](const RecordingOwner&) { return dropped.load(); }));
    rig.owner.onFrame = nullptr;
    rig.gui.Drain();
    bool anyTransport = true;
    rig.gui.Run([&] { anyTransport = rig.path->AnyTransport(); });
    EXPECT_FALSE(anyTransport);
    // Let a second frame, if one were still handed on, reach the owner.
    rig.gui.Drain();
    EXPECT_EQ(rig.owner.Frames().size(), 1u);
    EXPECT_EQ(device.ReceivedFrames().size(), 1u);
}

}  // namespace qv8::test

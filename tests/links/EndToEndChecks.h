#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "EndToEndSupport.h"
#include "sim/SimDevice.h"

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

}  // namespace qv8::test

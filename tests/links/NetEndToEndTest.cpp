#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "EndToEndSupport.h"
#include "protocol/Commands.h"
#include "sim/TcpServer.h"

namespace qv8 {
namespace {

using Clock = std::chrono::steady_clock;

class LinkNetEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ConnectSocket());
        FRig.gui.Run([&] {
            auto proc = std::make_unique<LNetProc>(FRig.owner, FRig.gui, FRig.timers, kDeviceAddress);
            ASSERT_TRUE(proc->Open());
            FRig.path->SetNetProc(std::move(proc));
        });
    }

    bool ConnectSocket() {
        bool started = false;
        FRig.gui.Run([&] { started = FRig.path->ActivateClientSocket("127.0.0.1"); });
        if (!started) return false;
        const auto deadline = Clock::now() + test::kWait;
        while (Clock::now() < deadline) {
            bool connected = false;
            FRig.gui.Run([&] { connected = FRig.path->ClientSocketConnect(); });
            if (connected) break;
            pollfd p{FRig.path->ClientSocketFd(), POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
        if (FRig.path->ClientSocketFd() < 0) return false;
        FRig.WatchClientSocket();
        return true;
    }

    sim::SimDevice FDevice;
    sim::TcpServer FServer{FDevice, "127.0.0.1", 0};
    test::LinkRig FRig{FServer.Port()};
};

TEST_F(LinkNetEndToEnd, EachCommandClassGetsItsReplyWithItsRoundTrip) {
    const auto cases = test::OneCommandOfEachClass();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto start = Clock::now();
        FRig.Send(*cases[i].first);
        ASSERT_TRUE(FRig.owner.WaitForFrames(i + 1)) << "command " << int(cases[i].first->Command());
        const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        const auto frame = FRig.owner.Frames()[i];
        const LCmd reply(frame.bytes, kFramed);
        EXPECT_EQ(reply.Address(), kDeviceAddress);
        EXPECT_EQ(reply.Command(), cases[i].second);
        EXPECT_LE(frame.roundTripMs, static_cast<std::uint32_t>(wallMs) + 1);
    }
    EXPECT_EQ(FDevice.ReceivedFrames().size(), cases.size());
}

TEST_F(LinkNetEndToEnd, RepliesSplitIntoShortSegmentsAreAssembled) {
    // Segments of 1 to 5 bytes, and garbage before each reply: every byte
    // must reach the assembler, however short the read.
    FDevice.Inject(sim::SimFault::Split({1, 2, 3, 4, 5}, std::chrono::milliseconds(2)).Always());
    FDevice.Inject(sim::SimFault::Garbage({0x55, 0x10}).Always());
    for (std::uint8_t page = 0; page < 9; ++page) FRig.Send(CM_MCS_CMD(1, Code::ReadPage, page));
    ASSERT_TRUE(FRig.owner.WaitForFrames(9));
    const auto frames = FRig.owner.Frames();
    for (std::uint8_t page = 0; page < 9; ++page) {
        const LCmd reply(frames[page].bytes, kFramed);
        EXPECT_EQ(reply.Command(), Code::SelectSlot);
        ASSERT_FALSE(reply.Payload().empty());
        EXPECT_EQ(reply.Payload()[0], page);
    }
    EXPECT_EQ(FDevice.ReceivedFrames().size(), 9u) << "nothing resent";
}

TEST_F(LinkNetEndToEnd, AnUnsolicitedReplyAndTheAnswerAreBothTaken) {
    // The device's lamp reply and the answer to the pending frame may arrive
    // in either order, or in one read; both are delivered.
    FRig.Send(CM_MCS_CMD(1, Code::Scan));  // the simulator has taken the connection once this is answered
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    FRig.owner.Clear();
    FDevice.Inject(sim::SimFault::Delay(std::chrono::milliseconds(20)).ForCommand(Code::Scan));
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    FDevice.SendCompressorLamps(1);
    ASSERT_TRUE(FRig.owner.WaitForFrames(2));
    std::vector<std::uint8_t> codes;
    for (const auto& f : FRig.owner.Frames()) codes.push_back(LCmd(f.bytes, kFramed).Command());
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{Code::Scan, Code::Lamps}));
}

TEST_F(LinkNetEndToEnd, DroppedRepliesAreResentThenReportedAsNoAnswer) {
    FRig.gui.Run([&] { FRig.path->SetLinkTimeout(20); });
    FDevice.Inject(sim::SimFault::Drop().Always());
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::NoAnswer);
    EXPECT_EQ(FRig.owner.Errors()[0].arg, 1);
    EXPECT_EQ(FDevice.ReceivedFrames().size(), 3u);
}

TEST_F(LinkNetEndToEnd, HangUpEndsInNoAnswer) {
    // Socket errors are swallowed: a lost connection shows as a frame that
    // goes unanswered through its resends.
    FRig.gui.Run([&] { FRig.path->SetLinkTimeout(20); });
    FDevice.Inject(sim::SimFault::HangUp().ForCommand(Code::Identify));
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::NoAnswer);
    EXPECT_TRUE(FRig.owner.Frames().empty());
}

TEST_F(LinkNetEndToEnd, TraceListsTheFrameWrittenAndTheBytesRead) {
    FRig.trace.visible = true;
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    FRig.gui.Drain();
    EXPECT_EQ(FRig.trace.Lines(), (std::vector<std::string>{"NET W 10 02 00 01 01 10 10 03 11 ",
                                                           "NET R 10 02 01 00 01 10 10 03 11 "}));
    EXPECT_EQ(FRig.path->LastNetFrame(), CM_MCS_CMD(1, Code::Scan).ToBytes(kFramed));
}

}  // namespace
}  // namespace qv8

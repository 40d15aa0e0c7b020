/*
 * Runs the network transport against a simulated device over a real TCP connection on 127.0.0.1.
 * The fixture connects the socket and then opens the transport, so each test starts with a working
 * link. A test usually injects a fault into the device, sends commands through the rig, and waits
 * for frames or errors before comparing what the owner and the device recorded. Some cases are
 * handed to shared end-to-end checks, which get the rig and the device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "EndToEndChecks.h"
#include "protocol/Commands.h"
#include "sim/TcpServer.h"

namespace qv8 {
namespace {


class LinkNetEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRig.ConnectSocket());
        ASSERT_TRUE(FRig.OpenNet());
    }

    // The order matters: the server is built on the device and the rig needs the server's port.
    // Destruction runs the other way, so the rig goes before the server it is connected to.
    sim::SimDevice FDevice;
    // Port 0 lets the system pick a free port, which Port() then reports.
    sim::TcpServer FServer{FDevice, "127.0.0.1", 0};
    test::LinkRig FRig{FServer.Port()};
};

TEST_F(LinkNetEndToEnd, EachCommandClassGetsItsReplyWithItsRoundTrip) {
    test::ExpectEachCommandClassAnswered(FRig, FDevice, FRig.path->NetProc()->Id());
}

TEST_F(LinkNetEndToEnd, RepliesSplitIntoShortSegmentsAreAssembled) {
    // Segments of 1 to 5 bytes, and garbage before each reply: every byte
    // must reach the assembler, however short the read.
    FDevice.Inject(sim::SimFault::Split({1, 2, 3, 4, 5}, std::chrono::milliseconds(2)).Always());
    // The garbage ends in 10, the byte that starts a frame, so the assembler meets 10 10 02 and
    // must still find the start.
    FDevice.Inject(sim::SimFault::Garbage({0x55, 0x10}).Always());
    for (std::uint8_t page = 0; page < 9; ++page) FRig.Send(CM_MCS_CMD(1, Code::ReadPage, page));
    ASSERT_TRUE(FRig.owner.WaitForFrames(9));
    const auto frames = FRig.owner.Frames();
    for (std::uint8_t page = 0; page < 9; ++page) {
        const LCmd reply(frames[page].bytes, kFramed);
        // A page read is answered with the SelectSlot code, and the first payload byte names the
        // page, so the loop also proves that the replies came in order.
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
    // Without this the first Scan reply would count towards the two frames awaited below.
    FRig.owner.Clear();
    FDevice.Inject(sim::SimFault::Delay(std::chrono::milliseconds(20)).ForCommand(Code::Scan));
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    FDevice.SendCompressorLamps(1);
    ASSERT_TRUE(FRig.owner.WaitForFrames(2));
    std::vector<std::uint8_t> codes;
    for (const auto& f : FRig.owner.Frames()) codes.push_back(LCmd(f.bytes, kFramed).Command());
    // Arrival order is left open, so the codes are sorted; the expected list is in ascending order
    // of code.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{Code::Scan, Code::Lamps}));
}

TEST_F(LinkNetEndToEnd, EveryQueuedFrameIsWrittenOnceInOrderWhenAReadCompletesTwoFrames) {
    test::ExpectEveryQueuedFrameWrittenOnceInOrder(FRig, FDevice);
}

TEST_F(LinkNetEndToEnd, DroppingAfterSendingWritesTheFramesQueuedBehindAMissingReply) {
    test::ExpectDropAfterSendingWritesTheQueue(FRig, FDevice, *FRig.path->NetProc());
}

TEST_F(LinkNetEndToEnd, DroppingTheTransportFromItsFrameHandlerReturns) {
    test::ExpectDropFromFrameHandlerReturns(FRig, FDevice, [this] { FRig.path->DropNetProc(); });
}

TEST_F(LinkNetEndToEnd, DroppedRepliesAreResentThenReportedAsNoAnswer) {
    FRig.gui.Run([&] { FRig.path->SetLinkTimeout(20); });
    FDevice.Inject(sim::SimFault::Drop().Always());
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::NoAnswer);
    EXPECT_EQ(FRig.owner.Errors()[0].arg, 1);
    // The first write and two resends, which is the link's count when SetLinkResends isn't called.
    EXPECT_EQ(FDevice.ReceivedFrames().size(), 3u);
}

TEST_F(LinkNetEndToEnd, ThePeerClosingTheConnectionIsAPortErrorAtOnce) {
    // As a serial port that hangs up: the link is lost at once, not after
    // its time-outs and resends run out.
    FRig.gui.Run([&] {
        // Three writes at 5000 ms each would take 15 s, longer than the 10 s that WaitForErrors
        // allows, so a link that sat out its time-outs would fail the test.
        FRig.path->SetLinkTimeout(5000);
        FRig.path->SetLinkResends(2);
    });
    FDevice.Inject(sim::SimFault::HangUp().ForCommand(Code::Identify));
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::PortError);
    EXPECT_TRUE(FRig.owner.Frames().empty());
    EXPECT_EQ(FDevice.ReceivedFrames().size(), 1u) << "nothing resent";
    // Lets work still posted to the GUI thread finish before IsOpen is read.
    FRig.gui.Drain();
    EXPECT_FALSE(FRig.path->NetProc()->IsOpen());
}

TEST_F(LinkNetEndToEnd, TraceListsTheFrameWrittenAndTheBytesRead) {
    FRig.trace.visible = true;
    ASSERT_TRUE(FRig.SendAndAwaitReply(CM_MCS_CMD(1, Code::Scan)));
    // The reply has the two address bytes swapped, 00 01 out and 01 00 back. Unlike the USB trace
    // there is no id byte in front.
    EXPECT_EQ(FRig.trace.Lines(), (std::vector<std::string>{"NET W 10 02 00 01 01 10 10 03 11 ",
                                                           "NET R 10 02 01 00 01 10 10 03 11 "}));
    EXPECT_EQ(FRig.path->LastNetFrame(), CM_MCS_CMD(1, Code::Scan).ToBytes(kFramed));
}

}  // namespace
}  // namespace qv8

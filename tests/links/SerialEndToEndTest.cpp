/*
 * Runs the serial link against a simulated device, from the rig's commands down to the port the
 * server offers and back to the recorded frames and errors. The fixture gives the server's path to
 * the lister, and a test then connects, may inject a fault into the device, sends, and waits on
 * the owner. Link objects are mostly touched inside tasks run on the rig's GUI thread, while the
 * test thread does the waiting. Checks look at both ends: what the owner was handed and what the
 * device received.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "EndToEndChecks.h"
#include "protocol/Commands.h"
#include "sim/PtyServer.h"

namespace qv8 {
namespace {

using test::kWait;
using Clock = std::chrono::steady_clock;

class LinkSerialEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { FLister.path = FServer.Path(); }

    bool Connect() { return FRig.OpenSerial(FLister); }
    std::size_t ReceivedByDevice() const { return FDevice.ReceivedFrames().size(); }

    sim::SimDevice FDevice;
    // Declaration order matters: the server is built on the device, and since members are
    // destroyed in reverse, the rig with its link goes first and the device last.
    sim::PtyServer FServer{FDevice};
    test::OnePortLister FLister;
    test::LinkRig FRig;
};

TEST_F(LinkSerialEndToEnd, EachCommandClassGetsItsReplyWithItsRoundTrip) {
    ASSERT_TRUE(Connect());
    test::ExpectEachCommandClassAnswered(FRig, FDevice, FRig.path->CommProc()->Id());
}

TEST_F(LinkSerialEndToEnd, AThousandEditsWhileAReplyIsPendingLeaveOneFrameQueued) {
    ASSERT_TRUE(Connect());
    // The scan's reply is held back for 200 ms, so the edits sent in the same GUI task pile up
    // behind a command still awaiting its answer.
    FDevice.Inject(sim::SimFault::Delay(std::chrono::milliseconds(200)).ForCommand(Code::Scan));
    std::size_t queued = 0;
    FRig.gui.Run([&] {
        FRig.path->SendCommand(CM_MCS_CMD(1, Code::Scan), kNoMerge, kFramed);
        // Each mergeable gain takes the place of the one waiting, so values 0 to 999 leave a
        // single queued frame carrying 999. The scan is already out and not counted: one frame
        // queued, two received by the device.
        for (int i = 0; i < 1000; ++i) {
            FRig.path->SendCommand(CM_MCS_GAIN(1, 2, static_cast<std::uint16_t>(i), 0), kMayMerge, kFramed);
        }
        queued = FRig.path->CommProc()->QueuedFrames();
    });
    EXPECT_EQ(queued, 1u);
    ASSERT_TRUE(FRig.owner.WaitForFrames(2));
    const auto frames = FDevice.ReceivedFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].bytes, CM_MCS_GAIN(1, 2, 999, 0).ToBytes(kFramed));
}

TEST_F(LinkSerialEndToEnd, EveryQueuedFrameIsWrittenOnceInOrderWhenAReadCompletesTwoFrames) {
    ASSERT_TRUE(Connect());
    test::ExpectEveryQueuedFrameWrittenOnceInOrder(FRig, FDevice);
}

TEST_F(LinkSerialEndToEnd, DroppingAfterSendingWritesTheFramesQueuedBehindAMissingReply) {
    ASSERT_TRUE(Connect());
    test::ExpectDropAfterSendingWritesTheQueue(FRig, FDevice, *FRig.path->CommProc());
}

TEST_F(LinkSerialEndToEnd, DroppingTheTransportFromItsFrameHandlerReturns) {
    ASSERT_TRUE(Connect());
    test::ExpectDropFromFrameHandlerReturns(FRig, FDevice, [this] { FRig.path->DropCommProc(); });
}

TEST_F(LinkSerialEndToEnd, ClosedFromItsFrameHandlerTheLinkLetsGoOfThePortOnceTheDeliveryHasReturned) {
    ASSERT_TRUE(Connect());
    LCommProc* proc = FRig.path->CommProc();
    // Starts as true so that the check below fails if the handler never ran.
    bool openInHandler = true;
    FRig.owner.onFrame = [&](const Bytes&) {
        proc->Close();
        openInHandler = proc->IsOpen();
    };
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    // The handler must go before the second connection: left in place, it would run again for the
    // Identify reply and call Close through the old pointer.
    FRig.owner.onFrame = nullptr;
    FRig.gui.Drain();
    EXPECT_FALSE(openInHandler);
    // The port is opened exclusively: a second transport gets it only once the first has let go.
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(FRig.SendAndAwaitReply(CM_MCS_CMD(1, Code::Identify)));
    EXPECT_EQ(LCmd(FRig.owner.Frames().back().bytes, kFramed).Command(), Code::Identify);
}

TEST_F(LinkSerialEndToEnd, DroppedRepliesAreResentThenReportedAsNoAnswer) {
    ASSERT_TRUE(Connect());
    FRig.gui.Run([&] { FRig.path->SetLinkTimeout(30); });
    // The device still records what it receives but answers nothing, so one write and two resends
    // give the count of 3 before the error comes.
    FDevice.Inject(sim::SimFault::Drop().Always());
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    const LinkError error = FRig.owner.Errors()[0];
    EXPECT_EQ(error.code, LinkErrorCode::NoAnswer);
    EXPECT_EQ(error.arg, 1);
    EXPECT_EQ(error.link, FRig.path->CommProc()->Id());
    EXPECT_EQ(ReceivedByDevice(), 3u) << "written, then resent twice";
}

TEST_F(LinkSerialEndToEnd, HangUpIsReportedAsAPortError) {
    ASSERT_TRUE(Connect());
    // A finished exchange first leaves no command awaiting a reply, so the error that follows
    // comes from the hang-up and not from a time-out.
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.owner.WaitForFrames(1));
    FDevice.HangUp();
    ASSERT_TRUE(FRig.owner.WaitForErrors(1));
    EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::PortError);
    bool open = true;
    FRig.gui.Run([&] { open = FRig.path->CommProc()->IsOpen(); });
    EXPECT_FALSE(open);
}

TEST_F(LinkSerialEndToEnd, TraceListsWritesAndRepliesOnlyWhileVisible) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(FRig.SendAndAwaitReply(CM_MCS_CMD(1, Code::Scan)));
    EXPECT_TRUE(FRig.trace.Lines().empty());

    FRig.trace.visible = true;
    ASSERT_TRUE(FRig.SendAndAwaitReply(CM_MCS_CMD(1, Code::Scan)));
    EXPECT_EQ(FRig.trace.Lines(), (std::vector<std::string>{"COM W 10 02 00 01 01 10 10 03 11 ",
                                                           "COM R 10 02 01 00 01 10 10 03 11 "}));
}

TEST_F(LinkSerialEndToEnd, OpenChecksItsArguments) {
    FRig.gui.Run([&] {
        LCommProc proc(FRig.owner, FRig.gui, FRig.timers, FLister);
        // The refused calls all use the same object, which must stay closed and still be able to
        // open port 1 afterwards. The lister knows one port, so 2 is refused although its other
        // arguments are good.
        EXPECT_FALSE(proc.Open(0, 115200, 8, 0, 0));
        EXPECT_FALSE(proc.Open(99, 115200, 8, 0, 0));
        EXPECT_FALSE(proc.Open(1, 1199, 8, 0, 0));
        EXPECT_FALSE(proc.Open(1, 128001, 8, 0, 0));
        EXPECT_FALSE(proc.Open(2, 115200, 8, 0, 0)) << "not listed";
        EXPECT_FALSE(proc.IsOpen());
        ASSERT_TRUE(proc.Open(1, 115200, 8, 0, 0));
        EXPECT_FALSE(proc.Open(1, 115200, 8, 0, 0)) << "already open";
        proc.Close();
    });
}

TEST_F(LinkSerialEndToEnd, OpenCloseCyclesDuringFrameDelivery) {
    constexpr int kCycles = 200;
    for (int i = 0; i < kCycles; ++i) {
        FRig.gui.Run([&] {
            auto proc = std::make_unique<LCommProc>(FRig.owner, FRig.gui, FRig.timers, FLister);
            ASSERT_TRUE(proc->Open(1, 115200, 8, 0, 0));
            proc->Send(CM_MCS_CMD(1, Code::Scan).ToBytes(kFramed), kNoMerge);
            // Give the reply a chance to be on its way to this (busy) GUI thread.
            const auto until = Clock::now() + std::chrono::microseconds(50 * (i % 8));
            // The wait grows from 0 to 350 microseconds over eight cycles and starts again (cycle
            // 11 waits 150), so Close meets the reply at different stages of its way.
            while (Clock::now() < until) {
            }
            // The link is closed and destroyed within the task that made it, so a delivery posted
            // meanwhile can run only after its link is gone.
            proc->Close();
        });
    }
    // Runs whatever deliveries are still waiting for links that no longer exist; the test passes
    // by getting through them.
    FRig.gui.Drain();
    SUCCEED();
}

}  // namespace
}  // namespace qv8

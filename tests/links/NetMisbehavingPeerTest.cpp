// The network link against peers on 127.0.0.1 that are no device: one that
// floods the link with replies, one that sends endless frame heads, and one
// that closes in the middle of a flood.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../support/Hex.h"
#include "EndToEndSupport.h"
#include "MisbehavingPeer.h"
#include "protocol/Commands.h"

namespace qv8 {
namespace {

// A meter reply as the device sends it (eight levels, spares, flags).
Bytes MeterReply() { return test::Reply(Code::Meters, Bytes(28, 0x20)); }

Bytes Times(int count, const Bytes& bytes) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

class LinkNetMisbehavingPeer : public ::testing::Test {
protected:
    // Links the editor's side to a peer sending pattern without end.
    void LinkTo(const Bytes& pattern) {
        FPeer = std::make_unique<test::MisbehavingPeer>(pattern);
        FRig = std::make_unique<test::LinkRig>(FPeer->Port());
        ASSERT_TRUE(FRig->ConnectSocket());
        ASSERT_TRUE(FRig->OpenNet());
        // The flood is under way before the editor sends.
        ASSERT_TRUE(test::WaitUntil([&] { return FPeer->BytesSent() > 1'000'000; }));
    }
    LNetProc& Link() { return *FRig->path->NetProc(); }

    // The peer goes last: the rig's socket closes first.
    std::unique_ptr<test::MisbehavingPeer> FPeer;
    std::unique_ptr<test::LinkRig> FRig;
};

// Every frame the editor sends reaches the peer while the replies keep
// coming, and what the link keeps of them stays within its backlog.
TEST_F(LinkNetMisbehavingPeer, AFloodOfRepliesKeepsTheBacklogBoundedAndLetsEveryFrameThrough) {
    LinkTo(Times(100, MeterReply()));
    constexpr int kPolls = 20;
    for (int i = 0; i < kPolls; ++i) FRig->Send(CM_MCS_CMD(1, Code::Meters), kNoMerge);
    std::size_t largestBacklog = 0;
    const bool allThrough = test::WaitUntil([&] {
        largestBacklog = std::max(largestBacklog, Link().ReceiveBacklog());
        return FPeer->Received(Code::Meters) >= kPolls;
    });
    EXPECT_TRUE(allThrough) << FPeer->Received(Code::Meters) << " of " << kPolls << " polls reached the peer";
    EXPECT_LE(largestBacklog, EventLink::kReceiveBacklog);
    const std::size_t sentBefore = FPeer->BytesSent();
    EXPECT_TRUE(test::WaitUntil([&] { return FPeer->BytesSent() > sentBefore; })) << "the flood went on all along";
    EXPECT_TRUE(FRig->owner.Errors().empty());
}

// Frame heads without end never make a reply: the link ends with a port
// error within the reply time-out of the bytes that made no frame, as a
// serial line that carries nothing but noise is dropped. (Whether the frame
// asked for still went out depends on how long the flood had already run:
// the flood test checks that sends get through.)
TEST_F(LinkNetMisbehavingPeer, EndlessFrameHeadsEndTheLinkWithAPortError) {
    LinkTo(test::Hex("10 02 01 00 FF"));
    FRig->gui.Run([&] {
        FRig->path->SetLinkTimeout(300);
        FRig->path->SetLinkResends(2);
    });
    FRig->Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(FRig->owner.WaitForErrors(1));
    EXPECT_EQ(FRig->owner.Errors()[0].code, LinkErrorCode::PortError);
    EXPECT_TRUE(FRig->owner.Frames().empty());
    FRig->gui.Drain();
    EXPECT_FALSE(Link().IsOpen());
}

// A peer that closes in the middle of a flood is a lost link at once: the
// error comes, and no frame it sent before is handed on after it.
TEST_F(LinkNetMisbehavingPeer, APeerClosingInAFloodIsLostAtOnceAndNothingFollowsTheError) {
    LinkTo(Times(100, MeterReply()));
    FPeer->Close();
    ASSERT_TRUE(FRig->owner.WaitForErrors(1));
    EXPECT_EQ(FRig->owner.Errors()[0].code, LinkErrorCode::PortError);
    FRig->gui.Drain();
    const std::size_t framesAtTheError = FRig->owner.Frames().size();
    FRig->gui.Drain();
    EXPECT_EQ(FRig->owner.Frames().size(), framesAtTheError);
    EXPECT_FALSE(Link().IsOpen());
    EXPECT_EQ(Link().ReceiveBacklog(), 0u);
}

}  // namespace
}  // namespace qv8

// The network link against peers on 127.0.0.1 that are no device: a burst
// of unsolicited replies, a reply followed at once by a hang-up, a flood of
// replies, endless frame heads, and a close in the middle of a flood. The
// first two lose nothing; the others leave memory flat and end as they must.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "../support/Hex.h"
#include "EndToEndSupport.h"
#include "MisbehavingPeer.h"
#include "protocol/Commands.h"

namespace qv8 {
namespace {

using Ms = std::chrono::milliseconds;

// A meter reply as the device sends it (eight levels, spares, flags).
Bytes MeterReply() { return test::Reply(Code::Meters, Bytes(28, 0x20)); }

using test::NumberedBurst;
using test::NumberedReply;

Bytes Times(int count, const Bytes& bytes) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// The answer of the scripted peers to every request.
Bytes Answer() { return test::Reply(Code::Scan, {0x01}); }

// Answers, and sends count numbered frames right behind its first answer in
// writes of 1 to 139 bytes.
test::PeerScript Bursting(int count) {
    test::PeerScript script;
    script.answer = Answer();
    script.afterFirstAnswer = NumberedBurst(count);
    script.largestWrite = 139;
    return script;
}

// Answers, and hangs up delay after its first answer.
test::PeerScript ClosingAfterAnswer(Ms delay) {
    test::PeerScript script;
    script.answer = Answer();
    script.closeAfterFirstAnswer = delay;
    return script;
}

// The largest read of the socket: the link holds at most this beyond its bound.
constexpr std::size_t kBacklogBound = EventLink::kReceiveBacklog + LinkSendPath::kSocketReadSize;

// The editor's side linked to a peer on 127.0.0.1.
class LinkToPeer {
public:
    explicit LinkToPeer(test::PeerScript script)
        : peer(std::make_unique<test::MisbehavingPeer>(std::move(script))),
          rig(std::make_unique<test::LinkRig>(peer->Port())) {}
    ~LinkToPeer() { rig.reset(); }  // the rig's socket closes before the peer goes

    // The link is there before the first byte: everything the peer sends reaches it.
    bool Connect() { return rig->OpenNet() && rig->ConnectSocket(); }
    LNetProc& Link() { return *rig->path->NetProc(); }

    std::unique_ptr<test::MisbehavingPeer> peer;
    std::unique_ptr<test::LinkRig> rig;
};

// --- Legitimate peers: every byte they send is handed on.

struct BurstCase {
    std::string name;
    int frames;    // unsolicited frames right behind the first answer
    int requests;  // sent at once: all but the first wait in the queue
    bool closeOnTheLastFrame;  // the program closes the link from its handler
};

void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }

class LinkNetBurst : public ::testing::TestWithParam<BurstCase> {};

// The burst comes in writes of 1 to 139 bytes, faster than the frames are
// handed on: the link holds the socket back instead of dropping bytes.
TEST_P(LinkNetBurst, EveryFrameIsHandedOnInOrderAndTheQueuedRequestsGoOut) {
    const BurstCase& c = GetParam();
    LinkToPeer link(Bursting(c.frames));
    ASSERT_TRUE(link.Connect());
    test::LinkRig& rig = *link.rig;
    const Bytes last = NumberedReply(static_cast<std::uint16_t>(c.frames - 1));
    if (c.closeOnTheLastFrame) {
        rig.owner.onFrame = [&](const Bytes& frame) {
            if (frame == last) rig.path->DropNetProc();
        };
    }
    for (int i = 0; i < c.requests; ++i) rig.Send(CM_MCS_CMD(1, Code::Scan), kNoMerge);

    const std::size_t expected = static_cast<std::size_t>(c.frames + c.requests);
    const bool all = rig.owner.WaitForFrames(expected);
    const auto frames = rig.owner.Frames();
    EXPECT_TRUE(all) << frames.size() << " of " << expected << " frames handed on";
    std::vector<Bytes> burst;
    std::size_t answers = 0;
    for (const auto& f : frames) {
        if (f.bytes == Answer()) {
            ++answers;
        } else {
            burst.push_back(f.bytes);
        }
    }
    EXPECT_EQ(answers, static_cast<std::size_t>(c.requests));
    ASSERT_EQ(burst.size(), static_cast<std::size_t>(c.frames));
    for (int i = 0; i < c.frames; ++i) {
        ASSERT_EQ(burst[static_cast<std::size_t>(i)], NumberedReply(static_cast<std::uint16_t>(i))) << "frame " << i;
    }
    EXPECT_EQ(link.peer->Received(Code::Scan), static_cast<std::size_t>(c.requests));
    rig.gui.Drain();
    EXPECT_TRUE(rig.owner.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, LinkNetBurst,
    ::testing::Values(BurstCase{"FiveHundredFrames", 500, 1, false},
                      BurstCase{"FiveHundredFramesWithThreeRequestsQueued", 500, 4, false},
                      BurstCase{"ThreeThousandFramesClosedOnTheLast", 3000, 1, true}),
    [](const ::testing::TestParamInfo<BurstCase>& p) { return p.param.name; });

struct CloseCase {
    std::string name;
    Ms delay;  // from the reply's last byte to the close
    int runs;  // enough to catch the reply and the close in one read
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class LinkNetReplyBeforeClose : public ::testing::TestWithParam<CloseCase> {};

// A device that answers and hangs up: the answer is handed on, then the
// port error comes.
TEST_P(LinkNetReplyBeforeClose, TheReplyIsHandedOnBeforeThePortError) {
    const CloseCase& c = GetParam();
    int lost = 0;
    for (int run = 0; run < c.runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        LinkToPeer link(ClosingAfterAnswer(c.delay));
        ASSERT_TRUE(link.Connect());
        link.rig->Send(CM_MCS_CMD(1, Code::Scan), kNoMerge);
        ASSERT_TRUE(link.rig->owner.WaitForErrors(1));
        EXPECT_EQ(link.rig->owner.Errors()[0].code, LinkErrorCode::PortError);
        // The frame goes to the window before the error is posted.
        if (link.rig->owner.Frames().size() != 1) ++lost;
    }
    EXPECT_EQ(lost, 0) << lost << " of " << c.runs << " replies lost";
}

INSTANTIATE_TEST_SUITE_P(Closes, LinkNetReplyBeforeClose,
                         ::testing::Values(CloseCase{"AtOnce", Ms(0), 30}, CloseCase{"OneMsLater", Ms(1), 30}),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

// The program is held up (here: the GUI thread, right after its first read
// of the socket) while the device's longest reply and 100 frames behind it
// wait in the socket, for several reply time-outs. The worker's time-outs
// meanwhile find the bytes there: the reply's head is kept, and once the
// program goes on every frame is handed on in order.
TEST(LinkNetHeldUpProgram, AReplyWaitingInTheSocketIsHandedOnWithTheFramesBehindIt) {
    constexpr int kFramesBehind = 100;
    constexpr Ms kTimeout{200};
    const Bytes longest = test::Reply(Code::ReadSlotPage, Bytes(254, 0x20));
    test::PeerScript script;
    script.answer = longest;
    const Bytes behind = NumberedBurst(kFramesBehind);
    script.answer.insert(script.answer.end(), behind.begin(), behind.end());
    LinkToPeer link(std::move(script));
    ASSERT_TRUE(link.Connect());
    test::LinkRig& rig = *link.rig;
    rig.gui.Run([&] {
        rig.path->SetLinkTimeout(static_cast<int>(kTimeout.count()));
        // A slow first answer on a loaded machine must not bring a second one.
        rig.path->SetLinkResends(0);
    });

    std::promise<void> goOn;
    std::shared_future<void> held = goOn.get_future().share();
    std::atomic<bool> heldUp{false};
    rig.gui.Watch(rig.path->ClientSocketFd(), [&] {
        const bool open = rig.path->ClientSocketRead();
        if (!heldUp.exchange(true)) held.wait();
        return open;
    });
    rig.Send(CM_MCS_CMD(1, Code::ReadSlotPage, std::uint8_t{0}), kNoMerge);
    ASSERT_TRUE(test::WaitUntil([&] { return heldUp.load(); }));
    // The hold-up itself: time, by its nature.
    std::this_thread::sleep_for(3 * kTimeout);
    goOn.set_value();

    const Bytes lastBehind = NumberedReply(kFramesBehind - 1);
    ASSERT_TRUE(rig.owner.WaitFor([&](const test::RecordingOwner& o) {
        const auto frames = o.Frames();
        return std::any_of(frames.begin(), frames.end(), [&](const auto& f) { return f.bytes == lastBehind; });
    })) << "the last frame never came";
    std::vector<Bytes> expected{longest};
    for (int i = 0; i < kFramesBehind; ++i) expected.push_back(NumberedReply(static_cast<std::uint16_t>(i)));
    std::vector<Bytes> handedOn;
    for (const auto& f : rig.owner.Frames()) handedOn.push_back(f.bytes);
    EXPECT_TRUE(handedOn == expected) << handedOn.size() << " frames handed on, the reply "
                                      << (handedOn.empty() || handedOn[0] != longest ? "lost" : "first");
    rig.gui.Drain();
    EXPECT_TRUE(rig.owner.Errors().empty());
}

// --- A peer that answers but stops reading: the editor's socket comes to
// take a frame only in part. What it has not taken waits, whole and in
// order, within a bound; beyond the bound the link ends with the port error.
// Either way every byte the peer finally reads belongs to a whole frame, in
// the order the frames were sent.

struct UnreadCase {
    std::string name;
    int answersBeyond;  // answers, each letting one more frame go, once the socket took one only in part
    bool endsTheLink;
};

void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class LinkNetUnreadFrames : public ::testing::TestWithParam<UnreadCase> {};

// Frame number i as the editor sends it, as long as the longest command.
Bytes NumberedRequest(int i) {
    Bytes payload(52, 0x20);
    payload[0] = static_cast<std::uint8_t>(i >> 8);
    payload[1] = static_cast<std::uint8_t>(i);
    return test::RawFrame(kEditorAddress, kDeviceAddress, Code::Download, payload);
}

// How many whole frames bytes holds that are the numbered requests 0, 1,
// 2 ... in order; nullopt when anything else is there (a frame cut short,
// another frame in the middle of one, bytes left over).
std::optional<std::size_t> WholeRequestsInOrder(const Bytes& bytes) {
    const std::size_t size = NumberedRequest(0).size();
    if (bytes.size() % size != 0) return std::nullopt;
    for (std::size_t k = 0; k < bytes.size() / size; ++k) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(k * size);
        if (!std::equal(from, from + static_cast<std::ptrdiff_t>(size), NumberedRequest(static_cast<int>(k)).begin())) {
            return std::nullopt;
        }
    }
    return bytes.size() / size;
}

TEST_P(LinkNetUnreadFrames, ThePeerReadsOnlyWholeFramesInTheirOrder) {
    const UnreadCase& c = GetParam();
    constexpr int kQueued = 1000;
    test::PeerScript script;
    script.receiveBuffer = test::kSmallReceiveBuffer;
    script.readsOnlyOnceTold = true;
    LinkToPeer link(std::move(script));
    ASSERT_TRUE(link.Connect());
    test::LinkRig& rig = *link.rig;
    // The editor's socket gets the smallest send buffer: on loopback the
    // system would grow it to megabytes before a send is taken in part.
    const int smallest = 1;
    ASSERT_EQ(::setsockopt(rig.path->ClientSocketFd(), SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest), 0);
    std::size_t largestBacklog = 0;
    const auto sampleBacklog = [&] { largestBacklog = std::max(largestBacklog, rig.path->ClientSocketSendBacklog()); };
    const auto written = [&](std::size_t count) {
        sampleBacklog();
        return rig.owner.NetWrites().size() >= count;
    };

    // Queued at once, the first written: each answer lets the next one go.
    rig.gui.Run([&] {
        rig.path->SetLinkTimeout(60000);  // no resend comes between them
        for (int i = 0; i < kQueued; ++i) rig.path->NetProc()->Send(NumberedRequest(i), kNoMerge);
    });
    ASSERT_TRUE(test::WaitUntil([&] { return written(1); }));
    std::size_t answers = 0;
    while (rig.path->ClientSocketSendBacklog() == 0) {
        ASSERT_LT(answers, static_cast<std::size_t>(kQueued / 2)) << "the socket took every frame";
        link.peer->Write(Answer());
        ++answers;
        ASSERT_TRUE(test::WaitUntil([&] { return written(answers + 1); }));
    }
    link.peer->Write(Times(c.answersBeyond, Answer()));
    answers += static_cast<std::size_t>(c.answersBeyond);
    if (c.endsTheLink) {
        ASSERT_TRUE(test::WaitUntil([&] {
            sampleBacklog();
            return !rig.owner.Errors().empty();
        }));
        EXPECT_EQ(rig.owner.Errors()[0].code, LinkErrorCode::PortError);
    } else {
        ASSERT_TRUE(test::WaitUntil([&] { return written(answers + 1); }));
    }
    EXPECT_LE(largestBacklog, LinkSendPath::kSocketSendBacklog);

    link.peer->StartReading();
    // Every answer read, so that the close is an orderly one.
    ASSERT_TRUE(test::WaitUntil([&] {
        return link.peer->BytesSent() == answers * Answer().size() && rig.path->ClientSocketSendBacklog() == 0 &&
               !rig.path->ClientSocketHasUnreadBytes();
    }));
    rig.gui.Run([&] { rig.path->DeactivateClientSocket(); });
    ASSERT_TRUE(test::WaitUntil([&] { return link.peer->Closed(); }));
    const std::optional<std::size_t> whole = WholeRequestsInOrder(link.peer->BytesReceived());
    ASSERT_TRUE(whole.has_value()) << "the peer read a frame cut short or out of order";
    const std::size_t handedToTheSocket = rig.owner.NetWrites().size();
    if (c.endsTheLink) {
        EXPECT_LT(*whole, handedToTheSocket) << "the frame beyond the bound went nowhere";
    } else {
        EXPECT_EQ(*whole, handedToTheSocket);
        rig.gui.Drain();
        EXPECT_TRUE(rig.owner.Errors().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, LinkNetUnreadFrames,
    ::testing::Values(
        // The frames after the one cut short fit the bound together with its rest.
        UnreadCase{"StopsReadingForAWhile",
                   static_cast<int>(LinkSendPath::kSocketSendBacklog / NumberedRequest(0).size()) - 1, false},
        UnreadCase{"NeverReadsUntilTheLinkEnds", 400, true}),
    [](const ::testing::TestParamInfo<UnreadCase>& p) { return p.param.name; });

// --- Hostile peers: memory stays flat, the editor's frames go out, and the
// link ends where it must.

class LinkNetMisbehavingPeer : public ::testing::Test {
protected:
    // Links the editor's side to a peer sending pattern without end.
    void LinkTo(const Bytes& pattern) {
        test::PeerScript script;
        script.flood = pattern;
        FLink = std::make_unique<LinkToPeer>(std::move(script));
        ASSERT_TRUE(FLink->Connect());
        // The flood is under way, beyond what the sockets hold, before the
        // editor sends; unless the link has already ended it, as bytes that
        // make no frame do within a reply time-out on a slow machine.
        ASSERT_TRUE(test::WaitUntil(
            [&] { return Peer().BytesSent() > 256 * 1024 || !FLink->rig->owner.Errors().empty(); }));
    }
    LNetProc& Link() { return FLink->Link(); }
    test::MisbehavingPeer& Peer() { return *FLink->peer; }
    test::LinkRig& Rig() { return *FLink->rig; }

    std::unique_ptr<LinkToPeer> FLink;
};

// Every frame the editor sends reaches the peer while the replies keep
// coming, and what the link keeps of them stays within its bound.
TEST_F(LinkNetMisbehavingPeer, AFloodOfRepliesKeepsTheBacklogBoundedAndLetsEveryFrameThrough) {
    LinkTo(Times(100, MeterReply()));
    constexpr int kPolls = 20;
    for (int i = 0; i < kPolls; ++i) Rig().Send(CM_MCS_CMD(1, Code::Meters), kNoMerge);
    std::size_t largestBacklog = 0;
    const bool allThrough = test::WaitUntil([&] {
        largestBacklog = std::max(largestBacklog, Link().ReceiveBacklog());
        return Peer().Received(Code::Meters) >= kPolls;
    });
    EXPECT_TRUE(allThrough) << Peer().Received(Code::Meters) << " of " << kPolls << " polls reached the peer";
    EXPECT_LE(largestBacklog, kBacklogBound);
    const std::size_t sentBefore = Peer().BytesSent();
    EXPECT_TRUE(test::WaitUntil([&] { return Peer().BytesSent() > sentBefore; })) << "the flood went on all along";
    EXPECT_TRUE(Rig().owner.Errors().empty());
}

// Frame heads without end never make a reply: the link ends with a port
// error within the reply time-out of the bytes that made no frame. (Whether
// the frame asked for still went out depends on how long the flood had
// already run: the flood test checks that sends get through.)
TEST_F(LinkNetMisbehavingPeer, EndlessFrameHeadsEndTheLinkWithAPortError) {
    LinkTo(test::Hex("10 02 01 00 FF"));
    Rig().gui.Run([&] {
        Rig().path->SetLinkTimeout(300);
        Rig().path->SetLinkResends(2);
    });
    Rig().Send(CM_MCS_CMD(1, Code::Identify));
    ASSERT_TRUE(Rig().owner.WaitForErrors(1));
    EXPECT_EQ(Rig().owner.Errors()[0].code, LinkErrorCode::PortError);
    EXPECT_TRUE(Rig().owner.Frames().empty());
    Rig().gui.Drain();
    EXPECT_FALSE(Link().IsOpen());
}

// A peer that closes in the middle of a flood is a lost link: every frame it
// wrote before the close is handed on, then the error comes, and nothing
// after it.
TEST_F(LinkNetMisbehavingPeer, APeerClosingInAFloodIsLostOnceAllItSentIsHandedOn) {
    const Bytes frame = MeterReply();
    LinkTo(Times(100, frame));
    Peer().Close();
    ASSERT_TRUE(Rig().owner.WaitForErrors(1));
    EXPECT_EQ(Rig().owner.Errors()[0].code, LinkErrorCode::PortError);
    EXPECT_EQ(Rig().owner.Frames().size(), Peer().BytesSent() / frame.size());
    Rig().gui.Drain();
    const std::size_t framesAtTheError = Rig().owner.Frames().size();
    Rig().gui.Drain();
    EXPECT_EQ(Rig().owner.Frames().size(), framesAtTheError);
    EXPECT_FALSE(Link().IsOpen());
    EXPECT_EQ(Link().ReceiveBacklog(), 0u);
}

}  // namespace
}  // namespace qv8

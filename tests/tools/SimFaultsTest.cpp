/*
 * Faults injected into the simulated device are checked by the raw bytes and the timing of what it
 * writes. A test injects a fault, sends a request and compares the due writes with a frame built
 * by Reply, moving the fake clock where a fault holds bytes back. A fault acts on one reply unless
 * Times or Always says otherwise, and ForCommand limits it to the replies to one command. Unlike
 * decoded frames, raw writes also show spoilt bytes, split points and hang-ups.
 */
#include <gtest/gtest.h>

#include "SimTestSupport.h"

namespace qv8::sim {
namespace {

using std::chrono::milliseconds;
using test::Request;

class SimFaultsTest : public ::testing::Test {
protected:
    std::vector<SimWrite> Send(std::uint8_t command, Bytes payload = {}) {
        FDevice.Receive(Request(command, std::move(payload)));
        return FDevice.TakeDueWrites();
    }
    // The bytes of all writes that are due, joined.
    Bytes SendJoined(std::uint8_t command, Bytes payload = {}) {
        Bytes all;
        for (const SimWrite& w : Send(command, std::move(payload))) all.insert(all.end(), w.bytes.begin(), w.bytes.end());
        return all;
    }
    // Encodes the frame the device should write; a test names another sender only where a fault
    // changes it.
    static Bytes Reply(std::uint8_t code, Bytes payload, std::uint8_t sender = kDeviceAddress) {
        return EncodeFrame({sender, kEditorAddress, code, std::move(payload)});
    }

    test::FakeClock FClock;
    SimDevice FDevice{FClock.Function()};
};

TEST_F(SimFaultsTest, DropsTheNextRepliesOrThoseToOneCommand) {
    FDevice.Inject(SimFault::Drop().Times(2));
    EXPECT_TRUE(Send(16).empty());
    EXPECT_TRUE(Send(82).empty());
    EXPECT_EQ(Send(16).size(), 1u);

    // An Always fault isn't used up and lasts until ClearFaults.
    FDevice.Inject(SimFault::Drop().ForCommand(39).Always());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Send(39, {0}).empty());
    EXPECT_EQ(Send(64).size(), 1u) << "other commands are still answered";
    FDevice.ClearFaults();
    EXPECT_EQ(Send(39, {0}).size(), 1u);
}

TEST_F(SimFaultsTest, DelayedReplyFallsDueLaterAndHoldsBackTheNext) {
    FDevice.Inject(SimFault::Delay(milliseconds(300)).ForCommand(16));
    EXPECT_TRUE(Send(16).empty());
    EXPECT_EQ(FDevice.TimeUntilNextWrite(), milliseconds(300));
    // The second reply has no delay of its own but waits behind the first, so both fall due at 300
    // ms.
    EXPECT_TRUE(Send(82).empty()) << "replies keep their order";
    FClock.Advance(milliseconds(299));
    EXPECT_TRUE(FDevice.TakeDueWrites().empty());
    FClock.Advance(milliseconds(1));
    const std::vector<SimWrite> writes = FDevice.TakeDueWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].bytes, Reply(16, {}));
    // In these frames byte 2 is the sender, byte 5 the command and byte 6 the first byte of the
    // payload.
    EXPECT_EQ(writes[1].bytes[5], 82);
    EXPECT_FALSE(FDevice.TimeUntilNextWrite());
}

TEST_F(SimFaultsTest, SpoilsTheFrameAsAsked) {
    struct Case {
        const char* name;
        SimFault fault;
        std::uint8_t command;
        Bytes payload;
        Bytes expected;
    };
    Bytes badCheck = Reply(16, {});
    badCheck.back() ^= 0xFF;
    // Ends in 0x10, the byte a frame also begins with, and must still be written unchanged ahead
    // of the whole reply.
    Bytes garbage{0x55, 0x10, 0x10};
    Bytes withGarbage = garbage;
    const Bytes scan = Reply(16, {});
    withGarbage.insert(withGarbage.end(), scan.begin(), scan.end());
    // The status reply to 44 normally has six bytes of payload and is cut to three. A page read
    // with 39 is answered under code 36, and the fault turns page number 8 into 9 while the 16
    // data bytes stay as they are.
    const std::vector<Case> cases = {
        {"wrong check", SimFault::WrongCheck(), 16, {}, badCheck},
        {"garbage", SimFault::Garbage(garbage), 16, {}, withGarbage},
        {"other sender", SimFault::OtherSender(2), 16, {}, Reply(16, {}, 2)},
        {"short payload", SimFault::ShortPayload(3), 44, {}, Reply(44, {0, 0, 0})},
        {"page number", SimFault::PageNumber(9), 39, {8},
         [] { Bytes p{9, 0, 0}; p.insert(p.end(), {0x2D, 0, 0x64, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}); return Reply(36, p); }()},
    };
    for (const Case& c : cases) {
        // Each case gets its own device, so no fault or state carries over from the one before.
        SimDevice device{FClock.Function()};
        device.Inject(c.fault);
        device.Receive(Request(c.command, c.payload));
        const std::vector<SimWrite> writes = device.TakeDueWrites();
        ASSERT_EQ(writes.size(), 1u) << c.name;
        EXPECT_EQ(writes[0].bytes, c.expected) << c.name;
        device.Receive(Request(c.command, c.payload));
        EXPECT_NE(device.TakeDueWrites().at(0).bytes, c.expected) << c.name << ": used up after one reply";
    }
}

TEST_F(SimFaultsTest, PageNumberSparesRepliesWithoutPages) {
    FDevice.Inject(SimFault::PageNumber(12));
    EXPECT_EQ(SendJoined(44), Reply(44, Bytes(6, 0)));
    // The fault is still there after the status reply, because a reply without a page number
    // doesn't use it up.
    const Bytes page = SendJoined(40, {0});
    EXPECT_EQ(page[6], 12);
}

TEST_F(SimFaultsTest, SplitReplyIsWrittenInChunksSpacedByTheGap) {
    // The first chunk of three bytes is due at once, the next four after 20 ms and the remainder
    // after 40 ms.
    FDevice.Inject(SimFault::Split({3, 4}, milliseconds(20)));
    const Bytes whole = Reply(82, {'Q', 'V', '-', '8', ' ', 'V', '0', '1', '0'});
    std::vector<SimWrite> writes = Send(82);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, Bytes(whole.begin(), whole.begin() + 3));
    FClock.Advance(milliseconds(20));
    writes = FDevice.TakeDueWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, Bytes(whole.begin() + 3, whole.begin() + 7));
    FClock.Advance(milliseconds(20));
    writes = FDevice.TakeDueWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, Bytes(whole.begin() + 7, whole.end()));

    // Chunks longer than the reply just end it.
    FDevice.Inject(SimFault::Split({4, 100}));
    // With no gap given both chunks are due together. The reply has nine bytes, so five are left
    // after the first four.
    writes = Send(16);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].bytes.size(), 5u);
}

TEST_F(SimFaultsTest, HangUpReplacesTheReply) {
    FDevice.Inject(SimFault::HangUp().ForCommand(39));
    EXPECT_EQ(Send(16).size(), 1u);
    const std::vector<SimWrite> writes = Send(39, {0});
    // The hang-up travels as a write of its own, with the mark set and no bytes.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].hangUp);
    EXPECT_TRUE(writes[0].bytes.empty());
}

TEST_F(SimFaultsTest, HangUpNowDropsWhatWasStillToBeWritten) {
    FDevice.Inject(SimFault::Delay(milliseconds(500)));
    Send(16);
    // The hang-up is due at once although the delayed reply was queued before it. Going past the
    // 500 ms afterwards shows that the reply was removed, not just held back.
    FDevice.HangUp();
    const std::vector<SimWrite> writes = FDevice.TakeDueWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].hangUp);
    FClock.Advance(milliseconds(600));
    EXPECT_TRUE(FDevice.TakeDueWrites().empty());
}

TEST_F(SimFaultsTest, DropLeavesTheOtherFaultsForTheNextReply) {
    FDevice.Inject(SimFault::Garbage({0xEE}));
    // Injected second, yet it acts on the first reply. The garbage fault isn't spent on a reply
    // that is never written and spoils the next one instead.
    FDevice.Inject(SimFault::Drop());
    EXPECT_TRUE(Send(16).empty());
    const Bytes next = SendJoined(16);
    EXPECT_EQ(next.front(), 0xEE);
    EXPECT_EQ(SendJoined(16), Reply(16, {}));
}

TEST_F(SimFaultsTest, FaultsForOneCommandCountOnlyItsReplies) {
    FDevice.Inject(SimFault::OtherSender(7).ForCommand(64).Times(2));
    EXPECT_EQ(SendJoined(16)[2], 1);
    EXPECT_EQ(SendJoined(64)[2], 7);
    // Replies to other commands come between the two spoilt ones without using up the count.
    EXPECT_EQ(SendJoined(18)[2], 1);
    EXPECT_EQ(SendJoined(64)[2], 7);
    EXPECT_EQ(SendJoined(64)[2], 1);
}

// A refused command is answered as the device answers one it cannot carry
// out: code 2 naming the command, and nothing changes.
TEST_F(SimFaultsTest, ARefusedCommandIsAnsweredWithCodeTwoAndChangesNothing) {
    SendJoined(52, {1, 37, 0, 0});
    SendJoined(33, {3});
    // Kept for comparison after each refusal. Both recalls would otherwise work: slot 0 is the
    // factory preset, and slot 3 has just been stored.
    const SimSettingBlock edited = FDevice.CurrentBlock();
    FDevice.Inject(SimFault::Refuse().ForCommand(32).Times(2));
    EXPECT_EQ(SendJoined(64)[5], 64) << "other commands are carried out";
    for (const Bytes& slot : {Bytes{0}, Bytes{3}}) {
        EXPECT_EQ(SendJoined(32, slot), Reply(2, {32}));
        EXPECT_EQ(FDevice.ReceivedFrames().back().outcome, SimOutcome::Rejected);
        EXPECT_EQ(FDevice.CurrentBlock(), edited);
    }
    EXPECT_EQ(SendJoined(32, {0}), Reply(1, {32})) << "used up";
    EXPECT_EQ(FDevice.CurrentBlock(), SimSettingBlock::Factory());
}

TEST_F(SimFaultsTest, UnsolicitedRepliesAreNotSpoilt) {
    // Faults act only on replies to requests, so even a lasting drop lets the colours through.
    FDevice.Inject(SimFault::Drop().Always());
    FDevice.SendInputColours(2);
    const std::vector<SimWrite> writes = FDevice.TakeDueWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, Reply(66, {2}));
}

}  // namespace
}  // namespace qv8::sim

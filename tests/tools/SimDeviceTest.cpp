/*
 * The simulated device is driven here with encoded request frames, and its replies, its log and
 * its stored settings are compared with what the protocol calls for. A request goes in through
 * Receive, the device queues its reply as a write, and Replies takes the due writes and decodes
 * them. Time comes from a fake clock, so nothing waits. The tests go from single replies through
 * settings, slots, the system block, reset and locking to stream handling, callbacks and a closed
 * link.
 */
#include <gtest/gtest.h>

#include <string>

#include "SimTestSupport.h"

namespace qv8::sim {
namespace {

using test::Request;

class SimDeviceTest : public ::testing::Test {
protected:
    // Every reply written for one request, decoded; a write that is no whole
    // frame fails the test.
    std::vector<SimFrame> Send(std::uint8_t command, Bytes payload = {}, std::uint8_t receiver = kDeviceAddress) {
        // Without an injected delay the reply is due at once, so it can be collected without
        // moving the clock.
        FDevice.Receive(Request(command, std::move(payload), receiver));
        return Replies();
    }
    // Takes the writes out of the device, so a second call gives only what was written since.
    std::vector<SimFrame> Replies() {
        std::vector<SimFrame> replies;
        for (const SimWrite& write : FDevice.TakeDueWrites()) {
            const auto decoded = DecodeFrame(write.bytes);
            EXPECT_TRUE(decoded && decoded->checkOk);
            if (decoded) replies.push_back(decoded->frame);
        }
        return replies;
    }
    // The one reply to a request.
    SimFrame Reply(std::uint8_t command, Bytes payload = {}) {
        const std::vector<SimFrame> replies = Send(command, std::move(payload));
        EXPECT_EQ(replies.size(), 1u) << "command " << int(command);
        // The count check above doesn't stop the test, so an empty frame stands in when no reply
        // came.
        return replies.empty() ? SimFrame{} : replies.front();
    }
    // The 416 bytes of nine pages read with the given command (39 current, 40 selected slot).
    Bytes ReadPages(std::uint8_t command) {
        // Eight pages of 50 bytes and a last one of 16 make 416. Each reply puts the page number
        // in front, hence 51 and 17; that byte is checked and then left out of the result.
        Bytes data;
        for (std::uint8_t page = 0; page < 9; ++page) {
            const SimFrame reply = Reply(command, {page});
            EXPECT_EQ(reply.payload.size(), page < 8 ? 51u : 17u);
            EXPECT_EQ(reply.payload.at(0), page);
            data.insert(data.end(), reply.payload.begin() + 1, reply.payload.end());
        }
        return data;
    }
    // Builds the form in which a block travels in pages and lies in a slot: the used mark first,
    // then the block itself.
    static Bytes Used(const BlockBytes& block) {
        Bytes data{kSlotUsed};
        data.insert(data.end(), block.begin(), block.end());
        return data;
    }

    // Has to stand before the device, because members are built in order and the device takes its
    // time function from the clock.
    test::FakeClock FClock;
    SimDevice FDevice{FClock.Function()};
};

struct ReplyCase {
    std::uint8_t command;
    Bytes payload;
    std::uint8_t replyCode;
    Bytes replyPayload;
};

// One device runs through all the cases in turn, so their order matters. The reads that expect
// untouched memory, such as 34 with sixteen zeros, 20 with preset 0 and 25 with a zero system
// block, come before the commands 33, 32 and 26 that change it. Code 1 or 2 in a reply carries the
// number of the command it answers; the other replies repeat the command's own code. Command 37
// gives back only the page number.
TEST_F(SimDeviceTest, AnswersEveryCommandWithOneReplyFromTheDevice) {
    const Bytes factoryName{'K', 'T', 'V', '1', ' ', ' ', ' '};
    Bytes nameReply{0};
    nameReply.insert(nameReply.end(), factoryName.begin(), factoryName.end());
    const std::vector<ReplyCase> cases = {
        {16, {}, 16, {}},
        {82, {}, 82, {'Q', 'V', '-', '8', ' ', 'V', '0', '1', '0'}},
        {44, {}, 44, {0, 0, 0, 0, 0, 0}},
        {34, {}, 34, Bytes(16, 0)},
        {20, {}, 20, {0}},
        {176, {}, 176, {192, 168, 2, 1}},
        {41, {0}, 41, nameReply},
        {25, {0, 0, 22}, 25, Bytes(22, 0)},
        {64, {}, 64, Bytes(28, 0)},
        {36, {1}, 1, {36}},
        {106, {1}, 1, {106}},
        {38, {'N', 'E', 'W', ' ', ' ', ' ', ' ', 1, 2, 3, 4, 5, 6, 7}, 1, {38}},
        {26, {0, 0, 1, 5}, 1, {26}},
        {33, {1}, 1, {33}},
        {32, {1}, 1, {32}},
        {35, {}, 1, {35}},
        {37, {8, 0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, 37, {8}},
        {52, {2, 80, 0, 0}, 2, {52}},
        {85, {2, 1, 0, 2, 0, 3, 0, 4, 0}, 2, {85}},
        {57, {3, 10}, 2, {57}},
        {47, {'1', '2', '3', '4'}, 2, {47}},
        {184, {10, 0, 0, 7}, 2, {184}},
        {18, {}, 2, {18}},
        {15, {}, 2, {15}},
        {17, {}, 2, {17}},
        {4, {}, 2, {4}},
        {200, {}, 2, {200}},
    };
    for (const ReplyCase& c : cases) {
        const std::vector<SimFrame> replies = Send(c.command, c.payload);
        ASSERT_EQ(replies.size(), 1u) << "command " << int(c.command);
        EXPECT_EQ(replies[0], (SimFrame{kDeviceAddress, kEditorAddress, c.replyCode, c.replyPayload}))
            << "command " << int(c.command);
    }
}

TEST_F(SimDeviceTest, AnswersOnlyFramesForTheDeviceItsModuleOrEveryone) {
    // The device answers to these two addresses besides its own. Frames for 2 and 0 get no reply,
    // but they still enter the log, marked as not addressed.
    EXPECT_EQ(Send(16, {}, 253).size(), 1u);
    EXPECT_EQ(Send(17, {}, 255).size(), 1u);
    EXPECT_TRUE(Send(16, {}, 2).empty());
    EXPECT_TRUE(Send(16, {}, 0).empty());
    EXPECT_EQ(FDevice.ReceivedFrames().back().outcome, SimOutcome::NotAddressed);
}

TEST_F(SimDeviceTest, MalformedRequestsAreRejectedWithCodeTwoAndNoEffect) {
    // Each payload breaks one rule of its command. Slot limits differ: 36 refuses 0 and 18, 33
    // refuses 0 and 17, while 32 refuses 17 but takes 0, the factory preset. For 25 and 26 the
    // first byte is the offset and the third the count within 22 bytes, so offset 20 with count 3
    // runs one byte past the end. The payload {0, 0, 2, 7} announces two bytes and brings one.
    const std::vector<std::pair<std::uint8_t, Bytes>> cases = {
        {39, {}}, {39, {9}}, {40, {9}}, {41, {17}}, {36, {0}}, {36, {18}}, {33, {0}}, {33, {17}},
        {32, {17}}, {106, {3}}, {38, {'A', 'B'}}, {45, {0, '1'}}, {45, {1, '1', '2', '3', '4'}},
        {25, {0, 0, 23}}, {25, {20, 0, 3}}, {26, {0, 0, 2, 7}}, {26, {21, 0, 2, 7, 7}},
        {37, {9, 0}}, {37, {0, 17}}, {37, {8, 0, 1, 2}},                            // wrong page, slot, size
        {37, {0, 0, 1, 2, 3}}, {57, {4, 0}}, {85, {1, 2}}, {184, {1, 2}}, {51, {0}},
    };
    for (const auto& [command, payload] : cases) {
        const std::vector<SimFrame> replies = Send(command, payload);
        ASSERT_EQ(replies.size(), 1u) << "command " << int(command);
        EXPECT_EQ(replies[0].command, ReplyCode::Done) << "command " << int(command);
        // Code 2 also answers commands that were carried out, such as 52, so only the logged
        // outcome tells a rejection apart.
        EXPECT_EQ(FDevice.ReceivedFrames().back().outcome, SimOutcome::Rejected) << "command " << int(command);
    }
    // All the cases ran on the same device, so a change left behind by any of them would show
    // here.
    EXPECT_EQ(FDevice.CurrentBlock(), SimSettingBlock::Factory());
    EXPECT_EQ(FDevice.GetSystemBlock(), SystemBlock{});
    for (int slot = 1; slot <= kSlotCount; ++slot) EXPECT_NE(FDevice.Slot(slot)[0], kSlotUsed);
}

TEST_F(SimDeviceTest, ParameterPagesCarryALeadingByteAndTheCurrentBlock) {
    EXPECT_EQ(ReadPages(39), Used(SimSettingBlock::Factory().Bytes()));
}

TEST_F(SimDeviceTest, EditsShowInTheNextPageRead) {
    Send(52, {2, 0x34, 0x12, 1});                 // main output right gain
    Send(51, {5, 2, 100, 0, 200, 0, 50, 1});      // effect band 2
    const BlockBytes block = FDevice.CurrentBlock().Bytes();
    // Words are sent low byte first: 0x34, 0x12 becomes 0x1234, and 200, 0 becomes 200.
    EXPECT_EQ(FDevice.CurrentBlock().Word(BlockOffset::Output[0] + OutputField::Gain1), 0x1234);
    EXPECT_EQ(FDevice.CurrentBlock().Word(BlockOffset::EffectBands + 2 * kBandSize + 2), 200);
    EXPECT_EQ(ReadPages(39), Used(block));
}

TEST_F(SimDeviceTest, StoreThenRecallBringsTheStoredSettingsBack) {
    Send(52, {3, 44, 0, 0});
    // The first seven bytes are the name, padded with blanks when shorter. The nines after it must
    // not reach the block.
    Send(38, {'V', 'O', 'C', 'A', 'L', ' ', '1', 9, 9, 9, 9, 9, 9, 9});
    ASSERT_EQ(Reply(33, {3}).command, ReplyCode::Ack);
    // Read after the store, so it already holds the new gain and the new name.
    const BlockBytes stored = FDevice.CurrentBlock().Bytes();
    EXPECT_EQ(std::string(stored.begin(), stored.begin() + 7), "VOCAL 1");
    EXPECT_EQ(stored[7], SimSettingBlock::Factory().Bytes()[7]) << "only the name is taken from command 38";

    Bytes flags(16, 0);
    // The flags count from zero, so slot 3 is entry 2. Command 41 below counts the same way, while
    // 33 and 32 take the slot number itself.
    flags[2] = 255;
    EXPECT_EQ(Reply(34).payload, flags);
    EXPECT_EQ(Reply(41, {2}).payload, (Bytes{2, 'V', 'O', 'C', 'A', 'L', ' ', '1'}));

    Send(52, {3, 90, 0, 0});  // edit after storing
    Send(32, {1});            // recall another (unused) slot: factory settings
    EXPECT_EQ(FDevice.CurrentBlock(), SimSettingBlock::Factory());
    ASSERT_EQ(Reply(32, {3}).command, ReplyCode::Ack);
    EXPECT_EQ(FDevice.CurrentBlock().Bytes(), stored);
    // The recalled slot becomes the current preset number.
    EXPECT_EQ(Reply(20).payload, Bytes{3});
}

// Slot 0 is the factory preset F01: the settings the device started with.
TEST_F(SimDeviceTest, RecallOfSlotZeroLoadsTheFactorySettings) {
    Send(52, {1, 37, 0, 0});
    Send(33, {3});
    // Makes sure the edit changed something; otherwise the comparison after the recall would hold
    // even if the recall did nothing.
    ASSERT_NE(FDevice.CurrentBlock(), SimSettingBlock::Factory());
    EXPECT_EQ(Reply(32, {0}), (SimFrame{kDeviceAddress, kEditorAddress, ReplyCode::Ack, {32}}));
    EXPECT_EQ(FDevice.ReceivedFrames().back().outcome, SimOutcome::Answered);
    EXPECT_EQ(FDevice.CurrentBlock(), SimSettingBlock::Factory());
    EXPECT_EQ(Reply(20).payload, Bytes{0}) << "the settings come from the factory preset";
    EXPECT_EQ(ReadPages(39), Used(SimSettingBlock::Factory().Bytes()));
    EXPECT_EQ(FDevice.Slot(3)[0], kSlotUsed) << "the stored slot stays";
}

TEST_F(SimDeviceTest, UploadReadsTheSelectedSlotPageByPage) {
    Send(53, {2, 1});
    Send(33, {7});
    const BlockBytes stored = FDevice.CurrentBlock().Bytes();
    // Command 36 selects the slot that command 40 then reads; command 39 would read the current
    // settings instead.
    ASSERT_EQ(Reply(36, {7}).command, ReplyCode::Ack);
    EXPECT_EQ(ReadPages(40), Used(stored));
}

TEST_F(SimDeviceTest, DownloadedPagesLandInTheirSlot) {
    Bytes data(kSlotDataSize);
    // Multiples of 7, cut to a byte, make neighbouring bytes differ, so a page stored at the wrong
    // place would show. Index 37, for example, gives 259 and is kept as 3.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    // The first byte marks the slot as used, which is why its flag reads 255 below.
    data[0] = kSlotUsed;
    for (std::uint8_t page = 0; page < 9; ++page) {
        Bytes payload{page, 4};  // slot index 4 is slot 5
        // Page p starts at p times 50, so page 8 covers bytes 400 to 415.
        const auto begin = data.begin() + page * 50;
        payload.insert(payload.end(), begin, begin + (page < 8 ? 50 : 16));
        EXPECT_EQ(Reply(37, payload), (SimFrame{1, 0, 37, {page}}));
    }
    const SlotData slot = FDevice.Slot(5);
    EXPECT_EQ(Bytes(slot.begin(), slot.end()), data);
    EXPECT_EQ(Reply(34).payload.at(4), 255);

    // Slot index 16 is slot 17, which has no preset flag.
    Bytes last{8, 16};
    last.insert(last.end(), 16, 0x5A);
    EXPECT_EQ(Reply(37, last).command, 37);
    // Byte 400 is the first one that page 8 brings.
    EXPECT_EQ(FDevice.Slot(17)[400], 0x5A);
}

TEST_F(SimDeviceTest, SystemBlockIsWrittenAndReadInRanges) {
    // The payload is the offset, a zero, the count and then the data. The second write fills bytes
    // 20 and 21, the last two of the 22.
    EXPECT_EQ(Reply(26, {0, 0, 3, 1, 2, 3}).command, ReplyCode::Ack);
    EXPECT_EQ(Reply(26, {20, 0, 2, 8, 9}).command, ReplyCode::Ack);
    Bytes expected(22, 0);
    expected[0] = 1, expected[1] = 2, expected[2] = 3, expected[20] = 8, expected[21] = 9;
    EXPECT_EQ(Reply(25, {0, 0, 22}).payload, expected);
    // Offset 1 with count 2 gives the second and third bytes, and the reply carries the data
    // alone.
    EXPECT_EQ(Reply(25, {1, 0, 2}).payload, (Bytes{2, 3}));
}

TEST_F(SimDeviceTest, FactoryResetRestoresTheWholeMemory) {
    // Changes the settings, a slot, the system block and the working status first, so that the
    // reset has something to undo in each.
    Send(52, {0, 10, 0, 0});
    Send(33, {1});
    Send(26, {0, 0, 1, 1});
    Send(106, {2});
    ASSERT_EQ(Reply(35).command, ReplyCode::Ack);
    EXPECT_EQ(FDevice.CurrentBlock(), SimSettingBlock::Factory());
    EXPECT_EQ(Reply(34).payload, Bytes(16, 0));
    EXPECT_EQ(FDevice.GetSystemBlock(), SystemBlock{});
    EXPECT_EQ(FDevice.PresetNumber(), 0);
}

TEST_F(SimDeviceTest, WorkingStatusGoesIntoTheBlock) {
    Send(106, {2});
    EXPECT_EQ(FDevice.CurrentBlock().Word(BlockOffset::WorkingStatus), 2);
}

TEST_F(SimDeviceTest, LockedDeviceOpensOnlyForItsPassword) {
    FDevice.Lock("8061");
    // Byte 5 of the status reply is the lock flag. It goes back to 0 once the right password has
    // been given.
    EXPECT_EQ(Reply(44).payload.at(5), 1);
    // The password follows a leading zero byte. The second byte of the reply tells whether it
    // matched, and a wrong one leaves the device locked.
    EXPECT_EQ(Reply(45, {0, '1', '2', '3', '4'}).payload, (Bytes{0, 0}));
    EXPECT_TRUE(FDevice.IsLocked());
    EXPECT_EQ(Reply(45, {0, '8', '0', '6', '1'}).payload, (Bytes{0, 1}));
    EXPECT_EQ(Reply(44).payload.at(5), 0);

    // Setting a lock takes effect for the next connection's status request.
    Send(47, {'A', 'B', 'C', 'D'});
    EXPECT_EQ(Reply(44).payload.at(5), 1);
    EXPECT_EQ(Reply(45, {0, 'A', 'B', 'C', 'D'}).payload, (Bytes{0, 1}));

    // A short password is compared as the editor sends it: padded with zero bytes.
    FDevice.Lock("12");
    EXPECT_EQ(Reply(45, {0, '1', '2', 0, 0}).payload, (Bytes{0, 1}));
}

TEST_F(SimDeviceTest, IdentityModuleAddressAndMetersAreScriptable) {
    FDevice.SetIdentity("QV-8 V011");
    const Bytes identity = Reply(82).payload;
    EXPECT_EQ(std::string(identity.begin(), identity.end()), "QV-8 V011");

    // The address is set through the network module and read back through the device, so both must
    // use the same stored value.
    Send(184, {10, 1, 2, 3}, kNetworkModuleAddress);
    EXPECT_EQ(Reply(176).payload, (Bytes{10, 1, 2, 3}));

    MeterLevels levels{};
    // A meter level is sent as its top three bytes, highest first, and its lowest byte is dropped:
    // 0xFFFFFE12 becomes FF FF FE. Level n starts at byte 3n, so level 7 fills bytes 21 to 23, and
    // the compressor flags come last in byte 27.
    levels[0] = 0x00800000;
    levels[7] = 0xFFFFFE12;
    FDevice.SetMeterLevels(levels);
    FDevice.SetCompressorFlags(0x06);
    const Bytes meters = Reply(64).payload;
    ASSERT_EQ(meters.size(), 28u);
    EXPECT_EQ(Bytes(meters.begin(), meters.begin() + 3), (Bytes{0x00, 0x80, 0x00}));
    EXPECT_EQ(Bytes(meters.begin() + 21, meters.begin() + 24), (Bytes{0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(meters[27], 0x06);
}

TEST_F(SimDeviceTest, SendsLampAndColourRepliesOnRequest) {
    // These two are written without any request and must come out in the order they were sent.
    FDevice.SendCompressorLamps(0x07);
    FDevice.SendInputColours(0x04);
    EXPECT_EQ(Replies(), (std::vector<SimFrame>{{1, 0, 65, {0x07}}, {1, 0, 66, {0x04}}}));
}

TEST_F(SimDeviceTest, LogsEveryReceivedFrameWithItsTime) {
    Bytes spoilt = Request(18);
    // Alters only the check byte at the end, so the frame is still recognised as whole.
    spoilt.back() ^= 0x55;
    FDevice.Receive(Request(16));
    FClock.Advance(std::chrono::milliseconds(250));
    FDevice.Receive(spoilt);

    const std::vector<SimLogEntry> log = FDevice.ReceivedFrames();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].frame.command, 16);
    EXPECT_TRUE(log[0].checkOk);
    EXPECT_EQ(log[1].bytes, spoilt);
    EXPECT_FALSE(log[1].checkOk);
    EXPECT_EQ(log[1].time - log[0].time, std::chrono::milliseconds(250));
    EXPECT_EQ(Replies().size(), 2u) << "a wrong check byte is answered all the same";
}

TEST_F(SimDeviceTest, StreamChunksMayHoldSeveralOrPartialFrames) {
    Bytes stream = Request(16);
    const Bytes second = Request(82);
    stream.insert(stream.end(), second.begin(), second.end());
    // These three bytes are held back without a reply until the rest of the frame arrives.
    stream.insert(stream.end(), {0x10, 0x02, 0x00});  // the start of a third
    FDevice.Receive(stream);
    const std::vector<SimFrame> replies = Replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].command, 16);
    EXPECT_EQ(replies[1].command, 82);

    const Bytes third = Request(44);
    // Sends the request without its first three bytes, which the device already holds from the
    // earlier chunk.
    FDevice.Receive(std::span(third).subspan(3));
    EXPECT_EQ(Replies().size(), 1u);
}

TEST_F(SimDeviceTest, UnpluggedDeviceTakesNothing) {
    FDevice.SetUnplugged(true);
    EXPECT_TRUE(FDevice.IsUnplugged());
    // While unplugged the device doesn't even log the frame, unlike one meant for another address.
    EXPECT_TRUE(Send(16).empty());
    EXPECT_TRUE(FDevice.ReceivedFrames().empty());
    FDevice.SetUnplugged(false);
    EXPECT_EQ(Send(16).size(), 1u);
}

TEST_F(SimDeviceTest, ListenerSeesEveryFrameAndWakeFollowsEveryWrite) {
    std::vector<std::uint8_t> seen;
    int wakes = 0;
    FDevice.SetFrameListener([&](const SimLogEntry& e) { seen.push_back(e.frame.command); });
    FDevice.SetWakeCallback([&] { ++wakes; });
    FDevice.Receive(Request(16));
    FDevice.Receive(Request(64, {}, 9));  // not addressed: logged, not answered
    FDevice.SendInputColours(0);
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{16, 64}));
    // One wake for the reply to command 16 and one for the colours. The frame for address 9 causes
    // no write and so no wake.
    EXPECT_EQ(wakes, 2);
}

TEST_F(SimDeviceTest, LinkClosedForgetsPartialFramesAndPendingWrites) {
    // Keeps the first reply waiting, so the link closes with a write pending as well as half a
    // frame received.
    FDevice.Inject(SimFault::Delay(std::chrono::milliseconds(100)));
    FDevice.Receive(Request(16));
    const Bytes scan = Request(16);
    FDevice.Receive(std::span(scan).first(5));
    FDevice.OnLinkClosed();
    EXPECT_FALSE(FDevice.TimeUntilNextWrite());
    // With the first five bytes forgotten, the rest doesn't make up a frame. Moving the clock 200
    // ms on passes the 100 ms delay and shows that the pending reply is gone too.
    FDevice.Receive(std::span(scan).subspan(5));
    FClock.Advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(Replies().empty());
}

}  // namespace
}  // namespace qv8::sim

/*
 * Checks LCmd in both directions: ToBytes writing frames and the constructor parsing received
 * bytes. WithPayload builds commands with arbitrary payloads by assembling a frame by hand and
 * parsing it, so the writer tests that use it also depend on the parser. The parser tests fix what
 * a whole frame is and what becomes of a buffer that is not one. The last test sends written
 * frames back through the parser and compares code and payload.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "protocol/Commands.h"
#include "support/Hex.h"
#include "protocol/LCmd.h"

namespace qv8 {
namespace {

using test::Hex;

Bytes Concat(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A command with an arbitrary payload, parsed from a frame assembled by hand.
LCmd WithPayload(std::uint8_t sender, std::uint8_t code, const Bytes& payload) {
    Bytes frame = {kDle, kStx, sender, 0, static_cast<std::uint8_t>(payload.size() + 1), code};
    frame = Concat(frame, payload);
    frame = Concat(frame, {kDle, kEtx, 0});
    return LCmd(frame, kFramed);
}

struct WriterCase {
    const char* name;
    LCmd cmd;
    std::uint8_t mode;
    Bytes expected;
};

TEST(FrameWriter, WritesEachModeExactly) {
    // The length alone tells where a payload ends, so 0x10 and 0x03 are written once, as they are.
    // A mode other than kFramed and kPayloadOnly yields no bytes.
    const WriterCase cases[] = {
        {"level-meter poll, no payload", LCmd(1, 64), kFramed, Hex("10 02 00 01 01 40 10 03 41")},
        {"one payload byte", CM_MCS_CMD(1, 39, 3), kFramed, Hex("10 02 00 01 02 27 03 10 03 26")},
        {"0x10 in the payload is not escaped", CM_MCS_CMD(1, 39, 0x10), kFramed,
         Hex("10 02 00 01 02 27 10 10 03 35")},
        {"0x10 0x03 in the payload is not escaped", CM_MCS_CMD(1, 39, 0x10, 0x03), kFramed,
         Hex("10 02 00 01 03 27 10 03 10 03 37")},
        {"receiver 0x10", LCmd(0x10, 18), kFramed, Hex("10 02 00 10 01 12 10 03 02")},
        {"mode 0 gives the payload", CM_MCS_CMD(1, 40, 3, 4), kPayloadOnly, Hex("03 04")},
        {"mode 0 of an empty payload", LCmd(1, 64), kPayloadOnly, {}},
        {"mode 2 gives nothing", CM_MCS_CMD(1, 40, 3), 2, {}},
        {"mode 255 gives nothing", CM_MCS_CMD(1, 40, 3), 255, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cmd.ToBytes(c.mode), c.expected) << c.name;
}

TEST(FrameWriter, FrameIsLenPlusEightWithSenderZeroAndAClosingCheck) {
    // The sizes run from an empty payload to the largest the length byte allows: 254 gives length
    // 255 and a frame of 263 bytes. Filling with 0x10 makes the payload look like marker bytes
    // throughout.
    for (std::size_t size : {0u, 1u, 2u, 18u, 52u, 254u}) {
        const Bytes payload(size, 0x10);
        const Bytes frame = WithPayload(1, 37, payload).ToBytes(kFramed);
        ASSERT_EQ(frame.size(), size + 1 + kFrameOverhead) << size;
        EXPECT_EQ(frame[2], kEditorAddress);
        EXPECT_EQ(frame[4], size + 1);
        EXPECT_EQ(frame[frame.size() - 3], kDle);
        EXPECT_EQ(frame[frame.size() - 2], kEtx);
        // XOR over the whole frame, check byte included, is zero because the check equals the XOR
        // of everything before it.
        EXPECT_EQ(FrameCheck(frame.data(), frame.size()), 0) << "check byte must cancel the XOR of the rest";
    }
}

struct ParserCase {
    const char* name;
    Bytes bytes;
    std::uint8_t address;
    std::uint8_t command;
    Bytes payload;
};

TEST(FrameParser, ParsesReceivedBuffers) {
    // In a rejected buffer the command is the buffer's first byte and the payload is what follows
    // byte 5, cut to the length or to the buffer's end. With length 9 in a 10-byte buffer, eight
    // payload bytes are called for but only AA 10 03 00 are there.
    const ParserCase cases[] = {
        {"device reply", Hex("10 02 01 00 03 40 AA BB 10 03 52"), 1, 0x40, Hex("AA BB")},
        {"wrong check byte is taken", Hex("10 02 01 00 03 40 AA BB 10 03 00"), 1, 0x40, Hex("AA BB")},
        {"any receiver is taken", Hex("10 02 01 7F 03 40 AA BB 10 03 2D"), 1, 0x40, Hex("AA BB")},
        {"address is the sender byte", Hex("10 02 05 00 01 10 10 03 15"), 5, 0x10, {}},
        {"empty payload", Hex("10 02 01 00 01 01 10 03 02"), 1, 0x01, {}},
        {"payload holding 10 03 ends by length", Hex("10 02 01 00 04 24 10 03 07 10 03 00"), 1, 0x24,
         Hex("10 03 07")},
        {"bytes past the length are left out", Hex("10 02 01 00 02 40 AA 10 03 55 10 03 00"), 1, 0x40, Hex("AA")},
        // Buffers that are not a whole frame: address 0, so the dispatch drops them.
        {"length points past the end", Hex("10 02 01 00 09 40 AA 10 03 00"), 0, 0x10, Hex("AA 10 03 00")},
        {"length 0", Hex("10 02 01 00 00 40 10 03 00"), 0, 0x10, {}},
        {"wrong start", Hex("55 02 01 00 02 40 AA 10 03 00"), 0, 0x55, Hex("AA")},
        {"wrong end", Hex("10 02 01 00 02 40 AA 10 04 00"), 0, 0x10, Hex("AA")},
        {"empty buffer", {}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const LCmd cmd(c.bytes, kFramed);
        EXPECT_EQ(cmd.Address(), c.address) << c.name;
        EXPECT_EQ(cmd.Command(), c.command) << c.name;
        EXPECT_EQ(cmd.Payload(), c.payload) << c.name;
    }
}

TEST(FrameParser, BufferShorterThanAFrameIsNeverFromTheDevice) {
    const Bytes reply = Hex("10 02 01 00 01 40 10 03 41");
    // Takes prefixes of 0 to 7 bytes from a valid 9-byte reply. From three bytes on they contain
    // the device's sender byte, which must not be taken as the address.
    for (std::size_t n = 0; n < kFrameOverhead; ++n) {
        const LCmd cmd(Bytes(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(n)), kFramed);
        EXPECT_NE(cmd.Address(), kDeviceAddress) << n << " bytes";
        EXPECT_LE(cmd.Payload().size(), n);
    }
}

TEST(FrameParser, TakesTheLengthOnlyWhenTheFrameHoldsIt) {
    // Tries every length byte against buffers of 8 to 40 bytes. The end marker stands at the end
    // of the buffer, not where the length would put it, so a frame with spare bytes in between is
    // still accepted.
    for (std::size_t n = kFrameOverhead; n <= 40; ++n) {
        for (unsigned len = 0; len <= 255; ++len) {
            Bytes buffer(n, 0xEE);
            buffer[0] = kDle;
            buffer[1] = kStx;
            buffer[2] = kDeviceAddress;
            buffer[4] = static_cast<std::uint8_t>(len);
            buffer[n - 3] = kDle;
            buffer[n - 2] = kEtx;
            const LCmd cmd(buffer, kFramed);
            // The length must cover at least the code, and with the 8 bytes of overhead must fit
            // the buffer. At n = 8 nothing fits, at n = 9 only length 1, at n = 40 lengths 1 to
            // 32.
            const bool fits = len >= 1 && len + kFrameOverhead <= n;
            EXPECT_EQ(cmd.Address(), fits ? kDeviceAddress : kEditorAddress) << "n " << n << " len " << len;
            if (fits) {
                EXPECT_EQ(cmd.Payload().size(), len - 1);
            }
            EXPECT_LE(cmd.Payload().size(), n);
        }
    }
}

TEST(FrameParser, UnframedModesTakeTheWholeBufferAsPayload) {
    const Bytes bytes = Hex("10 02 01 00 01 40 10 03 41");
    const std::uint8_t unframedModes[] = {0, 2, 255};
    for (std::uint8_t framed : unframedModes) {
        const LCmd cmd(bytes, framed);
        EXPECT_EQ(cmd.Payload(), bytes);
        EXPECT_EQ(cmd.Address(), 0);
        EXPECT_EQ(cmd.Command(), 0);
    }
}

// Random buffers, and random buffers dressed as frames: the sanitizer build
// catches any read outside the buffer.
TEST(FrameParser, HostileBuffersStayInBounds) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> size(0, 300);
    for (int round = 0; round < 20000; ++round) {
        Bytes buffer(size(random));
        for (auto& b : buffer) b = static_cast<std::uint8_t>(byte(random));
        // Every second round gets valid start and end markers, so that the parser goes on to the
        // random length byte instead of stopping at the first check. Buffers under four bytes stay
        // as they are, which keeps these writes inside the buffer.
        if (round % 2 == 1 && buffer.size() >= 4) {
            buffer[0] = kDle;
            buffer[1] = kStx;
            buffer[buffer.size() - 3] = kDle;
            buffer[buffer.size() - 2] = kEtx;
        }
        const LCmd cmd(buffer, kFramed);
        ASSERT_LE(cmd.Payload().size(), buffer.size());
        ASSERT_EQ(cmd.ToBytes(kFramed).size(), cmd.Payload().size() + 1 + kFrameOverhead);
    }
}

TEST(FrameRoundTrip, ParsingAWrittenFrameGivesTheCommandBack) {
    // The PEQ payload is 00 04 10 10 10 03 10 03, so end markers stand inside it and directly
    // before the real end. The last entry has the longest payload a frame can carry.
    const LCmd commands[] = {
        LCmd(1, 64),
        CM_MCS_CMD(1, 40, 3),
        CM_MCS_PEQ(1, 0, 4, 0x1010, 0x0310, 0x10, 3),
        CM_MCS_CMD(253, 184, 192, 168, 2, 1),
        WithPayload(1, 37, Bytes(52, 0x10)),
        WithPayload(1, 37, Bytes(254, 0x03)),
    };
    for (const auto& sent : commands) {
        const LCmd parsed(sent.ToBytes(kFramed), kFramed);
        // The address does not survive the trip: a frame is written with sender 0 and the parser
        // reads the sender, so receivers 1 and 253 both come back as 0.
        EXPECT_EQ(parsed.Address(), kEditorAddress) << "a parsed frame carries its sender";
        EXPECT_EQ(parsed.Command(), sent.Command());
        EXPECT_EQ(parsed.Payload(), sent.Payload());
        EXPECT_EQ(parsed.ToBytes(kFramed).size(), sent.ToBytes(kFramed).size());
    }
}

}  // namespace
}  // namespace qv8

/*
 * Builds command objects and compares the bytes they write with frames spelled out by hand. A
 * command class packs its constructor arguments into a payload, and ToBytes returns that payload
 * alone or wraps it in start bytes, addresses, length, code, end bytes and check byte. The
 * constants at the top are arguments shared by the tests, so their values reappear in the expected
 * hex. The later tests look at payload sizes, at the receiver address and at the largest EEPROM
 * write, which is parsed back through LCmd.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <sstream>
#include <string>

#include "protocol/Commands.h"
#include "support/Hex.h"

namespace qv8 {
namespace {

using test::Hex;

// Counts upwards from first at compile time. The sum is an int, so the cast brings it back to a
// byte, and a run past 0xFF would go on from 0x00. Sequence<50>(0x10) ends at 0x41, the last data
// byte expected in the page 3 frame.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> Sequence(std::uint8_t first) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

constexpr auto kSystemBlockData = Sequence<22>(0x00);
constexpr auto kLastPageData = Sequence<16>(0xA0);
constexpr auto kPageData = Sequence<50>(0x10);
// A blank-padded 7-character name, then image bytes 8 to 14.
constexpr std::array<std::uint8_t, 14> kNameBytes = {'K', 'T', 'V', ' ', '1', ' ', ' ',
                                                     0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};
constexpr Password kPassword = {'1', '2', '3', '4'};
// Distinct low and high bytes in every word, so byte order and choice show.
constexpr EchoWords kEcho = {.delay = 0x0102, .delay2 = 0x0304, .repeat = 0x0506, .repeat2 = 0x0708,
                             .gain = 0x090A, .dbl = 0x0B0C, .polarity = 0x0D0E, .stereo = 0x0F11};

// The command is stored as a plain LCmd, so ToBytes runs on that object. Whatever a command class
// wants in its frame must therefore already be held by the LCmd.
struct CommandCase {
    const char* name;
    LCmd cmd;
    Bytes frame;
};

TEST(Commands, EveryCommandClassWritesItsExactFrame) {
    // Each frame reads 10 02, sender 00, receiver, length, code, payload, 10 03, check. The length
    // counts the code and the payload, so one payload byte gives 02. The check is the XOR of the
    // bytes before it: 10 02 00 01 01 0F 10 03 gives 0E. Words go low byte first, so 300 (0x012C)
    // is written 2C 01.
    const CommandCase cases[] = {
        {"generic, no payload", CM_MCS_CMD(1, Code::Polling),
         Hex("10 02 00 01 01 0F 10 03 0E")},
        {"generic, one byte: slot page 3", CM_MCS_CMD(1, Code::ReadSlotPage, 3),
         Hex("10 02 00 01 02 28 03 10 03 29")},
        {"generic, two bytes", CM_MCS_CMD(1, Code::EqBypass, 5, 1),
         Hex("10 02 00 01 03 4B 05 01 10 03 4C")},
        {"generic, four bytes: new network address",
         CM_MCS_CMD(kNetworkModuleAddress, Code::SetNetworkAddress, 192, 168, 2, 1),
         Hex("10 02 00 FD 05 B8 C0 A8 02 01 10 03 2A")},
        {"MCU reset", CM_MCS_MCU_RESET(1),
         Hex("10 02 00 01 01 04 10 03 05")},
        {"read EEPROM: system block", CM_MCS_READ_EEPROM(1, 0, 22),
         Hex("10 02 00 01 04 19 00 00 16 10 03 0B")},
        {"read EEPROM: start low byte first", CM_MCS_READ_EEPROM(7, 0x0102, 9),
         Hex("10 02 00 07 04 19 02 01 09 10 03 11")},
        {"write EEPROM", CM_MCS_WRITE_EEPROM(1, 0x0304, kSystemBlockData),
         Hex("10 02 00 01 1A 1A 04 03 16 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 "
             "15 10 03 10")},
        {"download page 8: 16 data bytes", CM_MCS_DOWNLOAD(1, 8, 16, kLastPageData),
         Hex("10 02 00 01 13 25 08 10 A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF 10 03 2E")},
        {"download page 3: 50 data bytes", CM_MCS_DOWNLOAD(1, 3, 5, kPageData),
         Hex("10 02 00 01 35 25 03 05 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 23 24 25 "
             "26 27 28 29 2A 2B 2C 2D 2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 10 03 "
             "17")},
        {"preset name: 14 image bytes", CM_MCS_PRESETNAME(1, kNameBytes),
         Hex("10 02 00 01 0F 26 4B 54 56 20 31 20 20 10 20 30 40 50 60 70 10 03 71")},
        {"input selection: low byte", CM_MCS_IN_SEL(1, 0x0102),
         Hex("10 02 00 01 02 2B 02 10 03 2B")},
        {"unlock password", CM_MCS_PASS_SUBMIT(1, 0, kPassword),
         Hex("10 02 00 01 06 2D 00 31 32 33 34 10 03 2F")},
        {"set lock", CM_MCS_SET_LOCK(1, kPassword),
         Hex("10 02 00 01 05 2F 31 32 33 34 10 03 2E")},
        {"compressor", CM_MCS_COMP(1, 2, 0x0102, 0x0304, 0x0506, 0x0708),
         Hex("10 02 00 01 0A 30 02 02 01 04 03 06 05 08 07 10 03 30")},
        {"gate", CM_MCS_GATE(1, 3, 0x0102, 0x0304, 0x0506, 0x0708),
         Hex("10 02 00 01 0A 55 03 02 01 04 03 06 05 08 07 10 03 54")},
        {"low-pass", CM_MCS_LOW_PASS(1, 2, 300, 10),
         Hex("10 02 00 01 05 31 02 2C 01 0A 10 03 11")},
        {"high-pass", CM_MCS_HIGH_PASS(1, 0, 20, 18),
         Hex("10 02 00 01 05 32 00 14 00 12 10 03 31")},
        {"equaliser band", CM_MCS_PEQ(1, 5, 4, 0x0102, 300, 50, 2),
         Hex("10 02 00 01 09 33 05 04 02 01 2C 01 32 02 10 03 25")},
        {"gain", CM_MCS_GAIN(1, 3, 0x0203, 1),
         Hex("10 02 00 01 05 34 03 03 02 01 10 03 32")},
        {"mute", CM_MCS_MUTE(1, 9, 1),
         Hex("10 02 00 01 03 35 09 01 10 03 3E")},
        {"polarity", CM_MCS_POLARITY(1, 6, 1, 0),
         Hex("10 02 00 01 04 36 06 01 00 10 03 35")},
        {"limiter", CM_MCS_LIMIT(1, 4, 0x55),
         Hex("10 02 00 01 03 37 04 55 10 03 65")},
        {"delay", CM_MCS_DELAY(1, 7, 0x0A0B),
         Hex("10 02 00 01 04 38 07 0B 0A 10 03 3A")},
        {"work mode", CM_MCS_WORK_MODE(1, 3, 30),
         Hex("10 02 00 01 03 39 03 1E 10 03 27")},
        {"echo: delay word, low bytes of repeat, gain, double", CM_MCS_ECHO(1, kEcho),
         Hex("10 02 00 01 06 3B 02 01 06 0A 0C 10 03 3E")},
        {"echo 2: second delay word, low bytes of second repeat, stereo", CM_MCS_ECHO2(1, kEcho),
         Hex("10 02 00 01 05 44 04 03 08 11 10 03 5F")},
        {"reverb level", CM_MCS_RVB(1, 0x40),
         Hex("10 02 00 01 02 3C 40 10 03 7E")},
        {"auto-mute", CM_MCS_AUTO_MUTE(1, 1, 0x21),
         Hex("10 02 00 01 03 43 01 21 10 03 60")},
        {"reverb pre-delay", CM_MCS_RVB_PREDLY(1, 0x22),
         Hex("10 02 00 01 02 60 22 10 03 40")},
        {"reverb time", CM_MCS_RVB_TIME(1, 0x23),
         Hex("10 02 00 01 02 61 23 10 03 40")},
        {"effect level", CM_MCS_VOL_PERCENT(1, 5, 0x24),
         Hex("10 02 00 01 03 62 05 24 10 03 40")},
        {"feedback suppression", CM_MCS_FBT(1, 0, 3),
         Hex("10 02 00 01 03 63 00 03 10 03 63")},
        {"reverb stereo", CM_MCS_RVB_STEREO(1, 1),
         Hex("10 02 00 01 02 65 01 10 03 66")},
        {"reverb high-pass", CM_MCS_RVB_HP(1, 0x0123),
         Hex("10 02 00 01 03 66 23 01 10 03 47")},
        {"reverb low-pass", CM_MCS_RVB_LP(1, 0x0124),
         Hex("10 02 00 01 03 67 24 01 10 03 41")},
        {"pre-gain", CM_MCS_PRE_GAIN(1, 1, 0x0C),
         Hex("10 02 00 01 03 68 01 0C 10 03 66")},
        {"microphone gain", CM_MCS_MIC_GAIN(1, 3, 0x0D),
         Hex("10 02 00 01 03 69 03 0D 10 03 64")},
    };
    // A mismatch does not end the loop, so one run reports every wrong row by its name.
    for (const auto& c : cases) EXPECT_EQ(c.cmd.ToBytes(kFramed), c.frame) << c.name;
}

TEST(Commands, DownloadCarriesPageSlotAndTheGivenData) {
    // Page number and slot come before the data: 2 + 16 = 18 bytes for page 8, and 2 + 50 = 52 for
    // pages 0 to 7.
    EXPECT_EQ(CM_MCS_DOWNLOAD(1, 8, 16, kLastPageData).Payload().size(), 18u);
    for (std::uint8_t page = 0; page < 8; ++page) {
        const CM_MCS_DOWNLOAD cmd(1, page, 2, kPageData);
        // The size is asserted first because the next two checks index into the payload.
        ASSERT_EQ(cmd.Payload().size(), 52u) << "page " << int{page};
        EXPECT_EQ(cmd.Payload()[0], page);
        EXPECT_EQ(cmd.Payload()[1], 2);
    }
}

TEST(Commands, NetworkAddressGoesToTheNetworkModule) {
    const CM_MCS_CMD cmd(kNetworkModuleAddress, Code::SetNetworkAddress, 192, 168, 2, 1);
    // The receiver is not part of the payload, so it shows only in the framed form, as byte 3
    // after 10 02 and the sender.
    EXPECT_EQ(cmd.ToBytes(kPayloadOnly), Hex("C0 A8 02 01"));
    EXPECT_EQ(cmd.ToBytes(kFramed)[3], 253);
}

// The data length travels in one byte and the frame's length byte counts the
// whole payload, so a write never carries more than one frame can hold.
TEST(Commands, WriteEepromStaysWithinOneFrame) {
    // More data than one frame can take. The values wrap to 0 after 255, but up to index 255 each
    // byte equals its index, so the last byte sent tells where the data was cut.
    std::array<std::uint8_t, 300> data{};
    std::iota(data.begin(), data.end(), std::uint8_t{0});
    const CM_MCS_WRITE_EEPROM cmd(1, 0, data);
    // The length byte reaches 255 at most and counts the code, which leaves 254 payload bytes. Two
    // start bytes and the count take three of them, so 251 data bytes go out, with values 0 to
    // 250.
    ASSERT_EQ(cmd.Payload().size(), 254u);
    EXPECT_EQ(cmd.Payload()[2], 251);
    EXPECT_EQ(cmd.Payload().back(), 250);

    // This frame has the length byte at its maximum of 255, and the parser must still take all of
    // it.
    const LCmd parsed(cmd.ToBytes(kFramed), kFramed);
    EXPECT_EQ(parsed.Command(), Code::WriteEeprom);
    EXPECT_EQ(parsed.Payload(), cmd.Payload());
}

}  // namespace
}  // namespace qv8

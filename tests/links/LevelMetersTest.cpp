/*
 * Checks how a meter reply from the device becomes what the window shows: five meter levels with
 * position and decibel text, three compressor lamps and the input colours. Most tests build a
 * payload with MeterPayload or SameLevels and pass it to DecodeMeterReply together with the
 * compressor ratios, since a lamp depends on both. The helpers MeterPosition, MeanLevel,
 * CompressorLampOfOutput1 and DecodeInputColours are also called directly for their edge values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "links/LevelMeters.h"
#include "protocol/LCmd.h"

namespace qv8 {
namespace {

// A meter reply: eight levels of three bytes, three spare bytes, the flags.
Bytes MeterPayload(const std::array<Bytes, 8>& levels, std::uint8_t flags = 0) {
    Bytes payload;
    for (const Bytes& level : levels) payload.insert(payload.end(), level.begin(), level.end());
    // Eight levels take 24 bytes and the spare bytes three, which puts the flags at index 27.
    payload.insert(payload.end(), {0, 0, 0, flags});
    return payload;
}

Bytes SameLevels(const Bytes& level, std::uint8_t flags = 0) {
    std::array<Bytes, 8> levels;
    levels.fill(level);
    return MeterPayload(levels, flags);
}

// Zero ratios keep the lamps dark whatever the flags say, for tests that look at levels only.
constexpr std::array<std::uint16_t, 3> kNoCompressors{};

TEST(LevelMeters, LevelBytesGiveMeterPositionAndDecibelText) {
    struct Case {
        Bytes bytes;
        std::uint32_t level;
        int position;
        const char* text;
    };
    // The three bytes fill the top of a 32-bit level, high byte first, and 0 dB lies at 2 to the
    // power 27. So 00 80 00 is 2 to the power 23, four halvings of about 6.02 dB below that, or
    // -24.08. Silence has a finite text instead of minus infinity.
    const Case cases[] = {
        {{0x00, 0x80, 0x00}, 0x00800000u, 9, "-24.08"},
        {{0x00, 0x00, 0x00}, 0u, 0, "-282.55"},
        {{0xFF, 0xFF, 0xFF}, 0u, 0, "-282.55"},  // all bytes FF read as silence
        {{0xFF, 0xFF, 0xFE}, 0xFFFFFE00u, 10, "30.1"},
        {{0x01, 0x00, 0x00}, 0x01000000u, 10, "-18.06"},
        {{0x00, 0x00, 0x01}, 0x00000100u, 0, "-114.39"},
    };
    for (const Case& c : cases) {
        const MeterReading reading = DecodeMeterReply(SameLevels(c.bytes), kNoCompressors);
        // All eight values are equal, so meters that show a mean must give the same result as
        // those that show one value.
        for (const MeterLevel& meter : reading.meters) {
            EXPECT_EQ(meter.level, c.level) << c.text;
            EXPECT_EQ(meter.position, c.position) << c.text;
            EXPECT_EQ(meter.dbText, c.text);
        }
    }
}

TEST(LevelMeters, PositionCountsLeadingTableEntriesBelowTheLevel) {
    // Entry t passes while t - 34 < dB; the count stops at the first that fails.
    EXPECT_EQ(MeterPosition(-94.0), 0);
    // The comparison is strict: the first entry, -60, stands for -94 dB, so exactly -94 counts
    // nothing and -93.99 counts one.
    EXPECT_EQ(MeterPosition(-93.99), 1);
    EXPECT_EQ(MeterPosition(-34.0), 6);
    EXPECT_EQ(MeterPosition(-33.9), 7);
    EXPECT_EQ(MeterPosition(-22.0), 9);
    EXPECT_EQ(MeterPosition(-21.99), 10);
    // A comparison with NaN is false, so the count stops at the first entry.
    EXPECT_EQ(MeterPosition(std::nan("")), 0);
}

TEST(LevelMeters, MetersTakeTheirValuesAndMeansWithoutOverflow) {
    std::array<Bytes, 8> levels;
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = {static_cast<std::uint8_t>(k + 1), 0, 0};
    // The sum of these two needs 33 bits; cut to 32 bits and halved it would give 0x7FFFFE00.
    levels[2] = levels[3] = {0xFF, 0xFF, 0xFE};
    const MeterReading reading = DecodeMeterReply(MeterPayload(levels), kNoCompressors);
    EXPECT_EQ(reading.meters[0].level, 0x01000000u);
    EXPECT_EQ(reading.meters[1].level, 0xFFFFFE00u);  // mean of values 2 and 3, value 1 unused
    EXPECT_EQ(reading.meters[2].level, 0x05800000u);  // mean of 0x05000000 and 0x06000000
    EXPECT_EQ(reading.meters[3].level, 0x07000000u);
    EXPECT_EQ(reading.meters[4].level, 0x08000000u);
    EXPECT_EQ(MeanLevel(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
    // The mean of 3.5 is rounded down.
    EXPECT_EQ(MeanLevel(3, 4), 3u);
}

TEST(LevelMeters, ShortRepliesShowWhatTheyCarry) {
    const Bytes shortReply{0x00, 0x80, 0x00, 0x00, 0x80};  // value 0 whole, value 1 cut
    const MeterReading reading = DecodeMeterReply(shortReply, {5, 5, 5});
    EXPECT_EQ(reading.meters[0].position, 9);
    for (int i = 1; i < kLevelMeterCount; ++i) EXPECT_EQ(reading.meters[static_cast<std::size_t>(i)].position, 0);
    // The ratios are set, but the reply ends before the flags byte, so no lamp may light.
    EXPECT_EQ(reading.lamps, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(DecodeMeterReply({}, kNoCompressors).meters[4].level, 0u);
}

TEST(LevelMeters, CompressorLampsNeedTheirFlagAndARatio) {
    struct Case {
        std::uint8_t flags;
        std::array<std::uint16_t, 3> ratios;
        std::array<bool, 3> lit;
    };
    // A lamp needs its flag and a ratio other than 0: flags 0x0F with ratios 0, 0, 7 light the
    // third lamp only. The upper four bits light none.
    const Case cases[] = {
        {0x02, {5, 5, 5}, {true, false, false}},  // output 1's mask is 3
        {0x01, {5, 0, 0}, {true, false, false}},
        {0x02, {0, 5, 5}, {false, false, false}},  // ratio word 0: dark
        {0x0C, {5, 5, 5}, {false, true, true}},
        {0x0F, {0, 0, 7}, {false, false, true}},
        {0xF0, {5, 5, 5}, {false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeMeterReply(SameLevels({0, 0, 0}, c.flags), c.ratios).lamps, c.lit) << int(c.flags);
    }
    // The lamp reply reaches output 1 only.
    EXPECT_TRUE(CompressorLampOfOutput1(0x07, 1));
    // Here bit 0 alone decides, whereas in the meter reply 0x02 is enough to light output 1.
    EXPECT_FALSE(CompressorLampOfOutput1(0x06, 1));
    EXPECT_FALSE(CompressorLampOfOutput1(0x07, 0));
}

TEST(LevelMeters, InputColoursFollowTheirBits) {
    // Each input has its own bit, 0x02 for in1 and 0x04 for in2, so one may be active without the
    // other.
    const InputSourceColours colours = DecodeInputColours(0x04);
    EXPECT_EQ(colours.in1, kInputInactiveColour);
    EXPECT_EQ(colours.in2, kInputActiveColour);
    EXPECT_EQ(DecodeInputColours(0x02).in1, kInputActiveColour);
    EXPECT_EQ(DecodeInputColours(0x00).in2, kInputInactiveColour);
}

}  // namespace
}  // namespace qv8

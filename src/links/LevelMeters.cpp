/*
 * Turns meter reply bytes into what the meters, lamps and input captions show. DecodeMeterReply
 * builds eight raw levels, averages two pairs, and derives decibels, position and text for each of
 * the five results. For example, bytes 00 80 00 give 8388608, one sixteenth of full scale, so
 * about -24.08 dB, position 9 and the text -24.08. The functions keep no state between replies.
 */
#include "LevelMeters.h"

#include <cmath>
#include <cstdio>

#include "ReplyPayload.h"

namespace qv8 {

namespace {

constexpr std::array<int, 10> kLevelTable = {-60, -40, -25, -15, -10, -5, 0, 5, 9, 12};
constexpr int kLevelTableOffset = 34;  // dB between a table entry and the level it stands for
constexpr double kFullScale = 134217728.0;  // 2^27
// Keeps the logarithm finite for level 0, which comes out near -282.6 dB and so at position 0.
constexpr double kSilenceFloor = 0.000001;
constexpr std::size_t kFlagsByte = 27;
constexpr std::array<std::uint8_t, kCompressorLampCount> kLampMasks = {3, 4, 8};

}  // namespace

std::uint32_t MeterLevelValue(std::span<const std::uint8_t> payload, int k) {
    const ReplyPayload reply(payload);
    const auto first = static_cast<std::size_t>(3 * k);
    const std::uint8_t b0 = reply.Byte(first), b1 = reply.Byte(first + 1), b2 = reply.Byte(first + 2);
    if (b0 == 0xFF && b1 == 0xFF && b2 == 0xFF) return 0;
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8);
}

double LevelDecibels(std::uint32_t level) { return 20.0 * std::log10((level + kSilenceFloor) / kFullScale); }

int MeterPosition(double db) {
    int position = 0;
    for (int t : kLevelTable) {
        // Stopping at the first miss relies on the table rising. The comparison is strict: exactly
        // -34 dB passes six entries, and the seventh, 0 - 34, does not count.
        if (!(t - kLevelTableOffset < db)) break;
        ++position;
    }
    return position;
}

std::string DecibelText(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", std::trunc(db * 100.0) * 0.01);
    return text;
}

// Halving first keeps the sum within 32 bits; the last term restores the unit lost when both are
// odd: 3 and 5 give 1 + 2 + 1 = 4.
std::uint32_t MeanLevel(std::uint32_t a, std::uint32_t b) { return a / 2 + b / 2 + (a & b & 1u); }

MeterReading DecodeMeterReply(std::span<const std::uint8_t> payload,
                              const std::array<std::uint16_t, kCompressorLampCount>& compressorRatios) {
    std::array<std::uint32_t, 8> value{};
    for (int k = 0; k < 8; ++k) value[static_cast<std::size_t>(k)] = MeterLevelValue(payload, k);
    // Value 1 is not shown.
    const std::array<std::uint32_t, kLevelMeterCount> levels = {value[0], MeanLevel(value[2], value[3]),
                                                                MeanLevel(value[4], value[5]), value[6], value[7]};
    MeterReading reading;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double db = LevelDecibels(levels[i]);
        reading.meters[i] = {levels[i], MeterPosition(db), DecibelText(db)};
    }
    const std::uint8_t flags = ReplyPayload(payload).Byte(kFlagsByte);
    for (std::size_t j = 0; j < kLampMasks.size(); ++j) {
        reading.lamps[j] = (flags & kLampMasks[j]) != 0 && compressorRatios[j] != 0;
    }
    return reading;
}

bool CompressorLampOfOutput1(std::uint8_t flags, std::uint16_t output1Ratio) {
    return (flags & 1u) != 0 && output1Ratio != 0;
}

InputSourceColours DecodeInputColours(std::uint8_t flags) {
    return {(flags & 2u) != 0 ? kInputActiveColour : kInputInactiveColour,
            (flags & 4u) != 0 ? kInputActiveColour : kInputInactiveColour};
}

}  // namespace qv8

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace qv8 {

// The five level meters (microphone, music, outputs 1 to 3) and the three
// compressor lamps of outputs 1 to 3.
inline constexpr int kLevelMeterCount = 5;
inline constexpr int kCompressorLampCount = 3;

// One meter as the meter reply sets it.
struct MeterLevel {
    std::uint32_t level = 0;
    int position = 0;     // 0 to 10, from the level table
    std::string dbText;   // the hidden read-out label
    bool operator==(const MeterLevel&) const = default;
};

struct MeterReading {
    std::array<MeterLevel, kLevelMeterCount> meters{};
    std::array<bool, kCompressorLampCount> lamps{};
};

// Level value k (0 to 7) of a meter reply: bytes 3k, 3k + 1 and 3k + 2 as the
// top three bytes of a 32-bit number; all three 0xFF read as 0. Bytes the
// payload does not hold read as 0.
std::uint32_t MeterLevelValue(std::span<const std::uint8_t> payload, int k);
// 20 log10((level + 0.000001) / 2^27).
double LevelDecibels(std::uint32_t level);
// Leading entries t of the level table with t - 34 below dB: 0 to 10.
int MeterPosition(double db);
// dB × 100 truncated toward zero, × 0.01, as general text ("-24.08").
std::string DecibelText(double db);
// Mean of two levels, rounded down, without overflow.
std::uint32_t MeanLevel(std::uint32_t a, std::uint32_t b);

// Reply 64: eight levels of three bytes, three unused bytes, the compressor
// flags in byte 27. compressorRatios are the first compressor words of
// outputs 1 to 3 (channels 2 to 4); a lamp is lit when the flags hold a bit
// of its mask (3, 4, 8) and its ratio word is not 0. A short reply shows what
// it carries: what is missing reads as 0.
MeterReading DecodeMeterReply(std::span<const std::uint8_t> payload,
                              const std::array<std::uint16_t, kCompressorLampCount>& compressorRatios);

// Reply 65: only output 1's lamp follows it (bit 0, ratio word not 0).
bool CompressorLampOfOutput1(std::uint8_t flags, std::uint16_t output1Ratio);

// Reply 66: caption colours (0x00BBGGRR) of the two input-source buttons.
struct InputSourceColours {
    std::uint32_t in1 = 0;
    std::uint32_t in2 = 0;
};
inline constexpr std::uint32_t kInputActiveColour = 0x000000;    // black
inline constexpr std::uint32_t kInputInactiveColour = 0x00FFFF;  // yellow
InputSourceColours DecodeInputColours(std::uint8_t flags);

}  // namespace qv8

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv8::sim {

inline constexpr std::size_t kBlockSize = 415;
inline constexpr std::size_t kNameSize = 7;
using BlockBytes = std::array<std::uint8_t, kBlockSize>;

// Offsets of the setting block as the device holds it. Words are little-endian.
namespace BlockOffset {
inline constexpr std::size_t Name = 0;
inline constexpr std::size_t Input[2] = {7, 87};            // 80 bytes each
inline constexpr std::size_t Output[3] = {167, 225, 283};   // 58 bytes each, channels 2 to 4
inline constexpr std::size_t EffectBands = 341;             // 5 band slots
inline constexpr std::size_t EchoDelay = 371;
inline constexpr std::size_t EchoDelay2 = 373;
inline constexpr std::size_t EchoRepeat = 375;
inline constexpr std::size_t EchoRepeat2 = 377;
inline constexpr std::size_t EchoGain = 379;
inline constexpr std::size_t EchoDouble = 381;
inline constexpr std::size_t EchoPolarity = 383;
inline constexpr std::size_t EchoStereo = 385;
inline constexpr std::size_t RvbPreDelay = 387;
inline constexpr std::size_t RvbStereo = 389;
inline constexpr std::size_t RvbHighCut = 391;   // a low-pass frequency index
inline constexpr std::size_t RvbLowCut = 393;    // a high-pass frequency index
inline constexpr std::size_t RvbGain = 395;
inline constexpr std::size_t RvbTime = 397;
inline constexpr std::size_t RvbPolarity = 399;
inline constexpr std::size_t EffectLevel = 401;
inline constexpr std::size_t EffectLimit = 403;
inline constexpr std::size_t MuteWord = 405;
inline constexpr std::size_t WorkingStatus = 407;
inline constexpr std::size_t Carried1 = 409;
inline constexpr std::size_t Carried2 = 411;
inline constexpr std::size_t BypassMask = 413;
}  // namespace BlockOffset

// Within an input block.
namespace InputField {
inline constexpr std::size_t HighPassBand = 9;   // band slot 9: frequency word and slope in the type byte
inline constexpr std::size_t AutoMute = 60;
inline constexpr std::size_t Gain = 62;
inline constexpr std::size_t Limit = 64;
inline constexpr std::size_t Polarity = 66;
inline constexpr std::size_t Feedback = 68;
inline constexpr std::size_t InputSelect = 70;   // music input only
inline constexpr std::size_t Extra = 72;         // microphone gain/mute pairs, or the two pre-gains
}  // namespace InputField

// Within an output block.
namespace OutputField {
inline constexpr std::size_t HighPassFreq = 30;
inline constexpr std::size_t LowPassFreq = 32;
inline constexpr std::size_t HighPassSlope = 34;  // one byte
inline constexpr std::size_t LowPassSlope = 35;   // one byte
inline constexpr std::size_t Ratio = 36;          // then attack, release, threshold
inline constexpr std::size_t Mono = 44;
inline constexpr std::size_t Gain0 = 46;
inline constexpr std::size_t Gain1 = 48;
inline constexpr std::size_t Polarity0 = 50;
inline constexpr std::size_t Polarity1 = 52;
inline constexpr std::size_t Delay0 = 54;
inline constexpr std::size_t Delay1 = 56;
}  // namespace OutputField

inline constexpr std::size_t kBandSize = 6;  // gain word, frequency word, Q byte, type byte

// The device's current setting set: the 415-byte block it sends in its
// parameter pages, with the factory defaults and the live edits applied.
class SimSettingBlock {
public:
    SimSettingBlock() = default;
    explicit SimSettingBlock(const BlockBytes& bytes) : FBytes(bytes) {}

    static const SimSettingBlock& Factory();

    const BlockBytes& Bytes() const { return FBytes; }
    std::uint16_t Word(std::size_t offset) const;

    // Applies an edit command (43 to 105) to the block. False, with the block
    // unchanged, for a code that is no block edit, a short payload or a
    // channel, band or selector the device does not have.
    bool ApplyEdit(std::uint8_t command, std::span<const std::uint8_t> payload);

    void SetName(std::span<const std::uint8_t, kNameSize> name);
    void SetWorkingStatus(std::uint16_t status) { SetWord(BlockOffset::WorkingStatus, status); }

    bool operator==(const SimSettingBlock&) const = default;

private:
    void SetWord(std::size_t offset, std::uint16_t value);
    void SetBand(std::size_t offset, std::span<const std::uint8_t, kBandSize> band);
    // Offsets of a channel's fields; 0 when the channel has no such field.
    static std::size_t BandOffset(int ch, int band);
    static std::size_t GainOffset(int ch, int subChannel);
    static std::size_t PolarityOffset(int ch, int subChannel);
    static std::size_t DelayOffset(int selector);

    bool SetPeq(std::span<const std::uint8_t> p);
    bool SetCutFilter(std::uint8_t command, std::span<const std::uint8_t> p);
    bool SetCompressor(std::span<const std::uint8_t> p);
    bool SetMute(std::span<const std::uint8_t> p);
    bool SetLimit(std::span<const std::uint8_t> p);
    bool SetEcho(std::span<const std::uint8_t> p);
    bool SetEcho2(std::span<const std::uint8_t> p);
    bool SetInputWord(std::span<const std::uint8_t> p, std::size_t field);
    bool SetExtraByte(std::span<const std::uint8_t> p, int input, int count, int byteInPair);
    bool SetOutputMono(std::span<const std::uint8_t> p);
    bool SetBypassBit(std::span<const std::uint8_t> p);

    BlockBytes FBytes{};
};

}  // namespace qv8::sim

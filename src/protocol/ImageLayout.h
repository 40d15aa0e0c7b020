#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv8 {

inline constexpr std::size_t kImageSize = 422;        // the current setting set
inline constexpr std::size_t kBlockSize = 415;        // the same set as it travels in files and pages
inline constexpr std::size_t kPresetFlagCount = 16;
inline constexpr std::size_t kSystemBlockSize = 22;
inline constexpr std::size_t kPageSize = 50;
inline constexpr std::size_t kPageCount = 9;
inline constexpr std::size_t kLastPage = kPageCount - 1;
inline constexpr std::size_t kPageBufferSize = kPageSize * kPageCount;  // 450
// A setting set crosses the link as 8 full pages and a last one of 16 data
// bytes: 416 bytes, the leading byte and the 415-byte block.
inline constexpr std::size_t kLastPageDataSize = 16;
constexpr std::size_t PageDataSize(std::size_t page) { return page < kLastPage ? kPageSize : kLastPageDataSize; }
inline constexpr std::size_t kSlotCount = 17;         // 16 user slots and slot 17
inline constexpr std::size_t kScanAddressCount = 254;
inline constexpr std::size_t kNameLength = 7;
inline constexpr std::size_t kBandSlotSize = 6;
inline constexpr std::string_view kFileMarker = "****ZR-5V010****";

using Image = std::array<std::uint8_t, kImageSize>;
using SlotRecord = std::array<std::uint8_t, kImageSize>;
using SystemBlock = std::array<std::uint8_t, kSystemBlockSize>;

// Byte offsets within the parameter image. Words are little-endian.
namespace ImageOffset {
inline constexpr std::size_t Name = 1;
inline constexpr std::size_t InputBlock[2] = {8, 88};          // 80 bytes each
inline constexpr std::size_t OutputBlock[3] = {168, 228, 288};  // 60 bytes each, channels 2..4
inline constexpr std::size_t EffectBands = 348;                 // 5 band slots
inline constexpr std::size_t EchoDelay = 378;
inline constexpr std::size_t EchoDelay2 = 380;
inline constexpr std::size_t EchoRepeat = 382;
inline constexpr std::size_t EchoRepeat2 = 384;
inline constexpr std::size_t EchoGain = 386;
inline constexpr std::size_t EchoDouble = 388;
inline constexpr std::size_t EchoPolarity = 390;
inline constexpr std::size_t EchoStereo = 392;
inline constexpr std::size_t RvbPreDelay = 394;
inline constexpr std::size_t RvbStereo = 396;
inline constexpr std::size_t RvbHighCut = 398;  // reverb low-pass frequency index
inline constexpr std::size_t RvbLowCut = 400;   // reverb high-pass frequency index
inline constexpr std::size_t RvbGain = 402;
inline constexpr std::size_t RvbTime = 404;
inline constexpr std::size_t RvbPolarity = 406;
inline constexpr std::size_t EffectLevel = 408;
inline constexpr std::size_t EffectLimit = 410;
inline constexpr std::size_t MuteWord = 412;
inline constexpr std::size_t WorkingStatus = 414;
inline constexpr std::size_t Carried1 = 416;
inline constexpr std::size_t Carried2 = 418;
inline constexpr std::size_t EqBypassMask = 420;
}  // namespace ImageOffset

// Offsets within an input block (channels 0 and 1).
namespace InputOffset {
inline constexpr std::size_t Bands = 0;          // 10 band slots; slot 9 is the high-pass filter
inline constexpr std::size_t HighPassSlot = 9;
inline constexpr std::size_t AutoMute = 60;
inline constexpr std::size_t Gain = 62;
inline constexpr std::size_t Limit = 64;
inline constexpr std::size_t Polarity = 66;
inline constexpr std::size_t Feedback = 68;
inline constexpr std::size_t Word70 = 70;        // channel 1: input selection
inline constexpr std::size_t Extra = 72;         // channel 0: mic gain/mute pairs; channel 1: pre-gains at 72, 74
inline constexpr std::size_t Size = 80;
}  // namespace InputOffset

// Offsets within an output block (channels 2 to 4).
namespace OutputOffset {
inline constexpr std::size_t Bands = 0;          // 5 band slots
inline constexpr std::size_t LowPassSlope = 30;
inline constexpr std::size_t LowPassFreq = 32;
inline constexpr std::size_t HighPassSlope = 34;
inline constexpr std::size_t HighPassFreq = 36;
inline constexpr std::size_t Ratio = 38;
inline constexpr std::size_t Attack = 40;
inline constexpr std::size_t Release = 42;
inline constexpr std::size_t Threshold = 44;
inline constexpr std::size_t Mono = 46;
inline constexpr std::size_t Gain0 = 48;
inline constexpr std::size_t Gain1 = 50;
inline constexpr std::size_t Polarity0 = 52;
inline constexpr std::size_t Polarity1 = 54;
inline constexpr std::size_t Delay0 = 56;
inline constexpr std::size_t Delay1 = 58;
inline constexpr std::size_t Size = 60;
}  // namespace OutputOffset

// Bits of the mute word per mute selector.
namespace MuteSelector {
inline constexpr std::uint8_t All = 9;
inline constexpr std::uint8_t MainLeft = 2;
inline constexpr std::uint8_t MainRight = 8;
inline constexpr std::uint8_t Centre = 3;
inline constexpr std::uint8_t Sub = 4;
}  // namespace MuteSelector

// The mute-word bit of a selector, or -1 for a selector without one.
constexpr int MuteBit(int selector) {
    switch (selector) {
        case 9: return 0;
        case 0: return 1;
        case 1: return 2;
        case 2: return 3;
        case 8: return 4;
        case 3: return 5;
        case 4: return 6;
        default: return -1;
    }
}

inline std::uint8_t LowByte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
inline std::uint16_t ReadWord(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void WriteWord(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace qv8

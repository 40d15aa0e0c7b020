/*
 * Defines the command codes shared by both directions of the device link, and one small LCmd
 * subclass per kind of request, so that callers name a command and its arguments instead of
 * assembling bytes. The subclasses add only constructors and no fields; copying one into a plain
 * LCmd, as AwaitedReply does to keep a request for resending, therefore loses nothing. A code
 * without a class of its own can be built with CM_MCS_CMD.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "LCmd.h"

namespace qv8 {

// Command codes sent to the device and received from it.
namespace Code {
// These numbers are protocol values and must match the device. They are plain bytes and not an
// enum, so they pass directly as a command code, but the compiler accepts any other number in
// their place too. A code can differ in meaning by direction, as 36 and 66 do.
inline constexpr std::uint8_t Ack = 1;
inline constexpr std::uint8_t Edit = 2;            // a reply the editor ignores, whatever its payload names
inline constexpr std::uint8_t McuReset = 4;
inline constexpr std::uint8_t Polling = 15;
inline constexpr std::uint8_t Scan = 16;
inline constexpr std::uint8_t Release = 17;
inline constexpr std::uint8_t KeepAlive = 18;
inline constexpr std::uint8_t AfterFlags = 20;
inline constexpr std::uint8_t ReadEeprom = 25;
inline constexpr std::uint8_t WriteEeprom = 26;
inline constexpr std::uint8_t RecallSlot = 32;
inline constexpr std::uint8_t StoreSlot = 33;
inline constexpr std::uint8_t PresetFlags = 34;
inline constexpr std::uint8_t FactoryReset = 35;
inline constexpr std::uint8_t SelectSlot = 36;      // sent: select a slot; received: a current-set page
inline constexpr std::uint8_t Download = 37;
inline constexpr std::uint8_t PresetName = 38;
inline constexpr std::uint8_t ReadPage = 39;
inline constexpr std::uint8_t ReadSlotPage = 40;
inline constexpr std::uint8_t SlotName = 41;
inline constexpr std::uint8_t InputSelect = 43;
inline constexpr std::uint8_t LockStatus = 44;
inline constexpr std::uint8_t PassSubmit = 45;
inline constexpr std::uint8_t SetLock = 47;
inline constexpr std::uint8_t Compressor = 48;
inline constexpr std::uint8_t LowPass = 49;
inline constexpr std::uint8_t HighPass = 50;
inline constexpr std::uint8_t Peq = 51;
inline constexpr std::uint8_t Gain = 52;
inline constexpr std::uint8_t Mute = 53;
inline constexpr std::uint8_t Polarity = 54;
inline constexpr std::uint8_t Limit = 55;
inline constexpr std::uint8_t Delay = 56;
inline constexpr std::uint8_t WorkMode = 57;
// Carries only part of the echo settings; Echo2 carries the second delay, second repeat and stereo
// flag.
inline constexpr std::uint8_t Echo = 59;
inline constexpr std::uint8_t Reverb = 60;
inline constexpr std::uint8_t Meters = 64;
inline constexpr std::uint8_t Lamps = 65;
inline constexpr std::uint8_t MicMute = 66;          // sent: microphone mute; received: lamp colours
inline constexpr std::uint8_t AutoMute = 67;
inline constexpr std::uint8_t Echo2 = 68;
// The effect templates don't use this code; they send the stereo flag within Echo2.
inline constexpr std::uint8_t EchoStereo = 72;
inline constexpr std::uint8_t EqBypass = 75;
inline constexpr std::uint8_t OutputMono = 78;
inline constexpr std::uint8_t Identify = 82;
inline constexpr std::uint8_t Gate = 85;
inline constexpr std::uint8_t ReverbPreDelay = 96;
inline constexpr std::uint8_t ReverbTime = 97;
inline constexpr std::uint8_t VolPercent = 98;
inline constexpr std::uint8_t Feedback = 99;
inline constexpr std::uint8_t ReverbStereo = 101;
// Set from the image's RvbLowCut word, since a low cut is a high-pass filter; ReverbLowPass takes
// RvbHighCut in the same way.
inline constexpr std::uint8_t ReverbHighPass = 102;
inline constexpr std::uint8_t ReverbLowPass = 103;
inline constexpr std::uint8_t PreGain = 104;
inline constexpr std::uint8_t MicGain = 105;
inline constexpr std::uint8_t WorkingStatus = 106;
inline constexpr std::uint8_t NetworkModule = 176;
inline constexpr std::uint8_t SetNetworkAddress = 184;
}  // namespace Code

// The eight effect words from the echo delay to the echo stereo flag, in
// image order; CM_MCS_ECHO and CM_MCS_ECHO2 each carry some of them.
struct EchoWords {
    // The fields follow the image words from EchoDelay at 378 to EchoStereo at 392, two bytes
    // apart. Reordering them would break that match.
    std::uint16_t delay = 0;
    std::uint16_t delay2 = 0;
    // Held as a full word like in the image, but sent as one byte, so a value above 255 would
    // wrap: 300 goes out as 44.
    std::uint16_t repeat = 0;
    std::uint16_t repeat2 = 0;
    std::uint16_t gain = 0;
    std::uint16_t dbl = 0;
    // Neither echo command sends this word, so changing it here has no effect on their frames.
    std::uint16_t polarity = 0;
    std::uint16_t stereo = 0;
};

using Password = std::array<std::uint8_t, 4>;

// The generic command: any code with none, one, two or four payload bytes.
class CM_MCS_CMD : public LCmd {
public:
    // The code is not checked against the number of payload bytes; the caller must pick the
    // overload that suits the command.
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd);
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd, std::uint8_t b0);
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd, std::uint8_t b0, std::uint8_t b1);
    CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
               std::uint8_t b3);
};

class CM_MCS_MCU_RESET : public LCmd {
public:
    // Explicit, so a bare address byte can't turn into a reset command by implicit conversion.
    explicit CM_MCS_MCU_RESET(std::uint8_t addr);
};

class CM_MCS_READ_EEPROM : public LCmd {
public:
    // The length is one byte, so a single request can ask for at most 255 bytes; a larger area
    // takes several requests with start moved on each time.
    CM_MCS_READ_EEPROM(std::uint8_t addr, std::uint16_t start, std::uint8_t length);
};

class CM_MCS_WRITE_EEPROM : public LCmd {
public:
    // The length byte is the size of data; at most 251 bytes are taken, as
    // many as one frame can carry after the three header bytes.
    CM_MCS_WRITE_EEPROM(std::uint8_t addr, std::uint16_t start, std::span<const std::uint8_t> data);
};

class CM_MCS_DOWNLOAD : public LCmd {
public:
    // Page comes before slot. Both are bytes, so swapped arguments compile and address the wrong
    // place.
    CM_MCS_DOWNLOAD(std::uint8_t addr, std::uint8_t page, std::uint8_t slot, std::span<const std::uint8_t> data);
};

class CM_MCS_PRESETNAME : public LCmd {
public:
    // Always the 14 bytes that follow image byte 0: the name and 7 more.
    CM_MCS_PRESETNAME(std::uint8_t addr, std::span<const std::uint8_t, 14> imageBytes);
};

class CM_MCS_IN_SEL : public LCmd {
public:
    // Takes the whole selection word, as the image stores it for channel 1, and reduces it to a
    // byte itself.
    CM_MCS_IN_SEL(std::uint8_t addr, std::uint16_t selection);
};

class CM_MCS_PASS_SUBMIT : public LCmd {
public:
    // The fixed array type guarantees four bytes, which are sent as given, without any conversion.
    CM_MCS_PASS_SUBMIT(std::uint8_t addr, std::uint8_t type, const Password& password);
};

class CM_MCS_SET_LOCK : public LCmd {
public:
    CM_MCS_SET_LOCK(std::uint8_t addr, const Password& password);
};

class CM_MCS_COMP : public LCmd {
public:
    // The values are sent unconverted, so ratio is an index into CompressorRatios and not the
    // ratio itself: index 5 stands for 2.0.
    CM_MCS_COMP(std::uint8_t addr, std::uint8_t ch, std::uint16_t ratio, std::uint16_t attack,
                std::uint16_t release, std::uint16_t threshold);
};

class CM_MCS_GATE : public LCmd {
public:
    // Has the same parameters as CM_MCS_COMP and differs only in its code, so the compiler won't
    // notice one used for the other.
    CM_MCS_GATE(std::uint8_t addr, std::uint8_t ch, std::uint16_t ratio, std::uint16_t attack,
                std::uint16_t release, std::uint16_t threshold);
};

class CM_MCS_LOW_PASS : public LCmd {
public:
    // The slope must already be the device code from kSlopeCodes, not the list position:
    // Linkwitz-Riley at 12 dB/oct is entry 5 but code 17. The frequency is likewise an index, not
    // hertz.
    CM_MCS_LOW_PASS(std::uint8_t addr, std::uint8_t ch, std::uint16_t freqIndex, std::uint8_t slope);
};

class CM_MCS_HIGH_PASS : public LCmd {
public:
    CM_MCS_HIGH_PASS(std::uint8_t addr, std::uint8_t ch, std::uint16_t freqIndex, std::uint8_t slope);
};

class CM_MCS_PEQ : public LCmd {
public:
    // The Q position is the 0 to 100 index of kQTable, where 28 shows as 2.0, and type is one of
    // the FilterType codes.
    CM_MCS_PEQ(std::uint8_t addr, std::uint8_t ch, std::uint8_t band, std::uint16_t gainIndex,
               std::uint16_t freqIndex, std::uint8_t qPosition, std::uint8_t type);
};

class CM_MCS_GAIN : public LCmd {
public:
    CM_MCS_GAIN(std::uint8_t addr, std::uint8_t ch, std::uint16_t gain, std::uint8_t subChannel);
};

class CM_MCS_MUTE : public LCmd {
public:
    // Expects a mute selector, not a bit of the mute word: the right main output is selector 8,
    // although MuteBit gives it bit 4.
    CM_MCS_MUTE(std::uint8_t addr, std::uint8_t selector, std::uint8_t state);
};

class CM_MCS_POLARITY : public LCmd {
public:
    // ApplyEffectPreset reduces the stored word to 0 or 1 before passing it as state, and uses
    // channel 6 for the reverb.
    CM_MCS_POLARITY(std::uint8_t addr, std::uint8_t ch, std::uint8_t state, std::uint8_t subChannel);
};

class CM_MCS_LIMIT : public LCmd {
public:
    CM_MCS_LIMIT(std::uint8_t addr, std::uint8_t ch, std::uint8_t value);
};

class CM_MCS_DELAY : public LCmd {
public:
    // The delay stays a full word, unlike the one-byte value of CM_MCS_LIMIT.
    CM_MCS_DELAY(std::uint8_t addr, std::uint8_t selector, std::uint16_t delay);
};

class CM_MCS_WORK_MODE : public LCmd {
public:
    CM_MCS_WORK_MODE(std::uint8_t addr, std::uint8_t mode, std::uint8_t sineIndex);
};

class CM_MCS_ECHO : public LCmd {
public:
    // Echo delay (word), then the low bytes of repeat, gain and double.
    CM_MCS_ECHO(std::uint8_t addr, const EchoWords& echo);
};

class CM_MCS_ECHO2 : public LCmd {
public:
    // Second echo delay (word), then the low bytes of the second repeat and the stereo flag.
    CM_MCS_ECHO2(std::uint8_t addr, const EchoWords& echo);
};

class CM_MCS_RVB : public LCmd {
public:
    // Receives the low byte of the image's RvbGain word when a template is applied.
    CM_MCS_RVB(std::uint8_t addr, std::uint8_t level);
};

class CM_MCS_AUTO_MUTE : public LCmd {
public:
    CM_MCS_AUTO_MUTE(std::uint8_t addr, std::uint8_t ch, std::uint8_t value);
};

class CM_MCS_RVB_PREDLY : public LCmd {
public:
    CM_MCS_RVB_PREDLY(std::uint8_t addr, std::uint8_t preDelay);
};

class CM_MCS_RVB_TIME : public LCmd {
public:
    CM_MCS_RVB_TIME(std::uint8_t addr, std::uint8_t time);
};

class CM_MCS_VOL_PERCENT : public LCmd {
public:
    // For the effect channel this carries the EffectLevel word's low byte, 45 in every template.
    CM_MCS_VOL_PERCENT(std::uint8_t addr, std::uint8_t ch, std::uint8_t level);
};

class CM_MCS_FBT : public LCmd {
public:
    CM_MCS_FBT(std::uint8_t addr, std::uint8_t ch, std::uint8_t level);
};

class CM_MCS_RVB_STEREO : public LCmd {
public:
    CM_MCS_RVB_STEREO(std::uint8_t addr, std::uint8_t stereo);
};

class CM_MCS_RVB_HP : public LCmd {
public:
    // The index comes from RvbLowCut, not RvbHighCut; mixing them up would swap the two ends of
    // the reverb's band.
    CM_MCS_RVB_HP(std::uint8_t addr, std::uint16_t freqIndex);
};

class CM_MCS_RVB_LP : public LCmd {
public:
    CM_MCS_RVB_LP(std::uint8_t addr, std::uint16_t freqIndex);
};

class CM_MCS_PRE_GAIN : public LCmd {
public:
    // The gain is already a byte here, so a caller holding a word must reduce it first.
    CM_MCS_PRE_GAIN(std::uint8_t addr, std::uint8_t input, std::uint8_t gain);
};

class CM_MCS_MIC_GAIN : public LCmd {
public:
    CM_MCS_MIC_GAIN(std::uint8_t addr, std::uint8_t microphone, std::uint8_t gain);
};

}  // namespace qv8

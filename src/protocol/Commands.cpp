/*
 * Builds the payload of each outgoing command. Every constructor gives LCmd the receiver address
 * and a command code, then adds its arguments in a fixed order that is the byte layout the device
 * receives, so swapping two appends changes the meaning of the frame without any compile error.
 * Values are not range-checked here; callers convert them first, and where a wider word must fit
 * one byte only its low byte goes out. The finished object is complete once constructed and can be
 * passed to CommandSink as a plain LCmd.
 */
#include "Commands.h"

#include <algorithm>

namespace qv8 {

namespace {

// The frame's length byte counts the command byte, so one frame carries at
// most 254 payload bytes; EEPROM writes spend three of them on their header.
constexpr std::size_t kMaxEepromData = 254 - 3;

}  // namespace

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd) : LCmd(addr, cmd) {}

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd, std::uint8_t b0) : LCmd(addr, cmd) {
    Append(b0);
}

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd, std::uint8_t b0, std::uint8_t b1) : LCmd(addr, cmd) {
    Append(b0);
    Append(b1);
}

// The four-byte form is the longest generic one. Zero arguments still take up a byte, so the
// argument count alone fixes the payload length.
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t addr, std::uint8_t cmd, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                       std::uint8_t b3)
    : LCmd(addr, cmd) {
    Append(b0);
    Append(b1);
    Append(b2);
    Append(b3);
}

CM_MCS_MCU_RESET::CM_MCS_MCU_RESET(std::uint8_t addr) : LCmd(addr, Code::McuReset) {}

CM_MCS_READ_EEPROM::CM_MCS_READ_EEPROM(std::uint8_t addr, std::uint16_t start, std::uint8_t length)
    : LCmd(addr, Code::ReadEeprom) {
    AppendWord(start);
    Append(length);
}

CM_MCS_WRITE_EEPROM::CM_MCS_WRITE_EEPROM(std::uint8_t addr, std::uint16_t start, std::span<const std::uint8_t> data)
    : LCmd(addr, Code::WriteEeprom) {
    // Taking the smaller size keeps first() within the span and lets the length fit its byte. With
    // 300 bytes of data, 251 are written and the frame is full at 254 payload bytes; the other 49
    // are dropped silently, so a caller with more data must split it and advance start.
    const auto written = data.first(std::min(data.size(), kMaxEepromData));
    AppendWord(start);
    // The length comes from the shortened span, not from data, so it matches the bytes that
    // follow.
    Append(static_cast<std::uint8_t>(written.size()));
    FPayload.insert(FPayload.end(), written.begin(), written.end());
}

// The data is copied whole, with no length byte and no limit applied. A page sized by PageDataSize
// gives 52 payload bytes, or 18 for the last page.
CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(std::uint8_t addr, std::uint8_t page, std::uint8_t slot,
                                 std::span<const std::uint8_t> data)
    : LCmd(addr, Code::Download) {
    Append(page);
    Append(slot);
    FPayload.insert(FPayload.end(), data.begin(), data.end());
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(std::uint8_t addr, std::span<const std::uint8_t, 14> imageBytes)
    : LCmd(addr, Code::PresetName) {
    // The span's fixed extent makes the payload exactly 14 bytes, and assign replaces the payload
    // instead of adding to it.
    FPayload.assign(imageBytes.begin(), imageBytes.end());
}

CM_MCS_IN_SEL::CM_MCS_IN_SEL(std::uint8_t addr, std::uint16_t selection) : LCmd(addr, Code::InputSelect) {
    // Only the low byte travels: a selection of 0x0102 is sent as 2.
    Append(static_cast<std::uint8_t>(selection & 0xFF));
}

// The type byte precedes the four password bytes, five in all; CM_MCS_SET_LOCK sends the four
// alone.
CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(std::uint8_t addr, std::uint8_t type, const Password& password)
    : LCmd(addr, Code::PassSubmit) {
    Append(type);
    FPayload.insert(FPayload.end(), password.begin(), password.end());
}

CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(std::uint8_t addr, const Password& password) : LCmd(addr, Code::SetLock) {
    FPayload.assign(password.begin(), password.end());
}

CM_MCS_COMP::CM_MCS_COMP(std::uint8_t addr, std::uint8_t ch, std::uint16_t ratio, std::uint16_t attack,
                         std::uint16_t release, std::uint16_t threshold)
    : LCmd(addr, Code::Compressor) {
    Append(ch);
    // The words keep the order they have in an output block of the image, from Ratio to Threshold,
    // which makes nine payload bytes with the channel if each word takes two.
    AppendWords({ratio, attack, release, threshold});
}

CM_MCS_GATE::CM_MCS_GATE(std::uint8_t addr, std::uint8_t ch, std::uint16_t ratio, std::uint16_t attack,
                         std::uint16_t release, std::uint16_t threshold)
    : LCmd(addr, Code::Gate) {
    Append(ch);
    AppendWords({ratio, attack, release, threshold});
}

// The frequency goes before the slope here, while the image stores the slope first (LowPassSlope
// at 30, LowPassFreq at 32), so the image bytes can't be copied straight into the frame.
CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(std::uint8_t addr, std::uint8_t ch, std::uint16_t freqIndex, std::uint8_t slope)
    : LCmd(addr, Code::LowPass) {
    Append(ch);
    AppendWord(freqIndex);
    Append(slope);
}

CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(std::uint8_t addr, std::uint8_t ch, std::uint16_t freqIndex, std::uint8_t slope)
    : LCmd(addr, Code::HighPass) {
    Append(ch);
    AppendWord(freqIndex);
    Append(slope);
}

// After channel and band come the parts of an image band slot. The last template band, with words
// 120, 281 and (4 << 8) | 10, splits into gain 120, frequency index 281, Q position 10 and type 4.
CM_MCS_PEQ::CM_MCS_PEQ(std::uint8_t addr, std::uint8_t ch, std::uint8_t band, std::uint16_t gainIndex,
                       std::uint16_t freqIndex, std::uint8_t qPosition, std::uint8_t type)
    : LCmd(addr, Code::Peq) {
    Append(ch);
    Append(band);
    AppendWord(gainIndex);
    AppendWord(freqIndex);
    Append(qPosition);
    Append(type);
}

CM_MCS_GAIN::CM_MCS_GAIN(std::uint8_t addr, std::uint8_t ch, std::uint16_t gain, std::uint8_t subChannel)
    : LCmd(addr, Code::Gain) {
    Append(ch);
    AppendWord(gain);
    Append(subChannel);
}

CM_MCS_MUTE::CM_MCS_MUTE(std::uint8_t addr, std::uint8_t selector, std::uint8_t state) : LCmd(addr, Code::Mute) {
    Append(selector);
    Append(state);
}

CM_MCS_POLARITY::CM_MCS_POLARITY(std::uint8_t addr, std::uint8_t ch, std::uint8_t state, std::uint8_t subChannel)
    : LCmd(addr, Code::Polarity) {
    Append(ch);
    Append(state);
    Append(subChannel);
}

CM_MCS_LIMIT::CM_MCS_LIMIT(std::uint8_t addr, std::uint8_t ch, std::uint8_t value) : LCmd(addr, Code::Limit) {
    Append(ch);
    Append(value);
}

CM_MCS_DELAY::CM_MCS_DELAY(std::uint8_t addr, std::uint8_t selector, std::uint16_t delay) : LCmd(addr, Code::Delay) {
    Append(selector);
    AppendWord(delay);
}

// Both bytes are sent whatever the mode is, so the sine index needs a value even when the mode has
// no use for it.
CM_MCS_WORK_MODE::CM_MCS_WORK_MODE(std::uint8_t addr, std::uint8_t mode, std::uint8_t sineIndex)
    : LCmd(addr, Code::WorkMode) {
    Append(mode);
    Append(sineIndex);
}

// For the first effect template this gives delay 200, then the bytes 52, 75 and 0. The second
// delay, second repeat and stereo flag need CM_MCS_ECHO2 as well.
CM_MCS_ECHO::CM_MCS_ECHO(std::uint8_t addr, const EchoWords& echo) : LCmd(addr, Code::Echo) {
    AppendWord(echo.delay);
    Append(static_cast<std::uint8_t>(echo.repeat & 0xFF));
    Append(static_cast<std::uint8_t>(echo.gain & 0xFF));
    Append(static_cast<std::uint8_t>(echo.dbl & 0xFF));
}

// The same template gives delay 189, then 56 and 0 here.
CM_MCS_ECHO2::CM_MCS_ECHO2(std::uint8_t addr, const EchoWords& echo) : LCmd(addr, Code::Echo2) {
    AppendWord(echo.delay2);
    Append(static_cast<std::uint8_t>(echo.repeat2 & 0xFF));
    Append(static_cast<std::uint8_t>(echo.stereo & 0xFF));
}

CM_MCS_RVB::CM_MCS_RVB(std::uint8_t addr, std::uint8_t level) : LCmd(addr, Code::Reverb) { Append(level); }

CM_MCS_AUTO_MUTE::CM_MCS_AUTO_MUTE(std::uint8_t addr, std::uint8_t ch, std::uint8_t value)
    : LCmd(addr, Code::AutoMute) {
    Append(ch);
    Append(value);
}

CM_MCS_RVB_PREDLY::CM_MCS_RVB_PREDLY(std::uint8_t addr, std::uint8_t preDelay) : LCmd(addr, Code::ReverbPreDelay) {
    Append(preDelay);
}

CM_MCS_RVB_TIME::CM_MCS_RVB_TIME(std::uint8_t addr, std::uint8_t time) : LCmd(addr, Code::ReverbTime) {
    Append(time);
}

CM_MCS_VOL_PERCENT::CM_MCS_VOL_PERCENT(std::uint8_t addr, std::uint8_t ch, std::uint8_t level)
    : LCmd(addr, Code::VolPercent) {
    Append(ch);
    Append(level);
}

CM_MCS_FBT::CM_MCS_FBT(std::uint8_t addr, std::uint8_t ch, std::uint8_t level) : LCmd(addr, Code::Feedback) {
    Append(ch);
    Append(level);
}

CM_MCS_RVB_STEREO::CM_MCS_RVB_STEREO(std::uint8_t addr, std::uint8_t stereo) : LCmd(addr, Code::ReverbStereo) {
    Append(stereo);
}

CM_MCS_RVB_HP::CM_MCS_RVB_HP(std::uint8_t addr, std::uint16_t freqIndex) : LCmd(addr, Code::ReverbHighPass) {
    AppendWord(freqIndex);
}

// The index stays a word because it can exceed a byte: most templates use 300, which would become
// 44 if cut to its low byte.
CM_MCS_RVB_LP::CM_MCS_RVB_LP(std::uint8_t addr, std::uint16_t freqIndex) : LCmd(addr, Code::ReverbLowPass) {
    AppendWord(freqIndex);
}

CM_MCS_PRE_GAIN::CM_MCS_PRE_GAIN(std::uint8_t addr, std::uint8_t input, std::uint8_t gain)
    : LCmd(addr, Code::PreGain) {
    Append(input);
    Append(gain);
}

CM_MCS_MIC_GAIN::CM_MCS_MIC_GAIN(std::uint8_t addr, std::uint8_t microphone, std::uint8_t gain)
    : LCmd(addr, Code::MicGain) {
    Append(microphone);
    Append(gain);
}

}  // namespace qv8

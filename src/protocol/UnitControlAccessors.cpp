// The getters and setters of the parameter model. Every setter stores its
// arguments, then (unless the main window has set no-send) builds the command
// from the same arguments and hands it to the main window.
#include "LUnitControl.h"
#include "Scales.h"

namespace qv8 {

namespace {

constexpr int kInputPeqBands = 9;   // an input's tenth slot is its high-pass filter
constexpr int kOutputPeqBands = 5;  // outputs and the effect channel

// Getter selectors of the outputs: 7 and 8 the main output's two sides,
// 3 the centre and 4 the subwoofer.
constexpr int kMainLeft = 7;
constexpr int kMainRight = 8;
constexpr int kCentre = 3;
constexpr int kSub = 4;

bool IsInput(int ch) { return ch == Channel::Mic || ch == Channel::Music; }
// Relies on main, centre and subwoofer having consecutive numbers, as does the subtraction in
// OutputField.
bool IsOutput(int ch) { return ch >= Channel::Main && ch <= Channel::Sub; }

// The channel indexes the table unchecked, so it must be an input; where it comes from a caller,
// IsInput is tested first.
std::size_t InputField(int ch, std::size_t field) {
    return ImageOffset::InputBlock[static_cast<std::size_t>(ch)] + field;
}
// Valid for output channels only: a number below main would wrap to a huge index.
std::size_t OutputField(int ch, std::size_t field) {
    return ImageOffset::OutputBlock[static_cast<std::size_t>(ch - Channel::Main)] + field;
}

// The field of an output channel for sub-channel 0 or (any non-zero) 1.
std::size_t OutputSubField(int ch, int subChannel, std::size_t field0, std::size_t field1) {
    // The channel is not checked here; SetGain and SetPolarity both test IsOutput before they
    // call.
    return OutputField(ch, subChannel != 0 ? field1 : field0);
}

// The output field an output selector names, or 0 for another selector.
std::size_t OutputSelectorField(int selector, std::size_t field0, std::size_t field1) {
    // Both main sides share one block and differ in the field, while centre and subwoofer use the
    // first field. Main's own channel number, 2, is no selector and ends in the default case.
    switch (selector) {
        case kMainLeft: return OutputField(Channel::Main, field0);
        case kMainRight: return OutputField(Channel::Main, field1);
        case kCentre: return OutputField(Channel::Centre, field0);
        case kSub: return OutputField(Channel::Sub, field0);
        default: return 0;
    }
}

// Reverb and unknown channels have 0 bands, which makes IsPeqBand refuse any band number for them.
// An input's high-pass slot is left out too, so the band setters cannot overwrite it.
int PeqBandCount(int ch) {
    if (IsInput(ch)) return kInputPeqBands;
    if (IsOutput(ch) || ch == Channel::Effect) return kOutputPeqBands;
    return 0;
}
bool IsPeqBand(int ch, int band) { return band >= 0 && band < PeqBandCount(ch); }

// Image byte 0 is no parameter, so offset 0 stands for "no such field":
// it reads as 0 and takes no store.
std::uint16_t LoadWord(const Image& image, std::size_t offset) {
    return offset != 0 ? ReadWord(&image[offset]) : std::uint16_t{0};
}
// Skipping the store does not stop the command: setters such as SetGain and SetDelay still send
// when the channel or selector has no field.
void StoreWord(Image& image, std::size_t offset, std::uint16_t value) {
    if (offset != 0) WriteWord(&image[offset], value);
}
std::uint8_t LoadByte(const Image& image, std::size_t offset) { return offset != 0 ? image[offset] : std::uint8_t{0}; }
void StoreByte(Image& image, std::size_t offset, std::uint8_t value) {
    if (offset != 0) image[offset] = value;
}

// Keeps the low eight bits, so -1 becomes 255 and 256 becomes 0. Range checks must be made on the
// int, before this.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// Pre-gains of the music input and gain/mute pairs of the four microphones.
std::size_t PreGainOffset(int input) {
    // An input outside 0 and 1 gets the offset that reads as 0 and takes no store. Pre-gains stand
    // two bytes apart, so input 1 is at Extra + 2.
    if (input < 0 || input > 1) return 0;
    return InputField(Channel::Music, InputOffset::Extra + 2 * static_cast<std::size_t>(input));
}
std::size_t MicOffset(int mic, std::size_t which) {
    // Each microphone has a gain byte followed by its mute byte. Mic 3's mute is at 2 x 3 + 1 = 7,
    // the last of the eight extra bytes.
    if (mic < 0 || mic > 3) return 0;
    return InputField(Channel::Mic, InputOffset::Extra + 2 * static_cast<std::size_t>(mic) + which);
}
constexpr std::size_t kMicGain = 0;
constexpr std::size_t kMicMute = 1;

// These two add the channel test that InputField and OutputField lack, so a wrong channel reads as
// 0 instead of reaching outside the block tables.
std::size_t InputWordOffset(int ch, std::size_t field) { return IsInput(ch) ? InputField(ch, field) : 0; }
std::size_t OutputWordOffset(int ch, std::size_t field) { return IsOutput(ch) ? OutputField(ch, field) : 0; }

// A cut filter of an output as the 6-byte record: frequency word and slope code.
BandSlot CutRecord(const Image& image, int ch, std::size_t slopeField, std::size_t freqField) {
    // Another channel gets a default record. For an output, gain and Q are filled with 0, since
    // the cut filter stores neither.
    if (!IsOutput(ch)) return {};
    return {0, ReadWord(&image[OutputField(ch, freqField)]), 0, LowByte(ReadWord(&image[OutputField(ch, slopeField)]))};
}
void StoreCutRecord(Image& image, int ch, std::size_t slopeField, std::size_t freqField, const BandSlot& record) {
    // Takes just the frequency and the type, which holds the slope code; the record's gain and Q
    // are dropped. The slope byte is widened to a word, the form in which CutRecord reads it.
    if (!IsOutput(ch)) return;
    WriteWord(&image[OutputField(ch, freqField)], record.freq);
    WriteWord(&image[OutputField(ch, slopeField)], record.type);
}

// A bypassed band goes out flat (0 dB peak) while the image keeps its real
// gain and type, so clearing the bypass restores the band.
CM_MCS_PEQ PeqCommand(std::uint8_t addr, int ch, int band, const BandSlot& slot, bool bypass) {
    // Works from the caller's slot and flag, not from the image, so the setters can send for a
    // band that was not stored. BandAsSent applies the same rule to stored bands; keep the two
    // alike.
    const std::uint16_t gain = bypass ? static_cast<std::uint16_t>(kGainIndex0dB) : slot.gain;
    const std::uint8_t type = bypass ? FilterType::Peak : slot.type;
    return CM_MCS_PEQ(addr, Byte(ch), Byte(band), gain, slot.freq, slot.q, type);
}

}  // namespace

// --- Offsets by selector ---

std::size_t LUnitControl::GainOffset(int selector) {
    // Inputs and the effect channel are their own selectors; outputs go by 7, 8, 3 and 4. For
    // centre and subwoofer the selector equals the channel number, so just main needs the separate
    // pair.
    if (IsInput(selector)) return InputField(selector, InputOffset::Gain);
    if (selector == Channel::Effect) return ImageOffset::EffectLevel;
    return OutputSelectorField(selector, OutputOffset::Gain0, OutputOffset::Gain1);
}

// Inputs and the effect channel have no delay word, so their numbers end at offset 0, and GetDelay
// returns 0 for them.
std::size_t LUnitControl::DelayOffset(int selector) {
    return OutputSelectorField(selector, OutputOffset::Delay0, OutputOffset::Delay1);
}

// The effect channel's polarity is the echo's, while reverb is a selector of its own with its own
// word.
std::size_t LUnitControl::PolarityOffset(int selector) {
    if (IsInput(selector)) return InputField(selector, InputOffset::Polarity);
    if (selector == Channel::Effect) return ImageOffset::EchoPolarity;
    if (selector == Channel::Reverb) return ImageOffset::RvbPolarity;
    return OutputSelectorField(selector, OutputOffset::Polarity0, OutputOffset::Polarity1);
}

// --- Getters ---

std::uint16_t LUnitControl::GetGain(int selector) const { return LoadWord(FImage, GainOffset(selector)); }
// An input outside 0 and 1 also gives 0, so a caller cannot tell a wrong number from a stored
// zero. The same holds for the microphone and delay getters below.
std::uint8_t LUnitControl::GetPreGain(int input) const { return LoadByte(FImage, PreGainOffset(input)); }
std::uint8_t LUnitControl::GetMicGain(int mic) const { return LoadByte(FImage, MicOffset(mic, kMicGain)); }
std::uint8_t LUnitControl::GetMicMute(int mic) const { return LoadByte(FImage, MicOffset(mic, kMicMute)); }
std::uint16_t LUnitControl::GetDelay(int selector) const { return LoadWord(FImage, DelayOffset(selector)); }

// Uses the same offset as the live band but reads from the default image, so the slot is put
// together by hand: gain at byte 0, frequency at 2, Q at 4 and type at 5.
BandSlot LUnitControl::GetDefaultPeqBand(int ch, int band) {
    if (!IsPeqBand(ch, band)) return {};
    const Image& defaults = DefaultImage();
    const std::size_t offset = BandOffset(ch, band);
    return {ReadWord(&defaults[offset]), ReadWord(&defaults[offset + 2]), defaults[offset + 4], defaults[offset + 5]};
}

// Returns the stored gain and type even while the band is bypassed; GetPeqBypass tells whether the
// device was given a flat band instead.
BandSlot LUnitControl::GetPeqBand(int ch, int band) const {
    if (!IsPeqBand(ch, band)) return {};
    return ReadBand(BandOffset(ch, band));
}

// The test comes before the lookup because both numbers index FBypass directly.
std::uint8_t LUnitControl::GetPeqBypass(int ch, int band) const {
    if (!IsPeqBand(ch, band)) return 0;
    return FBypass[static_cast<std::size_t>(ch)][static_cast<std::size_t>(band)];
}

// Any channel that is not an input reads the effect channel's limit; SetLimit chooses its word in
// the same way.
std::uint8_t LUnitControl::GetLimit(int ch) const {
    const std::size_t offset = IsInput(ch) ? InputField(ch, InputOffset::Limit) : ImageOffset::EffectLimit;
    return LowByte(Word(offset));
}

CompressorWords LUnitControl::GetComp(int ch) const {
    if (!IsOutput(ch)) return {};
    return {Word(OutputField(ch, OutputOffset::Ratio)), Word(OutputField(ch, OutputOffset::Attack)),
            Word(OutputField(ch, OutputOffset::Release)), Word(OutputField(ch, OutputOffset::Threshold))};
}

// An input keeps its filter as a whole band slot, an output as two separate words. Both come back
// as a BandSlot with the slope code in type, so callers need not tell them apart.
BandSlot LUnitControl::GetHighPass(int ch) const {
    if (IsInput(ch)) return ReadBand(BandOffset(ch, InputOffset::HighPassSlot));
    return CutRecord(FImage, ch, OutputOffset::HighPassSlope, OutputOffset::HighPassFreq);
}

// An input has no low-pass field, so CutRecord hands back a default record for it.
BandSlot LUnitControl::GetLowPass(int ch) const {
    return CutRecord(FImage, ch, OutputOffset::LowPassSlope, OutputOffset::LowPassFreq);
}

bool LUnitControl::GetPolarity(int selector) const { return LoadWord(FImage, PolarityOffset(selector)) != 0; }

// The sign is tested before the shift, because shifting by a negative count is undefined. With bit
// 3 and a mute word of 0x0008 the shift leaves 1, so the result is true.
bool LUnitControl::GetMute(int selector) const {
    const int bit = MuteBit(selector);
    return bit >= 0 && ((Word(ImageOffset::MuteWord) >> bit) & 1) != 0;
}

std::uint16_t LUnitControl::GetAutoMute(int ch) const {
    return LoadWord(FImage, InputWordOffset(ch, InputOffset::AutoMute));
}
std::uint8_t LUnitControl::GetFbt(int ch) const {
    return LowByte(LoadWord(FImage, InputWordOffset(ch, InputOffset::Feedback)));
}
std::uint16_t LUnitControl::GetOutputMono(int ch) const {
    return LoadWord(FImage, OutputWordOffset(ch, OutputOffset::Mono));
}
// The selection is kept once, in the music input's block, which is why there is no channel
// argument.
std::uint16_t LUnitControl::GetInputSelect() const { return Word(InputField(Channel::Music, InputOffset::Word70)); }
std::uint16_t LUnitControl::GetEqBypassMask() const { return Word(ImageOffset::EqBypassMask); }

std::uint16_t LUnitControl::GetEchoDelay() const { return Word(ImageOffset::EchoDelay); }
std::uint16_t LUnitControl::GetEchoDelay2() const { return Word(ImageOffset::EchoDelay2); }
std::uint16_t LUnitControl::GetEchoRepeat() const { return Word(ImageOffset::EchoRepeat); }
std::uint16_t LUnitControl::GetEchoRepeat2() const { return Word(ImageOffset::EchoRepeat2); }
std::uint16_t LUnitControl::GetEchoGain() const { return Word(ImageOffset::EchoGain); }
std::uint16_t LUnitControl::GetEchoDouble() const { return Word(ImageOffset::EchoDouble); }
std::uint16_t LUnitControl::GetEchoStereo() const { return Word(ImageOffset::EchoStereo); }

// The values are matched to the fields of EchoWords by position. They are all 16-bit words, so two
// swapped entries would compile without complaint and send wrong echo settings.
EchoWords LUnitControl::GetEchoWords() const {
    return {GetEchoDelay(),  GetEchoDelay2(), GetEchoRepeat(),                 GetEchoRepeat2(),
            GetEchoGain(),   GetEchoDouble(), Word(ImageOffset::EchoPolarity), GetEchoStereo()};
}

std::uint16_t LUnitControl::GetRvbPreDelay() const { return Word(ImageOffset::RvbPreDelay); }
std::uint16_t LUnitControl::GetRvbStereo() const { return Word(ImageOffset::RvbStereo); }
// The names cross over because a low pass cuts the highs: it is stored as the high cut, and the
// high pass below as the low cut.
std::uint16_t LUnitControl::GetRvbLowPass() const { return Word(ImageOffset::RvbHighCut); }
std::uint16_t LUnitControl::GetRvbHighPass() const { return Word(ImageOffset::RvbLowCut); }
std::uint16_t LUnitControl::GetRvb() const { return Word(ImageOffset::RvbGain); }
std::uint16_t LUnitControl::GetRvbTime() const { return Word(ImageOffset::RvbTime); }
std::uint16_t LUnitControl::GetEffectLevel() const { return Word(ImageOffset::EffectLevel); }

// --- Setters that send ---

void LUnitControl::SetGain(int ch, std::uint16_t gain, int subChannel) {
    // Channels 2..4 choose their word by sub-channel; the others are their own selector.
    std::size_t offset = 0;
    // GainOffset cannot serve outputs here: it expects selectors 7 and 8 for main, while this
    // method gets channel 2 with a sub-channel.
    if (IsOutput(ch)) {
        offset = OutputSubField(ch, subChannel, OutputOffset::Gain0, OutputOffset::Gain1);
    } else if (IsInput(ch) || ch == Channel::Effect) {
        offset = GainOffset(ch);
    }
    // For a channel without a gain the offset is still 0 and nothing is stored, yet the command
    // below goes out.
    StoreWord(FImage, offset, gain);
    if (ch == Channel::Effect) {
        // The image keeps the full word, but the percent command carries the low byte, so only
        // levels up to 255 arrive whole.
        Send(CM_MCS_VOL_PERCENT(Address(), Byte(Channel::Effect), LowByte(gain)), kMayMerge);
    } else {
        Send(CM_MCS_GAIN(Address(), Byte(ch), gain, Byte(subChannel)), kMayMerge);
    }
}

void LUnitControl::SetPreGain(int input, std::uint8_t gain) {
    StoreByte(FImage, PreGainOffset(input), gain);
    Send(CM_MCS_PRE_GAIN(Address(), Byte(input), gain), kMayMerge);
}

void LUnitControl::SetMicGain(int mic, std::uint8_t gain) {
    StoreByte(FImage, MicOffset(mic, kMicGain), gain);
    Send(CM_MCS_MIC_GAIN(Address(), Byte(mic), gain), kMayMerge);
}

void LUnitControl::SetMicMute(int mic, std::uint8_t mute) {
    StoreByte(FImage, MicOffset(mic, kMicMute), mute);
    SendViaMute(CM_MCS_CMD(Address(), Code::MicMute, Byte(mic), mute), kMayMerge);
}

// One selector number serves both as the lookup key and as the command's argument: 7 or 8 for the
// main sides, 3 for the centre, 4 for the subwoofer.
void LUnitControl::SetDelay(int selector, std::uint16_t delay) {
    StoreWord(FImage, DelayOffset(selector), delay);
    Send(CM_MCS_DELAY(Address(), Byte(selector), delay), kMayMerge);
}

// Keeps the real band and the bypass flag apart, which is what lets BandAsSent flatten a band
// later without losing its values. An unknown channel or band changes nothing, and the test also
// protects the FBypass indexes.
void LUnitControl::StorePeqBand(int ch, int band, const BandSlot& slot, bool bypass) {
    if (!IsPeqBand(ch, band)) return;
    WriteBand(BandOffset(ch, band), slot);
    FBypass[static_cast<std::size_t>(ch)][static_cast<std::size_t>(band)] = bypass ? 1 : 0;
}

// Differs from SetPeqBandNow in the merge argument alone: this command may be merged, so a step on
// the way to the final value may never reach the device.
void LUnitControl::SetPeqBand(int ch, int band, const BandSlot& slot, bool bypass) {
    StorePeqBand(ch, band, slot, bypass);
    Send(PeqCommand(Address(), ch, band, slot, bypass), kMayMerge);
}

// Used where every step must reach the device (each one is queued, not merged).
void LUnitControl::SetPeqBandNow(int ch, int band, const BandSlot& slot, bool bypass) {
    StorePeqBand(ch, band, slot, bypass);
    Send(PeqCommand(Address(), ch, band, slot, bypass), kNoMerge);
}

// The word is chosen as in GetLimit, so what is set for a channel is what is read back. The byte
// is stored as a word with an upper half of 0.
void LUnitControl::SetLimit(int ch, std::uint8_t value) {
    SetWord(IsInput(ch) ? InputField(ch, InputOffset::Limit) : ImageOffset::EffectLimit, value);
    Send(CM_MCS_LIMIT(Address(), Byte(ch), value), kMayMerge);
}

// The four words are stored for outputs only, but the command goes out for any channel and carries
// the arguments, not values read back from the image.
void LUnitControl::SetComp(int ch, const CompressorWords& comp) {
    if (IsOutput(ch)) {
        SetWord(OutputField(ch, OutputOffset::Ratio), comp.ratio);
        SetWord(OutputField(ch, OutputOffset::Attack), comp.attack);
        SetWord(OutputField(ch, OutputOffset::Release), comp.release);
        SetWord(OutputField(ch, OutputOffset::Threshold), comp.threshold);
    }
    Send(CM_MCS_COMP(Address(), Byte(ch), comp.ratio, comp.attack, comp.release, comp.threshold), kMayMerge);
}

// The gate's settings live in the gate window; the model only passes them on.
void LUnitControl::SetGate(int ch, const CompressorWords& gate) {
    Send(CM_MCS_GATE(Address(), Byte(ch), gate.ratio, gate.attack, gate.release, gate.threshold), kMayMerge);
}

// Sent without merging, so each change is queued as its own command. The image keeps the whole
// word while the device gets the low byte.
void LUnitControl::SetOutputMono(int ch, std::uint16_t mono) {
    StoreWord(FImage, OutputWordOffset(ch, OutputOffset::Mono), mono);
    Send(CM_MCS_CMD(Address(), Code::OutputMono, Byte(ch), LowByte(mono)), kNoMerge);
}

// The flag is stored and sent as given. GetPolarity treats any non-zero value as set, and the
// preset loader turns it into 0 or 1 before sending.
void LUnitControl::SetPolarity(int ch, std::uint8_t flag, int subChannel) {
    std::size_t offset = 0;
    if (IsOutput(ch)) {
        // Main's two sides are told apart by sub-channel here, as in SetGain, and not by the
        // selectors that PolarityOffset knows.
        offset = OutputSubField(ch, subChannel, OutputOffset::Polarity0, OutputOffset::Polarity1);
    } else if (IsInput(ch) || ch == Channel::Effect || ch == Channel::Reverb) {
        offset = PolarityOffset(ch);
    }
    StoreWord(FImage, offset, flag);
    Send(CM_MCS_POLARITY(Address(), Byte(ch), flag, Byte(subChannel)), kMayMerge);
}

// For an input the whole record goes into the slot, gain and Q included; for an output just the
// frequency and slope are kept. A channel that is neither is ignored.
void LUnitControl::StoreHighPass(int ch, const BandSlot& record) {
    if (IsInput(ch)) {
        WriteBand(BandOffset(ch, InputOffset::HighPassSlot), record);
    } else {
        StoreCutRecord(FImage, ch, OutputOffset::HighPassSlope, OutputOffset::HighPassFreq, record);
    }
}

void LUnitControl::SetHighPass(int ch, const BandSlot& record) {
    StoreHighPass(ch, record);
    Send(CM_MCS_HIGH_PASS(Address(), Byte(ch), record.freq, record.type), kMayMerge);
}

// Stores and sends the same as SetHighPass, but each call is queued by itself, for callers that
// need the device to take every step.
void LUnitControl::SetHighPassNow(int ch, const BandSlot& record) {
    StoreHighPass(ch, record);
    Send(CM_MCS_HIGH_PASS(Address(), Byte(ch), record.freq, record.type), kNoMerge);
}

// Just the outputs have a place for this filter. For another channel StoreCutRecord returns
// without storing, and the command is sent all the same.
void LUnitControl::SetLowPass(int ch, const BandSlot& record) {
    StoreCutRecord(FImage, ch, OutputOffset::LowPassSlope, OutputOffset::LowPassFreq, record);
    Send(CM_MCS_LOW_PASS(Address(), Byte(ch), record.freq, record.type), kMayMerge);
}

void LUnitControl::SetRvbLowPass(std::uint16_t freqIndex) {
    SetWord(ImageOffset::RvbHighCut, freqIndex);
    Send(CM_MCS_RVB_LP(Address(), freqIndex), kMayMerge);
}

void LUnitControl::SetRvbHighPass(std::uint16_t freqIndex) {
    SetWord(ImageOffset::RvbLowCut, freqIndex);
    Send(CM_MCS_RVB_HP(Address(), freqIndex), kMayMerge);
}

// The image takes the full word and the command its low byte, as in the pre-delay, time and stereo
// setters below. The two reverb filter setters above pass on the whole word.
void LUnitControl::SetRvb(std::uint16_t level) {
    SetWord(ImageOffset::RvbGain, level);
    Send(CM_MCS_RVB(Address(), LowByte(level)), kMayMerge);
}

void LUnitControl::SetRvbPreDelay(std::uint16_t preDelay) {
    SetWord(ImageOffset::RvbPreDelay, preDelay);
    Send(CM_MCS_RVB_PREDLY(Address(), LowByte(preDelay)), kMayMerge);
}

void LUnitControl::SetRvbTime(std::uint16_t time) {
    SetWord(ImageOffset::RvbTime, time);
    Send(CM_MCS_RVB_TIME(Address(), LowByte(time)), kMayMerge);
}

void LUnitControl::SetRvbStereo(std::uint16_t stereo) {
    SetWord(ImageOffset::RvbStereo, stereo);
    Send(CM_MCS_RVB_STEREO(Address(), LowByte(stereo)), kMayMerge);
}

// The whole word is sent, since the selection is not cut to a byte as most values around it are.
void LUnitControl::SetInputSelect(std::uint16_t selection) {
    SetWord(InputField(Channel::Music, InputOffset::Word70), selection);
    Send(CM_MCS_IN_SEL(Address(), selection), kMayMerge);
}

// For a channel that is not an input the offset is 0, so the image stays as it was. An input's
// word is stored whole and sent as its low byte.
void LUnitControl::SetAutoMute(int ch, std::uint16_t value) {
    StoreWord(FImage, InputWordOffset(ch, InputOffset::AutoMute), value);
    Send(CM_MCS_AUTO_MUTE(Address(), Byte(ch), LowByte(value)), kMayMerge);
}

void LUnitControl::SetFbt(int ch, std::uint8_t level) {
    StoreWord(FImage, InputWordOffset(ch, InputOffset::Feedback), level);
    Send(CM_MCS_FBT(Address(), Byte(ch), level), kMayMerge);
}

// A selector without a bit in the mute word changes nothing here, but the
// device still gets the command.
void LUnitControl::SetMute(int selector, std::uint8_t state) {
    const int bit = MuteBit(selector);
    if (bit >= 0) {
        // The single-bit mask changes one mute and leaves the others alone: clearing bit 2 in a
        // word of 0x0005 gives 0x0001, and setting it again gives 0x0005.
        const auto mask = static_cast<std::uint16_t>(1U << bit);
        const std::uint16_t word = Word(ImageOffset::MuteWord);
        SetWord(ImageOffset::MuteWord, static_cast<std::uint16_t>(state != 0 ? word | mask : word & ~mask));
    }
    SendViaMute(CM_MCS_MUTE(Address(), Byte(selector), state), kMayMerge);
}

// --- Plain stores ---

void LUnitControl::SetEchoDelay(std::uint16_t value) { SetWord(ImageOffset::EchoDelay, value); }
// The echo setters change the image and send nothing. The echo commands carry the values as a set,
// so a caller stores what it needs first and then sends the words from GetEchoWords together.
void LUnitControl::SetEchoDelay2(std::uint16_t value) { SetWord(ImageOffset::EchoDelay2, value); }
void LUnitControl::SetEchoRepeat(std::uint16_t value) { SetWord(ImageOffset::EchoRepeat, value); }
void LUnitControl::SetEchoRepeat2(std::uint16_t value) { SetWord(ImageOffset::EchoRepeat2, value); }
void LUnitControl::SetEchoGain(std::uint16_t value) { SetWord(ImageOffset::EchoGain, value); }
void LUnitControl::SetEchoDouble(std::uint16_t value) { SetWord(ImageOffset::EchoDouble, value); }
void LUnitControl::SetEchoStereo(std::uint16_t value) { SetWord(ImageOffset::EchoStereo, value); }
// This mask is a word of its own in the image. Storing it does not touch the flags in FBypass,
// which are what decides whether a band goes out flat.
void LUnitControl::SetEqBypassMask(std::uint16_t mask) { SetWord(ImageOffset::EqBypassMask, mask); }

}  // namespace qv8

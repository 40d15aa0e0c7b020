// The 415-byte setting block in which a whole setting set travels: written to
// preset files, loaded from them (sending every parameter to the device), and
// decoded from the pages the device sends of its current parameters.
#include <algorithm>

#include "LUnitControl.h"

namespace qv8 {

namespace {

// The block is the image without its byte 0; each output block has its
// cut-filter fields reordered and the two slope words narrowed to bytes.
namespace BlockOffset {
// An input block takes 80 bytes and an output block 58, so each start is the one before plus that
// size: 7 + 80 = 87, 87 + 80 = 167, 167 + 58 = 225. The assertions below tie down the stretch from
// the third output block to the end.
constexpr std::size_t Name = 0;
constexpr std::size_t InputBlock[2] = {7, 87};
constexpr std::size_t OutputBlock[3] = {167, 225, 283};
constexpr std::size_t EffectBands = 341;
constexpr std::size_t MuteWord = 405;
constexpr std::size_t WorkingStatus = 407;
}  // namespace BlockOffset

// Offsets within an output block of the block (58 bytes).
namespace BlockOutputOffset {
// The bands fill 5 x 6 = 30 bytes, the two frequency words 4, the two slope bytes 2 and the eleven
// words 22, which makes 58.
constexpr std::size_t Bands = 0;
constexpr std::size_t HighPassFreq = 30;
constexpr std::size_t LowPassFreq = 32;
constexpr std::size_t HighPassSlope = 34;
constexpr std::size_t LowPassSlope = 35;
constexpr std::size_t Words = 36;  // ratio to delay 1, as in the image
constexpr std::size_t Size = 58;
}  // namespace BlockOutputOffset

constexpr std::size_t kInputRestSize = InputOffset::Size - InputOffset::AutoMute;  // six words, 8 mic or pre-gain bytes
constexpr std::size_t kOutputWordsSize = OutputOffset::Size - OutputOffset::Ratio;       // 11 words
constexpr std::size_t kEffectSize = ImageOffset::MuteWord - ImageOffset::EffectBands;    // bands and 17 words
constexpr std::size_t kEffectWordsSize = ImageOffset::MuteWord - ImageOffset::EchoDelay;  // the 17 words
constexpr std::size_t kTailSize = kImageSize - ImageOffset::MuteWord;                    // mute word .. bypass mask
constexpr int kOutputBands = 5;  // also the effect channel's
// The preset loader reads up to the working status (which it drops).
constexpr std::size_t kLoadedBlockSize = BlockOffset::WorkingStatus + 2;
// Gain index 120 is 0 dB on the scale of 0.1 dB steps.
constexpr std::uint16_t kFlatGain = 120;

// With these, a changed size in the image layout stops the build instead of silently shifting the
// later fields in files and pages. Here 283 + 58 = 341.
static_assert(BlockOffset::OutputBlock[2] + BlockOutputOffset::Size == BlockOffset::EffectBands);
static_assert(BlockOffset::EffectBands + kEffectSize == BlockOffset::MuteWord);
static_assert(BlockOffset::MuteWord + kTailSize == kBlockSize);
static_assert(kLoadedBlockSize == 409);

// Tests the whole word, so a stored 256 counts as set although its low byte is 0.
std::uint8_t Flag(std::uint16_t word) { return word != 0 ? 1 : 0; }

// The low byte goes first: 300 (0x012C) is appended as 0x2C, 0x01.
void AppendWord(Bytes& out, std::uint16_t word) {
    out.push_back(LowByte(word));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

// The range is not checked, so offset + count must stay within the image; the callers here pass
// layout constants.
void AppendImageBytes(Bytes& out, const Image& image, std::size_t offset, std::size_t count) {
    out.insert(out.end(), image.begin() + static_cast<std::ptrdiff_t>(offset),
               image.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Main gives 0, centre 1 and subwoofer 2. The channel must be an output: a lower number would go
// negative and wrap to a huge index.
std::size_t OutputIndex(int ch) { return static_cast<std::size_t>(ch - Channel::Main); }

}  // namespace

// The file writer and the sender both take bands from here, so they agree on what a bypass means.
// The change is made on a copy, and frequency and Q stay as stored. A file therefore records a
// bypassed band as flat, and loading it does not bring the old gain back.
BandSlot LUnitControl::BandAsSent(int ch, int band) const {
    BandSlot slot = ReadBand(BandOffset(ch, band));
    const auto& row = FBypass[static_cast<std::size_t>(ch)];
    // The size test keeps the lookup within the bypass row; a band beyond its end goes out as
    // stored.
    if (band < static_cast<int>(row.size()) && row[static_cast<std::size_t>(band)] != 0) {
        slot.gain = kFlatGain;
        slot.type = FilterType::Peak;
    }
    return slot;
}

// LoadImage clears the bypass flags before it gets here, so during a load the gain and type just
// decoded are what goes out.
void LUnitControl::SendBandAlways(int ch, int band) {
    const BandSlot slot = BandAsSent(ch, band);
    SendAlways(CM_MCS_PEQ(Address(), static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(band), slot.gain,
                          slot.freq, slot.q, slot.type));
}

// --- Writer ---

Bytes LUnitControl::ToFileString() {
    // A saved preset never carries all-mute.
    SetWord(ImageOffset::MuteWord, static_cast<std::uint16_t>(Word(ImageOffset::MuteWord) & ~1u));
    // The marker leads and the block follows directly, with no length or separator between them.
    Bytes out(kFileMarker.begin(), kFileMarker.end());
    out.reserve(kFileMarker.size() + kBlockSize);
    WriteBlock(out);
    return out;
}

// The fields are appended one after another, so the order of these calls is the file layout and
// must match BlockOffset. The parts add up to 7 + 2 x 80 + 3 x 58 + 64 + 10 = 415 bytes.
void LUnitControl::WriteBlock(Bytes& out) const {
    AppendImageBytes(out, FImage, ImageOffset::Name, kNameLength);
    for (int ch : {Channel::Mic, Channel::Music}) {
        const std::size_t block = ImageOffset::InputBlock[ch];
        // Slot 9 is the high-pass filter, never bypassed.
        AppendBands(out, ch, static_cast<int>(InputOffset::HighPassSlot));
        // The filter slot is copied raw from byte 54 of the input block (9 x 6), and the 20 bytes
        // from auto-mute on complete the 80.
        AppendImageBytes(out, FImage, block + InputOffset::HighPassSlot * kBandSlotSize, kBandSlotSize);
        AppendImageBytes(out, FImage, block + InputOffset::AutoMute, kInputRestSize);
    }
    for (int ch : {Channel::Main, Channel::Centre, Channel::Sub}) {
        const std::size_t block = ImageOffset::OutputBlock[OutputIndex(ch)];
        AppendBands(out, ch, kOutputBands);
        AppendWord(out, Word(block + OutputOffset::HighPassFreq));
        AppendWord(out, Word(block + OutputOffset::LowPassFreq));
        // The first byte of each slope word is kept and the second dropped; DecodeOutput widens
        // the byte to a word again.
        out.push_back(FImage[block + OutputOffset::HighPassSlope]);
        out.push_back(FImage[block + OutputOffset::LowPassSlope]);
        AppendImageBytes(out, FImage, block + OutputOffset::Ratio, kOutputWordsSize);
    }
    AppendBands(out, Channel::Effect, kOutputBands);
    AppendImageBytes(out, FImage, ImageOffset::EchoDelay, kEffectWordsSize);
    // The page decoder takes back all ten of these bytes, while the preset loader uses just the
    // mute word at their start.
    AppendImageBytes(out, FImage, ImageOffset::MuteWord, kTailSize);
}

// Writes six bytes a band in the order of an image slot: gain, frequency, Q, type. Because the
// order agrees, the decoders can copy bands back as plain bytes.
void LUnitControl::AppendBands(Bytes& out, int ch, int count) const {
    for (int band = 0; band < count; ++band) {
        const BandSlot slot = BandAsSent(ch, band);
        AppendWord(out, slot.gain);
        AppendWord(out, slot.freq);
        out.push_back(slot.q);
        out.push_back(slot.type);
    }
}

// --- Decoder (pages of the current parameter set) ---

bool LUnitControl::OnEepromPage(std::span<const std::uint8_t> payload) {
    // The same buffer as the slot pages: the device sends one set at a time.
    if (OnPresetPage(payload) != static_cast<int>(kLastPage)) return false;
    // Byte 0 of the first page is the device's own; the block follows it.
    DecodeBlock(std::span<const std::uint8_t, kBlockSize>(FPageBuffer.data() + 1, kBlockSize));
    // Reached only once OnPresetPage has reported the last page; with any other result the image
    // stays as it was and the caller gets false.
    return true;
}

// Replaces the image's contents from a full block and sends nothing, since the values came from
// the device. The fixed-size span guarantees 415 bytes, so the helpers need no range checks.
// Unlike LoadImage, it also takes the working status and the bypass mask.
void LUnitControl::DecodeBlock(std::span<const std::uint8_t, kBlockSize> block) {
    CopyFromBlock(block, BlockOffset::Name, ImageOffset::Name, kNameLength);
    for (int ch : {Channel::Mic, Channel::Music}) DecodeInput(ch, block);
    for (int ch : {Channel::Main, Channel::Centre, Channel::Sub}) DecodeOutput(ch, block);
    DecodeEffect(block);
    CopyFromBlock(block, BlockOffset::MuteWord, ImageOffset::MuteWord, kTailSize);
}

// Neither range is checked here. DecodeBlock relies on its fixed-size span and LoadImage on its
// length test, so a new caller has to make sure of the length first.
void LUnitControl::CopyFromBlock(std::span<const std::uint8_t> block, std::size_t from, std::size_t to,
                                 std::size_t count) {
    std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(from), count,
                FImage.begin() + static_cast<std::ptrdiff_t>(to));
}

// An input block has the same layout in both forms, so its 80 bytes move in one copy, the
// high-pass slot included. The channel indexes the offset tables directly and must be the mic or
// music input.
void LUnitControl::DecodeInput(int ch, std::span<const std::uint8_t> block) {
    CopyFromBlock(block, BlockOffset::InputBlock[ch], ImageOffset::InputBlock[ch], InputOffset::Size);
}

// The reverse of the output part of WriteBlock: 58 bytes become 60, because both slopes grow from
// a byte to a word.
void LUnitControl::DecodeOutput(int ch, std::span<const std::uint8_t> block) {
    const std::size_t from = BlockOffset::OutputBlock[OutputIndex(ch)];
    const std::size_t to = ImageOffset::OutputBlock[OutputIndex(ch)];
    CopyFromBlock(block, from + BlockOutputOffset::Bands, to + OutputOffset::Bands,
                  static_cast<std::size_t>(kOutputBands) * kBandSlotSize);
    // The cut-filter fields stand in another order in the image, so they are moved one by one
    // instead of copied as a run.
    SetWord(to + OutputOffset::HighPassFreq, ReadWord(&block[from + BlockOutputOffset::HighPassFreq]));
    SetWord(to + OutputOffset::LowPassFreq, ReadWord(&block[from + BlockOutputOffset::LowPassFreq]));
    // Storing the byte as a word also clears the word's upper half, so no remainder of an earlier
    // value survives.
    SetWord(to + OutputOffset::HighPassSlope, block[from + BlockOutputOffset::HighPassSlope]);
    SetWord(to + OutputOffset::LowPassSlope, block[from + BlockOutputOffset::LowPassSlope]);
    CopyFromBlock(block, from + BlockOutputOffset::Words, to + OutputOffset::Ratio, kOutputWordsSize);
}

// The bands and the 17 words lie side by side in both forms, so one copy of 30 + 34 = 64 bytes
// covers them.
void LUnitControl::DecodeEffect(std::span<const std::uint8_t> block) {
    CopyFromBlock(block, BlockOffset::EffectBands, ImageOffset::EffectBands, kEffectSize);
}

// --- Preset loader ---

bool LUnitControl::LoadImage(std::span<const std::uint8_t> block) {
    // Tested before anything is stored or sent, so a short block leaves the model and the device
    // untouched. The highest bytes read below are 405 and 406, the mute word.
    if (block.size() < kLoadedBlockSize) return false;
    // A loaded preset has no bypassed band; the outputs stay muted while the
    // device takes the new settings.
    ClearBypassFlags();
    // The ordinary setter also sets the bit in the image's mute word; that lasts until the block's
    // own mute word is copied over it further down.
    SetMute(MuteSelector::All, 1);
    CopyFromBlock(block, BlockOffset::Name, ImageOffset::Name, kNameLength);
    // The new name, followed by image bytes 8..14 before the input block is loaded.
    SendAlways(CM_MCS_PRESETNAME(Address(), GetPresetNameBytes()));
    // Decoding has to come before sending, because the Send methods read the image and not the
    // block.
    for (int ch : {Channel::Mic, Channel::Music}) {
        DecodeInput(ch, block);
        SendInput(ch);
    }
    for (int ch : {Channel::Main, Channel::Centre, Channel::Sub}) {
        DecodeOutput(ch, block);
        SendOutput(ch);
    }
    DecodeEffect(block);
    SendEffect();
    CopyFromBlock(block, BlockOffset::MuteWord, ImageOffset::MuteWord, 2);
    // This comes after the settings because it passes on the block's own all-mute state, which may
    // already lift the mute set at the start.
    SendMutes();
    // The working status, the two carried words and the bypass mask stay the model's.
    SetMute(MuteSelector::All, 0);
    // All-mute is now off whatever the block carried, while the single mutes stay as loaded. True
    // means that the block was long enough; no answer from the device is looked at.
    return true;
}

void LUnitControl::SendInput(int ch) {
    const std::uint8_t addr = Address();
    const auto c = static_cast<std::uint8_t>(ch);
    const std::size_t block = ImageOffset::InputBlock[ch];
    // The music input sends the first five of its nine band slots; the other four are loaded into
    // the image but not sent.
    const int bands = ch == Channel::Mic ? 9 : 5;
    for (int band = 0; band < bands; ++band) SendBandAlways(ch, band);
    const BandSlot highPass = ReadBand(block + InputOffset::HighPassSlot * kBandSlotSize);
    // In the filter's slot the type byte holds the slope code, the same argument that SendOutput
    // fills from its slope field.
    SendAlways(CM_MCS_HIGH_PASS(addr, c, highPass.freq, highPass.type));
    SendAlways(CM_MCS_AUTO_MUTE(addr, c, LowByte(Word(block + InputOffset::AutoMute))));
    SendAlways(CM_MCS_GAIN(addr, c, Word(block + InputOffset::Gain), 0));
    SendAlways(CM_MCS_LIMIT(addr, c, LowByte(Word(block + InputOffset::Limit))));
    if (ch == Channel::Mic) {
        SendAlways(CM_MCS_POLARITY(addr, c, Flag(Word(block + InputOffset::Polarity)), 0));
        SendAlways(CM_MCS_FBT(addr, c, LowByte(Word(block + InputOffset::Feedback))));
        for (std::uint8_t mic = 0; mic < 4; ++mic) {
            // Gain and mute bytes alternate, hence the step of two: mic 2 has its gain at Extra +
            // 4. The mute beside it is not sent here.
            SendAlways(CM_MCS_MIC_GAIN(addr, mic, FImage[block + InputOffset::Extra + 2u * mic]));
        }
    } else {
        SendAlways(CM_MCS_IN_SEL(addr, Word(block + InputOffset::Word70)));
        for (std::uint8_t input = 0; input < 2; ++input) {
            SendAlways(CM_MCS_PRE_GAIN(addr, input, FImage[block + InputOffset::Extra + 2u * input]));
        }
    }
}

// Main has two sides, so its gain, polarity and delay go out twice. Centre and subwoofer send
// their first word alone, although their second is loaded as well.
void LUnitControl::SendOutput(int ch) {
    const std::uint8_t addr = Address();
    const auto c = static_cast<std::uint8_t>(ch);
    const std::size_t block = ImageOffset::OutputBlock[OutputIndex(ch)];
    const bool isMain = ch == Channel::Main;
    // The main output edits none of its band slots, so none is sent.
    if (!isMain) {
        for (int band = 0; band < kOutputBands; ++band) SendBandAlways(ch, band);
    }
    SendAlwaysViaCommand(CM_MCS_HIGH_PASS(addr, c, Word(block + OutputOffset::HighPassFreq),
                                          FImage[block + OutputOffset::HighPassSlope]));
    SendAlwaysViaCommand(CM_MCS_LOW_PASS(addr, c, Word(block + OutputOffset::LowPassFreq),
                                         FImage[block + OutputOffset::LowPassSlope]));
    SendAlways(CM_MCS_COMP(addr, c, Word(block + OutputOffset::Ratio), Word(block + OutputOffset::Attack),
                           Word(block + OutputOffset::Release), Word(block + OutputOffset::Threshold)));
    SendAlways(CM_MCS_GAIN(addr, c, Word(block + OutputOffset::Gain0), 0));
    if (isMain) SendAlways(CM_MCS_GAIN(addr, c, Word(block + OutputOffset::Gain1), 1));
    SendAlways(CM_MCS_POLARITY(addr, c, Flag(Word(block + OutputOffset::Polarity0)), 0));
    if (isMain) SendAlways(CM_MCS_POLARITY(addr, c, Flag(Word(block + OutputOffset::Polarity1)), 1));
    if (isMain) {
        // A delay command picks the side by selector, 7 or 8, where gain and polarity use the
        // channel and a sub-channel.
        SendAlways(CM_MCS_DELAY(addr, 7, Word(block + OutputOffset::Delay0)));
        SendAlways(CM_MCS_DELAY(addr, 8, Word(block + OutputOffset::Delay1)));
    } else {
        // The centre and subwoofer delay selectors are their channel numbers.
        SendAlways(CM_MCS_DELAY(addr, c, Word(block + OutputOffset::Delay0)));
    }
}

void LUnitControl::SendEffect() {
    const std::uint8_t addr = Address();
    for (int band = 0; band < kOutputBands; ++band) SendBandAlways(Channel::Effect, band);
    // Gathered once, so both echo commands, the stereo command and the polarity below carry values
    // from the same reading.
    const EchoWords echo = GetEchoWords();
    SendAlways(CM_MCS_ECHO2(addr, echo));
    SendAlways(CM_MCS_ECHO(addr, echo));
    SendAlways(CM_MCS_CMD(addr, Code::EchoStereo, LowByte(echo.stereo)));
    SendAlways(CM_MCS_POLARITY(addr, Channel::Effect, Flag(echo.polarity), 0));
    SendAlways(CM_MCS_RVB_PREDLY(addr, LowByte(Word(ImageOffset::RvbPreDelay))));
    SendAlways(CM_MCS_RVB_TIME(addr, LowByte(Word(ImageOffset::RvbTime))));
    SendAlways(CM_MCS_RVB(addr, LowByte(Word(ImageOffset::RvbGain))));
    SendAlways(CM_MCS_RVB_STEREO(addr, LowByte(Word(ImageOffset::RvbStereo))));
    SendAlways(CM_MCS_POLARITY(addr, Channel::Reverb, Flag(Word(ImageOffset::RvbPolarity)), 0));
    SendAlways(CM_MCS_RVB_HP(addr, Word(ImageOffset::RvbLowCut)));
    SendAlways(CM_MCS_RVB_LP(addr, Word(ImageOffset::RvbHighCut)));
    // The effect channel's level travels as a percentage and not as a gain index; SetGain makes
    // the same distinction.
    SendAlwaysViaCommand(CM_MCS_VOL_PERCENT(addr, Channel::Effect, LowByte(Word(ImageOffset::EffectLevel))));
    SendAlways(CM_MCS_LIMIT(addr, Channel::Effect, LowByte(Word(ImageOffset::EffectLimit))));
}

void LUnitControl::SendMutes() {
    const std::uint16_t mutes = Word(ImageOffset::MuteWord);
    for (std::uint8_t selector : {MuteSelector::All, MuteSelector::MainLeft, MuteSelector::MainRight,
                                  MuteSelector::Centre, MuteSelector::Sub}) {
        // Each selector gets a command even when its bit is clear, so that an old mute in the
        // device is lifted. The bit number is not tested for being negative, so a selector added
        // to the list must have a bit in the mute word.
        const auto state = static_cast<std::uint8_t>((mutes >> MuteBit(selector)) & 1);
        SendAlways(CM_MCS_MUTE(Address(), selector, state));
    }
}

}  // namespace qv8

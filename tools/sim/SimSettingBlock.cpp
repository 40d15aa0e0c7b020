/*
 * Builds the factory image of the 415-byte setting block and patches a block in place as edit
 * commands arrive. ApplyEdit is the way in for edits: a table handles the plain effect words, and
 * a switch passes the rest to setters or offset lookups. These turn a channel or selector into a
 * byte offset, and SetWord, SetBand or a direct byte store then writes there. Payload length and
 * channel are checked before the first write, so a refused edit leaves the block as it was. The
 * values themselves are stored as they come, with no range check.
 */
#include "SimSettingBlock.h"

#include <algorithm>
#include <initializer_list>

namespace qv8::sim {

namespace {

// One six-byte band slot as values; PutBand sets the byte order, so the layout of this struct in
// memory does not matter.
struct Band {
    std::uint16_t gain, freq;
    std::uint8_t q, type;
};

// Writes into the caller's array through a reference, so that array must outlive the writer.
// Offsets are absolute within the block and are not checked.
class FactoryWriter {
public:
    explicit FactoryWriter(BlockBytes& bytes) : FBytes(bytes) {}

    void Word(std::size_t offset, std::uint16_t value) {
        FBytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
        FBytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    // Writes consecutive words, so the position in the list decides the field: a value added or
    // dropped shifts all those after it.
    void Words(std::size_t offset, std::initializer_list<std::uint16_t> values) {
        for (std::uint16_t v : values) {
            Word(offset, v);
            offset += 2;
        }
    }
    void PutBand(std::size_t offset, Band band) {
        Word(offset, band.gain);
        Word(offset + 2, band.freq);
        FBytes[offset + 4] = band.q;
        FBytes[offset + 5] = band.type;
    }
    // Flat peak bands at the given frequencies.
    void FlatBands(std::size_t offset, std::uint8_t q, std::initializer_list<std::uint16_t> freqs) {
        for (std::uint16_t f : freqs) {
            // Gain 120 and type 0 go into each slot; only the frequency differs from band to band.
            PutBand(offset, {120, f, q, 0});
            offset += kBandSize;
        }
    }
    void Byte(std::size_t offset, std::uint8_t value) { FBytes[offset] = value; }

private:
    BlockBytes& FBytes;
};

// The factory setting of the device, written out field by field in block order.
BlockBytes MakeFactoryBlock() {
    // Zeroed first, so fields not written below, such as the output delays and polarities, start
    // at 0.
    BlockBytes bytes{};
    FactoryWriter w(bytes);
    // Four letters and three spaces fill the seven name bytes exactly; the terminating zero is not
    // copied.
    const char name[] = "KTV1   ";
    std::copy(name, name + kNameSize, bytes.begin());

    const std::size_t mic = BlockOffset::Input[0];
    w.FlatBands(mic, 22, {48, 80, 110, 130, 160, 188, 213, 250, 278});
    // Slot 9 follows the nine bands: 7 + 9 * 6 = 61, so frequency 33 lands at 63 and slope code 3
    // in the type byte at 66.
    w.PutBand(mic + InputField::HighPassBand * kBandSize, {0, 33, 0, 3});
    // Six words from AutoMute on: auto mute 1, gain 0, limit 100, polarity 0, feedback 3, input
    // select 0.
    w.Words(mic + InputField::AutoMute, {1, 0, 100, 0, 3, 0});
    // Only the first byte of each pair, the gain, is set; the mute byte beside it stays 0.
    for (std::size_t m = 0; m < 4; ++m) w.Byte(mic + InputField::Extra + 2 * m, 80);

    const std::size_t music = BlockOffset::Input[1];
    w.FlatBands(music, 25, {49, 100, 148, 200, 255});
    w.Words(music + InputField::AutoMute, {0, 0, 100, 0, 0, 1});
    // The two pre-gains sit in the first bytes of pairs 0 and 1, where command 104 writes them
    // too.
    w.Byte(music + InputField::Extra, 100);
    w.Byte(music + InputField::Extra + 2, 50);

    for (std::size_t out = 0; out < 3; ++out) {
        const std::size_t block = BlockOffset::Output[out];
        const bool sub = out == 2;
        if (sub) {
            w.FlatBands(block, 25, {18, 36, 52, 66, 88});
            w.Words(block + OutputField::HighPassFreq, {10, 101});
            w.Byte(block + OutputField::HighPassSlope, 10);
            w.Byte(block + OutputField::LowPassSlope, 10);
        } else {
            w.FlatBands(block, 25, {49, 100, 148, 200, 255});
            w.Words(block + OutputField::HighPassFreq, {0, 300});
        }
        // Ratio, attack, release and threshold, then mono, gain 0 and gain 1. Only the first
        // output gets 90 in its second gain; the others get 0.
        w.Words(block + OutputField::Ratio, {7, 49, 499, 120, 0, 90, out == 0 ? std::uint16_t{90} : std::uint16_t{0}});
    }

    const std::size_t fx = BlockOffset::EffectBands;
    w.PutBand(fx + 0 * kBandSize, {150, 100, 0, 0});
    w.PutBand(fx + 1 * kBandSize, {100, 155, 28, 0});
    w.PutBand(fx + 2 * kBandSize, {120, 170, 10, 0});
    w.PutBand(fx + 3 * kBandSize, {100, 210, 28, 0});
    w.PutBand(fx + 4 * kBandSize, {120, 281, 10, 4});
    // Seventeen words fill 371 up to 405, where the mute word begins. They follow block order, so
    // the high cut (300) comes before the low cut (131).
    w.Words(BlockOffset::EchoDelay, {200, 189, 52, 56, 75, 0, 0, 0, 48, 0, 300, 131, 18, 141, 0, 45, 100});
    // The last five words, 405 to 414: mute word, working status, the two carried words (1 and 0)
    // and the bypass mask.
    w.Words(BlockOffset::MuteWord, {0, 0, 1, 0, 0});
    return bytes;
}

// Reads a little-endian payload word; the caller must have checked that byte i + 1 exists.
std::uint16_t WordAt(std::span<const std::uint8_t> p, std::size_t i) {
    return static_cast<std::uint16_t>(p[i] | (p[i + 1] << 8));
}

// The mute-word bit of a mute selector, or -1.
int MuteBit(int selector) {
    // Selectors are not in bit order, and 5, 6 and 7 have no bit, so SetMute refuses them.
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

// Commands that carry one value for one word of the effect block: its low
// byte (width 1) or the whole word (width 2).
struct EffectWordCommand {
    // The width is both the least payload length and the choice between reading one byte or a
    // word.
    std::uint8_t command;
    std::size_t offset;
    std::size_t width;
};
constexpr EffectWordCommand kEffectWordCommands[] = {
    {60, BlockOffset::RvbGain, 1},      {72, BlockOffset::EchoStereo, 1},
    {96, BlockOffset::RvbPreDelay, 1},  {97, BlockOffset::RvbTime, 1},
    {101, BlockOffset::RvbStereo, 1},   {102, BlockOffset::RvbLowCut, 2},
    {103, BlockOffset::RvbHighCut, 2},
};

}  // namespace

// Built once, on the first call, and shared afterwards; a caller that wants to edit it has to take
// a copy.
const SimSettingBlock& SimSettingBlock::Factory() {
    static const SimSettingBlock factory(MakeFactoryBlock());
    return factory;
}

std::uint16_t SimSettingBlock::Word(std::size_t offset) const {
    return static_cast<std::uint16_t>(FBytes[offset] | (FBytes[offset + 1] << 8));
}

void SimSettingBlock::SetWord(std::size_t offset, std::uint16_t value) {
    FBytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    FBytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The fixed-size span guarantees six bytes, already in slot order, so they are copied without
// decoding.
void SimSettingBlock::SetBand(std::size_t offset, std::span<const std::uint8_t, kBandSize> band) {
    std::copy(band.begin(), band.end(), FBytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void SimSettingBlock::SetName(std::span<const std::uint8_t, kNameSize> name) {
    std::copy(name.begin(), name.end(), FBytes.begin() + BlockOffset::Name);
}

// Returns 0 for "no such band", which cannot clash with a real one because offset 0 belongs to the
// name. Channel 3, band 2 gives 225 + 2 * 6 = 237. Inputs stop at band 8, since slot 9 is the
// high-pass filter that SetCutFilter writes.
std::size_t SimSettingBlock::BandOffset(int ch, int band) {
    if ((ch == 0 || ch == 1) && band >= 0 && band < 9) return BlockOffset::Input[ch] + band * kBandSize;
    if (band < 0 || band >= 5) return 0;
    if (ch >= 2 && ch <= 4) return BlockOffset::Output[ch - 2] + band * kBandSize;
    if (ch == 5) return BlockOffset::EffectBands + band * kBandSize;
    return 0;
}

// The sub-channel counts only for outputs, where any non-zero value picks the second gain: channel
// 4, sub-channel 1 gives 283 + 48 = 331.
std::size_t SimSettingBlock::GainOffset(int ch, int subChannel) {
    if (ch == 0 || ch == 1) return BlockOffset::Input[ch] + InputField::Gain;
    if (ch >= 2 && ch <= 4) return BlockOffset::Output[ch - 2] + (subChannel != 0 ? OutputField::Gain1 : OutputField::Gain0);
    return 0;
}

// Unlike gain, this also knows channels 5 and 6, which stand for the echo and reverb polarity
// words.
std::size_t SimSettingBlock::PolarityOffset(int ch, int subChannel) {
    if (ch == 0 || ch == 1) return BlockOffset::Input[ch] + InputField::Polarity;
    if (ch >= 2 && ch <= 4) {
        return BlockOffset::Output[ch - 2] + (subChannel != 0 ? OutputField::Polarity1 : OutputField::Polarity0);
    }
    if (ch == 5) return BlockOffset::EchoPolarity;
    if (ch == 6) return BlockOffset::RvbPolarity;
    return 0;
}

// Selectors are not plain channel numbers: 7 and 8 are the two delays of the first output, while 3
// and 4 are the first delay of the second and third.
std::size_t SimSettingBlock::DelayOffset(int selector) {
    switch (selector) {
        case 7: return BlockOffset::Output[0] + OutputField::Delay0;
        case 8: return BlockOffset::Output[0] + OutputField::Delay1;
        case 3: return BlockOffset::Output[1] + OutputField::Delay0;
        case 4: return BlockOffset::Output[2] + OutputField::Delay0;
        default: return 0;
    }
}

bool SimSettingBlock::ApplyEdit(std::uint8_t command, std::span<const std::uint8_t> p) {
    // No code here appears in the switch below, so the order of the two does not matter. Command
    // 103 with bytes 44, 1 stores 300 at offset 391.
    for (const EffectWordCommand& c : kEffectWordCommands) {
        if (c.command != command) continue;
        if (p.size() < c.width) return false;
        SetWord(c.offset, c.width == 2 ? WordAt(p, 0) : p[0]);
        return true;
    }
    switch (command) {
        case 43:  // input-source selection
            if (p.empty()) return false;
            // A one-byte value is still stored as a word, which clears the high byte.
            SetWord(BlockOffset::Input[1] + InputField::InputSelect, p[0]);
            return true;
        case 48: return SetCompressor(p);
        case 49:
        // Both cut filters share one setter, which tells them apart by the command: 50 is
        // high-pass, 49 low-pass.
        case 50: return SetCutFilter(command, p);
        case 51: return SetPeq(p);
        case 52: {  // gain: ch, word, sub-channel
            if (p.size() < 4) return false;
            const std::size_t offset = GainOffset(p[0], p[3]);
            if (offset == 0) return false;
            SetWord(offset, WordAt(p, 1));
            return true;
        }
        case 53: return SetMute(p);
        case 54: {  // polarity: ch, state, sub-channel
            if (p.size() < 3) return false;
            const std::size_t offset = PolarityOffset(p[0], p[2]);
            if (offset == 0) return false;
            SetWord(offset, p[1]);
            return true;
        }
        case 55: return SetLimit(p);
        case 56: {  // delay: selector, word
            if (p.size() < 3) return false;
            const std::size_t offset = DelayOffset(p[0]);
            if (offset == 0) return false;
            SetWord(offset, WordAt(p, 1));
            return true;
        }
        case 59: return SetEcho(p);
        case 66: return SetExtraByte(p, 0, 4, 1);  // microphone mute
        case 67: return SetInputWord(p, InputField::AutoMute);
        case 68: return SetEcho2(p);
        case 75: return SetBypassBit(p);
        case 78: return SetOutputMono(p);
        case 98:  // effect level: the channel is always 5
            if (p.size() < 2 || p[0] != 5) return false;
            SetWord(BlockOffset::EffectLevel, p[1]);
            return true;
        case 99: return SetInputWord(p, InputField::Feedback);
        case 104: return SetExtraByte(p, 1, 2, 0);  // pre-gain
        case 105: return SetExtraByte(p, 0, 4, 0);  // microphone gain
        default: return false;
    }
}

bool SimSettingBlock::SetPeq(std::span<const std::uint8_t> p) {
    // ch, band, gain word, frequency word, Q, type: the last six are the band slot itself.
    if (p.size() < 8) return false;
    const std::size_t offset = BandOffset(p[0], p[1]);
    if (offset == 0) return false;
    // Skipping channel and band leaves six bytes, which is why eight are required above.
    SetBand(offset, p.subspan(2).first<kBandSize>());
    return true;
}

bool SimSettingBlock::SetCutFilter(std::uint8_t command, std::span<const std::uint8_t> p) {
    // ch, frequency word, slope code
    if (p.size() < 4) return false;
    const int ch = p[0];
    const bool highPass = command == 50;
    // An input keeps its high-pass in band slot 9, so only frequency and type byte change and gain
    // and Q stay. A low-pass edit for an input falls through to the channel check and is refused.
    if (highPass && (ch == 0 || ch == 1)) {
        const std::size_t slot = BlockOffset::Input[ch] + InputField::HighPassBand * kBandSize;
        SetWord(slot + 2, WordAt(p, 1));
        FBytes[slot + 5] = p[3];
        return true;
    }
    if (ch < 2 || ch > 4) return false;
    const std::size_t block = BlockOffset::Output[ch - 2];
    SetWord(block + (highPass ? OutputField::HighPassFreq : OutputField::LowPassFreq), WordAt(p, 1));
    FBytes[block + (highPass ? OutputField::HighPassSlope : OutputField::LowPassSlope)] = p[3];
    return true;
}

bool SimSettingBlock::SetCompressor(std::span<const std::uint8_t> p) {
    // ch, ratio, attack, release, threshold (words)
    if (p.size() < 9 || p[0] < 2 || p[0] > 4) return false;
    const std::size_t offset = BlockOffset::Output[p[0] - 2] + OutputField::Ratio;
    // Payload words start at bytes 1, 3, 5 and 7 and land on four adjacent fields, ending just
    // before the mono word.
    for (std::size_t i = 0; i < 4; ++i) SetWord(offset + 2 * i, WordAt(p, 1 + 2 * i));
    return true;
}

bool SimSettingBlock::SetMute(std::span<const std::uint8_t> p) {
    if (p.size() < 2) return false;
    const int bit = MuteBit(p[0]);
    if (bit < 0) return false;
    // Read, change one bit, write back, so the other mutes keep their state. Selector 2 maps to
    // bit 3: muting sets 8, unmuting clears it.
    std::uint16_t word = Word(BlockOffset::MuteWord);
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    word = p[1] != 0 ? static_cast<std::uint16_t>(word | mask) : static_cast<std::uint16_t>(word & ~mask);
    SetWord(BlockOffset::MuteWord, word);
    return true;
}

bool SimSettingBlock::SetLimit(std::span<const std::uint8_t> p) {
    if (p.size() < 2) return false;
    if (p[0] == 0 || p[0] == 1) {
        SetWord(BlockOffset::Input[p[0]] + InputField::Limit, p[1]);
        return true;
    }
    if (p[0] != 5) return false;
    SetWord(BlockOffset::EffectLimit, p[1]);
    return true;
}

bool SimSettingBlock::SetEcho(std::span<const std::uint8_t> p) {
    // delay word, repeat, gain, double (low bytes)
    if (p.size() < 5) return false;
    // The two echoes alternate in the block, so each field is addressed by itself and the second
    // echo's values are left alone.
    SetWord(BlockOffset::EchoDelay, WordAt(p, 0));
    SetWord(BlockOffset::EchoRepeat, p[2]);
    SetWord(BlockOffset::EchoGain, p[3]);
    SetWord(BlockOffset::EchoDouble, p[4]);
    return true;
}

bool SimSettingBlock::SetEcho2(std::span<const std::uint8_t> p) {
    // second delay word, second repeat, stereo flag (low bytes)
    if (p.size() < 4) return false;
    SetWord(BlockOffset::EchoDelay2, WordAt(p, 0));
    SetWord(BlockOffset::EchoRepeat2, p[2]);
    // Command 72 writes this same word through the table, so the later of the two wins.
    SetWord(BlockOffset::EchoStereo, p[3]);
    return true;
}

bool SimSettingBlock::SetInputWord(std::span<const std::uint8_t> p, std::size_t field) {
    // input channel 0 or 1, value (low byte)
    if (p.size() < 2 || p[0] > 1) return false;
    // The caller picks the field, auto mute or feedback; both lie at the same place in either
    // input block.
    SetWord(BlockOffset::Input[p[0]] + field, p[1]);
    return true;
}

bool SimSettingBlock::SetExtraByte(std::span<const std::uint8_t> p, int input, int count, int byteInPair) {
    // index (microphone or pre-gain input), value; the extra bytes come in pairs
    if (p.size() < 2 || p[0] >= count) return false;
    // Command 66 with index 2 writes 7 + 72 + 2 * 2 + 1 = 84. The limit on the index keeps the
    // write inside the eight extra bytes that end the input block.
    FBytes[BlockOffset::Input[input] + InputField::Extra + static_cast<std::size_t>(p[0] * 2 + byteInPair)] = p[1];
    return true;
}

bool SimSettingBlock::SetOutputMono(std::span<const std::uint8_t> p) {
    if (p.size() < 2 || p[0] < 2 || p[0] > 4) return false;
    SetWord(BlockOffset::Output[p[0] - 2] + OutputField::Mono, p[1]);
    return true;
}

bool SimSettingBlock::SetBypassBit(std::span<const std::uint8_t> p) {
    // channel 0 to 5, bypassed
    if (p.size() < 2 || p[0] > 5) return false;
    std::uint16_t mask = Word(BlockOffset::BypassMask);
    // Here the channel number is the bit number, unlike the mute word: channel 5 is 32.
    const auto bit = static_cast<std::uint16_t>(1u << p[0]);
    mask = p[1] != 0 ? static_cast<std::uint16_t>(mask | bit) : static_cast<std::uint16_t>(mask & ~bit);
    SetWord(BlockOffset::BypassMask, mask);
    return true;
}

}  // namespace qv8::sim

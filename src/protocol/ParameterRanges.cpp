// The range of every parameter a preset block sets: the device's tables
// (what the editor's controls can show and the device takes), and the rules
// the window holds values to beyond each field alone (a volume never above
// its channel's limiter, no shelf or cut band with a Q above 3.00).
//
// A preset file reaches the device through the window, so both hold for it:
// one that breaks either (a damaged or hand-made file) is refused before any
// of it reaches the device, and a save writes the set held to both. A
// setting set read from the device is held to both before the window shows
// it, so the next frame a control sends carries what the window shows.
//
// A unit file is the device's own backup, slot by slot: a slot within the
// tables is written and downloaded byte for byte, whatever the window's
// rules (a recall then shows it held, as after any read); only a value the
// tables cannot hold is held on write and refused on download. The slots an
// upload reads keep the device's values, and a file the editor wrote always
// downloads again.
#include <algorithm>
#include <initializer_list>

#include "LUnitControl.h"
#include "Scales.h"

namespace qv8 {

namespace {

constexpr int kFilterTypeMax = FilterType::HighCut;
constexpr int kSlopeMax = 10;            // 0 bypassed, 1..10 the slope list
constexpr int kFlagMax = 1;
constexpr int kPercentMax = 100;         // volumes, input gains, limiters, echo levels
constexpr int kFbtLevelMax = 6;
constexpr int kInputSelectMin = 0;  // 0: no input chosen
constexpr int kInputSelectMax = 4;
constexpr int kOutputGainMax = 102;      // -90 .. +12 dB, stored from -90
constexpr int kThresholdMax = 120;       // -40 .. +20 dB in half decibels, stored from -40
constexpr int kAttackMax = 199;
constexpr int kReleaseMax = 998;
constexpr int kRatioMax = 15;
constexpr int kDelayMax = 4800;          // 100 ms in 48 kHz samples
constexpr int kEchoDelayMax = 400;
constexpr int kRvbPreDelayMax = 250;
constexpr int kRvbStereoMax = 50;
constexpr int kRvbTimeMax = 199;
constexpr int kRvbHighCutMin = 200;
constexpr int kRvbLowCutMax = 131;

// Walks the ranges of an image: notes whether every value lies in its
// range and, when asked to hold, moves each one outside to the nearer end.
class RangeWalk {
public:
    enum class Mode { Check, Hold };
    using Rules = LUnitControl::Rules;
    RangeWalk(Image& image, Mode mode, Rules rules) : FImage(image), FMode(mode), FRules(rules) {}

    bool Ok() const { return FOk; }

    void Word(std::size_t offset, int min, int max) {
        const int value = ReadWord(&FImage[offset]);
        if (Value(value, min, max)) return;
        if (FMode == Mode::Hold) WriteWord(&FImage[offset], static_cast<std::uint16_t>(std::clamp(value, min, max)));
    }
    void Byte(std::size_t offset, int min, int max) {
        const int value = FImage[offset];
        if (Value(value, min, max)) return;
        if (FMode == Mode::Hold) FImage[offset] = static_cast<std::uint8_t>(std::clamp(value, min, max));
    }

    // A volume word held at or below its limiter word, as the volume
    // sliders hold it; a hold lowers the volume, never raises the limiter.
    void AtMostLimit(std::size_t volume, std::size_t limit) {
        if (FRules == Rules::TablesAndWindow) Word(volume, 0, ReadWord(&FImage[limit]));
    }

    void Bands(std::size_t block, int count) {
        for (int band = 0; band < count; ++band) {
            const std::size_t slot = block + static_cast<std::size_t>(band) * kBandSlotSize;
            Word(slot, 0, kGainIndexMax);
            Word(slot + 2, 0, kFreqIndexMax);
            Byte(slot + 5, 0, kFilterTypeMax);
            Byte(slot + 4, 0, QPositionMax(FImage[slot + 5]));
        }
    }

private:
    int QPositionMax(std::uint8_t type) const {
        return FRules == Rules::TablesAndWindow && type != FilterType::Peak ? kShelfQPositionMax : kQPositionMax;
    }
    bool Value(int value, int min, int max) {
        const bool inRange = value >= min && value <= max;
        FOk = FOk && inRange;
        return inRange;
    }

    Image& FImage;
    Mode FMode;
    Rules FRules;
    bool FOk = true;
};

void CheckInput(RangeWalk& check, int ch) {
    const std::size_t block = ImageOffset::InputBlock[ch];
    check.Bands(block + InputOffset::Bands, static_cast<int>(kBandCounts[static_cast<std::size_t>(ch)]));
    const std::size_t highPass = block + InputOffset::HighPassSlot * kBandSlotSize;
    check.Word(highPass + 2, 0, kFreqIndexMax);
    check.Byte(highPass + 5, 0, kSlopeMax);
    check.Word(block + InputOffset::AutoMute, 0, kFlagMax);
    check.Word(block + InputOffset::Gain, 0, kPercentMax);
    check.Word(block + InputOffset::Limit, 0, kPercentMax);
    check.AtMostLimit(block + InputOffset::Gain, block + InputOffset::Limit);
    if (ch == Channel::Mic) {
        check.Word(block + InputOffset::Polarity, 0, kFlagMax);
        check.Word(block + InputOffset::Feedback, 0, kFbtLevelMax);
        for (std::size_t mic = 0; mic < 4; ++mic) {
            check.Byte(block + InputOffset::Extra + 2 * mic, 0, kPercentMax);
            check.Byte(block + InputOffset::Extra + 2 * mic + 1, 0, kFlagMax);
        }
    } else {
        check.Word(block + InputOffset::Word70, kInputSelectMin, kInputSelectMax);
        for (std::size_t input = 0; input < 2; ++input) check.Byte(block + InputOffset::Extra + 2 * input, 0, kPercentMax);
    }
}

void CheckOutput(RangeWalk& check, int ch) {
    const std::size_t block = ImageOffset::OutputBlock[static_cast<std::size_t>(ch - Channel::Main)];
    // The main output's page shows four rows of its five slots.
    check.Bands(block + OutputOffset::Bands, ch == Channel::Main ? 4 : kBandCounts[static_cast<std::size_t>(ch)]);
    check.Word(block + OutputOffset::HighPassFreq, 0, kFreqIndexMax);
    check.Word(block + OutputOffset::LowPassFreq, 0, kFreqIndexMax);
    check.Word(block + OutputOffset::HighPassSlope, 0, kSlopeMax);
    check.Word(block + OutputOffset::LowPassSlope, 0, kSlopeMax);
    check.Word(block + OutputOffset::Ratio, 0, kRatioMax);
    check.Word(block + OutputOffset::Attack, 0, kAttackMax);
    check.Word(block + OutputOffset::Release, 0, kReleaseMax);
    check.Word(block + OutputOffset::Threshold, 0, kThresholdMax);
    check.Word(block + OutputOffset::Gain0, 0, kOutputGainMax);
    check.Word(block + OutputOffset::Polarity0, 0, kFlagMax);
    check.Word(block + OutputOffset::Delay0, 0, kDelayMax);
    if (ch == Channel::Main) {
        check.Word(block + OutputOffset::Gain1, 0, kOutputGainMax);
        check.Word(block + OutputOffset::Polarity1, 0, kFlagMax);
        check.Word(block + OutputOffset::Delay1, 0, kDelayMax);
    }
}

void CheckEffect(RangeWalk& check) {
    check.Bands(ImageOffset::EffectBands, kBandCounts[Channel::Effect]);
    for (std::size_t offset : {ImageOffset::EchoDelay, ImageOffset::EchoDelay2}) check.Word(offset, 0, kEchoDelayMax);
    for (std::size_t offset : {ImageOffset::EchoRepeat, ImageOffset::EchoRepeat2, ImageOffset::EchoGain,
                               ImageOffset::EchoDouble, ImageOffset::RvbGain, ImageOffset::EffectLevel,
                               ImageOffset::EffectLimit})
        check.Word(offset, 0, kPercentMax);
    check.AtMostLimit(ImageOffset::EffectLevel, ImageOffset::EffectLimit);
    for (std::size_t offset : {ImageOffset::EchoPolarity, ImageOffset::EchoStereo, ImageOffset::RvbPolarity})
        check.Word(offset, 0, kFlagMax);
    check.Word(ImageOffset::RvbPreDelay, 0, kRvbPreDelayMax);
    check.Word(ImageOffset::RvbStereo, 0, kRvbStereoMax);
    check.Word(ImageOffset::RvbHighCut, kRvbHighCutMin, kFreqIndexMax);
    check.Word(ImageOffset::RvbLowCut, 0, kRvbLowCutMax);
    check.Word(ImageOffset::RvbTime, 0, kRvbTimeMax);
}

void Walk(RangeWalk& check) {
    for (int ch : {Channel::Mic, Channel::Music}) CheckInput(check, ch);
    for (int ch : {Channel::Main, Channel::Centre, Channel::Sub}) CheckOutput(check, ch);
    CheckEffect(check);
}

}  // namespace

bool LUnitControl::BlockInRange(std::span<const std::uint8_t, kBlockSize> block, Rules rules) {
    LUnitControl decoded;
    decoded.DecodeBlock(block);
    RangeWalk check(decoded.FImage, RangeWalk::Mode::Check, rules);
    Walk(check);
    return check.Ok();
}

bool LUnitControl::HoldToRanges(Rules rules) {
    RangeWalk hold(FImage, RangeWalk::Mode::Hold, rules);
    Walk(hold);
    return !hold.Ok();
}

bool LUnitControl::HoldBlockToRanges(std::span<std::uint8_t, kBlockSize> block, Rules rules) {
    LUnitControl decoded;
    decoded.DecodeBlock(block);
    if (!decoded.HoldToRanges(rules)) return false;
    Bytes held;
    held.reserve(kBlockSize);
    decoded.WriteBlock(held);
    std::copy(held.begin(), held.end(), block.begin());
    return true;
}

}  // namespace qv8

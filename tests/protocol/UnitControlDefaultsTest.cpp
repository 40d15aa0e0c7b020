/*
 * Pins the factory settings of a new LUnitControl and the rules for marking preset slots as used.
 * The fixture builds a fresh model for each test, and the expectations are literal values, mostly
 * read through the getters. FactoryBands is the table for the bands, and ModelWord reads image
 * words directly where a raw value is wanted. The flag tests build their own models and feed them
 * the two kinds of reply that set the flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/LUnitControl.h"

namespace qv8 {
namespace {

// Reads a word straight from the image, so a test can check stored words without relying on a
// channel getter. The offset counts from image byte 0, not from the start of the setting block.
std::uint16_t ModelWord(const LUnitControl& model, std::size_t offset) {
    return ReadWord(&model.GetImage()[offset]);
}

// The factory bands of one channel: shared gain, Q and type, one frequency each.
std::vector<BandSlot> PeakBands(std::uint8_t q, std::vector<std::uint16_t> freqs) {
    std::vector<BandSlot> bands;
    for (std::uint16_t freq : freqs) bands.push_back({120, freq, q, FilterType::Peak});
    return bands;
}

struct ChannelBands {
    int ch;
    std::vector<BandSlot> bands;
};

// Channel numbers match the getters: 0 microphone, 1 music, 2 main, 3 centre, 4 subwoofer, 5
// effect. The effect bands are spelled out because gain, Q and type vary between them.
std::vector<ChannelBands> FactoryBands() {
    return {
        {0, PeakBands(22, {48, 80, 110, 130, 160, 188, 213, 250, 278})},
        // The music input has nine band slots, of which only five are in use.
        {1, [] {
             auto bands = PeakBands(25, {49, 100, 148, 200, 255});
             // Slots 5 to 8 become value-initialised entries, not flat bands with gain 120. The
             // model must hold the same in its unused slots.
             bands.resize(9);
             return bands;
         }()},
        {2, PeakBands(25, {49, 100, 148, 200, 255})},
        {3, PeakBands(25, {49, 100, 148, 200, 255})},
        {4, PeakBands(25, {18, 36, 52, 66, 88})},
        {5, {{150, 100, 0, 0}, {100, 155, 28, 0}, {120, 170, 10, 0}, {100, 210, 28, 0}, {120, 281, 10, 4}}},
    };
}

class UnitControlDefaults : public ::testing::Test {
protected:
    LUnitControl model;
};

TEST_F(UnitControlDefaults, NameIsKtv1PaddedToSevenCharacters) {
    // The name starts at image byte 1, and the three trailing spaces belong to it. Byte 0 in front
    // of it is not part of the name and is checked separately.
    const auto name = model.GetName();
    EXPECT_EQ(std::string(name.begin(), name.end()), "KTV1   ");
    EXPECT_EQ(model.GetImage()[0], 0);
}

TEST_F(UnitControlDefaults, EveryBandOfEveryChannelHasItsFactoryValues) {
    for (const auto& [ch, bands] : FactoryBands()) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const int band = static_cast<int>(b);
            SCOPED_TRACE("channel " + std::to_string(ch) + " band " + std::to_string(band));
            // The same table is checked against the current bands and against the static defaults,
            // so the two sources cannot drift apart unnoticed.
            EXPECT_EQ(model.GetPeqBand(ch, band), bands[b]);
            EXPECT_EQ(LUnitControl::GetDefaultPeqBand(ch, band), bands[b]);
            EXPECT_EQ(model.GetPeqBypass(ch, band), 0);
        }
    }
}

TEST_F(UnitControlDefaults, DefaultBandsStayWhenTheCurrentBandsChange) {
    // Each field of the slot is changed, so a default lookup that read the current image instead
    // would fail.
    model.SetPeqBand(4, 0, {200, 7, 3, 2}, true);
    EXPECT_EQ(LUnitControl::GetDefaultPeqBand(4, 0), (BandSlot{120, 18, 25, FilterType::Peak}));
}

TEST_F(UnitControlDefaults, CutFilters) {
    // An input's high-pass fills a whole band slot, so all four fields are compared. The outputs
    // store just frequency and slope, and for them the tests look at those two alone.
    EXPECT_EQ(model.GetHighPass(0), (BandSlot{0, 33, 0, 3}));
    EXPECT_EQ(model.GetHighPass(1), (BandSlot{0, 0, 0, 0}));
    for (int ch : {2, 3}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(model.GetLowPass(ch).freq, 300);
        EXPECT_EQ(model.GetLowPass(ch).type, 0);
        EXPECT_EQ(model.GetHighPass(ch).freq, 0);
        EXPECT_EQ(model.GetHighPass(ch).type, 0);
    }
    // The subwoofer's slope 10 is the tenth slope of the list.
    EXPECT_EQ(model.GetLowPass(4).freq, 101);
    EXPECT_EQ(model.GetLowPass(4).type, 10);
    EXPECT_EQ(model.GetHighPass(4).freq, 10);
    EXPECT_EQ(model.GetHighPass(4).type, 10);
}

TEST_F(UnitControlDefaults, InputWords) {
    EXPECT_EQ(model.GetAutoMute(0), 1);
    EXPECT_EQ(model.GetAutoMute(1), 0);
    EXPECT_EQ(model.GetGain(0), 0);
    EXPECT_EQ(model.GetGain(1), 0);
    EXPECT_EQ(model.GetLimit(0), 100);
    EXPECT_EQ(model.GetLimit(1), 100);
    EXPECT_FALSE(model.GetPolarity(0));
    EXPECT_FALSE(model.GetPolarity(1));
    EXPECT_EQ(model.GetFbt(0), 3);
    EXPECT_EQ(model.GetFbt(1), 0);
    EXPECT_EQ(model.GetInputSelect(), 1);
    // This word is read from the image at the microphone's input block, and is expected to start
    // at 0.
    EXPECT_EQ(ModelWord(model, ImageOffset::InputBlock[0] + InputOffset::Word70), 0);
}

TEST_F(UnitControlDefaults, MicrophonesAndPreGains) {
    for (int mic = 0; mic < 4; ++mic) {
        EXPECT_EQ(model.GetMicGain(mic), 80) << mic;
        EXPECT_EQ(model.GetMicMute(mic), 0) << mic;
    }
    EXPECT_EQ(model.GetPreGain(0), 100);
    EXPECT_EQ(model.GetPreGain(1), 50);
    const std::size_t extra = ImageOffset::InputBlock[1] + InputOffset::Extra;
    // Bytes 0 and 2 are left out because they hold the two pre-gains checked above; the rest of
    // the eight bytes must be zero.
    for (std::size_t i : {1u, 3u, 4u, 5u, 6u, 7u}) EXPECT_EQ(model.GetImage()[extra + i], 0) << i;
}

TEST_F(UnitControlDefaults, Outputs) {
    for (int ch = 2; ch <= 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(model.GetComp(ch), (CompressorWords{7, 49, 499, 120}));
        EXPECT_EQ(model.GetOutputMono(ch), 0);
    }
    // Gain, delay and polarity are looked up by selector here: 7 and 8 are the two sides of the
    // main output, 3 the centre and 4 the subwoofer.
    for (int selector : {7, 8, 3, 4}) {
        SCOPED_TRACE(selector);
        EXPECT_EQ(model.GetGain(selector), 90);
        EXPECT_EQ(model.GetDelay(selector), 0);
        EXPECT_FALSE(model.GetPolarity(selector));
    }
    // The second gain word of the centre and subwoofer is carried as 0.
    EXPECT_EQ(ModelWord(model, ImageOffset::OutputBlock[1] + OutputOffset::Gain1), 0);
    EXPECT_EQ(ModelWord(model, ImageOffset::OutputBlock[2] + OutputOffset::Gain1), 0);
}

TEST_F(UnitControlDefaults, EffectWords) {
    EXPECT_EQ(model.GetEchoDelay(), 200);
    EXPECT_EQ(model.GetEchoDelay2(), 189);
    EXPECT_EQ(model.GetEchoRepeat(), 52);
    EXPECT_EQ(model.GetEchoRepeat2(), 56);
    EXPECT_EQ(model.GetEchoGain(), 75);
    EXPECT_EQ(model.GetEchoDouble(), 0);
    EXPECT_FALSE(model.GetPolarity(5));
    EXPECT_EQ(model.GetEchoStereo(), 0);
    EXPECT_EQ(model.GetRvbPreDelay(), 48);
    EXPECT_EQ(model.GetRvbStereo(), 0);
    EXPECT_EQ(model.GetRvbLowPass(), 300);
    EXPECT_EQ(model.GetRvbHighPass(), 131);
    EXPECT_EQ(model.GetRvb(), 18);
    EXPECT_EQ(model.GetRvbTime(), 141);
    EXPECT_FALSE(model.GetPolarity(6));
    EXPECT_EQ(model.GetEffectLevel(), 45);
    // The effect level and the gain of channel 5 must agree, both at 45.
    EXPECT_EQ(model.GetGain(5), 45);
    EXPECT_EQ(model.GetLimit(5), 100);

    // The combined structure is sampled at three fields to see that it agrees with the single
    // getters.
    const EchoWords echo = model.GetEchoWords();
    EXPECT_EQ(echo.delay, 200);
    EXPECT_EQ(echo.repeat2, 56);
    EXPECT_EQ(echo.stereo, 0);
}

TEST_F(UnitControlDefaults, StatusWords) {
    for (int selector : {9, 0, 1, 2, 3, 4, 8}) EXPECT_FALSE(model.GetMute(selector)) << selector;
    // Checking the whole word also catches a set bit that belongs to none of the selectors tried
    // above.
    EXPECT_EQ(ModelWord(model, ImageOffset::MuteWord), 0);
    EXPECT_EQ(model.GetWorkingStatus(), 0);
    // This carried word starts at 1, so an image filled with zeros would not be a valid default.
    EXPECT_EQ(ModelWord(model, ImageOffset::Carried1), 1);
    EXPECT_EQ(ModelWord(model, ImageOffset::Carried2), 0);
    EXPECT_EQ(model.GetEqBypassMask(), 0);
}

TEST_F(UnitControlDefaults, NoSlotCountsAsUsed) {
    // Indexes run from 0 to 16 for 17 slots: 0 to 15 are the user slots and 16 is slot 17.
    for (int n = 0; n <= 16; ++n) EXPECT_EQ(model.IsPresetUsed(n), 0) << n;
}

TEST(UnitControlFlags, OnlyByte255MarksASlotUsed) {
    LUnitControl model;
    std::vector<std::uint8_t> payload(16, 0);
    // The values 254 and 1 rule out a test for non-zero or for the top bit; the first and last
    // bytes check both ends of the 16-byte reply.
    payload[0] = 255;
    payload[1] = 254;
    payload[2] = 1;
    payload[15] = 255;
    model.SetPresetFlags(payload);
    EXPECT_EQ(model.IsPresetUsed(0), 1);
    EXPECT_EQ(model.IsPresetUsed(1), 0);
    EXPECT_EQ(model.IsPresetUsed(2), 0);
    EXPECT_EQ(model.IsPresetUsed(15), 1);

    // A later reply replaces every flag.
    model.SetPresetFlags(std::vector<std::uint8_t>(16, 254));
    for (int n = 0; n < 16; ++n) EXPECT_EQ(model.IsPresetUsed(n), 0) << n;
}

TEST(UnitControlFlags, Slot17IsUsedExactlyWhenTheSystemBlockStartsNonZero) {
    LUnitControl model;
    model.SetPresetFlags(std::vector<std::uint8_t>(16, 255));
    // The filler 0xAA is non-zero, so the slot could not read as unused below if any byte other
    // than the first counted.
    std::vector<std::uint8_t> block(kSystemBlockSize, 0xAA);

    block[0] = 0;
    model.SetHeaderBytes(block);
    EXPECT_EQ(model.IsPresetUsed(16), 0);

    block[0] = 1;
    model.SetHeaderBytes(block);
    // Here any non-zero result means used; unlike the user slots, slot 17 is not required to give
    // exactly 1.
    EXPECT_NE(model.IsPresetUsed(16), 0);

    // The system block does not touch the user slots' flags, nor they slot 17.
    model.SetPresetFlags(std::vector<std::uint8_t>(16, 0));
    EXPECT_NE(model.IsPresetUsed(16), 0);
    EXPECT_EQ(model.IsPresetUsed(0), 0);
}

}  // namespace
}  // namespace qv8

/*
 * Applies the built-in effect templates to an LUnitControl and checks the two results of
 * ApplyEffectPreset: the bytes left in the image and the commands handed to the sink. The tables
 * hold the expected values, ExpectedEffectBytes lays them out in image order, and EffectBytes cuts
 * the matching slice from the model. The fixture links a fresh model to a RecordingSink, whose
 * sent list keeps the commands in order. Special cases are a bypassed band, the no-send flag, a
 * model without a sink and template numbers outside the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "protocol/LUnitControl.h"
#include "support/RecordingSink.h"

namespace qv8 {
namespace {

using test::RecordingSink;
using test::SentCommand;

// The range is 64 bytes: five bands of 6 bytes (30) and 17 words of 2 bytes (34). The end is one
// past the last byte, as the iterator ranges below need it.
constexpr std::size_t kEffectBegin = 348;  // the template covers image bytes 348..411
constexpr std::size_t kEffectEnd = 412;

// The 17 effect words of each template: echo delay, second echo delay, echo
// repeat, second echo repeat, echo gain, echo double, echo polarity, echo
// stereo, reverb pre-delay, reverb stereo, reverb high cut, reverb low cut,
// reverb gain, reverb time, reverb polarity, effect level, effect limiter.
const std::array<std::array<std::uint16_t, 17>, 6> kTemplateWords = {{
    {200, 189, 52, 56, 75, 0, 0, 0, 48, 0, 300, 131, 18, 141, 0, 45, 100},
    {190, 205, 56, 50, 80, 0, 0, 1, 38, 0, 300, 79, 0, 125, 0, 45, 100},
    {200, 189, 55, 56, 80, 0, 0, 0, 38, 0, 300, 79, 0, 125, 0, 45, 100},
    {200, 189, 55, 56, 0, 0, 0, 0, 7, 0, 300, 84, 28, 130, 0, 45, 100},
    {195, 205, 52, 40, 70, 0, 0, 1, 97, 0, 300, 131, 15, 133, 0, 45, 100},
    {205, 189, 42, 56, 35, 0, 0, 0, 98, 0, 295, 96, 20, 156, 0, 45, 100},
}};

// The five bands are the same for all six templates; only the words differ. The fields stand in
// the order gain, frequency, Q, type.
const std::array<BandSlot, 5> kTemplateBands = {{
    {150, 100, 0, 0}, {100, 155, 28, 0}, {120, 170, 10, 0}, {100, 210, 28, 0}, {120, 281, 10, 4}}};

// Bands come first, then the words. n indexes the table directly, so it must be 0 to 5.
Bytes ExpectedEffectBytes(int n) {
    Bytes bytes;
    // Low byte first: the last band's frequency 281 is 0x0119 and becomes 19 01.
    const auto word = [&](std::uint16_t w) {
        bytes.push_back(static_cast<std::uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    };
    for (const BandSlot& band : kTemplateBands) {
        word(band.gain);
        word(band.freq);
        bytes.push_back(band.q);
        bytes.push_back(band.type);
    }
    for (std::uint16_t w : kTemplateWords[static_cast<std::size_t>(n)]) word(w);
    return bytes;
}

Bytes EffectBytes(const Image& image) {
    return Bytes(image.begin() + kEffectBegin, image.begin() + kEffectEnd);
}

// Holds fixed the three fields that are alike for every command a template sends, so the tests
// spell out only code and payload.
SentCommand TemplateViaMute(std::uint8_t code, Bytes payload) { return {1, code, std::move(payload), kNoMerge, true}; }

class EffectTemplatesTest : public ::testing::Test {
protected:
    // Declared before the model, which keeps a pointer to it: the sink is built first and
    // destroyed last.
    RecordingSink sink;
    LUnitControl model{&sink};
};

TEST_F(EffectTemplatesTest, FactoryTemplateOnAFreshModelChangesNothingAndSendsSixteenCommands) {
    model.ApplyEffectPreset(0);

    EXPECT_EQ(model.GetImage(), LUnitControl::DefaultImage());
    // The order is part of the check: five bands, then level and limiter, then echo and reverb.
    // The values come from row 0 of the word table. Code 68 carries the second delay 189 and
    // second repeat 56, code 59 the first delay 200, repeat 52 and gain 75, and code 103 the high
    // cut 300 as 2C 01.
    const std::vector<SentCommand> expected = {
        TemplateViaMute(51, {5, 0, 150, 0, 100, 0, 0, 0}),
        TemplateViaMute(51, {5, 1, 100, 0, 155, 0, 28, 0}),
        TemplateViaMute(51, {5, 2, 120, 0, 170, 0, 10, 0}),
        TemplateViaMute(51, {5, 3, 100, 0, 210, 0, 28, 0}),
        TemplateViaMute(51, {5, 4, 120, 0, 0x19, 0x01, 10, 4}),
        TemplateViaMute(98, {5, 45}),
        TemplateViaMute(55, {5, 100}),
        TemplateViaMute(68, {189, 0, 56, 0}),
        TemplateViaMute(59, {200, 0, 52, 75, 0}),
        TemplateViaMute(96, {48}),
        TemplateViaMute(97, {141}),
        TemplateViaMute(60, {18}),
        TemplateViaMute(102, {131, 0}),
        TemplateViaMute(103, {0x2C, 0x01}),
        TemplateViaMute(54, {6, 0, 0}),
        TemplateViaMute(101, {0}),
    };
    EXPECT_EQ(sink.sent, expected);
}

TEST_F(EffectTemplatesTest, EachTemplateLandsInTheEffectBlock) {
    // One model takes all templates in turn, so a byte that a template failed to write would still
    // show the previous one's value.
    for (int n = 0; n < LUnitControl::kEffectTemplateCount; ++n) {
        SCOPED_TRACE(n);
        model.ApplyEffectPreset(n);
        EXPECT_EQ(EffectBytes(model.GetImage()), ExpectedEffectBytes(n));
    }
}

TEST_F(EffectTemplatesTest, StereoTemplateCarriesTheStereoFlagAsTheLastByteOfEcho2) {
    model.ApplyEffectPreset(1);

    EXPECT_EQ(model.GetEchoStereo(), 1);
    const auto echo2 = std::find_if(sink.sent.begin(), sink.sent.end(), [](const SentCommand& c) { return c.code == 68; });
    // Stops here when code 68 was not sent, since the next line dereferences the iterator.
    ASSERT_NE(echo2, sink.sent.end());
    EXPECT_EQ(echo2->payload, (Bytes{205, 0, 50, 1}));
    // Neither code 72 nor the echo polarity is sent by a template.
    for (const SentCommand& c : sink.sent) {
        EXPECT_NE(c.code, 72);
        if (c.code == 54) {
            EXPECT_EQ(c.payload[0], Channel::Reverb);
        }
    }
}

TEST_F(EffectTemplatesTest, TemplatesLeaveEverythingOutsideTheEffectBlockAlone) {
    // Gives settings outside the effect block values of their own, so that a template resetting
    // them would be noticed.
    model.SetMute(MuteSelector::Centre, 1);
    model.SetWorkingStatus(2);
    model.SetEqBypassMask(0x15);
    model.SetGain(Channel::Mic, 33, 0);
    Bytes flags(16, 0);
    flags[3] = 255;
    model.SetPresetFlags(flags);
    const Bytes header(22, 0x5C);
    model.SetHeaderBytes(header);
    // A copy, because the model's own image changes with each template applied below.
    const Image before = model.GetImage();

    for (int n : {3, 1, 5, 2, 4, 0}) {
        SCOPED_TRACE(n);
        model.ApplyEffectPreset(n);
        const Image& image = model.GetImage();
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + kEffectBegin, before.begin()));
        EXPECT_TRUE(std::equal(image.begin() + kEffectEnd, image.end(), before.begin() + kEffectEnd));
        EXPECT_EQ(model.IsPresetUsed(3), 1);
        EXPECT_EQ(model.IsPresetUsed(4), 0);
        EXPECT_TRUE(std::all_of(model.GetSystemBlock().begin(), model.GetSystemBlock().end(),
                                [](std::uint8_t b) { return b == 0x5C; }));
    }
}

TEST_F(EffectTemplatesTest, BypassedEffectBandKeepsItsFlagAndGoesOutFlat) {
    model.SetPeqBand(Channel::Effect, 1, {130, 99, 40, 2}, true);
    // Empties the record so that index 1 below counts from the template's first command.
    sink.Clear();

    model.ApplyEffectPreset(2);

    EXPECT_EQ(model.GetPeqBand(Channel::Effect, 1), kTemplateBands[1]);
    EXPECT_EQ(model.GetPeqBypass(Channel::Effect, 1), 1);
    ASSERT_GE(sink.sent.size(), 2u);
    // The band goes out with gain 120 in place of the template's 100, while the model keeps 100
    // and the bypass flag. Frequency, Q and type are sent unchanged.
    EXPECT_EQ(sink.sent[1], TemplateViaMute(51, {5, 1, 120, 0, 155, 0, 28, 0}));
}

TEST_F(EffectTemplatesTest, TemplatesSendWhateverTheNoSendFlag) {
    sink.noSend = true;
    model.ApplyEffectPreset(4);
    EXPECT_EQ(sink.sent.size(), 16u);
}

TEST_F(EffectTemplatesTest, WithoutALinkTheImageStillChanges) {
    LUnitControl unlinked;
    unlinked.ApplyEffectPreset(3);
    EXPECT_EQ(EffectBytes(unlinked.GetImage()), ExpectedEffectBytes(3));
}

TEST_F(EffectTemplatesTest, NumbersOutsideTheTableDoNothing) {
    // Valid numbers are 0 to 5, so 6 is the first one past the table.
    for (int n : {-1, 6, 255}) {
        SCOPED_TRACE(n);
        model.ApplyEffectPreset(n);
        EXPECT_EQ(model.GetImage(), LUnitControl::DefaultImage());
        EXPECT_TRUE(sink.sent.empty());
    }
}

}  // namespace
}  // namespace qv8

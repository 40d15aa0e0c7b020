/*
 * Checks what a call to a model setter leaves behind: the stored value in the parameter image, no
 * change to other bytes, and a matching command at the sink. A table holds one row per setter call
 * with the expected value, byte range and command, and a parameterised fixture runs three tests
 * over each row. A recording sink takes the commands in place of a device. The other tests cover
 * rules that do not fit a row: mute bits, band bypass, setters that send nothing, and channels or
 * selectors that do not exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/LUnitControl.h"
#include "support/RecordingSink.h"

namespace qv8 {
namespace {

using test::RecordingSink;
using test::SentCommand;

constexpr std::uint8_t kDevice = 0x2A;

// Commands are compared as text so that a failed check prints both in readable form. The int casts
// matter: a std::uint8_t would be streamed as a character. SetMute(3, 1) on device 0x2A starts "to
// 42 code 53 payload [ 3 1 ]".
std::string Describe(const SentCommand& c) {
    std::ostringstream out;
    out << "to " << int{c.address} << " code " << int{c.code} << " payload [";
    for (std::uint8_t b : c.payload) out << ' ' << int{b};
    out << " ] " << (c.noMerge ? "no-merge" : "may-merge") << (c.viaMute ? " via SendMute" : " via SendCommand");
    return out.str();
}

// Builds an expected command. The last field tells the route: false here for SendCommand, true in
// MuteCmd for SendMute, so a setter that takes the wrong one fails the comparison.
SentCommand Cmd(std::uint8_t code, Bytes payload, std::uint8_t noMerge = kMayMerge) {
    return {kDevice, code, std::move(payload), noMerge, false};
}
SentCommand MuteCmd(std::uint8_t code, Bytes payload) { return {kDevice, code, std::move(payload), kMayMerge, true}; }

std::uint16_t ImageWord(const LUnitControl& model, std::size_t offset) {
    return ReadWord(&model.GetImage()[offset]);
}

// Offsets of the image bytes that differ from the default image outside [offset, offset + size).
std::vector<std::size_t> ChangedOutside(const LUnitControl& model, std::size_t offset, std::size_t size) {
    std::vector<std::size_t> changed;
    const Image& defaults = LUnitControl::DefaultImage();
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // The window is half open: offset 10 and size 2 leave out bytes 10 and 11. Size 0 leaves
        // out nothing, so all of the image is compared.
        const bool inField = i >= offset && i < offset + size;
        if (!inField && model.GetImage()[i] != defaults[i]) changed.push_back(i);
    }
    return changed;
}

constexpr std::size_t In(int ch, std::size_t field) { return ImageOffset::InputBlock[ch] + field; }
// Output channels start at 2 while their blocks start at index 0, so Out(3, field) lies in
// OutputBlock[1].
constexpr std::size_t Out(int ch, std::size_t field) { return ImageOffset::OutputBlock[ch - 2] + field; }
// A band slot takes 6 bytes, so band 2 starts at block + 12 and slot 9, an input's high-pass, at
// block + 54.
constexpr std::size_t Band(std::size_t block, int band) { return block + static_cast<std::size_t>(band) * 6; }

// One setter call and what has to follow from it. set and expectStored run on the same model, so
// expectStored sees the value after the call. A size of 0 says that no image byte may change, as
// for the gate.
struct SetterCase {
    std::string name;
    std::function<void(LUnitControl&)> set;
    std::function<void(const LUnitControl&)> expectStored;
    std::size_t offset;  // the image bytes the setter may change
    std::size_t size;
    SentCommand command;
};

// Gain and polarity number the main output pair differently for setters and getters. The setter
// takes channel 2 and a side, 0 for left and 1 for right; the getter takes selector 7 or 8.
// SetGain(2, 0x0045, 1) is therefore read back with GetGain(8). Delay uses 7 and 8 in the setter
// too.
std::vector<SetterCase> SetterCases() {
    using M = const LUnitControl&;
    // Words go out low byte first: delay 500 is 0x01F4 and is sent as 0xF4, 0x01. Some commands
    // carry a single byte of a stored word: SetRvb(0x0150) keeps 0x0150 in the image and sends
    // 0x50. Values above 0xFF bring out both rules; a small one would look the same with its high
    // byte lost.
    return {
        {"GainMic", [](auto& m) { m.SetGain(0, 0x0123, 0); }, [](M m) { EXPECT_EQ(m.GetGain(0), 0x0123); },
         In(0, InputOffset::Gain), 2, Cmd(52, {0, 0x23, 0x01, 0})},
        {"GainMainLeft", [](auto& m) { m.SetGain(2, 0x0234, 0); }, [](M m) { EXPECT_EQ(m.GetGain(7), 0x0234); },
         Out(2, OutputOffset::Gain0), 2, Cmd(52, {2, 0x34, 0x02, 0})},
        {"GainMainRight", [](auto& m) { m.SetGain(2, 0x0045, 1); }, [](M m) { EXPECT_EQ(m.GetGain(8), 0x0045); },
         Out(2, OutputOffset::Gain1), 2, Cmd(52, {2, 0x45, 0, 1})},
        {"GainCentre", [](auto& m) { m.SetGain(3, 12, 0); }, [](M m) { EXPECT_EQ(m.GetGain(3), 12); },
         Out(3, OutputOffset::Gain0), 2, Cmd(52, {3, 12, 0, 0})},
        {"GainCentreSecondWord", [](auto& m) { m.SetGain(3, 33, 1); },
         [](M m) { EXPECT_EQ(ImageWord(m, Out(3, OutputOffset::Gain1)), 33); }, Out(3, OutputOffset::Gain1), 2,
         Cmd(52, {3, 33, 0, 1})},
        {"GainSub", [](auto& m) { m.SetGain(4, 44, 0); }, [](M m) { EXPECT_EQ(m.GetGain(4), 44); },
         Out(4, OutputOffset::Gain0), 2, Cmd(52, {4, 44, 0, 0})},
        // The effect level goes out as a percentage: only the low byte.
        {"GainEffect",
         [](auto& m) { m.SetGain(5, 0x1234, 0); },
         [](M m) {
             // Channel 5's gain and the effect level are one stored word, so both getters must
             // return the full 0x1234 although 0x34 is sent.
             EXPECT_EQ(m.GetGain(5), 0x1234);
             EXPECT_EQ(m.GetEffectLevel(), 0x1234);
         },
         ImageOffset::EffectLevel, 2, Cmd(98, {5, 0x34})},
        {"PreGain", [](auto& m) { m.SetPreGain(1, 77); }, [](M m) { EXPECT_EQ(m.GetPreGain(1), 77); },
         In(1, InputOffset::Extra + 2), 1, Cmd(104, {1, 77})},
        {"MicGain", [](auto& m) { m.SetMicGain(2, 33); }, [](M m) { EXPECT_EQ(m.GetMicGain(2), 33); },
         In(0, InputOffset::Extra + 4), 1, Cmd(105, {2, 33})},
        {"MicMute", [](auto& m) { m.SetMicMute(3, 1); }, [](M m) { EXPECT_EQ(m.GetMicMute(3), 1); },
         In(0, InputOffset::Extra + 7), 1, MuteCmd(66, {3, 1})},
        {"DelayMainRight", [](auto& m) { m.SetDelay(8, 0x0304); }, [](M m) { EXPECT_EQ(m.GetDelay(8), 0x0304); },
         Out(2, OutputOffset::Delay1), 2, Cmd(56, {8, 0x04, 0x03})},
        {"DelayMainLeft", [](auto& m) { m.SetDelay(7, 7); }, [](M m) { EXPECT_EQ(m.GetDelay(7), 7); },
         Out(2, OutputOffset::Delay0), 2, Cmd(56, {7, 7, 0})},
        {"DelayCentre", [](auto& m) { m.SetDelay(3, 3); }, [](M m) { EXPECT_EQ(m.GetDelay(3), 3); },
         Out(3, OutputOffset::Delay0), 2, Cmd(56, {3, 3, 0})},
        {"DelaySub", [](auto& m) { m.SetDelay(4, 500); }, [](M m) { EXPECT_EQ(m.GetDelay(4), 500); },
         Out(4, OutputOffset::Delay0), 2, Cmd(56, {4, 0xF4, 0x01})},
        {"PeqBand",
         [](auto& m) { m.SetPeqBand(3, 2, {130, 0x0105, 40, 2}, false); },
         [](M m) {
             EXPECT_EQ(m.GetPeqBand(3, 2), (BandSlot{130, 0x0105, 40, 2}));
             EXPECT_EQ(m.GetPeqBypass(3, 2), 0);
         },
         Band(ImageOffset::OutputBlock[1], 2), 6, Cmd(51, {3, 2, 130, 0, 0x05, 0x01, 40, 2})},
        // A bypassed band goes out flat; the image keeps the real gain and type.
        {"PeqBandBypassed",
         [](auto& m) { m.SetPeqBand(0, 8, {200, 0x0102, 50, 1}, true); },
         [](M m) {
             // The command carries gain 120 and type 0 in place of 200 and 1; frequency 0x0102 and
             // the 50 go out unchanged. The getter must still return 200 and 1, or clearing the
             // bypass could not bring the band back.
             EXPECT_EQ(m.GetPeqBand(0, 8), (BandSlot{200, 0x0102, 50, 1}));
             // The flag is kept outside the image: with the bypass set, the slot's six bytes are
             // still the only ones that may differ from the defaults.
             EXPECT_EQ(m.GetPeqBypass(0, 8), 1);
         },
         Band(ImageOffset::InputBlock[0], 8), 6, Cmd(51, {0, 8, 120, 0, 0x02, 0x01, 50, 0})},
        {"PeqBandNow",
         [](auto& m) { m.SetPeqBandNow(5, 4, {90, 250, 12, 3}, false); },
         [](M m) { EXPECT_EQ(m.GetPeqBand(5, 4), (BandSlot{90, 250, 12, 3})); },
         Band(ImageOffset::EffectBands, 4), 6, Cmd(51, {5, 4, 90, 0, 250, 0, 12, 3}, kNoMerge)},
        {"PeqBandNowBypassed",
         [](auto& m) { m.SetPeqBandNow(1, 0, {140, 60, 5, 2}, true); },
         [](M m) {
             // The Now form stores and flattens like SetPeqBand, here 140 to 120 and type 2 to 0,
             // but its command is marked kNoMerge.
             EXPECT_EQ(m.GetPeqBand(1, 0), (BandSlot{140, 60, 5, 2}));
             EXPECT_EQ(m.GetPeqBypass(1, 0), 1);
         },
         Band(ImageOffset::InputBlock[1], 0), 6, Cmd(51, {1, 0, 120, 0, 60, 0, 5, 0}, kNoMerge)},
        {"LimitInput", [](auto& m) { m.SetLimit(1, 90); }, [](M m) { EXPECT_EQ(m.GetLimit(1), 90); },
         In(1, InputOffset::Limit), 2, Cmd(55, {1, 90})},
        {"LimitEffect", [](auto& m) { m.SetLimit(5, 60); }, [](M m) { EXPECT_EQ(m.GetLimit(5), 60); },
         ImageOffset::EffectLimit, 2, Cmd(55, {5, 60})},
        {"Comp",
         [](auto& m) { m.SetComp(4, {3, 0x0102, 0x0304, 0x0506}); },
         [](M m) { EXPECT_EQ(m.GetComp(4), (CompressorWords{3, 0x0102, 0x0304, 0x0506})); },
         Out(4, OutputOffset::Ratio), 8, Cmd(48, {4, 3, 0, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05})},
        // The gate's values live in the gate window: nothing is stored.
        {"Gate", [](auto& m) { m.SetGate(2, {1, 0x0102, 3, 4}); }, [](M) {}, 0, 0,
         Cmd(85, {2, 1, 0, 0x02, 0x01, 3, 0, 4, 0})},
        {"OutputMono", [](auto& m) { m.SetOutputMono(3, 1); }, [](M m) { EXPECT_EQ(m.GetOutputMono(3), 1); },
         Out(3, OutputOffset::Mono), 2, Cmd(78, {3, 1}, kNoMerge)},
        {"PolarityInput", [](auto& m) { m.SetPolarity(1, 1, 0); }, [](M m) { EXPECT_TRUE(m.GetPolarity(1)); },
         In(1, InputOffset::Polarity), 2, Cmd(54, {1, 1, 0})},
        {"PolarityMainRight",
         [](auto& m) { m.SetPolarity(2, 1, 1); },
         [](M m) {
             // Main left and right have separate polarity words: setting side 1 must show under
             // selector 8 and leave 7 alone.
             EXPECT_TRUE(m.GetPolarity(8));
             EXPECT_FALSE(m.GetPolarity(7));
         },
         Out(2, OutputOffset::Polarity1), 2, Cmd(54, {2, 1, 1})},
        {"PolaritySub", [](auto& m) { m.SetPolarity(4, 1, 0); }, [](M m) { EXPECT_TRUE(m.GetPolarity(4)); },
         Out(4, OutputOffset::Polarity0), 2, Cmd(54, {4, 1, 0})},
        {"PolarityEcho", [](auto& m) { m.SetPolarity(5, 1, 0); }, [](M m) { EXPECT_TRUE(m.GetPolarity(5)); },
         ImageOffset::EchoPolarity, 2, Cmd(54, {5, 1, 0})},
        {"PolarityReverb", [](auto& m) { m.SetPolarity(6, 1, 0); }, [](M m) { EXPECT_TRUE(m.GetPolarity(6)); },
         ImageOffset::RvbPolarity, 2, Cmd(54, {6, 1, 0})},
        // An input's high-pass is its tenth band slot, kept whole.
        {"HighPassInput",
         [](auto& m) { m.SetHighPass(0, {7, 40, 9, 4}); },
         [](M m) { EXPECT_EQ(m.GetHighPass(0), (BandSlot{7, 40, 9, 4})); },
         Band(ImageOffset::InputBlock[0], 9), 6, Cmd(50, {0, 40, 0, 4})},
        // An output keeps only frequency and slope; the slope byte is stored as a word.
        {"HighPassOutput",
         [](auto& m) { m.SetHighPass(4, {0, 0x0120, 0, 7}); },
         [](M m) {
             // The four bytes hold the slope word and the frequency word. The command turns the
             // order round: 0x0120 as 0x20, 0x01, then the slope 7 as one byte.
             EXPECT_EQ(m.GetHighPass(4).freq, 0x0120);
             EXPECT_EQ(m.GetHighPass(4).type, 7);
             EXPECT_EQ(ImageWord(m, Out(4, OutputOffset::HighPassSlope)), 7);
         },
         Out(4, OutputOffset::HighPassSlope), 4, Cmd(50, {4, 0x20, 0x01, 7})},
        {"HighPassNow",
         [](auto& m) { m.SetHighPassNow(2, {0, 25, 0, 3}); },
         [](M m) {
             EXPECT_EQ(m.GetHighPass(2).freq, 25);
             EXPECT_EQ(m.GetHighPass(2).type, 3);
         },
         Out(2, OutputOffset::HighPassSlope), 4, Cmd(50, {2, 25, 0, 3}, kNoMerge)},
        {"LowPass",
         [](auto& m) { m.SetLowPass(3, {0, 280, 0, 9}); },
         [](M m) {
             EXPECT_EQ(m.GetLowPass(3).freq, 280);
             EXPECT_EQ(m.GetLowPass(3).type, 9);
             EXPECT_EQ(ImageWord(m, Out(3, OutputOffset::LowPassSlope)), 9);
         },
         Out(3, OutputOffset::LowPassSlope), 4, Cmd(49, {3, 0x18, 0x01, 9})},
        {"RvbLowPass", [](auto& m) { m.SetRvbLowPass(0x0123); }, [](M m) { EXPECT_EQ(m.GetRvbLowPass(), 0x0123); },
         ImageOffset::RvbHighCut, 2, Cmd(103, {0x23, 0x01})},
        {"RvbHighPass", [](auto& m) { m.SetRvbHighPass(0x0145); },
         [](M m) { EXPECT_EQ(m.GetRvbHighPass(), 0x0145); }, ImageOffset::RvbLowCut, 2, Cmd(102, {0x45, 0x01})},
        {"Rvb", [](auto& m) { m.SetRvb(0x0150); }, [](M m) { EXPECT_EQ(m.GetRvb(), 0x0150); }, ImageOffset::RvbGain,
         2, Cmd(60, {0x50})},
        {"RvbPreDelay", [](auto& m) { m.SetRvbPreDelay(0x0130); }, [](M m) { EXPECT_EQ(m.GetRvbPreDelay(), 0x0130); },
         ImageOffset::RvbPreDelay, 2, Cmd(96, {0x30})},
        {"RvbTime", [](auto& m) { m.SetRvbTime(0x0199); }, [](M m) { EXPECT_EQ(m.GetRvbTime(), 0x0199); },
         ImageOffset::RvbTime, 2, Cmd(97, {0x99})},
        {"RvbStereo", [](auto& m) { m.SetRvbStereo(0x0101); }, [](M m) { EXPECT_EQ(m.GetRvbStereo(), 0x0101); },
         ImageOffset::RvbStereo, 2, Cmd(101, {0x01})},
        {"InputSelect", [](auto& m) { m.SetInputSelect(0x0103); },
         [](M m) { EXPECT_EQ(m.GetInputSelect(), 0x0103); }, In(1, InputOffset::Word70), 2, Cmd(43, {0x03})},
        {"AutoMute", [](auto& m) { m.SetAutoMute(1, 0x0101); }, [](M m) { EXPECT_EQ(m.GetAutoMute(1), 0x0101); },
         In(1, InputOffset::AutoMute), 2, Cmd(67, {1, 0x01})},
        {"Fbt", [](auto& m) { m.SetFbt(0, 5); }, [](M m) { EXPECT_EQ(m.GetFbt(0), 5); }, In(0, InputOffset::Feedback),
         2, Cmd(99, {0, 5})},
        {"Mute", [](auto& m) { m.SetMute(3, 1); }, [](M m) { EXPECT_TRUE(m.GetMute(3)); }, ImageOffset::MuteWord, 2,
         MuteCmd(53, {3, 1})},
    };
}

// GoogleTest finds PrintTo by argument-dependent lookup and prints the row's name; without it a
// report would show the struct as raw bytes.
void PrintTo(const SetterCase& setterCase, std::ostream* out) { *out << setterCase.name; }

// sink stands before model, so it is built first and destroyed last, and the address the model
// holds stays valid. GoogleTest makes a new fixture for every test, so no row sees what another
// has stored.
class SetterTest : public ::testing::TestWithParam<SetterCase> {
protected:
    SetterTest() { sink.deviceId = kDevice; }

    RecordingSink sink;
    LUnitControl model{&sink};
};

TEST_P(SetterTest, StoresAndSendsItsCommand) {
    GetParam().set(model);
    GetParam().expectStored(model);
    // Exactly one command is expected, so a setter that sends twice fails here; the assertion also
    // guards the access to sent[0].
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(Describe(sink.sent[0]), Describe(GetParam().command));
    EXPECT_EQ(sink.lastFramed, kFramed);
}

TEST_P(SetterTest, ChangesOnlyItsOwnField) {
    GetParam().set(model);
    EXPECT_EQ(ChangedOutside(model, GetParam().offset, GetParam().size), std::vector<std::size_t>{});
}

TEST_P(SetterTest, WithNoSendStoresButSendsNothing) {
    // Storing must not depend on sending: with noSend set, the image has to take the value all the
    // same.
    sink.noSend = true;
    GetParam().set(model);
    GetParam().expectStored(model);
    EXPECT_TRUE(sink.sent.empty());
}

// The rows' names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Accessors, SetterTest, ::testing::ValuesIn(SetterCases()),
                         [](const auto& testCase) { return testCase.param.name; });

class AccessorsTest : public ::testing::Test {
protected:
    AccessorsTest() { sink.deviceId = kDevice; }

    RecordingSink sink;
    LUnitControl model{&sink};
};

TEST_F(AccessorsTest, EachMuteSelectorOwnsOneBit) {
    // Each pair is a selector and its bit. The bits do not follow the selectors' order: 9 owns bit
    // 0, and 8 comes between 2 and 3, so SetMute(8, 1) gives 1 << 4 = 16.
    const std::vector<std::pair<int, int>> selectorBits = {{9, 0}, {0, 1}, {1, 2}, {2, 3}, {8, 4}, {3, 5}, {4, 6}};
    for (const auto& [selector, bit] : selectorBits) {
        SCOPED_TRACE(selector);
        LUnitControl fresh;
        fresh.SetMute(selector, 1);
        EXPECT_EQ(ImageWord(fresh, ImageOffset::MuteWord), 1u << bit);
        for (const auto& [other, otherBit] : selectorBits) EXPECT_EQ(fresh.GetMute(other), other == selector);
    }
}

TEST_F(AccessorsTest, MuteStateZeroClearsOnlyItsBit) {
    for (int selector : {9, 0, 1, 2, 8, 3, 4}) model.SetMute(selector, 1);
    model.SetMute(3, 0);
    // All seven bits make 0x7F; without bit 5, which belongs to selector 3, 0x5F is left.
    EXPECT_EQ(ImageWord(model, ImageOffset::MuteWord), 0x7F & ~(1 << 5));
    EXPECT_FALSE(model.GetMute(3));
    EXPECT_TRUE(model.GetMute(8));
}

TEST_F(AccessorsTest, MuteSelectorWithoutABitChangesNothingButStillSends) {
    model.SetMute(5, 1);
    EXPECT_EQ(model.GetImage(), LUnitControl::DefaultImage());
    EXPECT_FALSE(model.GetMute(5));
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(Describe(sink.sent[0]), Describe(MuteCmd(53, {5, 1})));
}

TEST_F(AccessorsTest, ClearingTheBypassSendsTheStoredBandAgain) {
    const BandSlot band{150, 200, 30, FilterType::HighShelf};
    model.SetPeqBand(4, 1, band, true);
    // Clearing works by writing the stored band back without the bypass, which needs the image to
    // have kept the real values: the first command says 120 and type 0, the second 150 and type 2.
    model.SetPeqBand(4, 1, model.GetPeqBand(4, 1), false);
    EXPECT_EQ(model.GetPeqBypass(4, 1), 0);
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0].payload, (Bytes{4, 1, 120, 0, 200, 0, 30, 0}));
    EXPECT_EQ(sink.sent[1].payload, (Bytes{4, 1, 150, 0, 200, 0, 30, 2}));
}

TEST_F(AccessorsTest, ClearBypassFlagsClearsEveryBand) {
    // These are the last bands of an input, which has nine, and of the effect channel, which has
    // five. A clear that stops short would leave one of them set.
    model.SetPeqBand(0, 8, {}, true);
    model.SetPeqBand(5, 4, {}, true);
    model.ClearBypassFlags();
    EXPECT_EQ(model.GetPeqBypass(0, 8), 0);
    EXPECT_EQ(model.GetPeqBypass(5, 4), 0);
}

TEST_F(AccessorsTest, AddressFollowsTheDeviceId) {
    // The id changes after the model was built, so the address must be taken from the sink at each
    // send. SetRvb covers SendCommand and SetMute covers SendMute.
    sink.deviceId = 7;
    model.SetRvb(1);
    model.SetMute(9, 1);
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0].address, 7);
    EXPECT_EQ(sink.sent[1].address, 7);
}

TEST_F(AccessorsTest, LimitOfAnyChannelButTheInputsIsTheEffectLimiter) {
    // The inputs have limits of their own. The other channels used here share one word, so 42 set
    // through 3 is read through 5 and 2, while input 0 keeps its default 100.
    model.SetLimit(3, 42);
    EXPECT_EQ(model.GetLimit(5), 42);
    EXPECT_EQ(model.GetLimit(2), 42);
    EXPECT_EQ(model.GetLimit(0), 100);
}

TEST_F(AccessorsTest, PlainStoresSendNothing) {
    // Pointers to members let one loop run over setters of the same signature. offset marks the
    // two bytes that the setter may change.
    struct Store {
        void (LUnitControl::*set)(std::uint16_t);
        std::uint16_t (LUnitControl::*get)() const;
        std::size_t offset;
    };
    const std::vector<Store> stores = {
        {&LUnitControl::SetEchoDelay, &LUnitControl::GetEchoDelay, ImageOffset::EchoDelay},
        {&LUnitControl::SetEchoDelay2, &LUnitControl::GetEchoDelay2, ImageOffset::EchoDelay2},
        {&LUnitControl::SetEchoRepeat, &LUnitControl::GetEchoRepeat, ImageOffset::EchoRepeat},
        {&LUnitControl::SetEchoRepeat2, &LUnitControl::GetEchoRepeat2, ImageOffset::EchoRepeat2},
        {&LUnitControl::SetEchoGain, &LUnitControl::GetEchoGain, ImageOffset::EchoGain},
        {&LUnitControl::SetEchoDouble, &LUnitControl::GetEchoDouble, ImageOffset::EchoDouble},
        {&LUnitControl::SetEchoStereo, &LUnitControl::GetEchoStereo, ImageOffset::EchoStereo},
        {&LUnitControl::SetEqBypassMask, &LUnitControl::GetEqBypassMask, ImageOffset::EqBypassMask},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.offset);
        // A new model per row keeps earlier stores out of the comparison with the default image.
        // All of them share the sink, so one check after the loop covers every row.
        LUnitControl fresh{&sink};
        (fresh.*store.set)(0x0203);
        EXPECT_EQ((fresh.*store.get)(), 0x0203);
        EXPECT_EQ(ChangedOutside(fresh, store.offset, 2), std::vector<std::size_t>{});
    }
    EXPECT_TRUE(sink.sent.empty());

    model.SetEchoDelay(1);
    model.SetEchoStereo(1);
    model.SetEchoRepeat2(2);
    const EchoWords echo = model.GetEchoWords();
    EXPECT_EQ(echo.delay, 1);
    EXPECT_EQ(echo.repeat2, 2);
    EXPECT_EQ(echo.stereo, 1);
}

// Callers only pass valid channels and bands; anything else must leave the
// model intact rather than write into a neighbouring field.
TEST_F(AccessorsTest, InvalidChannelsAndBandsStoreNothing) {
    const BandSlot band{1, 2, 3, 4};
    // Inputs 0 and 1 have bands 0 to 8, channels 2 to 5 have bands 0 to 4. The calls try one past
    // the end, a negative band, and the channels on either side of the valid range.
    model.SetPeqBand(0, 9, band, true);  // an input's tenth slot is its high-pass, not a band
    model.SetPeqBand(1, -1, band, true);
    model.SetPeqBand(2, 5, band, true);
    model.SetPeqBandNow(5, 5, band, true);
    model.SetPeqBand(6, 0, band, true);
    model.SetPeqBand(-1, 0, band, true);
    model.SetGain(6, 1, 0);
    model.SetGain(7, 1, 0);  // 7 and 8 are getter selectors, not channels
    model.SetGain(8, 1, 1);
    model.SetGain(-1, 1, 0);
    model.SetPreGain(2, 1);
    model.SetMicGain(4, 1);
    model.SetMicMute(-1, 1);
    // Validity depends on the setter, not on the number alone: channel 1 takes bands and a limit
    // but no compressor, mono switch or low-pass, and channel 5 takes a gain but no delay,
    // compressor or high-pass.
    model.SetDelay(0, 1);
    model.SetDelay(5, 1);
    model.SetComp(1, {1, 2, 3, 4});
    model.SetComp(5, {1, 2, 3, 4});
    model.SetOutputMono(1, 1);
    model.SetPolarity(7, 1, 0);
    model.SetPolarity(8, 1, 1);
    model.SetPolarity(-2, 1, 0);
    model.SetHighPass(5, band);
    model.SetHighPassNow(-1, band);
    model.SetLowPass(1, band);
    model.SetAutoMute(2, 1);
    model.SetFbt(5, 1);

    // Comparing the whole image catches a stray write anywhere in it. The bypass flags lie outside
    // the image and need checks of their own.
    EXPECT_EQ(model.GetImage(), LUnitControl::DefaultImage());
    EXPECT_EQ(model.GetPeqBypass(1, 0), 0);  // the row after channel 0's last band
    EXPECT_EQ(model.GetPeqBypass(0, 8), 0);
    EXPECT_EQ(model.GetPeqBypass(3, 0), 0);
}

TEST_F(AccessorsTest, InvalidSelectorsReadAsZero) {
    // 2 is a channel for SetGain; the getter wants 7 or 8 for the main pair, so 2 reads as 0 here.
    EXPECT_EQ(model.GetGain(2), 0);
    EXPECT_EQ(model.GetGain(6), 0);
    EXPECT_EQ(model.GetGain(-1), 0);
    EXPECT_EQ(model.GetDelay(0), 0);
    EXPECT_EQ(model.GetPreGain(2), 0);
    EXPECT_EQ(model.GetMicGain(4), 0);
    EXPECT_FALSE(model.GetPolarity(9));
    EXPECT_FALSE(model.GetMute(5));
    EXPECT_EQ(model.GetPeqBand(0, 9), BandSlot{});
    EXPECT_EQ(model.GetPeqBand(6, 0), BandSlot{});
    EXPECT_EQ(model.GetPeqBypass(5, 5), 0);
    EXPECT_EQ(LUnitControl::GetDefaultPeqBand(2, 5), BandSlot{});
    EXPECT_EQ(model.GetComp(1), CompressorWords{});
    EXPECT_EQ(model.GetHighPass(5), BandSlot{});
    EXPECT_EQ(model.GetLowPass(0), BandSlot{});
    EXPECT_EQ(model.GetAutoMute(2), 0);
    EXPECT_EQ(model.GetFbt(2), 0);
    EXPECT_EQ(model.GetOutputMono(0), 0);
}

TEST(AccessorsWithoutSink, SettersStillStore) {
    // A model built without a sink has nowhere to send to; its setters must cope with that and
    // still store, both a plain word and a mute bit.
    LUnitControl model;
    model.SetGain(0, 55, 0);
    model.SetMute(9, 1);
    EXPECT_EQ(model.GetGain(0), 55);
    EXPECT_TRUE(model.GetMute(9));
}

}  // namespace
}  // namespace qv8

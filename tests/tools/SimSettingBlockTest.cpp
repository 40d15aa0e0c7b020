/*
 * Tests the byte layout of the setting block and the edit commands that change it. The factory
 * block is checked at chosen offsets and then byte by byte against the editor's default image,
 * rearranged into block order. Edits start from a fresh factory block: ApplyEdit must return true
 * and change exactly the listed bytes, or return false and change none. Words are stored low byte
 * first, and offsets are built from a channel's base plus a field offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "protocol/LUnitControl.h"
#include "sim/SimSettingBlock.h"

namespace qv8::sim {
namespace {

std::uint16_t FactoryWord(std::size_t offset) { return SimSettingBlock::Factory().Word(offset); }

TEST(SimBlock, FactoryBlockHoldsTheFactorySetting) {
    const BlockBytes& b = SimSettingBlock::Factory().Bytes();
    EXPECT_EQ(std::string(b.begin(), b.begin() + 7), "KTV1   ");

    const std::size_t mic = BlockOffset::Input[0];
    // A band takes six bytes: gain word, frequency word, a Q byte and one last byte, which holds
    // the slope in a filter slot.
    EXPECT_EQ(FactoryWord(mic), 120);                // band 0 gain
    EXPECT_EQ(FactoryWord(mic + 2), 48);             // band 0 frequency
    EXPECT_EQ(b[mic + 4], 22);                       // band 0 Q
    EXPECT_EQ(FactoryWord(mic + 8 * kBandSize + 2), 278);
    // The tenth band slot of an input is its high-pass filter, so only slots 0 to 8 are ordinary
    // bands.
    EXPECT_EQ(FactoryWord(mic + 9 * kBandSize + 2), 33);  // high-pass frequency
    EXPECT_EQ(b[mic + 9 * kBandSize + 5], 3);             // high-pass slope
    EXPECT_EQ(FactoryWord(mic + InputField::AutoMute), 1);
    EXPECT_EQ(FactoryWord(mic + InputField::Feedback), 3);
    // The microphones have two bytes each from Extra on, the gain first, so microphone 3 starts at
    // 2 * 3 = 6.
    EXPECT_EQ(b[mic + InputField::Extra + 6], 80);   // microphone 3 gain

    const std::size_t music = BlockOffset::Input[1];
    EXPECT_EQ(FactoryWord(music + 4 * kBandSize + 2), 255);
    // Music has the same ten slots as the microphone input but fills only the first five bands, so
    // the offsets behind the bands apply to both inputs.
    EXPECT_EQ(FactoryWord(music + 5 * kBandSize), 0);  // slots 5 to 9 empty
    EXPECT_EQ(FactoryWord(music + InputField::InputSelect), 1);
    EXPECT_EQ(b[music + InputField::Extra], 100);
    EXPECT_EQ(b[music + InputField::Extra + 2], 50);

    const std::size_t mainOut = BlockOffset::Output[0];
    const std::size_t centre = BlockOffset::Output[1];
    const std::size_t sub = BlockOffset::Output[2];
    EXPECT_EQ(FactoryWord(mainOut + OutputField::LowPassFreq), 300);
    EXPECT_EQ(FactoryWord(sub + OutputField::HighPassFreq), 10);
    EXPECT_EQ(FactoryWord(sub + OutputField::LowPassFreq), 101);
    EXPECT_EQ(b[sub + OutputField::HighPassSlope], 10);
    EXPECT_EQ(b[sub + OutputField::LowPassSlope], 10);
    EXPECT_EQ(FactoryWord(sub + 2), 18);
    // The compressor is four words starting at Ratio, and the release is the third. 499 is 0x01F3,
    // so it needs both bytes.
    EXPECT_EQ(FactoryWord(centre + OutputField::Ratio + 4), 499);  // release
    EXPECT_EQ(FactoryWord(mainOut + OutputField::Gain1), 90);
    EXPECT_EQ(FactoryWord(centre + OutputField::Gain1), 0);

    EXPECT_EQ(FactoryWord(BlockOffset::EffectBands), 150);
    EXPECT_EQ(FactoryWord(BlockOffset::EffectBands + 4 * kBandSize + 2), 281);
    EXPECT_EQ(b[BlockOffset::EffectBands + 4 * kBandSize + 5], 4);
    EXPECT_EQ(FactoryWord(BlockOffset::EchoDelay), 200);
    EXPECT_EQ(FactoryWord(BlockOffset::RvbHighCut), 300);
    EXPECT_EQ(FactoryWord(BlockOffset::EffectLimit), 100);
    EXPECT_EQ(FactoryWord(BlockOffset::Carried1), 1);
    EXPECT_EQ(FactoryWord(BlockOffset::BypassMask), 0);
}

// The editor's default image laid out as the block travels.
BlockBytes EditorDefaultAsBlock() {
    const Image& image = LUnitControl::DefaultImage();
    BlockBytes block{};
    auto copy = [&](std::size_t from, std::size_t count, std::size_t to) {
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(from), count, block.begin() + static_cast<std::ptrdiff_t>(to));
    };
    copy(1, 7, 0);
    // The two inputs have the same order in both layouts, so 160 bytes go over in one piece, from
    // image byte 8 to block byte 7.
    copy(8, 160, 7);
    for (std::size_t o = 0; o < 3; ++o) {
        // For output 1 this gives image byte 228 and block byte 225; the gap grows by two with
        // each output.
        const std::size_t img = 168 + 60 * o;
        const std::size_t blk = 167 + 58 * o;
        copy(img, 30, blk);              // bands
        // The block puts both frequencies before both slopes and the high-pass first, while the
        // image keeps each slope near its frequency and the low-pass first.
        copy(img + 36, 2, blk + 30);     // high-pass frequency
        copy(img + 32, 2, blk + 32);     // low-pass frequency
        block[blk + 34] = image[img + 34];  // high-pass slope
        block[blk + 35] = image[img + 30];  // low-pass slope
        copy(img + 38, 22, blk + 36);
    }
    // After three outputs the image stands at 168 + 180 = 348 and the block at 167 + 174 = 341.
    copy(348, 74, 341);
    return block;
}

TEST(SimBlock, FactoryBlockAgreesWithTheEditorsDefaultImage) {
    // Two tables typed independently from one description: a slip in either shows here.
    const BlockBytes expected = EditorDefaultAsBlock();
    const BlockBytes& actual = SimSettingBlock::Factory().Bytes();
    // Comparing single bytes names the offset of each slip instead of reporting only that the
    // blocks differ.
    for (std::size_t i = 0; i < kBlockSize; ++i) EXPECT_EQ(actual[i], expected[i]) << "block byte " << i;
}

// Bytes expected at a block offset after an edit, in storage order.
struct Change {
    std::size_t offset;
    Bytes bytes;
};
// One edit with the complete list of its effects: a byte changed outside the list fails the test.
struct EditCase {
    std::uint8_t command;
    Bytes payload;
    std::vector<Change> changes;
};

TEST(SimBlock, EditCommandsChangeExactlyTheirFields) {
    using namespace BlockOffset;
    // Where the payload starts with a channel, 0 is the microphone input, 1 music, 2 main, 3
    // centre, 4 sub and 5 the effects. Commands 53 and 56 use selectors of their own, and 66 and
    // 105 start with a microphone number.
    const std::size_t mic = Input[0], music = Input[1];
    const std::size_t mainOut = Output[0], centre = Output[1], sub = Output[2];
    // Two-byte values keep their order: 0x2C 0x01 is 0x012C, or 300. A one-byte value for a word
    // field must also clear the high byte, so 60 is stored as 60, 0. The Extra fields are single
    // bytes, and there the neighbour must stay as it was.
    const std::vector<EditCase> cases = {
        {43, {2}, {{music + InputField::InputSelect, {2, 0}}}},
        {48, {3, 1, 0, 2, 0, 3, 1, 4, 0}, {{centre + OutputField::Ratio, {1, 0, 2, 0, 3, 1, 4, 0}}}},
        {49, {4, 0x2C, 0x01, 18}, {{sub + OutputField::LowPassFreq, {0x2C, 0x01}}, {sub + OutputField::LowPassSlope, {18}}}},
        {50, {2, 20, 0, 9}, {{mainOut + OutputField::HighPassFreq, {20, 0}}, {mainOut + OutputField::HighPassSlope, {9}}}},
        {50, {0, 40, 0, 4}, {{mic + 9 * kBandSize + 2, {40, 0}}, {mic + 9 * kBandSize + 5, {4}}}},
        {51, {0, 8, 130, 0, 44, 1, 50, 2}, {{mic + 8 * kBandSize, {130, 0, 44, 1, 50, 2}}}},
        {51, {3, 0, 100, 0, 20, 0, 5, 1}, {{centre, {100, 0, 20, 0, 5, 1}}}},
        {51, {5, 4, 110, 0, 1, 1, 9, 3}, {{EffectBands + 4 * kBandSize, {110, 0, 1, 1, 9, 3}}}},
        {52, {2, 80, 0, 1}, {{mainOut + OutputField::Gain1, {80, 0}}}},
        {52, {1, 7, 0, 0}, {{music + InputField::Gain, {7, 0}}}},
        {53, {3, 1}, {{MuteWord, {0x20, 0}}}},
        {53, {9, 1}, {{MuteWord, {0x01, 0}}}},
        {54, {2, 1, 1}, {{mainOut + OutputField::Polarity1, {1, 0}}}},
        {54, {0, 1, 0}, {{mic + InputField::Polarity, {1, 0}}}},
        {54, {5, 1, 0}, {{EchoPolarity, {1, 0}}}},
        {54, {6, 1, 0}, {{RvbPolarity, {1, 0}}}},
        {55, {5, 60}, {{EffectLimit, {60, 0}}}},
        {55, {0, 70}, {{mic + InputField::Limit, {70, 0}}}},
        {56, {8, 0x34, 0x12}, {{mainOut + OutputField::Delay1, {0x34, 0x12}}}},
        {56, {4, 5, 0}, {{sub + OutputField::Delay0, {5, 0}}}},
        {59, {0xF4, 0x01, 40, 70, 20}, {{EchoDelay, {0xF4, 1}}, {EchoRepeat, {40, 0}}, {EchoGain, {70, 0}}, {EchoDouble, {20, 0}}}},
        {60, {99}, {{RvbGain, {99, 0}}}},
        {66, {3, 1}, {{mic + InputField::Extra + 7, {1}}}},
        {67, {0, 0}, {{mic + InputField::AutoMute, {0, 0}}}},
        {68, {0x2C, 0x01, 33, 1}, {{EchoDelay2, {0x2C, 1}}, {EchoRepeat2, {33, 0}}, {EchoStereo, {1, 0}}}},
        {72, {1}, {{EchoStereo, {1, 0}}}},
        {75, {5, 1}, {{BypassMask, {0x20, 0}}}},
        {78, {3, 1}, {{centre + OutputField::Mono, {1, 0}}}},
        {96, {12}, {{RvbPreDelay, {12, 0}}}},
        {97, {150}, {{RvbTime, {150, 0}}}},
        {98, {5, 77}, {{EffectLevel, {77, 0}}}},
        {99, {1, 2}, {{music + InputField::Feedback, {2, 0}}}},
        {101, {3}, {{RvbStereo, {3, 0}}}},
        {102, {30, 0}, {{RvbLowCut, {30, 0}}}},
        {103, {0x20, 0x01}, {{RvbHighCut, {0x20, 0x01}}}},
        {104, {1, 42}, {{music + InputField::Extra + 2, {42}}}},
        {105, {2, 60}, {{mic + InputField::Extra + 4, {60}}}},
    };
    for (const EditCase& c : cases) {
        // A fresh block for each case keeps one edit from hiding or causing a difference in the
        // next.
        SimSettingBlock block = SimSettingBlock::Factory();
        BlockBytes expected = block.Bytes();
        for (const Change& change : c.changes) {
            // The listed bytes are laid over an untouched factory block, so the comparison below
            // covers the whole block and not just the edited fields.
            std::copy(change.bytes.begin(), change.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(change.offset));
        }
        EXPECT_TRUE(block.ApplyEdit(c.command, c.payload)) << "command " << int(c.command);
        EXPECT_EQ(block.Bytes(), expected) << "command " << int(c.command);
    }
}

TEST(SimBlock, EditsTheDeviceDoesNotHaveLeaveTheBlockAlone) {
    // Short payloads must be refused before anything is written. The seven bytes {0, 0, 120, 0,
    // 10, 0, 5} lack the last byte of a band, and storing the rest would leave it half changed.
    const std::vector<std::pair<std::uint8_t, Bytes>> cases = {
        {51, {1, 9, 120, 0, 10, 0, 5, 0}},   // band 9 of an input is its high-pass filter
        {51, {2, 5, 120, 0, 10, 0, 5, 0}},   // outputs have 5 bands
        {51, {6, 0, 120, 0, 10, 0, 5, 0}},   // no such channel
        {51, {0, 0, 120, 0, 10, 0, 5}},      // short
        {48, {1, 1, 0, 2, 0, 3, 0, 4, 0}},   // an input has no compressor
        {48, {2, 1, 0, 2, 0, 3, 0, 4}},      // short
        {49, {1, 10, 0, 1}},                 // an input has no low-pass
        {52, {5, 10, 0, 0}},                 // the effect level is command 98
        {53, {5, 1}},                        // a mute selector without a bit
        {54, {7, 1, 0}},
        {55, {3, 10}},
        {56, {2, 1, 0}},                     // not a delay selector
        {59, {1, 2, 3, 4}},                  // short
        {66, {4, 1}},                        // microphones 0 to 3
        {75, {6, 1}},                        // channels 0 to 5
        {78, {5, 1}},
        {98, {4, 50}},                       // the channel is always 5
        {102, {30}},                         // short
        {104, {2, 10}},
        {105, {4, 10}},
        {43, {}},
        {44, {}},                            // not an edit
        {57, {1, 0}},                        // the test signal is no setting
    };
    for (const auto& [command, payload] : cases) {
        SimSettingBlock block = SimSettingBlock::Factory();
        EXPECT_FALSE(block.ApplyEdit(command, payload)) << "command " << int(command);
        // A false result alone is not enough, since a partial write could still have happened.
        EXPECT_EQ(block, SimSettingBlock::Factory()) << "command " << int(command);
    }
}

TEST(SimBlock, MuteAndBypassBitsLeaveTheOtherBitsAlone) {
    SimSettingBlock block = SimSettingBlock::Factory();
    // Selector 9 is bit 0x01 and selector 4 is bit 0x40. The word goes 0x01, 0x41, 0x40, so
    // clearing the first bit must keep the second.
    ASSERT_TRUE(block.ApplyEdit(53, Bytes{9, 1}));
    ASSERT_TRUE(block.ApplyEdit(53, Bytes{4, 1}));
    ASSERT_TRUE(block.ApplyEdit(53, Bytes{9, 0}));
    EXPECT_EQ(block.Word(BlockOffset::MuteWord), 0x40);

    // Here the bit number is the channel itself: 0x01, then 0x09 with channel 3, then 0x08 once
    // channel 0 is cleared.
    ASSERT_TRUE(block.ApplyEdit(75, Bytes{0, 1}));
    ASSERT_TRUE(block.ApplyEdit(75, Bytes{3, 1}));
    ASSERT_TRUE(block.ApplyEdit(75, Bytes{0, 0}));
    EXPECT_EQ(block.Word(BlockOffset::BypassMask), 0x08);
}

}  // namespace
}  // namespace qv8::sim

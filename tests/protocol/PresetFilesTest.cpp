/*
 * Checks how presets and whole units are written to files and read back. A preset file is marker,
 * setting block and line end; a unit file is marker, system block and 17 slot records, each
 * followed by a line end. Models are filled through the page handlers the device's replies use,
 * then encoded, decoded and compared. Preset files are held to the window's rules, records in use
 * only to the device's tables. The last groups cover the name a save gets and file replacement,
 * which must leave the old file whole when a write fails.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"
#include "support/BlockFields.h"

namespace qv8 {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTailOffset = ImageOffset::WorkingStatus;  // working status .. bypass mask

// Copies no more of the marker than the file can hold, so sizes 0 and 10 give an empty file and a
// cut-off marker rather than a write past the end.
Bytes WithMarker(std::size_t size, std::uint8_t fill = 0x5A) {
    Bytes file(size, fill);
    std::copy_n(kFileMarker.begin(), std::min(size, kFileMarker.size()), file.begin());
    return file;
}

bool AllUnused(const SlotRecord& record) {
    return std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == kUnusedRecordByte; });
}

// A model whose whole image came from the device: nine pages of random data.
void LoadRandomPages(LUnitControl& model, unsigned seed) {
    std::mt19937 random(seed);
    for (std::uint8_t page = 0; page <= kLastPage; ++page) {
        Bytes payload{page};
        // The last page is shorter: the image is the block plus one leading byte, 416 bytes, and
        // eight pages of 50 leave 16 for page 8.
        const std::size_t size = page == kLastPage ? kBlockSize + 1 - kLastPage * kPageSize : kPageSize;
        for (std::size_t i = 0; i < size; ++i) payload.push_back(static_cast<std::uint8_t>(random()));
        model.OnEepromPage(payload);
    }
}

// --- Preset files ---

TEST(PresetFile, SaveThenLoadRestoresEverySettingButTheDeviceOwnedWords) {
    LUnitControl saved;
    LoadRandomPages(saved, 1);
    saved.SetMute(MuteSelector::All, 1);
    // A precondition for the last check of this test: if the random tail equalled the default one,
    // a load that wrongly copied it would go unnoticed.
    ASSERT_FALSE(std::equal(saved.GetImage().begin() + kTailOffset, saved.GetImage().end(),
                            LUnitControl::DefaultImage().begin() + kTailOffset))
        << "the random image must differ from the default in the words a load keeps";

    // Encoding also clears all-mute in the model, so the copy taken further down already has it
    // cleared and can be compared with the loaded model.
    const Bytes file = EncodePresetFile(saved);
    ASSERT_EQ(file.size(), kPresetFileSize);
    EXPECT_TRUE(std::equal(kFileMarker.begin(), kFileMarker.end(), file.begin()));
    EXPECT_EQ(file[431], 0x0D);
    EXPECT_EQ(file[432], 0x0A);
    EXPECT_FALSE(saved.GetMute(MuteSelector::All)) << "a save clears all-mute in the model";

    const auto block = PresetFileBlock(file);
    ASSERT_TRUE(block.has_value());
    LUnitControl loaded;
    ASSERT_TRUE(loaded.LoadImage(*block));

    // Random pages hold values outside their ranges; the file holds each at
    // the nearer end of its range.
    LUnitControl held = saved;
    // True means that at least one value had to be moved, so the comparison below covers values
    // that were held and not just copied.
    ASSERT_TRUE(held.HoldToRanges());
    const Image& before = held.GetImage();
    const Image& after = loaded.GetImage();
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + ImageOffset::MuteWord, after.begin()));
    // The mute word is compared separately because the range above ends just before it.
    EXPECT_EQ(ReadWord(&after[ImageOffset::MuteWord]), ReadWord(&before[ImageOffset::MuteWord]));
    EXPECT_FALSE(loaded.GetMute(MuteSelector::All));
    EXPECT_TRUE(std::equal(after.begin() + kTailOffset, after.end(),
                           LUnitControl::DefaultImage().begin() + kTailOffset))
        << "working status, carried words and bypass mask stay the loading model's own";
}

TEST(PresetFile, BlockIsTheBytesAfterTheMarker) {
    const Bytes file = WithMarker(kPresetFileSize);
    const auto block = PresetFileBlock(file);
    ASSERT_TRUE(block.has_value());
    // The result points into the file's own bytes and is no copy, so the file must outlive it. The
    // size leaves out the two bytes of the line end.
    EXPECT_EQ(block->data(), file.data() + kFileMarker.size());
    EXPECT_EQ(block->size(), kBlockSize);
}

TEST(PresetFile, WrongSizeOrMarkerIsRefused) {
    Bytes badMarker = WithMarker(kPresetFileSize);
    // Index 15 is the marker's last byte, so a comparison that stopped short would accept this
    // file.
    badMarker[15] = '#';
    Bytes lowerCase = WithMarker(kPresetFileSize);
    lowerCase[8] = 'v';  // "****ZR-5v010****"
    // 432 and 434 lie one byte either side of the accepted 433; the final entry has the right size
    // but no marker.
    const Bytes cases[] = {WithMarker(432), WithMarker(434), WithMarker(0), WithMarker(10), badMarker, lowerCase,
                           Bytes(kPresetFileSize, 0)};
    for (const Bytes& file : cases) EXPECT_FALSE(PresetFileBlock(file).has_value()) << "size " << file.size();
}

TEST(PresetFile, EveryValueMustLieInItsParametersRange) {
    LUnitControl model;
    const Bytes file = EncodePresetFile(model);
    // Skips the 16 marker bytes and views the following 415. The view has a fixed size and does
    // not check the file's length, so it needs at least 431 bytes that stay alive while it is
    // used.
    const auto block = [](const Bytes& bytes) { return std::span<const std::uint8_t>(bytes).subspan<16, kBlockSize>(); };
    EXPECT_TRUE(LUnitControl::BlockInRange(block(file))) << "the default settings";

    // File offsets: the marker, then the block (the image less its first byte).
    const struct {
        const char* what;
        std::size_t offset;
        std::uint16_t value;
        bool word;
        bool inRange;
    } cases[] = {
        {"microphone band gain index at its maximum", 23, 240, true, true},
        {"microphone band gain index", 23, 65535, true, false},
        {"microphone band frequency index", 25, 65535, true, false},
        {"microphone band Q", 27, 255, false, false},
        {"microphone band filter type", 28, 255, false, false},
        {"main output compressor ratio", 219, 16, true, false},
        {"main output left delay at its maximum", 237, 4800, true, true},
        {"main output left delay", 237, 4801, true, false},
        {"echo delay", 387, 401, true, false},
        {"effect limiter", 419, 101, true, false},
        // The rules the window holds values to, each broken once. The
        // default microphone volume is 0 and its limiter 100, the effect
        // level 45 and its limiter 100.
        {"microphone volume at its limiter", 85, 100, true, true},
        {"microphone limiter at the volume", 87, 0, true, true},
        {"effect limiter below the effect level", 419, 10, true, false},
        {"effect limiter at the effect level", 419, 45, true, true},
        {"music limiter 0 with the music volume at 0", 167, 0, true, true},
        {"shelf band: type low shelf with its Q position of 22", 28, 1, false, true},
        {"peak band at Q position 100", 27, 100, false, true},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that one broken value does not carry over into the next.
        Bytes hostile = file;
        // Words are stored low byte first: 4801 is 0x12C1 and is written C1 12. For a byte-sized
        // field the byte after it stays untouched, as it belongs to another setting.
        hostile[c.offset] = LowByte(c.value);
        if (c.word) hostile[c.offset + 1] = static_cast<std::uint8_t>(c.value >> 8);
        EXPECT_EQ(LUnitControl::BlockInRange(block(hostile)), c.inRange) << c.what;
    }
}

// Pairs of values, each fine alone, that the window cannot show together.
TEST(PresetFile, ValuesThatBreakAWindowRuleTogetherAreOutOfRange) {
    LUnitControl model;
    const Bytes file = EncodePresetFile(model);
    const auto block = [](const Bytes& bytes) { return std::span<const std::uint8_t>(bytes).subspan<16, kBlockSize>(); };
    using test::BlockField;
    // Offsets count from the start of the file. A band takes 6 bytes with Q at +4 and type at +5,
    // so music band 4, from 103 on, has its type at 103 + 24 + 5 = 132. A volume may equal its
    // limiter but not exceed it, and a filter other than a peak may have a Q position of 35 at
    // most.
    const struct {
        const char* what;
        BlockField first, second;
        bool inRange;
    } cases[] = {
        {"microphone volume 100 with limiter 0", {85, 100, true}, {87, 0, true}, false},
        {"microphone volume 50 with limiter 50", {85, 50, true}, {87, 50, true}, true},
        {"music volume 61 with limiter 60", {165, 61, true}, {167, 60, true}, false},
        {"effect level 100 with limiter 10", {417, 100, true}, {419, 10, true}, false},
        {"microphone band 0 low shelf at Q position 36", {28, 1, false}, {27, 36, false}, false},
        {"microphone band 0 low shelf at Q position 35", {28, 1, false}, {27, 35, false}, true},
        {"music band 4 high cut at Q position 100", {103 + 24 + 5, 4, false}, {103 + 24 + 4, 100, false}, false},
        {"centre band 2 high shelf at Q position 36", {241 + 12 + 5, 2, false}, {241 + 12 + 4, 36, false}, false},
        {"effect band 1 low cut at Q position 255", {357 + 6 + 5, 3, false}, {357 + 6 + 4, 255, false}, false},
        {"effect band 1 peak at Q position 36", {357 + 6 + 5, 0, false}, {357 + 6 + 4, 36, false}, true},
    };
    for (const auto& c : cases) {
        Bytes hostile = file;
        // Writes both values before the check, because either one could pass alone. Base 0 leaves
        // the offsets as file offsets.
        test::WriteFields(hostile, 0, std::array{c.first, c.second});
        EXPECT_EQ(LUnitControl::BlockInRange(block(hostile)), c.inRange) << c.what;
    }
}

// A model that breaks a rule (the device sent it so) is saved the way the
// window shows it: the volume at its limiter, a shelf's Q at 3.00.
TEST(PresetFile, AModelBreakingAWindowRuleIsSavedAsTheWindowHoldsIt) {
    LUnitControl model;
    // Three rules are broken: microphone volume 100 over limiter 0, the default effect level 45
    // over limiter 10, and a shelf with Q position 80. In each pair the file lowers the volume or
    // the Q and keeps the limiter or the type, which gives 0, 10 and 35.
    model.SetGain(Channel::Mic, 100, 0);
    model.SetLimit(Channel::Mic, 0);
    model.SetLimit(Channel::Effect, 10);
    model.SetPeqBand(Channel::Music, 1, BandSlot{120, 100, 80, FilterType::HighShelf}, false);

    const Bytes file = EncodePresetFile(model);
    LUnitControl loaded;
    ASSERT_TRUE(loaded.LoadImage(*PresetFileBlock(file)));
    EXPECT_EQ(loaded.GetGain(Channel::Mic), 0);
    EXPECT_EQ(loaded.GetLimit(Channel::Mic), 0);
    EXPECT_EQ(loaded.GetEffectLevel(), 10);
    EXPECT_EQ(loaded.GetLimit(Channel::Effect), 10);
    EXPECT_EQ(loaded.GetPeqBand(Channel::Music, 1), (BandSlot{120, 100, 35, FilterType::HighShelf}));
    EXPECT_TRUE(LUnitControl::BlockInRange(PresetFileBlock(file)->first<kBlockSize>()));
}

// The refresh shows a value the device sent outside its range held to the
// range but leaves the model as the device has it; the file saved next must
// still open, and the save leaves the model alone.
TEST(PresetFile, AValueTheDeviceSentOutsideItsRangeIsSavedHeldToIt) {
    LUnitControl model;
    LoadRandomPages(model, 2);
    // Cleared beforehand because a save clears all-mute in the model, which would otherwise show
    // up as a difference in the image comparison below.
    model.SetMute(MuteSelector::All, 0);
    const Image device = model.GetImage();
    // ToFileString ends after the block, and the line end makes it the full file size that
    // PresetFileBlock insists on.
    const auto withLineEnd = [](Bytes bytes) {
        bytes.insert(bytes.end(), {0x0D, 0x0A});
        return bytes;
    };
    const Bytes asItStands = withLineEnd(model.ToFileString());
    // Makes sure the random pages do hold something out of range; without that the test would
    // prove nothing about holding values.
    ASSERT_FALSE(LUnitControl::BlockInRange(PresetFileBlock(asItStands)->first<kBlockSize>()));

    const Bytes file = EncodePresetFile(model);
    const auto block = PresetFileBlock(file);
    ASSERT_TRUE(block.has_value());
    EXPECT_TRUE(LUnitControl::BlockInRange(block->first<kBlockSize>()));
    EXPECT_EQ(model.GetImage(), device);

    // A model in range is written as it stands.
    LUnitControl inRange;
    EXPECT_FALSE(inRange.HoldToRanges());
    EXPECT_EQ(EncodePresetFile(inRange), withLineEnd(inRange.ToFileString()));
}

// --- Unit files ---

class PresetFileUnit : public ::testing::Test {
protected:
    // A model after an upload: the given slots read with a pattern per slot.
    static void Upload(LUnitControl& model, std::initializer_list<int> userSlots, std::uint8_t systemByte0) {
        Bytes flags(kPresetFlagCount, 0);
        // Slots count from 1 and flags from 0.
        for (int slot : userSlots) flags[static_cast<std::size_t>(slot - 1)] = 255;
        model.SetPresetFlags(flags);
        Bytes system(kSystemBlockSize);
        for (std::size_t i = 0; i < system.size(); ++i) system[i] = static_cast<std::uint8_t>(0x30 + i);
        system[0] = systemByte0;
        model.SetHeaderBytes(system);
        for (int slot = 1; slot <= 17; ++slot) {
            for (std::uint8_t page = 0; page <= kLastPage; ++page) {
                Bytes payload{page};
                // A pattern whose record byte 1 (slot * 13) never marks the
                // record as one a download sends.
                for (std::size_t i = 0; i < kPageSize; ++i) {
                    payload.push_back(static_cast<std::uint8_t>(slot * 13 + page * 5 + i));
                }
                model.OnPresetPage(payload);
            }
            // Must follow the slot's nine pages: they gather in a page buffer that the next slot
            // overwrites, and this call keeps them as the slot's record.
            model.StoreSlotRecord(slot);
        }
    }

    // Reads slot's nine pages, the page buffer starting with these bytes.
    static void UploadSlot(LUnitControl& model, int slot, Bytes buffer) {
        // Pads short input so that the slice for the last page, ending at nine times the page
        // size, stays inside the buffer. The buffer's first byte becomes record byte 1, after the
        // slot number, and the setting block follows it.
        buffer.resize(kPageBufferSize, 0x33);
        for (std::uint8_t page = 0; page <= kLastPage; ++page) {
            Bytes payload{page};
            payload.insert(payload.end(), buffer.begin() + page * kPageSize, buffer.begin() + (page + 1) * kPageSize);
            model.OnPresetPage(payload);
        }
        model.StoreSlotRecord(slot);
    }

    static Bytes FullFile() {
        LUnitControl model;
        Upload(model, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1);
        return EncodeUnitFile(model);
    }
};

TEST_F(PresetFileUnit, UsedSlotsKeepTheirRecordsAndUnusedOnesAreFilled) {
    LUnitControl model;
    Upload(model, {3, 7}, 0);
    const Bytes file = EncodeUnitFile(model);

    ASSERT_EQ(file.size(), kUnitFileSize);
    EXPECT_TRUE(std::equal(kFileMarker.begin(), kFileMarker.end(), file.begin()));
    EXPECT_TRUE(std::equal(model.GetSystemBlock().begin(), model.GetSystemBlock().end(), file.begin() + 16));
    for (std::size_t k = 0; k < kSlotCount; ++k) {
        // Marker and system block take 16 + 22 = 38 bytes, and a record of 422 bytes with its line
        // end takes 424. The first line end is therefore at 460 and the last at 7244.
        const std::size_t end = 38 + 424 * k + 422;
        EXPECT_EQ(file[end], 0x0D) << k;
        EXPECT_EQ(file[end + 1], 0x0A) << k;
    }

    const auto contents = DecodeUnitFile(file);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->systemBlock, model.GetSystemBlock());
    for (int slot = 1; slot <= 17; ++slot) {
        const SlotRecord& record = contents->records[static_cast<std::size_t>(slot - 1)];
        if (slot == 3 || slot == 7) {
            EXPECT_EQ(record, model.GetSlotRecord(slot)) << slot;
            // The record's first byte is its slot number, counted from 1.
            EXPECT_EQ(record[0], slot);
        } else {
            EXPECT_TRUE(AllUnused(record)) << slot;
        }
    }
}

// A record in use is written with its block held to the device's tables,
// so the file decodes again; a record the download passes over is written
// as read, and the model keeps the device's values.
TEST_F(PresetFileUnit, RecordsInUseAreWrittenHeldToTheTablesAndTheFileDecodesAgain) {
    LUnitControl model;
    Bytes flags(kPresetFlagCount, 0);
    // Flags 2, 4 and 6 belong to slots 3, 5 and 7. Slot 3 is in use with random settings, slot 5
    // is in use with the default ones, and slot 7 holds random settings under a mark that does not
    // mean in use. Only slot 3 should be altered on writing.
    flags[2] = flags[4] = flags[6] = 255;
    model.SetPresetFlags(flags);
    std::mt19937 random(7);
    const Bytes factory = LUnitControl().ToFileString();
    for (int slot : {3, 5, 7}) {
        Bytes buffer{slot == 7 ? std::uint8_t{0x12} : kRecordInUse};
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            buffer.push_back(slot == 5 ? factory[kFileMarker.size() + i] : static_cast<std::uint8_t>(random()));
        }
        UploadSlot(model, slot, buffer);
    }
    const auto blockOf = [](const SlotRecord& record) {
        return std::span<const std::uint8_t, kBlockSize>(record.data() + kRecordBlockOffset, kBlockSize);
    };
    // Confirms that slot 3 needs holding at all.
    ASSERT_FALSE(LUnitControl::BlockInRange(blockOf(model.GetSlotRecord(3))));

    const SlotRecord uploaded = model.GetSlotRecord(3);
    const auto contents = DecodeUnitFile(EncodeUnitFile(model));
    ASSERT_TRUE(contents.has_value()) << "the editor's own unit file downloads again";
    const SlotRecord& held = contents->records[2];
    // Checked against the device's tables only, because a record may break the window's rules and
    // still be valid.
    EXPECT_TRUE(LUnitControl::BlockInRange(blockOf(held), LUnitControl::Rules::Tables));
    // Only the block is held to its ranges. The two bytes before it and the bytes behind it must
    // come through as they were read.
    EXPECT_TRUE(std::equal(held.begin(), held.begin() + kRecordBlockOffset, uploaded.begin()));
    EXPECT_TRUE(std::equal(held.begin() + kRecordBlockOffset + kBlockSize, held.end(),
                           uploaded.begin() + kRecordBlockOffset + kBlockSize));
    EXPECT_EQ(model.GetSlotRecord(3), uploaded) << "the model keeps the device's values";
    EXPECT_EQ(contents->records[4], model.GetSlotRecord(5));
    EXPECT_EQ(contents->records[6], model.GetSlotRecord(7));
}

// The device holds whatever its tables hold; the window's rules (a shelf
// at most Q 3.00, a volume at most its limiter) are the window's alone. A
// slot that breaks only them is the device's backup as it stands: written
// byte for byte, and downloaded as it is.
TEST_F(PresetFileUnit, ASlotWithinTheTablesIsWrittenAndDecodedByteForByteWhateverTheWindowsRules) {
    LUnitControl defaults;
    const Bytes preset = EncodePresetFile(defaults);
    for (const test::WindowRuleBreak& c : test::WindowRuleBreaks()) {
        SCOPED_TRACE(c.what);
        Bytes buffer{kRecordInUse};
        buffer.insert(buffer.end(), preset.begin() + kFileMarker.size(), preset.begin() + kFileMarker.size() + kBlockSize);
        // The fields are block offsets, and base 1 steps over the in-use byte in front of the
        // block.
        test::WriteFields(buffer, 1, c.fields);
        // Under the default rules the block must fail, so that its unchanged passage below shows
        // the looser check at work.
        ASSERT_FALSE(LUnitControl::BlockInRange(std::span<const std::uint8_t, kBlockSize>(buffer.data() + 1, kBlockSize)));
        LUnitControl model;
        Bytes flags(kPresetFlagCount, 0);
        flags[2] = 255;
        model.SetPresetFlags(flags);
        UploadSlot(model, 3, buffer);

        const Bytes file = EncodeUnitFile(model);
        // Slot 3 is the third record, so it starts at 38 + 848 = 886.
        const auto written = file.begin() + 38 + 424 * 2;
        EXPECT_TRUE(std::equal(model.GetSlotRecord(3).begin(), model.GetSlotRecord(3).end(), written));
        const auto contents = DecodeUnitFile(file);
        ASSERT_TRUE(contents.has_value()) << "the download takes it";
        EXPECT_EQ(contents->records[2], model.GetSlotRecord(3));
    }
}

TEST_F(PresetFileUnit, SlotSeventeenIsWrittenWhenTheSystemBlockSaysItIsUsed) {
    // Any value but zero in the system block's first byte marks slot 17 as used, so both 1 and
    // 0xFF are tried. The slot has no flag of its own among the user slots.
    for (const std::uint8_t byte0 : std::initializer_list<std::uint8_t>{0, 1, 0xFF}) {
        LUnitControl model;
        Upload(model, {1}, byte0);
        const auto contents = DecodeUnitFile(EncodeUnitFile(model));
        ASSERT_TRUE(contents.has_value());
        if (byte0 != 0) {
            EXPECT_EQ(contents->records[16], model.GetSlotRecord(17));
        } else {
            EXPECT_TRUE(AllUnused(contents->records[16]));
        }
    }
}

TEST_F(PresetFileUnit, SizeAndMarkerDecideWhetherAFileIsRead) {
    Bytes badMarker = FullFile();
    badMarker[0] = '-';
    EXPECT_FALSE(DecodeUnitFile(badMarker).has_value());
    EXPECT_FALSE(DecodeUnitFile(Bytes{}).has_value());
    EXPECT_FALSE(DecodeUnitFile(WithMarker(6789)).has_value());
    // 6790 is the smallest size accepted. Apart from the marker the file is plain fill, so the
    // decoder asks for neither line ends nor slot numbers.
    EXPECT_TRUE(DecodeUnitFile(WithMarker(6790)).has_value());
    EXPECT_TRUE(DecodeUnitFile(FullFile()).has_value());
}

// Files between the smallest accepted size and the full size: every record
// the file holds whole is read, every other one stays unused.
TEST_F(PresetFileUnit, AShortFileLeavesTheRecordsItDoesNotHoldWholeUnused) {
    const Bytes full = FullFile();
    const auto whole = DecodeUnitFile(full).value();
    struct Case {
        std::size_t size;
        std::size_t wholeRecords;
    };
    // Record 16 ends at byte 6820 and record 17 at 7244, so those sizes just complete them while
    // 7243 is one byte short. The line end after a record is not needed, which is why 7244 already
    // counts 17.
    const Case cases[] = {{6790, 15}, {6820, 16}, {7000, 16}, {7243, 16}, {7244, 17}, {7245, 17}};
    for (const Case& c : cases) {
        const auto contents = DecodeUnitFile(std::span(full).first(c.size));
        ASSERT_TRUE(contents.has_value()) << c.size;
        EXPECT_EQ(contents->systemBlock, whole.systemBlock);
        for (std::size_t k = 0; k < kSlotCount; ++k) {
            if (k < c.wholeRecords) {
                EXPECT_EQ(contents->records[k], whole.records[k]) << c.size << " record " << k + 1;
            } else {
                EXPECT_TRUE(AllUnused(contents->records[k])) << c.size << " record " << k + 1;
            }
        }
    }
}

TEST_F(PresetFileUnit, DecodingAShortFileAfterAFullOneKeepsNothingOfTheFullOne) {
    const Bytes full = FullFile();
    ASSERT_TRUE(DecodeUnitFile(full).has_value());
    // Ends inside record 17, which starts at 6822. That record must come out as unused, without
    // the bytes of the full file and without the 0x11 bytes that are present.
    Bytes shorter = WithMarker(7000, 0x11);
    const auto contents = DecodeUnitFile(shorter);
    ASSERT_TRUE(contents.has_value());
    EXPECT_TRUE(AllUnused(contents->records[16]));
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(contents->records[k][5], 0x11);
}

// A record in use carries a slot's whole setting block; a download refuses
// a file whose block in any such record holds a value outside the device's
// tables.
TEST_F(PresetFileUnit, ARecordInUseMustHoldASettingBlockWithinTheTables) {
    LUnitControl defaults;
    // Needs a name of its own because the block taken from it on the next line is only a view into
    // these bytes.
    const Bytes presetFile = EncodePresetFile(defaults);
    const auto defaultBlock = *PresetFileBlock(presetFile);
    // All records start out as unused and the places of the line ends hold fill as well, so only
    // the two records set up below can make the decoder refuse the file.
    Bytes file = WithMarker(kUnitFileSize, kUnusedRecordByte);
    const auto recordAt = [](std::size_t k) { return 38 + 424 * k; };
    // The settings are record bytes 2 onwards, after slot number and in-use mark. For index 2 the
    // record starts at 886 and its block at 888.
    for (std::size_t k : {std::size_t{2}, std::size_t{16}}) {
        file[recordAt(k)] = static_cast<std::uint8_t>(k + 1);
        file[recordAt(k) + 1] = kRecordInUse;
        std::copy(defaultBlock.begin(), defaultBlock.end(), file.begin() + static_cast<std::ptrdiff_t>(recordAt(k) + 2));
    }
    ASSERT_TRUE(DecodeUnitFile(file).has_value()) << "two records holding the default settings";

    // Offsets within the block a record carries, from record byte 2 on.
    const struct {
        const char* what;
        std::size_t record;
        std::vector<test::BlockField> fields;
        bool taken;
    } cases[] = {
        {"microphone band 0 gain index 65535", 2, {{7, 65535, true}}, false},
        {"microphone band 0 Q 255", 2, {{11, 255, false}}, false},
        {"microphone band 0 type 255", 16, {{12, 255, false}}, false},
        {"first microphone's gain 255", 2, {{79, 255, false}}, false},
        {"microphone limiter 65535", 2, {{71, 65535, true}}, false},
        {"microphone band 0 peak at Q position 101", 2, {{11, 101, false}}, false},
        {"microphone volume 101 above the tables", 16, {{69, 101, true}, {71, 100, true}}, false},
        {"microphone volume 80 above its limiter 0, a rule of the window only", 16, {{69, 80, true}, {71, 0, true}}, true},
        {"the same garbage in a record not in use", 5, {{7, 65535, true}}, true},
        {"bytes past the block, never sent", 2, {{415, 65535, true}}, true},
    };
    for (const auto& c : cases) {
        Bytes hostile = file;
        test::WriteFields(hostile, recordAt(c.record) + kRecordBlockOffset, c.fields);
        EXPECT_EQ(DecodeUnitFile(hostile).has_value(), c.taken) << c.what;
    }
}

TEST_F(PresetFileUnit, BytesPastTheLastRecordAreIgnored) {
    const Bytes full = FullFile();
    Bytes longer = full;
    longer.resize(20000, 0xEE);
    const auto a = DecodeUnitFile(full).value();
    const auto b = DecodeUnitFile(longer).value();
    EXPECT_EQ(a.systemBlock, b.systemBlock);
    EXPECT_EQ(a.records, b.records);
}

// --- File names ---

TEST(PresetFileName, CutsAtTheKnownExtensionAndAppendsItInLowerCase) {
    struct Case {
        const char* chosen;
        const char* extension;
        const char* expected;
    };
    // The extension is found in the last path component even with characters behind it, so
    // a.prs.bak and a.prsx are both cut to a.prs. It is recognised all lower case or all upper
    // case; otherwise it counts as part of the name and the extension is appended.
    const Case cases[] = {
        {"song", "prs", "song.prs"},
        {"song.prs", "prs", "song.prs"},
        {"song.PRS", "prs", "song.prs"},
        {"song.Prs", "prs", "song.Prs.prs"},  // mixed case is not recognised
        {"song.pRS", "prs", "song.pRS.prs"},
        {"a.prs.bak", "prs", "a.prs"},
        {"a.prsx", "prs", "a.prs"},
        {"a.b.prs", "prs", "a.b.prs"},
        {"a.txt", "prs", "a.txt.prs"},
        {"song.", "prs", "song..prs"},
        {"unit.UNT", "unt", "unit.unt"},
        {"unit.unt", "unt", "unit.unt"},
        {"unit.prs", "unt", "unit.prs.unt"},
        {"/home/me/Presets/Party.PRS", "prs", "/home/me/Presets/Party.prs"},
        // A folder name never redirects the save to another file.
        {"/home/me/old.prs.d/song", "prs", "/home/me/old.prs.d/song.prs"},
        {"/home/me/old.prs/song.prs", "prs", "/home/me/old.prs/song.prs"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveFileName(c.chosen, c.extension), c.expected) << c.chosen;
}

// --- File I/O ---

class PresetFileIo : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and a random number keep tests running side by side out of each other's
        // folder, and EntriesInFolder relies on nothing else being put there.
        folder = fs::temp_directory_path() / (std::string("qv8-preset-files-") + info->name() + "-" +
                                              std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static Bytes Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration. A file that
        // cannot be opened gives an empty result.
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Put(const fs::path& path, const Bytes& bytes) {
        // The stream is a temporary that is closed at the end of the statement, so the bytes are
        // in the file when Put returns.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // Counts direct entries only. The tests use it to notice a temporary file left next to the
    // target.
    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    static std::string ErrorText(std::errc e) { return std::make_error_code(e).message(); }

    fs::path folder;
    // Old and new content differ in both value and length, 433 against 7246 bytes, so a mixture or
    // a partly written file cannot pass for either.
    const Bytes oldBytes = Bytes(kPresetFileSize, 0x01);
    const Bytes newBytes = Bytes(kUnitFileSize, 0x02);
};

TEST_F(PresetFileIo, WritesANewFileAndReplacesAnOldOneLeavingNoTemporaryFile) {
    const fs::path target = folder / "a.prs";
    ASSERT_TRUE(WriteFileReplacing(target, oldBytes).ok);
    EXPECT_EQ(Contents(target), oldBytes);

    // Sets the mode explicitly so that the expected value does not depend on the process's umask.
    // Replacing the content must keep it.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const FileResult result = WriteFileReplacing(target, newBytes);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Contents(target), newBytes);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(EntriesInFolder(), 1u);

    std::string error;
    EXPECT_EQ(ReadWholeFile(target, &error), newBytes);
}

TEST_F(PresetFileIo, WritesThroughASymbolicLink) {
    const fs::path real = folder / "real.prs";
    const fs::path link = folder / "link.prs";
    Put(real, oldBytes);
    fs::create_symlink(real, link);
    ASSERT_TRUE(WriteFileReplacing(link, newBytes).ok);
    // Renaming a new file over the link would leave a regular file here and the old bytes in the
    // real one, so the write has to go to the link's target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(real), newBytes);
}

// Root ignores folder permissions, so the failures come from paths that
// cannot exist.
TEST_F(PresetFileIo, FailuresAreReportedWithTheSystemsText) {
    const fs::path aFile = folder / "plain";
    Put(aFile, oldBytes);
    struct Case {
        fs::path target;
        std::errc error;
    };
    // The cases are a parent folder that does not exist, a parent that is a regular file, and a
    // target that is itself a folder.
    const Case cases[] = {
        {folder / "missing" / "a.prs", std::errc::no_such_file_or_directory},
        {aFile / "a.prs", std::errc::not_a_directory},
        {folder, std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        const FileResult result = WriteFileReplacing(c.target, newBytes);
        EXPECT_FALSE(result.ok) << c.target;
        EXPECT_EQ(result.error, ErrorText(c.error)) << c.target;
    }
    EXPECT_EQ(Contents(aFile), oldBytes);
    EXPECT_EQ(EntriesInFolder(), 1u) << "no temporary file is left behind";
}

TEST_F(PresetFileIo, AFailingWriteLeavesTheExistingFileIntact) {
    const fs::path target = folder / "a.unt";
    Put(target, oldBytes);

    // Cap the size of files this process may write below the new content.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit capped = saved;
    // 1000 lies between the old size of 433 and the new one of 7246, so the write starts and then
    // fails part of the way. Only the soft limit is lowered, since a process without privileges
    // could not raise the hard one again.
    capped.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
    const FileResult result = WriteFileReplacing(target, newBytes);
    // The limit applies to the whole process, so it is lifted before the checks, which may
    // themselves write output to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, ErrorText(std::errc::file_too_large));
    EXPECT_EQ(Contents(target), oldBytes);
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(PresetFileIo, ReadFailuresAreReportedWithTheSystemsText) {
    std::string error;
    EXPECT_FALSE(ReadWholeFile(folder / "missing.prs", &error).has_value());
    EXPECT_EQ(error, ErrorText(std::errc::no_such_file_or_directory));
    EXPECT_FALSE(ReadWholeFile(folder, &error).has_value());
    EXPECT_EQ(error, ErrorText(std::errc::is_a_directory));
    // The caller may pass no error string, and the failure then shows in the empty result alone.
    EXPECT_FALSE(ReadWholeFile(folder / "missing.prs", nullptr).has_value());

    Put(folder / "empty.prs", {});
    // An empty file is a successful read: the result holds a value of zero bytes, which is not the
    // same as no value.
    EXPECT_EQ(ReadWholeFile(folder / "empty.prs", &error), Bytes{});
}

}  // namespace
}  // namespace qv8

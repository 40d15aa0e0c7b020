/*
 * Checks how LUnitControl turns its parameter image into the 415-byte setting block and back.
 * ToFileString writes a marker and the block, OnEepromPage collects pages and decodes them on page
 * 8, and LoadImage stores a preset block while sending its values as commands. BlockLayout is the
 * shared offset map that BlockOfImage and ImageOfBlock apply in opposite directions, while literal
 * offsets and bytes in other tests pin the format independently. The fixture's RecordingSink
 * collects what the model sends, and the loader tests compare that list, order included, with a
 * handwritten one. LoadImage gets the block without the marker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/LUnitControl.h"
#include "support/RecordingSink.h"

namespace qv8 {
namespace {

using test::RecordingSink;
using test::SentCommand;

constexpr std::size_t kMarkerSize = 16;
constexpr std::size_t kFileSize = kMarkerSize + kBlockSize;
// The mute word sits at block offset 405 and the working status at 407, so 407 + 2 gives 409. What
// follows in a full 415-byte block is not needed by the loader, which is why a crafted preset may
// end here.
constexpr std::size_t kLoadedSize = 409;  // the loader reads up to the working status

// Where the block's bytes live in the image: runs copied unchanged, and in
// each output block the cut-filter fields reordered, slopes narrowed to a byte.
struct Run {
    std::size_t block;
    std::size_t image;
    std::size_t size;
};

std::vector<Run> BlockLayout() {
    std::vector<Run> runs = {{0, 1, 167}};  // name, then both input blocks
    // An output takes 58 bytes in the block and 60 in the image, because two slope words each lose
    // their high byte. The second output therefore starts at 167 + 58 = 225 in the block and at
    // 168 + 60 = 228 in the image; the third ends at 341 and 348, where the last run begins.
    for (std::size_t out = 0; out < 3; ++out) {
        const std::size_t b = 167 + 58 * out;
        const std::size_t i = 168 + 60 * out;
        runs.push_back({b, i, 30});            // band slots
        // In the image the order is low-pass slope, low-pass frequency, high-pass slope, high-pass
        // frequency, at offsets 30, 32, 34 and 36. The block has both frequencies first and then
        // both slopes, high-pass leading each pair, so these four fields need a run of their own.
        runs.push_back({b + 30, i + 36, 2});   // high-pass frequency
        runs.push_back({b + 32, i + 32, 2});   // low-pass frequency
        runs.push_back({b + 34, i + 34, 1});   // high-pass slope (low byte)
        runs.push_back({b + 35, i + 30, 1});   // low-pass slope (low byte)
        runs.push_back({b + 36, i + 38, 22});  // ratio .. delay 1
    }
    // From here on the distance between block and image is a constant 7 bytes: the mute word at
    // block offset 405 is at image offset 412. The run ends at 341 + 74 = 415, the full block
    // size.
    runs.push_back({341, 348, 74});  // effect bands and words, mute word .. bypass mask
    return runs;
}

// The runs cover block bytes 0 to 414 without gap or overlap, so each byte of the result comes
// from the image. The high bytes of the output slopes have no place in the block and are dropped.
Bytes BlockOfImage(const Image& image) {
    Bytes block(kBlockSize);
    for (const Run& run : BlockLayout()) {
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(run.image), run.size,
                    block.begin() + static_cast<std::ptrdiff_t>(run.block));
    }
    return block;
}

// The image after decoding block into before: image byte 0 stays, the slope
// words get a zero high byte.
Image ImageOfBlock(Image image, const Bytes& block) {
    for (const Run& run : BlockLayout()) {
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(run.block), run.size,
                    image.begin() + static_cast<std::ptrdiff_t>(run.image));
    }
    // No run writes these bytes, so without the clearing a high byte from the earlier image would
    // survive next to a new slope. Offset 31 belongs to the low-pass slope word at 30, offset 35
    // to the high-pass slope word at 34.
    for (std::size_t out = 0; out < 3; ++out) {
        image[168 + 60 * out + 31] = 0;
        image[168 + 60 * out + 35] = 0;
    }
    return image;
}

// A block in which neighbouring bytes differ, so a misplaced field shows.
Bytes PatternBlock() {
    Bytes block(kBlockSize);
    // The step 37 is odd, so the values modulo 256 repeat after 256 bytes at the earliest. Byte 0
    // is 11, byte 1 is 48, and byte 7 wraps from 270 to 14.
    for (std::size_t k = 0; k < block.size(); ++k) block[k] = static_cast<std::uint8_t>(k * 37 + 11);
    return block;
}

// The nine reply-36 payloads of a block as the device sends it: page number,
// then 50 data bytes (fewer on page 8) of the leading byte and the block.
std::vector<Bytes> PagesOf(const Bytes& block, std::uint8_t leading = 0xA5) {
    // The leading byte shifts the block by one: block byte 0 travels as the second data byte of
    // page 0. Its non-zero default would show up in image byte 0 if the decoder stored it there.
    Bytes stream{leading};
    stream.insert(stream.end(), block.begin(), block.end());
    std::vector<Bytes> pages;
    for (std::size_t p = 0; p < kPageCount; ++p) {
        const std::size_t begin = p * kPageSize;
        // The stream has 1 + 415 = 416 bytes, so page 8 begins at 400 and is cut to 16 data bytes.
        const std::size_t end = std::min(begin + kPageSize, stream.size());
        Bytes page{static_cast<std::uint8_t>(p)};
        page.insert(page.end(), stream.begin() + static_cast<std::ptrdiff_t>(begin),
                    stream.begin() + static_cast<std::ptrdiff_t>(end));
        pages.push_back(page);
    }
    return pages;
}

// The file must hold at least the 16 marker bytes, since the iterator is moved past them without a
// check.
Bytes BlockOfFile(const Bytes& file) { return Bytes(file.begin() + kMarkerSize, file.end()); }

// The range must lie inside the vector: offset + count may equal its size but not exceed it.
Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                 bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

void PutWord(Bytes& bytes, std::size_t offset, std::uint16_t word) { WriteWord(&bytes[offset], word); }

// Writes the six bytes of a band slot in block order: gain word, frequency word, then Q and type
// as single bytes. Consecutive bands are therefore 6 bytes apart.
void PutBand(Bytes& bytes, std::size_t offset, const BandSlot& slot) {
    PutWord(bytes, offset, slot.gain);
    PutWord(bytes, offset + 2, slot.freq);
    bytes[offset + 4] = slot.q;
    bytes[offset + 5] = slot.type;
}

bool AllZero(const SlotRecord& record) {
    return std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
}

// Each test gets a new model with default parameters and an empty recording. The tests reach the
// block format through the model's public calls, and FeedPages stands in for a complete transfer
// from the device.
class SettingBlockTest : public ::testing::Test {
protected:
    // The id 7 comes back as the address in the expected commands built by ViaMute, ViaCommand and
    // AllMuteSetter.
    SettingBlockTest() { sink.deviceId = 7; }

    void FeedPages(const Bytes& block) {
        // Each page overwrites the result, so after the loop lastDecoded tells whether the ninth
        // page completed the block.
        for (const Bytes& page : PagesOf(block)) lastDecoded = model.OnEepromPage(page);
    }

    // The sink is declared before the model because the model is built with its address; members
    // are destroyed in reverse order, so the sink also outlives the model.
    RecordingSink sink;
    LUnitControl model{&sink};
    bool lastDecoded = false;
};

// --- Writer ---

TEST_F(SettingBlockTest, FileStringIsTheMarkerThenTheImageInBlockLayout) {
    // Pages fill the whole image with the pattern first. With the mostly small default values, two
    // swapped fields could look alike.
    FeedPages(PatternBlock());
    const Bytes file = model.ToFileString();

    ASSERT_EQ(file.size(), kFileSize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + kMarkerSize), "****ZR-5V010****");
    EXPECT_EQ(BlockOfFile(file), BlockOfImage(model.GetImage()));
}

TEST_F(SettingBlockTest, OutputBlockCarriesHighPassLowPassSlopesThenElevenWords) {
    // For a cut filter the slot's type field carries the slope, so 17 and 18 are the slopes
    // expected after the two frequencies. Gain and Q are passed as 0 because an output block has
    // no place for them.
    model.SetHighPass(Channel::Centre, {0, 0x0123, 0, 17});
    model.SetLowPass(Channel::Centre, {0, 0x0245, 0, 18});
    model.SetComp(Channel::Centre, {0x0301, 0x0302, 0x0303, 0x0304});
    model.SetOutputMono(Channel::Centre, 1);
    model.SetGain(Channel::Centre, 0x0405, 0);
    model.SetPolarity(Channel::Centre, 1, 0);
    model.SetDelay(3, 0x0607);

    const Bytes block = BlockOfFile(model.ToFileString());

    // The centre output's block starts at 225; its cut filters follow the five bands.
    EXPECT_EQ(Slice(block, 255, 6), (Bytes{0x23, 0x01, 0x45, 0x02, 17, 18}));
    // Eleven words follow the cut filters, low byte first, from 225 + 36 = 261 up to the end of
    // the centre block at 283. Gain, polarity and delay have two words each; the centre calls fill
    // the first, and the second stays 0.
    EXPECT_EQ(Slice(block, 261, 22), (Bytes{0x01, 0x03, 0x02, 0x03, 0x03, 0x03, 0x04, 0x03,  // compressor
                                            0x01, 0x00,                                      // mono
                                            0x05, 0x04, 0x00, 0x00,                          // gains
                                            0x01, 0x00, 0x00, 0x00,                          // polarities
                                            0x07, 0x06, 0x00, 0x00}));                       // delays
    // The subwoofer's defaults (high-pass 10 at slope 10, low-pass 101 at slope 10).
    EXPECT_EQ(Slice(block, 313, 6), (Bytes{10, 0, 101, 0, 10, 10}));
    EXPECT_EQ(Slice(block, 0, 7), (Bytes{'K', 'T', 'V', '1', ' ', ' ', ' '}));
}

TEST_F(SettingBlockTest, BypassedBandsAreWrittenFlatButTheInputHighPassAsStored) {
    // Type and gain both differ from flat, so the test sees each being replaced. The last argument
    // of SetPeqBand turns the bypass on.
    const BandSlot band{0x0155, 0x0122, 33, FilterType::HighShelf};
    for (int b = 0; b < 9; ++b) model.SetPeqBand(Channel::Mic, b, band, true);
    model.SetPeqBand(Channel::Music, 4, band, true);
    model.SetPeqBand(Channel::Centre, 2, band, true);
    model.SetPeqBand(Channel::Effect, 4, band, true);
    model.SetHighPass(Channel::Mic, {0x0777, 0x0055, 44, 3});

    const Bytes block = BlockOfFile(model.ToFileString());

    // A bypassed band is written with gain 120 (0x78) and type 0, while frequency 0x0122 and Q 33
    // remain. The file thus sounds like the bypass without having a flag for it.
    const Bytes flat{0x78, 0x00, 0x22, 0x01, 33, 0};
    for (std::size_t b = 0; b < 9; ++b) EXPECT_EQ(Slice(block, 7 + 6 * b, 6), flat) << "mic band " << b;
    // After nine bands of 6 bytes, at 7 + 54 = 61, comes the microphone's high-pass slot. It has
    // the same six-byte shape as a band but must not be flattened, so its gain 0x0777 and its type
    // 3 are expected unchanged.
    EXPECT_EQ(Slice(block, 7 + 54, 6), (Bytes{0x77, 0x07, 0x55, 0x00, 44, 3}));
    EXPECT_EQ(Slice(block, 87 + 24, 6), flat);
    EXPECT_EQ(Slice(block, 225 + 12, 6), flat);
    EXPECT_EQ(Slice(block, 341 + 24, 6), flat);
    // Bands of other channels and unbypassed bands stay as stored.
    EXPECT_EQ(Slice(block, 87 + 18, 6), Slice(BlockOfImage(LUnitControl::DefaultImage()), 87 + 18, 6));
    EXPECT_EQ(Slice(block, 283 + 12, 6), Slice(BlockOfImage(LUnitControl::DefaultImage()), 283 + 12, 6));
    // The model keeps the real band and its flag.
    EXPECT_EQ(model.GetPeqBand(Channel::Mic, 3), band);
    EXPECT_EQ(model.GetPeqBypass(Channel::Mic, 3), 1);
}

TEST_F(SettingBlockTest, SavingClearsAllMuteInTheFileAndInTheModel) {
    // Two mutes are set so that the test can tell clearing one bit from clearing the whole word.
    // All-mute is bit 0 of the word and the centre is bit 5, hence 0x20 is what remains.
    model.SetMute(MuteSelector::All, 1);
    model.SetMute(MuteSelector::Centre, 1);

    const Bytes block = BlockOfFile(model.ToFileString());

    EXPECT_EQ(Slice(block, 405, 2), (Bytes{0x20, 0x00}));
    // Saving changes the model too: after ToFileString all-mute is off, while the centre's own
    // mute stays on.
    EXPECT_FALSE(model.GetMute(MuteSelector::All));
    EXPECT_TRUE(model.GetMute(MuteSelector::Centre));
}

// --- Pages of the current parameter set ---

TEST_F(SettingBlockTest, NinePagesRestoreTheImageByteForByteAndSendNothing) {
    const BandSlot band{130, 99, 40, 2};
    // Bypass flags are kept apart from the image. This one is set beforehand to prove that
    // decoding pages replaces the band's values but leaves its flag alone.
    model.SetPeqBand(Channel::Centre, 1, band, true);
    const Image before = model.GetImage();
    sink.Clear();

    const Bytes block = PatternBlock();
    std::vector<bool> decoded;
    for (const Bytes& page : PagesOf(block)) decoded.push_back(model.OnEepromPage(page));

    // Pages 0 to 7 are merely collected; the image is rewritten when page 8 arrives, and that call
    // alone returns true.
    EXPECT_EQ(decoded, (std::vector<bool>{false, false, false, false, false, false, false, false, true}));
    EXPECT_EQ(model.GetImage(), ImageOfBlock(before, block));
    EXPECT_EQ(model.GetComp(Channel::Sub).ratio, ReadWord(&block[283 + 36]));
    EXPECT_EQ(model.GetPeqBypass(Channel::Centre, 1), 1);
    EXPECT_TRUE(sink.sent.empty());
}

TEST_F(SettingBlockTest, DecodedPagesWriteBackTheSameBlock) {
    Bytes block = PatternBlock();
    // Byte 405 is the low byte of the mute word, and ToFileString clears its bit 0. The pattern
    // gives 0x94 there, with the bit already off; the mask keeps the comparison valid under
    // another pattern as well.
    block[405] &= 0xFE;  // a saved block never carries all-mute
    FeedPages(block);
    ASSERT_TRUE(lastDecoded);

    EXPECT_EQ(BlockOfFile(model.ToFileString()), block);
}

TEST_F(SettingBlockTest, HostilePagesStayInsideThePageBuffer) {
    struct Case {
        const char* name;
        Bytes payload;
        std::size_t firstUntouched;  // page-buffer bytes from here on keep their value
    };
    // The second argument counts data bytes without the page number, so the payload is one byte
    // longer. The filler 0xEE differs from the zeros of a fresh model and makes each stored byte
    // visible.
    const auto page = [](std::uint8_t p, std::size_t dataBytes) {
        Bytes payload(dataBytes + 1, 0xEE);
        payload[0] = p;
        return payload;
    };
    // A page p may write bytes 50 * p to 50 * p + 49 of the buffer. Page 7 with 300 bytes would
    // run from 350 to 649 if copied in full; the expected cut leaves everything from 400 on at
    // zero. Unknown page numbers and an empty payload must store nothing, hence 0.
    const std::vector<Case> cases = {
        {"page 9", page(9, 50), 0},
        {"page 255", page(255, 50), 0},
        {"empty payload", Bytes{}, 0},
        {"page 0 with 300 bytes", page(0, 300), 50},
        {"page 7 with 300 bytes", page(7, 300), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A model of its own for each case keeps bytes stored by an earlier case from hiding or
        // faking a result.
        LUnitControl fresh(&sink);
        sink.Clear();

        EXPECT_FALSE(fresh.OnEepromPage(c.payload));

        const auto& buffer = fresh.GetPageBuffer();
        EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(c.firstUntouched), buffer.end(),
                                [](std::uint8_t b) { return b == 0; }));
        EXPECT_EQ(fresh.GetImage(), LUnitControl::DefaultImage());
        // The slot records are checked along with the buffer, so a write that ran past the buffer
        // into them would be noticed.
        for (int slot = 1; slot <= 17; ++slot) EXPECT_TRUE(AllZero(fresh.GetSlotRecord(slot)));
        EXPECT_TRUE(sink.sent.empty());
    }
}

TEST_F(SettingBlockTest, OversizedLastPageFillsOnlyItsFiftyBytes) {
    Bytes payload(301, 0xEE);
    payload[0] = 8;

    // Page 8 alone is enough to start the decode; the model does not demand that pages 0 to 7 came
    // first. The excess is ignored rather than making the page invalid, and bytes 400 to 449 are
    // filled.
    EXPECT_TRUE(model.OnEepromPage(payload));

    const auto& buffer = model.GetPageBuffer();
    EXPECT_TRUE(std::all_of(buffer.begin() + 400, buffer.end(), [](std::uint8_t b) { return b == 0xEE; }));
    for (int slot = 1; slot <= 17; ++slot) EXPECT_TRUE(AllZero(model.GetSlotRecord(slot)));
}

// --- Preset loader ---

// A 409-byte block with a distinct value in every field the loader sends.
BandSlot MicBand(std::size_t b) {
    // MicBand(3) gives gain 103, frequency 13, Q 23 and type 3. Across the four band helpers the
    // frequency ranges do not meet, so a band sent for the wrong channel or index is recognised.
    return {static_cast<std::uint16_t>(100 + b), static_cast<std::uint16_t>(10 + b), static_cast<std::uint8_t>(20 + b),
            static_cast<std::uint8_t>(b % 5)};
}
BandSlot MusicBand(std::size_t b) {
    return {static_cast<std::uint16_t>(130 + b), static_cast<std::uint16_t>(40 + b), static_cast<std::uint8_t>(50 + b),
            static_cast<std::uint8_t>((b + 1) % 5)};
}
BandSlot OutputBand(std::size_t out, std::size_t b) {
    // OutputBand(1, 2) gives gain 140 + 10 + 2 = 152, frequency 72, Q 32 and type 3.
    return {static_cast<std::uint16_t>(140 + 10 * out + b), static_cast<std::uint16_t>(60 + 10 * out + b),
            static_cast<std::uint8_t>(30 + b), static_cast<std::uint8_t>((b + out) % 5)};
}
BandSlot EffectBand(std::size_t b) {
    return {static_cast<std::uint16_t>(160 + b), static_cast<std::uint16_t>(200 + b), static_cast<std::uint8_t>(70 + b),
            static_cast<std::uint8_t>(b % 5)};
}

// Builds the shortest block the loader accepts. Fields that the loader stores but does not send
// get conspicuous values too, so that sending them by mistake breaks the comparison with
// ExpectedLoadCommands.
Bytes CraftedPresetBlock() {
    Bytes block(kLoadedSize, 0);
    const std::string name = "LOADED1";
    std::copy(name.begin(), name.end(), block.begin());

    for (std::size_t b = 0; b < 9; ++b) PutBand(block, 7 + 6 * b, MicBand(b));
    // The expected command for this slot has frequency 0x0123 and slope 17; gain 0x0BAD and Q 9
    // must not turn up in it.
    PutBand(block, 61, {0x0BAD, 0x0123, 9, 17});
    // Auto-mute, gain, limiter, polarity (non-zero only in its high byte), feedback, word 70.
    const std::array<std::uint16_t, 6> micWords = {0x0101, 0x0203, 0x0144, 0x0100, 0x0105, 0x7777};
    for (std::size_t w = 0; w < micWords.size(); ++w) PutWord(block, 67 + 2 * w, micWords[w]);
    // Each microphone has a pair of bytes. The first ones, 61 to 64, are expected in the commands;
    // the second ones are not sent.
    const Bytes mics{61, 1, 62, 0, 63, 1, 64, 0};
    std::copy(mics.begin(), mics.end(), block.begin() + 79);

    for (std::size_t b = 0; b < 5; ++b) PutBand(block, 87 + 6 * b, MusicBand(b));
    // The music input has nine slots in the block, but the loader sends five. These four carry a
    // marker value that must not appear among the commands.
    for (std::size_t b = 5; b < 9; ++b) PutBand(block, 87 + 6 * b, {0x0EEE, 0x0DDD, 99, 4});
    PutBand(block, 141, {0, 0x0222, 0, 9});
    // Word 3, polarity, and word 4, feedback, are non-zero here although the loader sends no such
    // command for the music input. The last word, 0x0103, is sent as the single byte 3.
    const std::array<std::uint16_t, 6> musicWords = {0, 0x0305, 0x0055, 1, 6, 0x0103};
    for (std::size_t w = 0; w < musicWords.size(); ++w) PutWord(block, 147 + 2 * w, musicWords[w]);
    // The two pre-gains are at bytes 0 and 2 of this group; the remaining bytes are filler that is
    // not sent.
    const Bytes preGains{71, 0xAA, 72, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    std::copy(preGains.begin(), preGains.end(), block.begin() + 159);

    for (std::size_t out = 0; out < 3; ++out) {
        const std::size_t base = 167 + 58 * out;
        const auto o = static_cast<std::uint16_t>(out);
        for (std::size_t b = 0; b < 5; ++b) PutBand(block, base + 6 * b, OutputBand(out, b));
        PutWord(block, base + 30, static_cast<std::uint16_t>(0x0300 + o));
        PutWord(block, base + 32, static_cast<std::uint16_t>(0x0400 + o));
        block[base + 34] = static_cast<std::uint8_t>(1 + o);
        block[base + 35] = static_cast<std::uint8_t>(9 + o);
        // The order is compressor (4 words), mono, two gains, two polarities, two delays. The
        // polarity 0x0200 again has its bit in the high byte, and the centre gets 0 so that both
        // outcomes occur. The second gain, polarity and delay are sent for the main output alone.
        const std::array<std::uint16_t, 11> words = {static_cast<std::uint16_t>(3 + o),
                                                     static_cast<std::uint16_t>(0x0500 + o),
                                                     static_cast<std::uint16_t>(0x0600 + o),
                                                     static_cast<std::uint16_t>(0x0700 + o),
                                                     1,
                                                     static_cast<std::uint16_t>(0x0800 + o),
                                                     static_cast<std::uint16_t>(0x0900 + o),
                                                     static_cast<std::uint16_t>(out == 1 ? 0 : 0x0200),
                                                     1,
                                                     static_cast<std::uint16_t>(0x0A00 + o),
                                                     static_cast<std::uint16_t>(0x0B00 + o)};
        for (std::size_t w = 0; w < words.size(); ++w) PutWord(block, base + 36 + 2 * w, words[w]);
    }

    for (std::size_t b = 0; b < 5; ++b) PutBand(block, 341 + 6 * b, EffectBand(b));
    // Seventeen words from 371 reach exactly to the mute word at 405. Most have a non-zero high
    // byte, which separates values sent as a word, such as 0x0C01, from those sent as one byte,
    // such as 0x0133.
    const std::array<std::uint16_t, 17> effect = {0x0C01, 0x0C02, 0x0133, 0x0134, 0x0135, 0x0136,
                                                  0x0100, 0x0101, 0x0137, 0x0138, 0x0D01, 0x0D02,
                                                  0x0139, 0x013A, 0,      0x013B, 0x013C};
    for (std::size_t w = 0; w < effect.size(); ++w) PutWord(block, 371 + 2 * w, effect[w]);

    // 0x5A has bits 1, 3, 4 and 6 set. Bit 0, all-mute, and bit 5, the centre, are clear, so the
    // loader must report both states.
    PutWord(block, 405, 0x005A);  // selectors 0, 2, 8 and 4 muted
    PutWord(block, 407, 2);       // working status, dropped
    return block;
}

// The last field records which sink method was used, so a command with the right bytes sent the
// wrong way still fails the comparison.
SentCommand ViaMute(std::uint8_t code, Bytes payload) { return {7, code, std::move(payload), kNoMerge, true}; }
SentCommand ViaCommand(std::uint8_t code, Bytes payload) { return {7, code, std::move(payload), kNoMerge, false}; }
// Unlike the loader's other commands, the setter's may be merged. That tells it apart from the
// plain mute command for selector 9 later in the list.
SentCommand AllMuteSetter(std::uint8_t state) { return {7, 53, {9, state}, kMayMerge, true}; }

// Words are split low byte first. MicBand(0) for channel 0 becomes 0, 0, 100, 0, 10, 0, 20, 0.
SentCommand Peq(std::uint8_t ch, std::size_t band, const BandSlot& s) {
    return ViaMute(51, {ch, static_cast<std::uint8_t>(band), static_cast<std::uint8_t>(s.gain & 0xFF),
                        static_cast<std::uint8_t>(s.gain >> 8), static_cast<std::uint8_t>(s.freq & 0xFF),
                        static_cast<std::uint8_t>(s.freq >> 8), s.q, s.type});
}

// Written out by hand instead of being derived from the block, so that it checks the loader's
// field offsets as well as its order. Changing a value in CraftedPresetBlock means changing it
// here too.
std::vector<SentCommand> ExpectedLoadCommands() {
    std::vector<SentCommand> e;
    // The outputs are silenced before the first parameter goes out and released by the last
    // command, so the device does not play half-loaded settings.
    e.push_back(AllMuteSetter(1));
    // The new name, then image bytes 8..14 as they were: the default mic band 0 and a byte of band 1.
    e.push_back(ViaMute(38, {'L', 'O', 'A', 'D', 'E', 'D', '1', 0x78, 0x00, 0x30, 0x00, 22, 0, 0x78}));

    for (std::size_t b = 0; b < 9; ++b) e.push_back(Peq(0, b, MicBand(b)));
    e.push_back(ViaMute(50, {0, 0x23, 0x01, 17}));
    e.push_back(ViaMute(67, {0, 1}));
    e.push_back(ViaMute(52, {0, 0x03, 0x02, 0}));
    e.push_back(ViaMute(55, {0, 0x44}));
    e.push_back(ViaMute(54, {0, 1, 0}));
    e.push_back(ViaMute(99, {0, 5}));
    for (std::uint8_t mic = 0; mic < 4; ++mic) e.push_back(ViaMute(105, {mic, static_cast<std::uint8_t>(61 + mic)}));

    for (std::size_t b = 0; b < 5; ++b) e.push_back(Peq(1, b, MusicBand(b)));
    e.push_back(ViaMute(50, {1, 0x22, 0x02, 9}));
    e.push_back(ViaMute(67, {1, 0}));
    e.push_back(ViaMute(52, {1, 0x05, 0x03, 0}));
    e.push_back(ViaMute(55, {1, 0x55}));
    e.push_back(ViaMute(43, {3}));
    e.push_back(ViaMute(104, {0, 71}));
    e.push_back(ViaMute(104, {1, 72}));

    // Main output: no bands, both sides.
    e.push_back(ViaCommand(50, {2, 0x00, 0x03, 1}));
    e.push_back(ViaCommand(49, {2, 0x00, 0x04, 9}));
    e.push_back(ViaMute(48, {2, 3, 0, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07}));
    e.push_back(ViaMute(52, {2, 0x00, 0x08, 0}));
    e.push_back(ViaMute(52, {2, 0x00, 0x09, 1}));
    e.push_back(ViaMute(54, {2, 1, 0}));
    e.push_back(ViaMute(54, {2, 1, 1}));
    e.push_back(ViaMute(56, {7, 0x00, 0x0A}));
    e.push_back(ViaMute(56, {8, 0x00, 0x0B}));

    // The centre, like the subwoofer below, sends its five bands and then the first gain, polarity
    // and delay. OutputBand counts outputs from 0, so index 1 belongs to channel 3.
    for (std::size_t b = 0; b < 5; ++b) e.push_back(Peq(3, b, OutputBand(1, b)));
    e.push_back(ViaCommand(50, {3, 0x01, 0x03, 2}));
    e.push_back(ViaCommand(49, {3, 0x01, 0x04, 10}));
    e.push_back(ViaMute(48, {3, 4, 0, 0x01, 0x05, 0x01, 0x06, 0x01, 0x07}));
    e.push_back(ViaMute(52, {3, 0x01, 0x08, 0}));
    e.push_back(ViaMute(54, {3, 0, 0}));
    e.push_back(ViaMute(56, {3, 0x01, 0x0A}));

    for (std::size_t b = 0; b < 5; ++b) e.push_back(Peq(4, b, OutputBand(2, b)));
    e.push_back(ViaCommand(50, {4, 0x02, 0x03, 3}));
    e.push_back(ViaCommand(49, {4, 0x02, 0x04, 11}));
    e.push_back(ViaMute(48, {4, 5, 0, 0x02, 0x05, 0x02, 0x06, 0x02, 0x07}));
    e.push_back(ViaMute(52, {4, 0x02, 0x08, 0}));
    e.push_back(ViaMute(54, {4, 1, 0}));
    e.push_back(ViaMute(56, {4, 0x02, 0x0A}));

    for (std::size_t b = 0; b < 5; ++b) e.push_back(Peq(5, b, EffectBand(b)));
    // Commands do not follow the word order of the block: the echo's second delay, 0x0C02, goes
    // out before the first, 0x0C01, and word 13 (0x3A) before word 12 (0x39).
    e.push_back(ViaMute(68, {0x02, 0x0C, 0x34, 0x01}));
    e.push_back(ViaMute(59, {0x01, 0x0C, 0x33, 0x35, 0x36}));
    e.push_back(ViaMute(72, {1}));
    e.push_back(ViaMute(54, {5, 1, 0}));
    e.push_back(ViaMute(96, {0x37}));
    e.push_back(ViaMute(97, {0x3A}));
    e.push_back(ViaMute(60, {0x39}));
    e.push_back(ViaMute(101, {0x38}));
    e.push_back(ViaMute(54, {6, 0, 0}));
    e.push_back(ViaMute(102, {0x02, 0x0D}));
    e.push_back(ViaMute(103, {0x01, 0x0D}));
    e.push_back(ViaCommand(98, {5, 0x3B}));
    e.push_back(ViaMute(55, {5, 0x3C}));

    // The mute word is sent selector by selector. Selector 0 is muted in the block but has no
    // command here, so its state reaches the image without being sent.
    e.push_back(ViaMute(53, {9, 0}));
    e.push_back(ViaMute(53, {2, 1}));
    e.push_back(ViaMute(53, {8, 1}));
    e.push_back(ViaMute(53, {3, 0}));
    e.push_back(ViaMute(53, {4, 1}));
    e.push_back(AllMuteSetter(0));
    return e;
}

std::string DescribeSent(const SentCommand& c) {
    std::string text = "address " + std::to_string(c.address) + " code " + std::to_string(c.code) + " payload";
    for (std::uint8_t b : c.payload) text += " " + std::to_string(b);
    text += c.noMerge != 0 ? ", no merge" : ", may merge";
    text += c.viaMute ? ", via SendMute" : ", via SendCommand";
    return text;
}

void ExpectSameCommands(const std::vector<SentCommand>& sent, const std::vector<SentCommand>& expected) {
    // A fatal assertion leaves this function at once, which keeps the index below within both
    // lists when the lengths differ.
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(sent[i] == expected[i])
            << "command " << i << "\n  sent:     " << DescribeSent(sent[i]) << "\n  expected: " << DescribeSent(expected[i]);
    }
}

TEST_F(SettingBlockTest, LoaderSendsEveryParameterInOrderBetweenAllMuteOnAndOff) {
    ASSERT_TRUE(model.LoadImage(CraftedPresetBlock()));
    ExpectSameCommands(sink.sent, ExpectedLoadCommands());
}

TEST_F(SettingBlockTest, LoaderSendsDespiteNoSendExceptTheAllMuteSetter) {
    sink.noSend = true;
    ASSERT_TRUE(model.LoadImage(CraftedPresetBlock()));

    std::vector<SentCommand> expected = ExpectedLoadCommands();
    // The first and last entries are the all-mute setters, which obey noSend. The plain mute
    // command for selector 9 stays in the list.
    expected.erase(expected.begin());
    expected.pop_back();
    ExpectSameCommands(sink.sent, expected);
}

TEST_F(SettingBlockTest, LoaderStoresTheBlockButKeepsStatusCarriedWordsAndBypassMask) {
    // Status, mask and bypass get values that differ from both the defaults and the block, so
    // keeping, clearing and overwriting can be told apart.
    model.SetWorkingStatus(1);
    model.SetEqBypassMask(0x21);
    model.SetPeqBand(Channel::Sub, 2, {130, 99, 40, 2}, true);
    const Image before = model.GetImage();

    Bytes block = CraftedPresetBlock();
    block[405] |= 1;  // all-mute in the file is dropped at the end of the load
    ASSERT_TRUE(model.LoadImage(block));

    Bytes full = block;
    // Pads the 409 bytes to 415 with zeros, since ImageOfBlock reads a full block. The padding
    // does not reach the expectation because the old image is copied over it from offset 414.
    full.resize(kBlockSize);
    Image expected = ImageOfBlock(before, full);
    // The file's mute word is 0x005B with all-mute added; after the load bit 0 is gone again and
    // 0x005A is left.
    WriteWord(&expected[412], 0x005A);
    std::copy(before.begin() + 414, before.end(), expected.begin() + 414);
    EXPECT_EQ(model.GetImage(), expected);
    EXPECT_EQ(model.GetWorkingStatus(), 1);
    EXPECT_EQ(model.GetEqBypassMask(), 0x21);
    // In contrast to decoding pages, loading a preset clears the bypass flags.
    EXPECT_EQ(model.GetPeqBypass(Channel::Sub, 2), 0);
    EXPECT_FALSE(model.GetMute(MuteSelector::All));
}

TEST_F(SettingBlockTest, ABypassedBandSavedFlatLoadsAsAFlatPeakWithoutBypass) {
    // Follows one band through save and load: gain 150 and the low shelf are lost in the file, and
    // the loaded model has gain 120 and a peak instead. The bypass cannot be undone from the file.
    model.SetPeqBand(Channel::Mic, 2, {150, 77, 12, FilterType::LowShelf}, true);
    const Bytes block = BlockOfFile(model.ToFileString());

    LUnitControl loaded(&sink);
    ASSERT_TRUE(loaded.LoadImage(block));

    EXPECT_EQ(loaded.GetPeqBand(Channel::Mic, 2), (BandSlot{120, 77, 12, FilterType::Peak}));
    EXPECT_EQ(loaded.GetPeqBypass(Channel::Mic, 2), 0);
}

TEST_F(SettingBlockTest, LoaderRefusesABlockShorterThanItReads) {
    model.SetPeqBand(Channel::Sub, 2, {130, 99, 40, 2}, true);
    const Image before = model.GetImage();
    sink.Clear();

    Bytes block = CraftedPresetBlock();
    // One byte less than the minimum, 408, is the closest length that must be refused. The checks
    // below demand that refusal comes before anything is stored, unflagged or sent.
    block.pop_back();
    EXPECT_FALSE(model.LoadImage(block));
    EXPECT_FALSE(model.LoadImage({}));

    EXPECT_EQ(model.GetImage(), before);
    EXPECT_EQ(model.GetPeqBypass(Channel::Sub, 2), 1);
    EXPECT_TRUE(sink.sent.empty());
}

}  // namespace
}  // namespace qv8

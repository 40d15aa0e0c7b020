/*
 * Feeds byte streams written as hex to a FrameAssembler and compares the frames it hands back,
 * byte for byte and in order. The table cases go through Assemble, which keeps one assembler over
 * all pushes of a case, so a frame may be split over pushes or share one with others. Two further
 * tests look at the state kept between pushes: dropping it with Reset, and its upper bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/Hex.h"
#include "LinkTestSupport.h"
#include "links/FrameAssembler.h"

namespace qv8 {
namespace {

using test::Hex;

std::vector<Bytes> Assemble(std::size_t minimum, const std::vector<Bytes>& pushes) {
    FrameAssembler assembler(minimum);
    std::vector<Bytes> frames;
    // One push may call the callback several times or not at all.
    for (const Bytes& push : pushes) assembler.Feed(push, [&](const Bytes& frame) { frames.push_back(frame); });
    return frames;
}

struct AssemblerCase {
    std::string name;
    // Smallest total size, framing included, that is taken as a frame; a frame with length zero
    // has eight bytes.
    std::size_t minimum;
    std::vector<std::string> pushes;
    std::vector<std::string> frames;
};

class LinkFrameAssemblerTable : public ::testing::TestWithParam<AssemblerCase> {};

TEST_P(LinkFrameAssemblerTable, AssemblesTheFramesInTheStream) {
    const AssemblerCase& c = GetParam();
    std::vector<Bytes> pushes;
    for (const std::string& p : c.pushes) pushes.push_back(Hex(p));
    std::vector<Bytes> expected;
    for (const std::string& f : c.frames) expected.push_back(Hex(f));
    EXPECT_EQ(Assemble(c.minimum, pushes), expected);
}

// The fifth byte is the length, here 1, and a frame is that plus eight bytes. The payload byte is
// itself 10 and is not doubled, so the length, not a search for 10, tells where the end bytes 10
// 03 belong.
const std::string kScan = "10 02 01 00 01 10 10 03 11";
const std::string kAck = "10 02 01 00 02 01 21 10 03 22";

// In the cut-off case length 05 claims 13 bytes, but the end bytes due at offsets 10 and 11 are 10
// 10, so the search moves on to the real frame. In the last case 0A claims 18 bytes and the first
// push brings 17, so that candidate can only be judged once the second push arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFrameAssemblerTable,
    ::testing::Values(
        AssemblerCase{"GarbageBeforeIsDropped", 9, {"55 AA 00 03 " + kScan}, {kScan}},
        AssemblerCase{"SecondDleBeforeStxIsDropped", 9, {"55 10 10 02 01 00 01 10 10 03 11"}, {kScan}},
        AssemblerCase{"LengthZeroCompletesAtEightOnSerial", 5, {"10 02 01 00 00 10 03 00"}, {"10 02 01 00 00 10 03 00"}},
        // USB and network need nine bytes: the short frame is not taken, and
        // the assembler does not stay stuck on it.
        AssemblerCase{"LengthZeroIsNotAFrameOnUsb", 9, {"10 02 01 00 00 10 03 00 " + kScan}, {kScan}},
        AssemblerCase{"FrameSplitOverPushes", 9, {"10 02", "01 00 01", "10", "10 03 11"}, {kScan}},
        AssemblerCase{"ByteByByte", 9, {"10", "02", "01", "00", "01", "10", "10", "03", "11"}, {kScan}},
        AssemblerCase{"TwoFramesInOnePush", 9, {kScan + " " + kAck}, {kScan, kAck}},
        AssemblerCase{"WrongCheckByteIsStillTaken", 9, {"10 02 01 00 01 10 10 03 FF"}, {"10 02 01 00 01 10 10 03 FF"}},
        // A cut-off frame whose length byte swallows the next frame: the
        // candidate lacks its end bytes, so the assembler searches on.
        AssemblerCase{"ResynchronisesAfterACutFrame", 9, {"10 02 01 00 05 " + kScan}, {kScan}},
        AssemblerCase{"GarbageWithDleStxInside", 9, {"10 02 33 44 0A 10 02 " + kAck, kAck}, {kAck, kAck}}),
    [](const ::testing::TestParamInfo<AssemblerCase>& p) { return p.param.name; });

TEST(LinkFrameAssembler, ResetDropsAPartialFrame) {
    FrameAssembler assembler(9);
    std::vector<Bytes> frames;
    auto collect = [&](const Bytes& f) { frames.push_back(f); };
    // Length 05 claims 13 bytes, so this frame is still seven short when Reset is called.
    assembler.Feed(Hex("10 02 01 00 05 10"), collect);
    assembler.Reset();
    assembler.Feed(Hex(kScan), collect);
    EXPECT_EQ(frames, std::vector<Bytes>{Hex(kScan)});
}

TEST(LinkFrameAssembler, NeverHoldsMoreThanTheLongestFrame) {
    FrameAssembler assembler(9);
    Bytes noise;
    // Every third byte is 10, and some are followed by 02, as at i = 621 and 622, so the noise
    // also contains false frame starts.
    for (int i = 0; i < 2000; ++i) noise.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 0x10 : (i * 7) & 0xFF));
    assembler.Feed(noise, [](const Bytes&) {});
    // The length is one byte, so no frame can need more than 255 bytes plus its framing.
    EXPECT_LE(assembler.Buffered(), 255u + kFrameOverhead);
}

}  // namespace
}  // namespace qv8

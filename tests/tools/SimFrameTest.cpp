/*
 * Checks the framing layer from both sides: single buffers go through EncodeFrame and DecodeFrame,
 * and byte streams go through SimFrameAssembler, which cuts them into raw frames. A frame is 0x10
 * 0x02, two address bytes, a length byte, the command, the payload, 0x10 0x03 and a check byte.
 * The length counts the command and the payload, so a frame takes length plus 8 bytes. A wrong
 * check byte is noted but does not cost the frame, in decoding as well as in assembling.
 */
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "sim/SimFrameAssembler.h"

namespace qv8::sim {
namespace {

using test::Request;

TEST(SimFrame, EncodesTheWireFormat) {
    // The level-meter request and the keep-alive as they appear on the wire.
    EXPECT_EQ(EncodeFrame({0, 1, 64, {}}), (Bytes{0x10, 0x02, 0x00, 0x01, 0x01, 0x40, 0x10, 0x03, 0x41}));
    EXPECT_EQ(EncodeFrame({0, 1, 18, {}}), (Bytes{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
    // A 0x10 in the payload is not escaped.
    const Bytes withDle = EncodeFrame({1, 0, 36, {0x10, 0x02}});
    // Length 3 is the command plus two payload bytes, and 0x35 is the XOR of the ten bytes before
    // it. Only the length can tell where such a payload ends.
    EXPECT_EQ(withDle, (Bytes{0x10, 0x02, 0x01, 0x00, 0x03, 0x24, 0x10, 0x02, 0x10, 0x03, 0x35}));
}

TEST(SimFrame, DecodesWhatItEncodesAndNotesAWrongCheckByte) {
    const SimFrame frame{0, 253, 184, {192, 168, 2, 1}};
    Bytes bytes = EncodeFrame(frame);
    auto decoded = DecodeFrame(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frame, frame);
    EXPECT_TRUE(decoded->checkOk);

    bytes.back() ^= 0x01;
    decoded = DecodeFrame(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->frame, frame);
    EXPECT_FALSE(decoded->checkOk);
}

TEST(SimFrame, RefusesBuffersThatAreNoSingleFrame) {
    const Bytes good = Request(39, {3});
    // Works on a copy of good, which is ten bytes with length 2 at index 4, so the lengths 3 and 1
    // below each miss the real size by one.
    auto with = [&](std::size_t index, std::uint8_t value) {
        Bytes b = good;
        b[index] = value;
        return b;
    };
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"shorter than any frame", {0x10, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0x12}},
        {"no start", with(0, 0x11)},
        {"no STX", with(1, 0x03)},
        {"length too long", with(4, 3)},
        {"length too short", with(4, 1)},
        {"length zero", with(4, 0)},
        {"no DLE at the end", with(good.size() - 3, 0x00)},
        {"no ETX at the end", with(good.size() - 2, 0x02)},
        {"a byte too many", [&] { Bytes b = good; b.push_back(0); return b; }()},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeFrame(bytes)) << name;
}

// Feeds the stream in pieces of the given size and collects the frames.
std::vector<Bytes> Assemble(const Bytes& stream, std::size_t piece) {
    // One assembler takes the whole stream, so a frame cut at a piece boundary must survive
    // between two calls. A piece of zero would keep the loop from advancing.
    SimFrameAssembler assembler;
    std::vector<Bytes> frames;
    for (std::size_t i = 0; i < stream.size(); i += piece) {
        const std::size_t n = std::min(piece, stream.size() - i);
        for (Bytes& f : assembler.Push(std::span(stream).subspan(i, n))) frames.push_back(std::move(f));
    }
    return frames;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(SimAssembler, FindsEveryFrameWhateverTheStreamLooksLike) {
    const Bytes scan = Request(16);
    const Bytes page = Request(39, {0x10, 0x02});  // a start pattern inside the payload
    const Bytes download = Request(37, Bytes(52, 0x10));
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Bytes> frames;
    };
    // In "garbage between" the stray 0x10 meets the 0x10 0x02 of page, so the second 0x10 must
    // still count as a start. The cut frame announces length 3, thus 11 bytes, but its bytes 8 and
    // 9 are 0x00 0x01 from scan instead of 0x10 0x03, so the search has to resume inside it.
    const std::vector<Case> cases = {
        {"one frame", scan, {scan}},
        {"back to back", Concat({scan, page, download}), {scan, page, download}},
        {"garbage before", Concat({{0x55, 0x10, 0x10, 0x00, 0xFF}, scan}), {scan}},
        {"garbage between", Concat({scan, {0x02, 0x03, 0x10}, page}), {scan, page}},
        // A start whose length byte points past the real end: the real frame inside is found.
        {"false start swallowing a frame", Concat({{0x10, 0x02, 0x00, 0x01, 0x0C}, scan, page}), {scan, page}},
        // A length no command has: dropped at once instead of waiting for 263 bytes.
        {"impossible length", Concat({{0x10, 0x02, 0x00, 0x01, 0xF0}, scan}), {scan}},
        {"zero length", Concat({{0x10, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0x12}, scan}), {scan}},
        {"wrong check byte kept", [] { Bytes b = Request(16); b.back() ^= 0xFF; return b; }(),
         {[] { Bytes b = Request(16); b.back() ^= 0xFF; return b; }()}},
        {"a cut frame then a whole one", Concat({Bytes(page.begin(), page.begin() + 6), scan}), {scan}},
    };
    for (const Case& c : cases) {
        // Pieces of 1 and 3 also split start pairs and headers, and the result must be the same.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.stream.size()}) {
            EXPECT_EQ(Assemble(c.stream, piece), c.frames) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(SimAssembler, ResetForgetsAPartialFrame) {
    SimFrameAssembler assembler;
    const Bytes scan = Request(16);
    EXPECT_TRUE(assembler.Push(std::span(scan).first(4)).empty());
    assembler.Reset();
    EXPECT_EQ(assembler.Pending(), 0u);
    // With the four old bytes still held, the first 0x10 of scan would be taken for a length byte.
    EXPECT_EQ(assembler.Push(scan), std::vector<Bytes>{scan});
}

}  // namespace
}  // namespace qv8::sim

/*
 * Buffers incoming bytes across calls and cuts whole frames out of them. Each pass moves the
 * buffer to a possible start, then either waits for more bytes, rejects that start or hands out
 * one frame.
 */
#include "SimFrameAssembler.h"

#include <algorithm>

namespace qv8::sim {

void SimFrameAssembler::DropUntilStart() {
    // A lone trailing 0x10 may still become 10 02, so it is kept.
    std::size_t i = 0;
    while (i < FBuffer.size()) {
        if (FBuffer[i] == kDle && (i + 1 == FBuffer.size() || FBuffer[i + 1] == kStx)) break;
        ++i;
    }
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(i));
}

std::vector<Bytes> SimFrameAssembler::Push(std::span<const std::uint8_t> bytes) {
    FBuffer.insert(FBuffer.end(), bytes.begin(), bytes.end());
    std::vector<Bytes> frames;
    for (;;) {
        DropUntilStart();
        if (FBuffer.size() < 5) break;
        const std::size_t length = FBuffer[4];
        const std::size_t size = length + kFrameOverhead;
        if (length == 0 || size > kMaxFrameSize) {
            FBuffer.erase(FBuffer.begin());
            continue;
        }
        if (FBuffer.size() < size) break;
        // With a length byte of 3 the frame has 11 bytes, so 10 03 must stand at indexes 8 and 9,
        // before the check byte at 10.
        if (FBuffer[size - 3] != kDle || FBuffer[size - 2] != kEtx) {
            FBuffer.erase(FBuffer.begin());
            continue;
        }
        frames.emplace_back(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(size));
        FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return frames;
}

}  // namespace qv8::sim

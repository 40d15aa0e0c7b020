#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "SimFrame.h"

namespace qv8::sim {

// Cuts a byte stream into frames. A frame starts at 10 02 and is as long as
// its length byte says; when its end bytes are not 10 03 where they should
// be, the start was false (garbage, a lost byte, a corrupted length) and the
// search goes on from the byte after it, so a real frame hidden inside the
// rejected bytes is still found. Check bytes are not judged here.
class SimFrameAssembler {
public:
    // No command of the editor comes near this; a longer announced frame is
    // taken as a corrupted length byte instead of stalling the stream.
    static constexpr std::size_t kMaxFrameSize = 64;

    // Appends the bytes and returns every frame completed by them, in order.
    std::vector<Bytes> Push(std::span<const std::uint8_t> bytes);
    // Forgets a partial frame (the link was closed).
    void Reset() { FBuffer.clear(); }
    std::size_t Pending() const { return FBuffer.size(); }

private:
    // Drops the bytes before the first possible frame start.
    void DropUntilStart();

    Bytes FBuffer;
};

}  // namespace qv8::sim

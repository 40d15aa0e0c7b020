#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>

#include "links/FrameAssembler.h"

// Feeds arbitrary bytes, in pushes of varying size, to the assemblers of the
// serial and the USB/network links: every frame handed out must be a whole
// frame as its length byte announces it, starting 10 02 and ending 10 03
// before the check byte, and no assembler may hold more than the longest frame.
namespace {

void Check(const qv8::Bytes& frame, std::size_t minimum) {
    if (frame.size() < minimum || frame.size() < 8) __builtin_trap();
    if (frame[0] != qv8::kDle || frame[1] != qv8::kStx) __builtin_trap();
    if (frame.size() != frame[4] + qv8::kFrameOverhead) __builtin_trap();
    if (frame[frame.size() - 3] != qv8::kDle || frame[frame.size() - 2] != qv8::kEtx) __builtin_trap();
}

void Run(const std::uint8_t* data, std::size_t size, std::size_t minimum) {
    qv8::FrameAssembler assembler(minimum);
    std::size_t offset = 0;
    std::size_t push = 1;
    while (offset < size) {
        const std::size_t count = std::min(push, size - offset);
        assembler.Feed(std::span<const std::uint8_t>(data + offset, count), [&](const qv8::Bytes& f) { Check(f, minimum); });
        if (assembler.Buffered() > 255 + qv8::kFrameOverhead) __builtin_trap();
        offset += count;
        push = push % 97 + 1 + (data[offset - 1] & 7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(data, size, 5);
    Run(data, size, 9);
    return 0;
}

// Received bytes end to end: through the link's frame assembler into the main
// window's reply dispatch, as a serial link (frames of 5 bytes on) or a USB
// or network link (9 bytes on) delivers them. Malformed frames (spoiled
// length, end bytes, check byte, sender, truncated payloads) reach the
// dispatch as the assembler lets them through; nothing may be read past a
// frame, every request must go to an address the editor uses, and every
// frame makes the editor send at most one request.
//
// Input: byte 0 picks the link (even: serial, odd: USB or network), then the
// received bytes, fed in pushes of varying size; a push of 0 bytes is a
// reply time-out, which drops a partial frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "links/FrameAssembler.h"
#include "support/DeviceSideHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv8;
    using namespace qv8::fuzz;
    if (size == 0) return 0;
    const bool serial = (data[0] & 1) == 0;
    DeviceSide side;
    side.host.transport = serial ? TransportKind::Serial : TransportKind::Usb;
    side.connect.TryOpened(side.host.transport);
    FrameAssembler assembler(serial ? 5 : 9);
    auto deliver = [&](const Bytes& frame) {
        const std::size_t before = side.sink.requests;
        side.dispatcher.OnFrame(frame);
        Check(side.sink.requests <= before + 1);
    };
    std::size_t offset = 1;
    while (offset < size) {
        const std::size_t push = data[offset] % 24;
        ++offset;
        if (push == 0) {
            assembler.Reset();
            continue;
        }
        const std::size_t count = std::min(push, size - offset);
        assembler.Feed(std::span<const std::uint8_t>(data + offset, count), deliver);
        Check(assembler.Buffered() <= 255 + kFrameOverhead);
        offset += count;
    }
    return 0;
}

// USB input reports to frames: each report's data (after its id byte) goes
// through FrameInInputReport, and the frame it carries through the USB
// link's assembler into the main window's reply dispatch, as the main window
// passes them on. The frame must lie within the report and the receive
// buffer, and be exactly as long as its length byte announces.
//
// Input: records of a report size byte and that many bytes (cut short at the
// end of the input), each one input report's data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "links/FrameAssembler.h"
#include "links/hid/Qv8HidDevice.h"
#include "support/DeviceSideHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv8;
    using namespace qv8::fuzz;
    DeviceSide side;
    side.connect.TryOpened(TransportKind::Usb);
    FrameAssembler assembler(9);
    std::span<const std::uint8_t> input(data, size);
    while (!input.empty()) {
        const std::size_t length = std::min<std::size_t>(input[0], input.size() - 1);
        const std::span<const std::uint8_t> report = input.subspan(1, length);
        input = input.subspan(1 + length);
        const auto frame = FrameInInputReport(report.empty() ? nullptr : report.data(), report.size());
        if (!frame) continue;
        Check(frame->data() == report.data() && frame->size() <= report.size());
        Check(frame->size() <= kQv8ReceiveBufferSize && frame->size() == report[4] + kFrameOverhead);
        assembler.Feed(*frame, [&](const Bytes& f) { side.dispatcher.OnFrame(f); });
    }
    return 0;
}

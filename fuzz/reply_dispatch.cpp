// Feeds device replies of any code and payload into the main window's reply
// dispatch, wired to the connect sequence, the preset operations, the meters
// and the preset name table as the main window wires them. Whatever the
// device sends, nothing is read past a payload, every request goes to an
// address the editor uses, and every meter position stays within its meter.
//
// Input: a sequence of records, each a command code byte, a length byte and
// that many payload bytes (cut short at the end of the input); each record
// becomes one frame from the device.
#include <cstddef>
#include <cstdint>
#include <span>

#include "support/DeviceSideHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv8;
    using namespace qv8::fuzz;
    DeviceSide side;
    side.connect.TryOpened(TransportKind::Usb);
    ForEachRecord(std::span<const std::uint8_t>(data, size), [&](std::uint8_t code, std::span<const std::uint8_t> payload) {
        side.dispatcher.OnFrame(DeviceFrame(code, payload));
    });
    for (const PresetRow& row : side.names.StoreRows()) Check(row.deviceName.size() == kNameLength);
    for (const PresetRow& row : side.names.RecallRows()) Check(row.deviceName.size() == kNameLength);
    return 0;
}

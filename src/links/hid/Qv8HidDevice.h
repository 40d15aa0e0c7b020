#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace qv8 {

class THidDevice;
class THidDeviceController;

// The QV-8 as a USB HID device.
inline constexpr std::uint16_t kQv8VendorId = 0x0168;
inline constexpr std::uint16_t kQv8ProductId = 0x0821;
// The longest frame an input report can carry to the editor.
inline constexpr std::size_t kQv8ReceiveBufferSize = 64;

// The editor's hold on the one QV-8 it talks to: the enumerate and unplug
// handling of the main window without the window. It takes the first device
// with the QV-8's product id while it holds none, and lets go only of the
// device it holds.
class Qv8DeviceHolder {
public:
    explicit Qv8DeviceHolder(THidDeviceController& controller) : FController(controller) {}

    // For OnEnumerate: true, so the enumeration always goes on. Takes the
    // device when it is a QV-8 and none is held yet.
    bool Enumerate(THidDevice& hidDev, int idx);
    // For OnDeviceUnplug: checks the device in when it is the one held; true
    // when it was.
    bool Unplug(THidDevice& hidDev);

    THidDevice* Device() const { return FDevice; }
    // Called after a device was taken (the main window starts connecting).
    std::function<void(THidDevice&)> OnTaken;

private:
    THidDeviceController& FController;
    THidDevice* FDevice = nullptr;
};

// The frame that an input report's data (the bytes after the report id)
// carries: its length is the frame's length byte (index 4) plus 8. Nothing
// when the report is too short for a length byte, or the length announced runs
// past the report or past the receive buffer.
std::optional<std::span<const std::uint8_t>> FrameInInputReport(const std::uint8_t* data, std::size_t size);

}  // namespace qv8

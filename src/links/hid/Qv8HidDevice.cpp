/*
 * Keeps the editor's single checked-out device and cuts a frame out of an input report. Holding
 * starts with a successful check-out and ends when that same device is unplugged.
 */
#include "links/hid/Qv8HidDevice.h"

#include "links/hid/THidDeviceController.h"

namespace qv8 {
namespace {

constexpr std::size_t kLengthByteIndex = 4;
constexpr std::size_t kFrameOverheadBytes = 8;

}  // namespace

bool Qv8DeviceHolder::Enumerate(THidDevice& hidDev, int idx) {
    if (FDevice != nullptr || hidDev.Attributes().ProductID != kQv8ProductId) return true;
    THidDevice* taken = nullptr;
    if (!FController.CheckOutByIndex(taken, idx)) return true;
    FDevice = taken;
    if (OnTaken) OnTaken(*taken);
    return true;
}

bool Qv8DeviceHolder::Unplug(THidDevice& hidDev) {
    if (&hidDev != FDevice) return false;
    THidDevice* device = FDevice;
    // Forgets the device before giving it back, so Device() no longer returns it during the
    // check-in.
    FDevice = nullptr;
    FController.CheckIn(device);
    return true;
}

std::optional<std::span<const std::uint8_t>> FrameInInputReport(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size <= kLengthByteIndex) return std::nullopt;
    // A length byte of 10 means an 18-byte frame; 56 is the largest that fits 64.
    const std::size_t length = data[kLengthByteIndex] + kFrameOverheadBytes;
    if (length > size || length > kQv8ReceiveBufferSize) return std::nullopt;
    return std::span<const std::uint8_t>(data, length);
}

}  // namespace qv8

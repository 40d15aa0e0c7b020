#pragma once

// What the editor and the simulator say to each other on a connect, shared by
// the link-level and the whole-editor connect tests.
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/Commands.h"
#include "protocol/LCmd.h"
#include "qv8/platform/sys/SerialPort.h"
#include "sim/SimDevice.h"

namespace qv8::test {

// Ports listed in the order given.
class PortList : public SerialPortLister {
public:
    std::vector<SerialPortEntry> ports;
    std::vector<SerialPortEntry> ListPorts() const override { return ports; }
};

using Codes = std::vector<std::uint8_t>;

// The wait for a scan answer that the whole-editor tests give the simulator
// (ConnectSequence::SetScanTimeout): on a loaded machine it can take far
// longer than the device's 100 ms to answer, and the try would end with no
// device found.
inline constexpr int kLoadedScanTimeoutMs = 2000;

// The codes the device received, in order.
inline Codes Received(const sim::SimDevice& device) {
    Codes codes;
    for (const auto& entry : device.ReceivedFrames()) codes.push_back(entry.frame.command);
    return codes;
}

// The frames of one command code the device received, as they arrived.
inline std::vector<Bytes> FramesOf(const sim::SimDevice& device, std::uint8_t code) {
    std::vector<Bytes> frames;
    for (const auto& entry : device.ReceivedFrames())
        if (entry.frame.command == code) frames.push_back(entry.bytes);
    return frames;
}

// The frames of a connect, from the scan to the first keep-alive.
inline Codes ConnectWire() {
    Codes codes{Code::Scan, Code::Identify, Code::LockStatus, Code::PresetFlags, Code::AfterFlags};
    codes.insert(codes.end(), 16, Code::SlotName);
    codes.insert(codes.end(), 9, Code::ReadPage);
    codes.insert(codes.end(), {Code::Polling, Code::KeepAlive});
    return codes;
}

// Changes the device before the editor comes: music volume 37 and a name
// "ABC" stored in slot 3, which the current settings then come from.
inline void ChangeSettings(sim::SimDevice& device) {
    const std::array<std::uint8_t, 14> name{'A', 'B', 'C', ' ', ' ', ' ', ' '};
    for (const LCmd& cmd : {LCmd(CM_MCS_GAIN(1, 1, 37, 0)), LCmd(CM_MCS_PRESETNAME(1, name)),
                            LCmd(CM_MCS_CMD(1, Code::StoreSlot, std::uint8_t{3}))}) {
        device.Receive(cmd.ToBytes(kFramed));
    }
    device.TakeDueWrites();
    device.ClearLog();
}

}  // namespace qv8::test

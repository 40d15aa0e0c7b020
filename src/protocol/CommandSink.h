#pragma once

#include <cstdint>

#include "LCmd.h"

namespace qv8 {

// Merge flags of the send operation.
inline constexpr std::uint8_t kMayMerge = 0;  // may replace a queued, unsent frame with the same code
inline constexpr std::uint8_t kNoMerge = 1;   // always queued

// What the parameter model and the preset operations need of the main window:
// its no-send flag, the device address and its send operation. The main window
// implements it; tests use a recorder.
class CommandSink {
public:
    virtual ~CommandSink() = default;

    // While set, the model's setters only store (TfmMain::FNoSend).
    virtual bool NoSend() const = 0;
    // Receiver address of every command (low byte of TfmMain::FDeviceId).
    virtual std::uint8_t DeviceId() const = 0;
    // TfmMain::SendCommand: frames the command and hands it to the active link.
    virtual void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) = 0;
    // TfmMain::SendMute: the same operation under the name the mute setters use.
    virtual void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) = 0;
};

}  // namespace qv8

#pragma once

// The device side of the main window as it is wired there (model, preset
// name table, watchdog, preset operations, connect sequence and reply
// dispatch) with hosts that do nothing, for the fuzz targets that feed it
// device replies. The sink counts and checks every request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "links/ConnectSequence.h"
#include "links/LinkWatchdog.h"
#include "links/PresetNameTable.h"
#include "links/ReplyDispatcher.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"

namespace qv8::fuzz {

inline void Check(bool condition) {
    if (!condition) std::abort();
}

class CountingSink : public CommandSink {
public:
    bool NoSend() const override { return false; }
    std::uint8_t DeviceId() const override { return kDeviceAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t) override {
        const std::uint8_t a = cmd.Address();
        Check(a == kDeviceAddress || a == kNetworkModuleAddress || a == kAllDevicesAddress);
        Check(cmd.ToBytes(kFramed).size() == cmd.Payload().size() + 1 + kFrameOverhead);
        ++requests;
        if (onRequest) onRequest(cmd);
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        SendCommand(cmd, noMerge, framed);
    }

    std::size_t requests = 0;
    std::function<void(const LCmd&)> onRequest;
};

class QuietHost : public ConnectHost, public MeterDisplay, public ReplyHost, public PresetOperationsHost {
public:
    TransportKind ActiveTransport() const override { return transport; }
    void SetLinkTimeout(int) override {}
    void SetLinkResends(int) override {}
    void SetLinkFlag(std::uint8_t) override {}
    void UpdateMainWindowEnabled() override {}
    void ResetModelToDefaults() override {}
    void IdentityRefused(std::string_view) override {}
    void ShowConnected(TransportKind) override {}
    void StartUnlockTimer(int) override {}
    void ShowProgress(std::string_view, int, int) override {}
    void SetProgressPosition(int) override {}
    void ParametersRead() override { ++readsCompleted; }
    void ReadFailed() override { failed = true; }
    void SetMeter(int index, int position, const std::string&) override {
        Check(index >= 0 && index < kLevelMeterCount && position >= 0 && position <= 10);
    }
    void SetCompressorLamp(int output, bool) override { Check(output >= 0 && output < kCompressorLampCount); }
    void SetInputColours(const InputSourceColours&) override {}
    void OnForeignSender() override {}
    void SetScanFound(bool) override {}
    void SetUnlockResult(std::uint8_t) override {}
    void PresetFileSettled() override {}
    void PresetFileFailed() override { failed = true; }
    bool IsLinked() const override { return true; }
    void SetLinkWatchdogLimit(int) override {}
    void StopMeterTimers() override {}
    void StartMeterTimers() override {}
    void ResetLevelMeters() override {}
    void RestartPolling() override {}
    void StartUploadTimer() override {}
    void StartDisconnectTimer() override {}
    void ShowProgress(std::string_view, int, int, bool) override {}
    void FinishProgress() override {}
    void CloseProgress() override {}
    void HideProgress() override {}
    void ShowInformation(std::string_view) override {}
    void ShowStoredPreset(int, std::span<const std::uint8_t, kNameLength>) override {}
    void ShowWorkingStatus(int) override {}
    void SaveUnitFile(std::span<const std::uint8_t>) override {}
    void OperationFailed(std::string_view) override { failed = true; }
    void StartStepWatch() override {}
    void StopStepWatch() override {}

    TransportKind transport = TransportKind::Usb;
    bool failed = false;
    int readsCompleted = 0;
};

// The objects of one connection. A fresh preset name table converts its 33
// default names into the device's code page, so each input starts from a
// copy of one made once.
struct DeviceSide {
    DeviceSide() {
        model.SetNameLists(&names);
    }

    static const PresetNameTable& FreshNames() {
        static const PresetNameTable fresh;
        return fresh;
    }

    CountingSink sink;
    QuietHost host;
    PresetNameTable names = FreshNames();
    LUnitControl model{&sink};
    LinkWatchdog watchdog;
    PresetSequencer presets{model, sink, host};
    ConnectSequence connect{model, presets, watchdog, sink, host};
    ReplyDispatcher dispatcher{connect, presets, watchdog, model, host, host};
};

// A frame from the device (sender 1) with a good check byte.
inline Bytes DeviceFrame(std::uint8_t code, std::span<const std::uint8_t> payload) {
    Bytes frame;
    frame.reserve(payload.size() + 9);  // one allocation per frame
    frame.insert(frame.end(), {kDle, kStx, kDeviceAddress, kEditorAddress, static_cast<std::uint8_t>(payload.size() + 1), code});
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.insert(frame.end(), {kDle, kEtx});
    frame.push_back(FrameCheck(frame.data(), frame.size()));
    return frame;
}

// Input as records: a command code byte, a length byte and that many payload
// bytes (cut short at the end of the input).
template <typename OnRecord>
void ForEachRecord(std::span<const std::uint8_t> input, OnRecord onRecord) {
    while (input.size() >= 2) {
        const std::uint8_t code = input[0];
        const std::size_t length = std::min<std::size_t>(input[1], input.size() - 2);
        onRecord(code, input.subspan(2, length));
        input = input.subspan(2 + length);
    }
}

}  // namespace qv8::fuzz

// Feeds device replies of any code and payload into the main window's reply
// dispatch, wired to the connect sequence, the preset operations, the meters
// and the preset name table as the main window wires them. Whatever the
// device sends, nothing is read past a payload, every request goes to an
// address the editor uses, and every meter position stays within its meter.
//
// Input: a sequence of records, each a command code byte, a length byte and
// that many payload bytes (cut short at the end of the input); each record
// becomes one frame from the device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "links/ConnectSequence.h"
#include "links/LinkWatchdog.h"
#include "links/PresetNameTable.h"
#include "links/ReplyDispatcher.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"

namespace {

using namespace qv8;

void Check(bool condition) {
    if (!condition) std::abort();
}

class CheckingSink : public CommandSink {
public:
    bool NoSend() const override { return false; }
    std::uint8_t DeviceId() const override { return kDeviceAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t) override {
        const std::uint8_t a = cmd.Address();
        Check(a == kDeviceAddress || a == kNetworkModuleAddress || a == kAllDevicesAddress);
        Check(cmd.ToBytes(kFramed).size() == cmd.Payload().size() + 1 + kFrameOverhead);
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        SendCommand(cmd, noMerge, framed);
    }
};

class CheckingHost : public ConnectHost, public MeterDisplay, public ReplyHost, public PresetOperationsHost {
public:
    TransportKind ActiveTransport() const override { return TransportKind::Usb; }
    void SetLinkTimeout(int) override {}
    void SetLinkResends(int) override {}
    void SetLinkFlag(std::uint8_t) override {}
    void EnableMainWindow() override {}
    void ResetModelToDefaults() override {}
    void IdentityRefused(std::string_view) override {}
    void ShowConnected(TransportKind) override {}
    void StartUnlockTimer(int) override {}
    void ShowProgress(std::string_view, int, int) override {}
    void SetProgressPosition(int) override {}
    void ParametersRead() override {}
    void SetMeter(int index, int position, const std::string&) override {
        Check(index >= 0 && index < kLevelMeterCount && position >= 0 && position <= 10);
    }
    void SetCompressorLamp(int output, bool) override { Check(output >= 0 && output < kCompressorLampCount); }
    void SetInputColours(const InputSourceColours&) override {}
    void OnForeignSender() override {}
    void SetScanFound(bool) override {}
    void SetUnlockResult(std::uint8_t) override {}
    void PresetFileSettled() override {}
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
    void SetMainWindowEnabled(bool) override {}
    void SaveUnitFile(std::span<const std::uint8_t>) override {}
};

Bytes DeviceFrame(std::uint8_t code, std::span<const std::uint8_t> payload) {
    Bytes frame{kDle, kStx, kDeviceAddress, kEditorAddress, static_cast<std::uint8_t>(payload.size() + 1), code};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.insert(frame.end(), {kDle, kEtx});
    frame.push_back(FrameCheck(frame.data(), frame.size()));
    return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingSink sink;
    CheckingHost host;
    PresetNameTable names;
    LUnitControl model(&sink);
    model.SetNameLists(&names);
    LinkWatchdog watchdog;
    PresetSequencer presets(model, sink, host);
    ConnectSequence connect(model, presets, watchdog, sink, host);
    ReplyDispatcher dispatcher(connect, presets, watchdog, model, host, host);
    connect.TryOpened(TransportKind::Usb);

    std::span<const std::uint8_t> input(data, size);
    while (input.size() >= 2) {
        const std::uint8_t code = input[0];
        const std::size_t length = std::min<std::size_t>(input[1], input.size() - 2);
        dispatcher.OnFrame(DeviceFrame(code, input.subspan(2, length)));
        input = input.subspan(2 + length);
    }
    for (const PresetRow& row : names.StoreRows()) Check(row.deviceName.size() == kNameLength);
    for (const PresetRow& row : names.RecallRows()) Check(row.deviceName.size() == kNameLength);
    return 0;
}

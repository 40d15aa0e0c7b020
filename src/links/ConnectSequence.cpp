#include "ConnectSequence.h"

#include "DeviceIdentity.h"
#include "ReplyPayload.h"
#include "links/LinkOwner.h"
#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"

namespace qv8 {

namespace {

// Time-outs (ms) and resends of the link while connecting.
constexpr int kScanReplyTimeout = 100;
constexpr int kSerialTryTimeout = 100;
constexpr int kUsbTryTimeout = 100;
constexpr int kNetworkTryTimeout = 4000;
constexpr int kUsbTryResends = 3;
constexpr int kIdentifyTimeout = 5000;
constexpr int kIdentifyResends = 2;
constexpr int kUsbLinkTimeout = 5000;
constexpr int kLinkTimeout = 1000;


}  // namespace

ConnectSequence::ConnectSequence(LUnitControl& model, PresetSequencer& presets, LinkWatchdog& watchdog,
                                 CommandSink& sink, ConnectHost& host)
    : FModel(model), FPresets(presets), FWatchdog(watchdog), FSink(sink), FHost(host) {}

void ConnectSequence::Send(const LCmd& cmd, std::uint8_t noMerge) { FSink.SendCommand(cmd, noMerge, kFramed); }

void ConnectSequence::StartSearch() {
    FDeviceId = kDeviceAddress;
    FScanLastAddress = kDeviceAddress;
}

void ConnectSequence::ReleaseDevice() { Send(CM_MCS_CMD(DeviceId(), Code::Release)); }

void ConnectSequence::BeginTry(TransportKind kind) {
    if (kind == TransportKind::Serial || kind == TransportKind::Usb) FWatchdog.Reset();
    FLinked = false;
}

void ConnectSequence::TryOpened(TransportKind kind) {
    FScanAnswers = 0;
    switch (kind) {
        case TransportKind::Serial:
            FHost.SetLinkTimeout(kSerialTryTimeout);
            FHost.SetLinkResends(0);
            break;
        case TransportKind::Usb:
            FHost.SetLinkTimeout(kUsbTryTimeout);
            FHost.SetLinkResends(kUsbTryResends);
            break;
        case TransportKind::Network:
            FHost.SetLinkTimeout(kNetworkTryTimeout);
            FHost.SetLinkResends(0);
            break;
        case TransportKind::None:
            return;
    }
    FScanning = true;
    Send(CM_MCS_CMD(DeviceId(), Code::Scan));
}

void ConnectSequence::OnDisconnected() {
    FScanning = false;
    FLinked = false;
    FConnected = false;
    FReadRunning = false;
    FPresets.ResetOperations();
}

LinkLossResponse ConnectSequence::OnLinkError(int code) const {
    return {code == LinkErrorCode::NoAnswer && FScanning, FLinked};
}

void ConnectSequence::OnScanReply(std::uint8_t sender) {
    if (sender == 0) {
        FHost.EnableMainWindow();
        return;
    }
    // A new connection: nothing of an operation of the last one may go on.
    FPresets.ResetOperations();
    // A further answer in the same scan starts the model afresh.
    if (FScanAnswers != 0) FHost.ResetModelToDefaults();
    FHost.SetLinkTimeout(kScanReplyTimeout);
    FDeviceId = sender;
    FModel.SetScanAddress(FScanAnswers, sender);
    ++FScanAnswers;
    if (sender < FScanLastAddress) {
        Send(CM_MCS_CMD(static_cast<std::uint8_t>(sender + 1), Code::Scan));
        return;
    }
    FScanning = false;
    FLinked = true;
    Send(CM_MCS_CMD(DeviceId(), Code::Identify));
    FHost.SetLinkFlag(0);
    FHost.SetLinkResends(kIdentifyResends);
    FHost.SetLinkTimeout(kIdentifyTimeout);
}

void ConnectSequence::OnIdentifyReply(std::span<const std::uint8_t> payload) {
    const IdentityCheck check = CheckIdentity(payload);
    if (check != IdentityCheck::Accepted) {
        Send(CM_MCS_CMD(ReleaseAddress(check, DeviceId()), Code::Release));
        FHost.SetLinkFlag(1);
        FLinked = false;
        FHost.IdentityRefused(IdentityErrorKey(check));
        return;
    }
    const TransportKind kind = FHost.ActiveTransport();
    FHost.ShowConnected(kind);
    FHost.SetLinkTimeout(kind == TransportKind::Usb ? kUsbLinkTimeout : kLinkTimeout);
    FConnected = true;
    Send(CM_MCS_CMD(DeviceId(), Code::LockStatus));
    FIdentified = true;
}

void ConnectSequence::OnLockStatusReply(std::span<const std::uint8_t> payload) {
    if (IsDeviceLocked(payload)) {
        FPresets.SetStepState(StepState::Unlock);
        FHost.StartUnlockTimer(FHost.ActiveTransport() == TransportKind::Network ? kNetworkUnlockDelayMs
                                                                                  : kUnlockDelayMs);
        return;
    }
    Send(CM_MCS_CMD(DeviceId(), Code::PresetFlags), kMayMerge);
}

void ConnectSequence::OnPresetFlagsReply(std::span<const std::uint8_t> payload) {
    Send(CM_MCS_CMD(DeviceId(), Code::AfterFlags));
    FModel.SetPresetFlags(payload);
    FModel.ResetPresetNames();
    FReadRunning = true;
    FHost.ShowProgress("SID_UPLOAD_PARAMETER", 0, kParameterPages);
}

void ConnectSequence::OnPresetNumberReply(std::span<const std::uint8_t> payload) {
    FPresets.SetPresetNo(ReplyPayload(payload).Byte(0));
    if (FHost.ActiveTransport() == TransportKind::Usb && FIdentified) {
        Send(CM_MCS_CMD(kNetworkModuleAddress, Code::NetworkModule));
    } else {
        Send(CM_MCS_CMD(DeviceId(), Code::SlotName, std::uint8_t{0}));
    }
}

void ConnectSequence::OnModuleReply() { Send(CM_MCS_CMD(DeviceId(), Code::SlotName, std::uint8_t{0})); }

// A slot outside the 16 user slots has no row to go to: no name is stored,
// and the read goes on with the parameter pages rather than stopping for good.
void ConnectSequence::OnPresetNameReply(std::span<const std::uint8_t> payload) {
    const ReplyPayload reply(payload);
    const int n = reply.Byte(0);
    if (n < kUserSlots) {
        FModel.SetPresetName(n + 1, payload);
        if (FPresets.PresetNo() == n + 1) {
            const auto name = reply.BytesAt<kNameLength>(1);
            FModel.SetName(name);
        }
    }
    if (n + 1 < kUserSlots) {
        Send(CM_MCS_CMD(DeviceId(), Code::SlotName, static_cast<std::uint8_t>(n + 1)));
    } else {
        Send(CM_MCS_CMD(DeviceId(), Code::ReadPage, std::uint8_t{0}));
    }
}

void ConnectSequence::OnParameterPageReply(std::uint8_t sender, std::span<const std::uint8_t> payload) {
    FModel.OnEepromPage(payload);
    const std::uint8_t page = ReplyPayload(payload).Byte(0);
    if (page < kLastPage) {
        Send(CM_MCS_CMD(sender, Code::ReadPage, static_cast<std::uint8_t>(page + 1)));
        FHost.SetProgressPosition(page);
        return;
    }
    FReadRunning = false;
    FHost.SetProgressPosition(kParameterPages);
    FModel.ClearBypassFlags();
    FHost.ParametersRead();
}

std::string ConnectedPortText(TransportKind kind, std::string_view serialPortName, LanAddress lanAddress) {
    switch (kind) {
        case TransportKind::Serial:
            return std::string(serialPortName);
        case TransportKind::Usb:
            return "USB";
        case TransportKind::Network:
            return "IP : " + AddressText(lanAddress);
        case TransportKind::None:
            break;
    }
    return {};
}

}  // namespace qv8

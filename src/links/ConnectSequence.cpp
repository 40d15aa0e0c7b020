#include "ConnectSequence.h"

#include "DeviceIdentity.h"
#include "ReplyPayload.h"
#include "links/LinkOwner.h"
#include "protocol/Commands.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"

namespace qv8 {

namespace {

// Time-outs (ms) and resends of the link while connecting (the scan's own
// are in ConnectSequence::kScanTimeoutMs).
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

void ConnectSequence::Request(std::uint8_t replyCode, const LCmd& cmd, std::uint8_t noMerge) {
    FAwaited.Await(replyCode, cmd);
    Send(cmd, noMerge);
    FHost.StartStepWatch();
}

// Nothing of the read waits for the device any more.
void ConnectSequence::StopAwaiting() {
    FAwaited.Clear();
    FHost.StopStepWatch();
}

void ConnectSequence::RequestPage(std::uint8_t receiver, std::uint8_t page) {
    FNextPage = page;
    Request(Code::SelectSlot, CM_MCS_CMD(receiver, Code::ReadPage, page));
}

// A recall's first page and a factory reset's flags are asked for by the
// preset operations, which ask again for a refused one themselves.
void ConnectSequence::OnRefusedReply(std::uint8_t code) {
    FAwaited.Refuse(
        code, [this](const LCmd& request) { Send(request); }, [this] { FailRead(); });
}

void ConnectSequence::FailRead() {
    GiveUpRead();
    FHost.ReadFailed();
}

// A recall's or factory reset's read is that operation's: it fails as the
// operation. Without a wait (the unlock window waits on the user) the watch
// has nothing to end.
void ConnectSequence::OnStepTimeout() {
    if (FPresets.Operation() != PresetOperation::None) {
        FPresets.OnStepTimeout();
    } else if (FAwaited.Waiting()) {
        FailRead();
    }
}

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
            FHost.SetLinkTimeout(FScanTimeoutMs);
            FHost.SetLinkResends(0);
            break;
        case TransportKind::Usb:
            FHost.SetLinkTimeout(FScanTimeoutMs);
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
    GiveUpRead();
    FPresets.ResetOperations();
}

void ConnectSequence::GiveUpRead() {
    FReadRunning = false;
    StopAwaiting();
    FNextPage = 0;
}

LinkLossResponse ConnectSequence::OnLinkError(int code) const {
    return {code == LinkErrorCode::NoAnswer && FScanning, FLinked};
}

// Only while scanning: a scan answer at any other time would ask for the
// identity again, and a device answering every request with it would be
// asked for ever.
void ConnectSequence::OnScanReply(std::uint8_t sender) {
    if (sender == 0) {
        FHost.UpdateMainWindowEnabled();
        return;
    }
    if (!FScanning) return;
    // A new connection: nothing of an operation of the last one may go on.
    FPresets.ResetOperations();
    // A further answer in the same scan starts the model afresh.
    if (FScanAnswers != 0) FHost.ResetModelToDefaults();
    FHost.SetLinkTimeout(FScanTimeoutMs);
    FDeviceId = sender;
    FModel.SetScanAddress(FScanAnswers, sender);
    ++FScanAnswers;
    if (sender < FScanLastAddress) {
        Send(CM_MCS_CMD(static_cast<std::uint8_t>(sender + 1), Code::Scan));
        return;
    }
    FScanning = false;
    FLinked = true;
    Request(Code::Identify, CM_MCS_CMD(DeviceId(), Code::Identify));
    FHost.SetLinkFlag(0);
    FHost.SetLinkResends(kIdentifyResends);
    FHost.SetLinkTimeout(kIdentifyTimeout);
}

void ConnectSequence::OnIdentifyReply(std::span<const std::uint8_t> payload) {
    if (!FAwaited.Awaits(Code::Identify)) return;
    const IdentityCheck check = CheckIdentity(payload);
    if (check != IdentityCheck::Accepted) {
        Send(CM_MCS_CMD(ReleaseAddress(check, DeviceId()), Code::Release));
        FHost.SetLinkFlag(1);
        FLinked = false;
        StopAwaiting();
        FHost.IdentityRefused(IdentityErrorKey(check));
        return;
    }
    const TransportKind kind = FHost.ActiveTransport();
    FHost.ShowConnected(kind);
    FHost.SetLinkTimeout(kind == TransportKind::Usb ? kUsbLinkTimeout : kLinkTimeout);
    FConnected = true;
    Request(Code::LockStatus, CM_MCS_CMD(DeviceId(), Code::LockStatus));
    FIdentified = true;
}

void ConnectSequence::OnLockStatusReply(std::span<const std::uint8_t> payload) {
    if (!FAwaited.Awaits(Code::LockStatus)) return;
    if (IsDeviceLocked(payload)) {
        StopAwaiting();  // the unlock window asks for the flags once the password is taken
        FPresets.SetStepState(StepState::Unlock);
        FHost.StartUnlockTimer(FHost.ActiveTransport() == TransportKind::Network ? kNetworkUnlockDelayMs
                                                                                  : kUnlockDelayMs);
        return;
    }
    RequestPresetFlags();
}

void ConnectSequence::RequestPresetFlags() {
    Request(Code::PresetFlags, CM_MCS_CMD(DeviceId(), Code::PresetFlags), kMayMerge);
}

// The flags start a read only when the connect, the unlock window or a
// factory reset asked for them: unasked flags would read the whole device
// again and change the model under the user.
void ConnectSequence::OnPresetFlagsReply(std::span<const std::uint8_t> payload) {
    if (!FAwaited.Awaits(Code::PresetFlags) && !FPresets.TakeAwaited(Code::PresetFlags)) return;
    Request(Code::AfterFlags, CM_MCS_CMD(DeviceId(), Code::AfterFlags));
    FModel.SetPresetFlags(payload);
    FModel.ResetPresetNames();
    FReadRunning = true;
    FHost.ShowProgress("SID_UPLOAD_PARAMETER", 0, kParameterPages);
}

void ConnectSequence::OnPresetNumberReply(std::span<const std::uint8_t> payload) {
    if (!FAwaited.Awaits(Code::AfterFlags)) return;
    FPresets.SetPresetNo(ReplyPayload(payload).Byte(0));
    if (FHost.ActiveTransport() == TransportKind::Usb && FIdentified) {
        Request(Code::NetworkModule, CM_MCS_CMD(kNetworkModuleAddress, Code::NetworkModule));
    } else {
        RequestSlotName(0);
    }
}

void ConnectSequence::OnModuleReply() {
    if (FAwaited.Awaits(Code::NetworkModule)) RequestSlotName(0);
}

void ConnectSequence::RequestSlotName(int n) {
    FNextSlot = n;
    Request(Code::SlotName, CM_MCS_CMD(DeviceId(), Code::SlotName, static_cast<std::uint8_t>(n)));
}

// Only the name of the slot asked for is taken: the next request follows
// from the slot asked for, never from what the reply claims, so a device
// that names another slot cannot keep the read going round.
void ConnectSequence::OnPresetNameReply(std::span<const std::uint8_t> payload) {
    if (!FAwaited.Awaits(Code::SlotName)) return;
    const ReplyPayload reply(payload);
    const int n = reply.Byte(0);
    if (n != FNextSlot) {
        OnRefusedReply(Code::SlotName);
        return;
    }
    FModel.SetPresetName(n + 1, payload);
    if (FPresets.PresetNo() == n + 1) {
        const auto name = reply.BytesAt<kNameLength>(1);
        FModel.SetName(name);
    }
    if (n + 1 < kUserSlots) {
        RequestSlotName(n + 1);
    } else {
        RequestPage(DeviceId(), 0);
    }
}

// Only the page asked for is taken, in order from page 0, so the model is
// changed by a complete set of well-formed pages or not at all; a page
// nobody asked for is dropped. A recall's first page is asked for by the
// preset operations, and the read goes on from here.
void ConnectSequence::OnParameterPageReply(std::uint8_t sender, std::span<const std::uint8_t> payload) {
    if (!FLinked) return;
    const std::uint8_t page = ReplyPayload(payload).Byte(0);
    if (FPresets.Awaits(Code::SelectSlot)) {
        if (page != 0) {
            FPresets.OnRefusedReply(Code::SelectSlot);
            return;
        }
        FPresets.TakeAwaited(Code::SelectSlot);
        FNextPage = 0;
    } else if (!FAwaited.Awaits(Code::SelectSlot)) {
        return;
    } else if (page != FNextPage) {
        OnRefusedReply(Code::SelectSlot);
        return;
    }
    FModel.OnEepromPage(payload);
    if (page < kLastPage) {
        RequestPage(sender, static_cast<std::uint8_t>(page + 1));
        FHost.SetProgressPosition(page);
        return;
    }
    StopAwaiting();
    FNextPage = 0;
    FReadRunning = false;
    FHost.SetProgressPosition(kParameterPages);
    FPresets.OnReadFinished();
    FModel.ClearBypassFlags();
    // The window shows each value held to its range, and the next frame a
    // control sends carries the rest of its record from the model: a value
    // the device holds outside its range must not travel back.
    FModel.HoldToRanges();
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

#include "ReplyDispatcher.h"

#include "ConnectSequence.h"
#include "LinkWatchdog.h"
#include "ReplyPayload.h"
#include "protocol/Commands.h"
#include "protocol/Constants.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"
#include "protocol/ReplyShape.h"

namespace qv8 {

namespace {

constexpr int kFirstOutputChannel = 2;
constexpr std::uint8_t kOperationLock = 0;  // reply 45 type of the device's operation lock

}  // namespace

ReplyDispatcher::ReplyDispatcher(ConnectSequence& connect, PresetSequencer& presets, LinkWatchdog& watchdog,
                                 const LUnitControl& model, MeterDisplay& meters, ReplyHost& host)
    : FConnect(connect), FPresets(presets), FWatchdog(watchdog), FModel(model), FMeters(meters), FHost(host) {}

void ReplyDispatcher::OnFrame(const Bytes& frame) { Dispatch(LCmd(frame, kFramed)); }

void ReplyDispatcher::Dispatch(const LCmd& reply) {
    // Every frame received answers a frame the link sent, but only a reply
    // the device sent whole shows it still at work.
    const bool presetFileAnswer = TakePresetFileAnswer();
    if (reply.Address() != kDeviceAddress) {
        FHost.OnForeignSender();
        return;
    }
    const Bytes& payload = reply.Payload();
    if (!IsWellFormedReply(reply.Command(), payload)) {
        OnRefusedReply(reply.Command());
        return;
    }
    FWatchdog.Reset();
    if (presetFileAnswer) FHost.StartStepWatch();
    const ReplyPayload read(payload);
    switch (reply.Command()) {
        case Code::Ack:
            FPresets.OnAcknowledge();
            break;
        case Code::Scan:
            FConnect.OnScanReply(reply.Address());
            break;
        case Code::AfterFlags:
            FConnect.OnPresetNumberReply(payload);
            break;
        case Code::ReadEeprom:
            FPresets.OnSystemBlock(payload);
            break;
        case Code::PresetFlags:
            FConnect.OnPresetFlagsReply(payload);
            break;
        case Code::SelectSlot:  // a page of the current setting set
            FConnect.OnParameterPageReply(reply.Address(), payload);
            break;
        case Code::Download:
            FPresets.OnPageDownloaded(payload);
            break;
        case Code::ReadSlotPage:
            FPresets.OnSlotPage(payload);
            break;
        case Code::SlotName:
            FConnect.OnPresetNameReply(payload);
            break;
        case Code::LockStatus:
            FConnect.OnLockStatusReply(payload);
            break;
        case Code::PassSubmit:
            if (read.Byte(0) == kOperationLock) FHost.SetUnlockResult(read.Byte(1));
            break;
        case Code::Meters:
            OnMeterReply(payload);
            // The answer to a poll sent before the file's frames, or among
            // them, comes before the device has taken the whole file.
            if (FPresetFileMark == kPresetFileMark && FPresetFileFramesOut == 0) {
                SetPresetFileMark(0);
                FHost.PresetFileSettled();
            }
            break;
        case Code::Lamps:
            OnCompressorLampReply(payload);
            break;
        case Code::MicMute:  // received: the input-source colours
            FMeters.SetInputColours(DecodeInputColours(read.Byte(0)));
            break;
        case Code::Identify:
            // An unasked identity must not end the search's try as found.
            if (!FConnect.Awaits(Code::Identify)) break;
            FHost.SetScanFound(true);
            FConnect.OnIdentifyReply(payload);
            break;
        case Code::NetworkModule:
            FConnect.OnModuleReply();
            break;
        default:  // code 2 among them: the device sends it, the editor takes no meaning from it
            break;
    }
}

bool ReplyDispatcher::TakePresetFileAnswer() {
    if (FPresetFileMark != kPresetFileMark || FPresetFileFramesOut == 0) return false;
    --FPresetFileFramesOut;
    return true;
}

// At most one of these waits at a time: each holds a modal progress window.
void ReplyDispatcher::OnStepTimeout() {
    if (FPresetFileMark == kPresetFileMark) {
        SetPresetFileMark(0);
        FHost.PresetFileFailed();
        return;
    }
    FConnect.OnStepTimeout();
}

// A refused reply is no answer: the link watchdog is not restarted, and the
// exchange that awaited it asks again or fails.
void ReplyDispatcher::OnRefusedReply(std::uint8_t code) {
    FConnect.OnRefusedReply(code);
    FPresets.OnRefusedReply(code);
}

std::uint16_t ReplyDispatcher::CompressorRatio(int output) const {
    return FModel.GetComp(kFirstOutputChannel + output).ratio;
}

void ReplyDispatcher::OnMeterReply(const Bytes& payload) {
    const MeterReading reading = DecodeMeterReply(payload, {CompressorRatio(0), CompressorRatio(1), CompressorRatio(2)});
    for (int i = 0; i < kLevelMeterCount; ++i) {
        const MeterLevel& meter = reading.meters[static_cast<std::size_t>(i)];
        FMeters.SetMeter(i, meter.position, meter.dbText);
    }
    for (int j = 0; j < kCompressorLampCount; ++j) FMeters.SetCompressorLamp(j, reading.lamps[static_cast<std::size_t>(j)]);
}

void ReplyDispatcher::OnCompressorLampReply(const Bytes& payload) {
    FMeters.SetCompressorLamp(0, CompressorLampOfOutput1(ReplyPayload(payload).Byte(0), CompressorRatio(0)));
}

}  // namespace qv8

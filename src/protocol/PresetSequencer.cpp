#include "PresetSequencer.h"

#include <algorithm>

#include "Commands.h"
#include "LUnitControl.h"

namespace qv8 {

namespace {

constexpr int kReplyTimeout = 5000;      // ms, an ordinary reply
constexpr int kLongReplyTimeout = 10000; // ms, while the device writes its memory
constexpr int kWatchdogLimit = 5;        // ticks of the link watchdog
constexpr int kLongWatchdogLimit = 15;

constexpr int kSlotLimit = static_cast<int>(kSlotCount);  // slot and record numbers run 1..17
constexpr int kUserSlots = static_cast<int>(kPresetFlagCount);
constexpr int kDownloadProgressMaximum = 16;
constexpr int kRecallPageCount = 9;

// What the user is told when an operation is given up.
std::string_view FailedMessageKey(PresetOperation operation) {
    switch (operation) {
        case PresetOperation::Store: return "SID_INFO_STORE_FAILED";
        case PresetOperation::Recall: return "SID_INFO_RECALL_FAILED";
        case PresetOperation::FactoryReset: return "SID_INFO_RESET_FAILED";
        case PresetOperation::Upload: return "SID_INFO_UPLOAD_FAILED";
        case PresetOperation::Download: return "SID_INFO_DOWNLOAD_FAILED";
        case PresetOperation::None: break;
    }
    return {};
}

// A slot's data crosses the link as pages of record bytes 1 on (the last page
// holds record bytes 401 to 416).

}  // namespace

PresetSequencer::PresetSequencer(LUnitControl& model, CommandSink& sink, PresetOperationsHost& host)
    : FModel(model), FSink(sink), FHost(host) {}

void PresetSequencer::Send(const LCmd& cmd) {
    FSink.SendCommand(cmd, kNoMerge, kFramed);
    StepSent();
}

// --- The operation under way and its step watch ---

void PresetSequencer::BeginOperation(PresetOperation operation) { ChangeOperation(operation); }

void PresetSequencer::EndOperation() {
    if (FOperation == PresetOperation::None) return;
    ChangeOperation(PresetOperation::None);
    FHost.StopStepWatch();
}

// Every operation begins and ends here, so no ending of a download can
// leave the main window disabled.
void PresetSequencer::ChangeOperation(PresetOperation operation) {
    const bool disabledBefore = DisablesMainWindow();
    FOperation = operation;
    if (DisablesMainWindow() != disabledBefore) FHost.UpdateMainWindowEnabled();
}

void PresetSequencer::StepSent() {
    if (FOperation != PresetOperation::None) FHost.StartStepWatch();
}

void PresetSequencer::OnReadFinished() {
    if (FOperation == PresetOperation::Recall || FOperation == PresetOperation::FactoryReset) EndOperation();
}

void PresetSequencer::OnStepTimeout() {
    if (FOperation != PresetOperation::None) GiveUp();
}

// The device may have carried out the steps before the one that failed (a
// stored name, a recalled or reset memory, the pages of a download), so
// nothing the window shows can be trusted to be what it holds: the host
// drops the link, and the next connect reads the device whole. A store's
// slot and name are shown only once acknowledged, so the name goes back to
// the one shown.
void PresetSequencer::GiveUp() {
    const PresetOperation operation = FOperation;
    if (operation == PresetOperation::Recall) FPresetNo = FPresetNoBeforeRecall;
    ForgetOperations();
    FHost.SetLinkTimeout(kReplyTimeout);
    FHost.SetLinkWatchdogLimit(kWatchdogLimit);
    if (operation == PresetOperation::Download) {
        FHost.HideProgress();
    } else {
        FHost.CloseProgress();
    }
    FHost.OperationFailed(FailedMessageKey(operation));
}

void PresetSequencer::Request(std::uint8_t replyCode, const LCmd& cmd) {
    FAwaited.Await(replyCode, cmd);
    Send(cmd);
}

void PresetSequencer::OnRefusedReply(std::uint8_t code) {
    FAwaited.Refuse(
        code, [this](const LCmd& request) { Send(request); }, [this] { GiveUp(); });
}

bool PresetSequencer::TakeAwaited(std::uint8_t replyCode) {
    if (!FAwaited.Awaits(replyCode)) return false;
    FAwaited.Clear();
    return true;
}

void PresetSequencer::StopMeters() {
    FHost.StopMeterTimers();
    FHost.ResetLevelMeters();
}

bool PresetSequencer::IsSlotUsed(int slot) const { return FModel.IsPresetUsed(slot - 1) != 0; }

bool PresetSequencer::UploadRunning() const { return FUploadSlot >= 1 && FUploadSlot <= kSlotLimit; }

bool PresetSequencer::DownloadRunning() const { return FDownloadRecord >= 1 && FDownloadRecord <= kSlotLimit; }

// --- Store, recall, working status, factory reset ---

// The step state is set only once the operation really starts: set without
// a link, it would wait for the next connection's first acknowledgement and
// turn it into a store.
bool PresetSequencer::StorePreset(int n, std::span<const std::uint8_t, kNameLength> name) {
    if (n < 0 || n >= kUserSlots) return false;
    if (!FHost.IsLinked()) {
        FHost.ShowInformation("SID_INFO_CON_FIRST");
        return false;
    }
    FStepState = StepState::StoreName;
    BeginOperation(PresetOperation::Store);
    StopMeters();
    FStoringSlot = n + 1;
    const auto current = FModel.GetName();
    std::copy(current.begin(), current.end(), FNameBeforeStore.begin());
    FModel.SetName(name);
    FHost.SetLinkTimeout(kLongReplyTimeout);
    Send(CM_MCS_PRESETNAME(FSink.DeviceId(), FModel.GetPresetNameBytes()));
    FHost.ShowProgress("SID_STORE_PRESET", 0, 2, true);
    return true;
}

bool PresetSequencer::RecallPreset(int n) {
    if (n < 0 || n > kUserSlots || !FHost.IsLinked()) return false;
    FStepState = StepState::Recall;
    BeginOperation(PresetOperation::Recall);
    StopMeters();
    FHost.SetLinkTimeout(kLongReplyTimeout);
    FPresetNoBeforeRecall = FPresetNo;
    FPresetNo = n;
    Send(CM_MCS_CMD(FSink.DeviceId(), Code::RecallSlot, static_cast<std::uint8_t>(n)));
    FHost.ShowProgress("SID_LOAD_PRESET", 0, kRecallPageCount, true);
    return true;
}

void PresetSequencer::SetWorkingStatus(int status) {
    if (status < 0 || status > 2) return;
    FHost.ShowWorkingStatus(status);
    FModel.SetWorkingStatus(static_cast<std::uint16_t>(status));
    // Set before the frame goes, so that its first wait already runs on them.
    FHost.SetLinkTimeout(kLongReplyTimeout);
    FHost.SetLinkWatchdogLimit(kLongWatchdogLimit);
    Send(CM_MCS_CMD(FSink.DeviceId(), Code::WorkingStatus, static_cast<std::uint8_t>(status)));
}

void PresetSequencer::FactoryReset() {
    FStepState = StepState::FactoryReset;
    BeginOperation(PresetOperation::FactoryReset);
    StopMeters();
    FHost.SetLinkWatchdogLimit(kLongWatchdogLimit);
    FHost.SetLinkTimeout(kLongReplyTimeout);
    Send(CM_MCS_CMD(FSink.DeviceId(), Code::FactoryReset));
}

std::string_view PresetSequencer::FailureMessageKey() const { return FailedMessageKey(FOperation); }

void PresetSequencer::ResetOperations() { ForgetOperations(); }

void PresetSequencer::ForgetOperations() {
    if (FStoringSlot != 0) FModel.SetName(FNameBeforeStore);
    EndOperation();
    FStoringSlot = 0;
    FStepState = StepState::Idle;
    FUploadSlot = 0;
    FDownloadRecord = 0;
    FAwaited.Clear();
}

// --- Acknowledgements ---

void PresetSequencer::OnAcknowledge() {
    FHost.SetLinkWatchdogLimit(kWatchdogLimit);
    const int state = FStepState;
    // The next state is set before the next command goes out, so an answer
    // that arrives at once finds it.
    FStepState = StepState::Idle;
    switch (state) {
        case StepState::Recall:
            FHost.SetLinkTimeout(kReplyTimeout);
            Request(Code::SelectSlot, CM_MCS_CMD(FSink.DeviceId(), Code::ReadPage, 0));
            break;
        case StepState::StoreName:
            FStepState = StepState::StoreSlot;
            FHost.SetLinkTimeout(kLongReplyTimeout);
            FHost.SetLinkWatchdogLimit(kLongWatchdogLimit);
            Send(CM_MCS_CMD(FSink.DeviceId(), Code::StoreSlot, static_cast<std::uint8_t>(FStoringSlot)));
            FHost.SetProgressPosition(1);
            break;
        case StepState::StoreSlot:
            EndOperation();
            FinishStore();
            FHost.RestartPolling();
            FHost.FinishProgress();
            FHost.StartMeterTimers();
            break;
        case StepState::FactoryReset:
            FHost.SetLinkTimeout(kReplyTimeout);
            FHost.SetLinkWatchdogLimit(kLongWatchdogLimit);
            Request(Code::PresetFlags, CM_MCS_CMD(FSink.DeviceId(), Code::PresetFlags));
            break;
        case StepState::Upload:
            FHost.SetLinkTimeout(kReplyTimeout);
            RequestSlotPage(0);
            break;
        case StepState::DownloadReset:
            FStepState = StepState::DownloadSystemBlock;
            Send(CM_MCS_WRITE_EEPROM(FSink.DeviceId(), 0, FUnitSystemBlock));
            break;
        case StepState::DownloadSystemBlock:
            DownloadNextPreset(FDownloadRecord);
            break;
        default:
            break;
    }
}

void PresetSequencer::FinishStore() {
    FPresetNo = FStoringSlot;
    FStoringSlot = 0;
    FModel.SetPresetUsed(FPresetNo - 1, true);
    FHost.ShowStoredPreset(FPresetNo, FModel.GetName());
}

// --- Upload of the whole device ---

void PresetSequencer::UploadUnit() {
    if (!FHost.IsLinked()) {
        FHost.ShowInformation("SID_INFO_CON_FIRST");
        return;
    }
    FUploadSlot = 255;
    int used = 0;
    for (int slot = 1; slot <= kUserSlots; ++slot) {
        if (!IsSlotUsed(slot)) continue;
        if (used++ == 0) FUploadSlot = slot;
    }
    if (used == 0) {
        FHost.ShowInformation("SID_INFO_NO_SAVE_EXIST");
        return;
    }
    FUploadProgress = 0;
    FUploadFinished = false;
    BeginOperation(PresetOperation::Upload);
    StopMeters();
    Request(Code::ReadEeprom, CM_MCS_READ_EEPROM(FSink.DeviceId(), 0, static_cast<std::uint8_t>(kSystemBlockSize)));
    FHost.ShowProgress("SID_UPLOAD_PRESET", 0, used, true);
}

// Taken only in answer to the upload's request: the next slot is selected
// each time, so an unasked block would restart the slot's read.
void PresetSequencer::OnSystemBlock(std::span<const std::uint8_t> payload) {
    if (!FAwaited.Awaits(Code::ReadEeprom)) return;
    FAwaited.Clear();
    FModel.SetHeaderBytes(payload);
    if (UploadRunning()) RequestNextPreset(FUploadSlot);
}

void PresetSequencer::RequestNextPreset(int slot) {
    FStepState = StepState::Upload;
    Send(CM_MCS_CMD(FSink.DeviceId(), Code::SelectSlot, static_cast<std::uint8_t>(slot)));
}

void PresetSequencer::RequestSlotPage(int page) {
    FNextSlotPage = page;
    Request(Code::ReadSlotPage, CM_MCS_CMD(FSink.DeviceId(), Code::ReadSlotPage, static_cast<std::uint8_t>(page)));
}

// The next request follows from the page asked for, never from the page the
// reply claims: a device naming another page cannot keep the upload going round.
void PresetSequencer::OnSlotPage(std::span<const std::uint8_t> payload) {
    if (!UploadRunning() || !FAwaited.Awaits(Code::ReadSlotPage)) return;
    if (payload.empty() || payload[0] != FNextSlotPage) {
        OnRefusedReply(Code::ReadSlotPage);
        return;
    }
    const int page = FModel.OnPresetPage(payload);
    if (page < static_cast<int>(kLastPage)) {
        RequestSlotPage(page + 1);
        return;
    }
    FAwaited.Clear();
    FModel.StoreSlotRecord(FUploadSlot);
    AdvanceUpload();
}

void PresetSequencer::AdvanceUpload() {
    do {
        ++FUploadSlot;
    } while (FUploadSlot <= kSlotLimit && !IsSlotUsed(FUploadSlot));
    if (FUploadSlot > kSlotLimit) {
        EndOperation();
        FHost.RestartPolling();
        FHost.CloseProgress();
        FUploadFinished = true;
        FHost.StartUploadTimer();
        return;
    }
    FStepState = StepState::Upload;
    FHost.SetProgressPosition(++FUploadProgress);
    RequestNextPreset(FUploadSlot);
}

// Saves without changing the current directory or pausing the GUI thread:
// the file dialog needs neither.
void PresetSequencer::OnUploadTimer() {
    if (!FUploadFinished) return;
    FUploadFinished = false;
    FHost.StartMeterTimers();
    FHost.SaveUnitFile(EncodeUnitFile(FModel));
}

// --- Download of a unit file ---

void PresetSequencer::DownloadUnit(const UnitFileContents& file) {
    if (!FHost.IsLinked()) {
        FHost.ShowInformation("SID_INFO_CON_FIRST");
        return;
    }
    FUnitSystemBlock = file.systemBlock;
    FUnitRecords = file.records;
    FDownloadRecord = 1;
    BeginOperation(PresetOperation::Download);
    StopMeters();
    FHost.SetLinkTimeout(kLongReplyTimeout);
    FHost.SetLinkWatchdogLimit(kLongWatchdogLimit);
    FStepState = StepState::DownloadReset;
    Send(CM_MCS_CMD(FSink.DeviceId(), Code::FactoryReset));
    FHost.ShowProgress("SID_DOWNLOAD_PRESET", 0, kDownloadProgressMaximum, false);
}

void PresetSequencer::DownloadNextPreset(int record) {
    FDownloadRecord = std::max(record, 1);
    while (FDownloadRecord <= kSlotLimit) {
        const SlotRecord& data = FUnitRecords[static_cast<std::size_t>(FDownloadRecord - 1)];
        if (data[1] == kRecordInUse) {
            FHost.SetLinkWatchdogLimit(kLongWatchdogLimit);
            SendDownloadPage(0);
            return;
        }
        ++FDownloadRecord;
        FHost.SetProgressPosition(FDownloadRecord);
    }
    FinishDownload();
}

void PresetSequencer::OnPageDownloaded(std::span<const std::uint8_t> payload) {
    // The device names the page it took; only the page just sent is an answer.
    if (!DownloadRunning() || !FAwaited.Awaits(Code::Download)) return;
    if (payload.empty() || payload[0] != FDownloadPage) {
        OnRefusedReply(Code::Download);
        return;
    }
    const int page = payload[0];
    if (page < static_cast<int>(kLastPage)) {
        SendDownloadPage(page + 1);
        return;
    }
    ++FDownloadRecord;
    FHost.SetProgressPosition(FDownloadRecord);
    if (FDownloadRecord > kSlotLimit) {
        FinishDownload();
    } else {
        DownloadNextPreset(FDownloadRecord);
    }
}

// Every page of record r goes to device slot r - 1, page 0 included, although
// the classic download took page 0's slot from the record's byte 0 and the
// later pages' from its place. A record written by an upload holds r in its
// byte 0, so both agree for every sound file; taking the slot from the
// record's place alone keeps a damaged file from splitting one record across
// two slots or naming a slot the device does not have.
void PresetSequencer::SendDownloadPage(int page) {
    const auto record = static_cast<std::size_t>(FDownloadRecord - 1);
    const SlotRecord& data = FUnitRecords[record];
    const std::size_t first = 1 + kPageSize * static_cast<std::size_t>(page);
    const std::size_t size = PageDataSize(static_cast<std::size_t>(page));
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(first), size, FDownloadPageData.begin());
    FDownloadPage = page;
    Request(Code::Download, CM_MCS_DOWNLOAD(FSink.DeviceId(), static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(record),
                         std::span<const std::uint8_t>(FDownloadPageData.data(), size)));
}

void PresetSequencer::FinishDownload() {
    FAwaited.Clear();
    FHost.HideProgress();
    EndOperation();
    Send(CM_MCS_MCU_RESET(FSink.DeviceId()));
    FHost.StartDisconnectTimer();
}

}  // namespace qv8

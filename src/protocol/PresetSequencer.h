#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "AwaitedReply.h"
#include "CommandSink.h"
#include "ImageLayout.h"
#include "PresetFiles.h"

namespace qv8 {

class LUnitControl;

// Step states of the multi-step preset operations.
namespace StepState {
inline constexpr int Idle = 0;
inline constexpr int Recall = 1;
inline constexpr int StoreName = 2;
inline constexpr int FactoryReset = 3;
inline constexpr int Upload = 4;
inline constexpr int DownloadSystemBlock = 5;
inline constexpr int Unlock = 8;
inline constexpr int StoreSlot = 9;
inline constexpr int DownloadReset = 10;
}  // namespace StepState

// What the preset operations need of the windows and timers of the main
// window. Text keys are looked up in the current language by the host.
class PresetOperationsHost {
public:
    virtual ~PresetOperationsHost() = default;

    virtual bool IsLinked() const = 0;
    virtual void SetLinkTimeout(int ms) = 0;
    virtual void SetLinkWatchdogLimit(int ticks) = 0;
    // tmInLevelDet and tmCheckSn.
    virtual void StopMeterTimers() = 0;
    virtual void StartMeterTimers() = 0;
    virtual void ResetLevelMeters() = 0;
    virtual void RestartPolling() = 0;  // tmPolling
    virtual void StartUploadTimer() = 0;  // tmUpload, one shot: calls OnUploadTimer
    virtual void StartDisconnectTimer() = 0;  // tmDisconnect

    // The progress window.
    virtual void ShowProgress(std::string_view statusKey, int position, int maximum, bool modal) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void FinishProgress() = 0;  // position := maximum, then close
    virtual void CloseProgress() = 0;
    virtual void HideProgress() = 0;    // hide and clear the status text

    // The information window with the text of a key.
    virtual void ShowInformation(std::string_view key) = 0;
    // lbPstNum ("U%02d"), lbPstName and the preset lists once the device
    // acknowledged a store.
    virtual void ShowStoredPreset(int slot, std::span<const std::uint8_t, kNameLength> name) = 0;
    // lbWorkingStatus for status 0, 1 or 2.
    virtual void ShowWorkingStatus(int status) = 0;
    // The main window takes input exactly when no operation disables it
    // (PresetSequencer::DisablesMainWindow); called whenever that changes.
    virtual void UpdateMainWindowEnabled() = 0;
    // Asks for a file name and saves the unit file of an upload.
    virtual void SaveUnitFile(std::span<const std::uint8_t> bytes) = 0;
    // The step watch: a one-shot timer of kStepTimeoutMs, restarted at every
    // step of a preset operation and stopped when the operation ends; when
    // it runs out the host calls OnStepTimeout.
    virtual void StartStepWatch() = 0;
    virtual void StopStepWatch() = 0;
    // An operation was given up while the link lives: a step's reply was
    // refused on every try, or the step watch ran out. The device may have
    // carried out some of its steps, so the link is dropped as a silent
    // device's is (the scan window follows, and the next connect reads the
    // device whole) and the user is told with the key's text. Called inside
    // a frame's delivery too, so the drop and the message must be queued.
    virtual void OperationFailed(std::string_view messageKey) = 0;
};

// The preset operations that hold the progress window or the meters until
// their last step.
enum class PresetOperation { None, Store, Recall, FactoryReset, Upload, Download };

// The preset operations and their step sequencer: store, recall, working
// status, factory reset, upload of the whole device into a unit file and
// download of a unit file into the device. Driven by the acknowledgements
// (reply 1) and the data replies 25, 37 and 40 that the reply dispatch
// passes on. Every command goes out through the sink with no merge.
//
// An operation never waits for ever while the link lives. A step that
// stays unfinished for kStepTimeoutMs while the device answers other frames
// (keep-alives, meter polls, replies with code 2, which mean nothing to the
// editor) ends the operation as a silent device ends it: the link is dropped
// and the user is told which operation failed. A silent serial or USB device
// is still the link's, whose watchdog (or, on a short reply time-out, whose
// resends) drops it first, and the lost link names the operation too. A step
// answered within the bound goes on exactly as before.
class PresetSequencer {
public:
    // The bound of one step, of a preset operation as of the read at connect
    // (the connect sequence uses it too), well above the slowest step a
    // device can take and still be on the link. Each step is one exchange:
    // against the simulator the longest of the 347 steps of a 16-slot upload, an F01
    // recall, a store, a factory reset and a 16-record download took 16 ms,
    // and 81 ms with every core busy. The device is given its long reply
    // time-out (10 s) while it writes its memory, and a step answered only
    // after the link resent its command takes about twice that. A serial or
    // USB device silent for 15 s is dropped by the link watchdog before
    // this runs out.
    static constexpr int kStepTimeoutMs = 30000;

    PresetSequencer(LUnitControl& model, CommandSink& sink, PresetOperationsHost& host);

    int StepState() const { return FStepState; }
    void SetStepState(int state) { FStepState = state; }
    int PresetNo() const { return FPresetNo; }
    void SetPresetNo(int slot) { FPresetNo = slot; }
    int UploadSlot() const { return FUploadSlot; }
    int DownloadRecord() const { return FDownloadRecord; }

    // Store list row n (0..15) under a 7-byte name in the device's code page.
    // Without a linked device nothing starts: the information window shows
    // "SID_INFO_CON_FIRST" and false is returned. The slot is shown as the
    // current preset only when the device acknowledged the store; one cut
    // off leaves the shown preset and the current name as they were.
    bool StorePreset(int n, std::span<const std::uint8_t, kNameLength> name);
    // Slot 0 (the factory set, "F01") or 1..16. False when nothing started
    // (no linked device, or a slot out of range).
    bool RecallPreset(int n);
    void SetWorkingStatus(int status);
    void FactoryReset();
    void UploadUnit();
    // Starts the download of a unit file that was read and checked.
    void DownloadUnit(const UnitFileContents& file);

    // Replies passed on by the reply dispatch.
    void OnAcknowledge();
    void OnSystemBlock(std::span<const std::uint8_t> payload);   // reply 25
    void OnPageDownloaded(std::span<const std::uint8_t> payload); // reply 37
    void OnSlotPage(std::span<const std::uint8_t> payload);       // reply 40
    // A reply the dispatch refused for its length. Only the page asked for
    // is taken from replies 37 and 40, so another page is refused too; the
    // request is sent again, and after its tries the operation fails.
    void OnRefusedReply(std::uint8_t code);
    // tmUpload fired.
    void OnUploadTimer();

    // The operation under way, from its first command to its last step (for
    // a recall or a factory reset: the last page of the read it starts).
    PresetOperation Operation() const { return FOperation; }
    // A download runs with the main window disabled, from its first command
    // to its end however it ends: finished, given up, or forgotten with the
    // link that was lost under it. The host hears of each change.
    bool DisablesMainWindow() const { return FOperation == PresetOperation::Download; }
    // The key of the message that tells the user the operation under way
    // failed; empty when none is under way. A link lost under an operation
    // names it with this, as a step that never completes does.
    std::string_view FailureMessageKey() const;
    // The step watch ran out: the operation under way is given up.
    void OnStepTimeout();
    // The last page of the connect sequence's read, which a recall and a
    // factory reset go on into: it ends that operation. (Each request of the
    // read restarts the step watch through the connect sequence's host.)
    void OnReadFinished();

    // A recall's first page (reply 36) and a factory reset's preset flags
    // (reply 34) are asked for here and read on by the connect sequence:
    // whether such a reply is awaited, and taking it over (true when it was).
    bool Awaits(std::uint8_t replyCode) const { return FAwaited.Awaits(replyCode); }
    bool TakeAwaited(std::uint8_t replyCode);

    // Forgets every operation under way (a store under way has failed):
    // called at each scan reply and each disconnect, so that an acknowledgement or page reply of a new
    // connection can never continue a store, upload or download of the old
    // one (and so never write a device slot nobody asked to write). An
    // upload already finished still saves its unit file. It tells the user
    // nothing: a link that was lost names the operation it cut off
    // (FailureMessageKey, asked before), and a disconnect the user chose is
    // no failure.
    void ResetOperations();

private:
    void BeginOperation(PresetOperation operation);
    void EndOperation();
    void ChangeOperation(PresetOperation operation);
    void StepSent();
    void GiveUp();
    void ForgetOperations();
    void Send(const LCmd& cmd);
    void Request(std::uint8_t replyCode, const LCmd& cmd);
    void RequestSlotPage(int page);
    void StopMeters();
    void FinishStore();
    bool IsSlotUsed(int slot) const;
    bool UploadRunning() const;
    bool DownloadRunning() const;
    void RequestNextPreset(int slot);
    void AdvanceUpload();
    void DownloadNextPreset(int record);
    void SendDownloadPage(int page);
    void FinishDownload();

    LUnitControl& FModel;
    CommandSink& FSink;
    PresetOperationsHost& FHost;

    int FStepState = StepState::Idle;
    PresetOperation FOperation = PresetOperation::None;
    int FPresetNo = 0;
    int FPresetNoBeforeRecall = 0;
    int FStoringSlot = 0;  // 1..16 while a store waits for the device
    std::array<std::uint8_t, kNameLength> FNameBeforeStore{};
    int FUploadSlot = 0;
    int FUploadProgress = 0;
    int FDownloadRecord = 0;
    SystemBlock FUnitSystemBlock{};
    std::array<SlotRecord, kSlotCount> FUnitRecords{};
    std::array<std::uint8_t, kPageSize> FDownloadPageData{};
    bool FUploadFinished = false;  // tmUpload is armed: the unit file waits to be saved
    AwaitedReply FAwaited;
    int FNextSlotPage = 0;   // the page of a stored slot asked for (reply 40)
    int FDownloadPage = 0;   // the page last sent in a download (reply 37)
};

}  // namespace qv8

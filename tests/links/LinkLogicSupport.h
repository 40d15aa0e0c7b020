/*
 * Captures what the link logic asks of its surroundings and builds that logic for tests. One
 * recorder implements the host interfaces, writes most calls down as text in the order they
 * arrive, and passes some on to hooks a test may set. The second type constructs the model,
 * sequences, watchdog and dispatcher around that recorder and fills three of its hooks, so a
 * failed operation, a step time-out or a model reset flows back into the logic. The recorder must
 * exist first, and its wired hooks may run only while the logic object lives.
 */
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "links/ConnectSequence.h"
#include "links/LinkWatchdog.h"
#include "links/PresetNameTable.h"
#include "links/ReplyDispatcher.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetSequencer.h"

namespace qv8::test {

// Stands in for the main window and its secondary windows around the link
// logic: every call is kept as one line of text; the link settings and the
// transport kind go to hooks when a test wires them.
class RecordingLinkHost : public ConnectHost, public MeterDisplay, public ReplyHost, public PresetOperationsHost {
public:
    // Answers ActiveTransport only while the activeTransport hook is empty; a hook that is set
    // wins.
    TransportKind transport = TransportKind::Serial;
    bool linked = true;  // what the preset operations ask
    std::function<TransportKind()> activeTransport;
    std::function<void(int)> linkTimeout;
    std::function<void(int)> linkResends;
    std::function<void(std::uint8_t)> linkFlag;
    std::function<void()> parametersRead;
    std::function<void(std::uint8_t)> unlockResult;
    std::function<void()> resetModel;

    // Returns a copy made under the lock, so a test can walk the list while another thread goes on
    // recording.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(FMutex);
        return FCalls;
    }
    // Counts lines that contain the text anywhere, each line once. A short text can match more
    // than meant: "Resends 1" also counts "Resends 10", and "Progress 3" also counts "Progress
    // 30".
    std::size_t Count(std::string_view text) const {
        std::size_t n = 0;
        for (const std::string& c : Calls()) n += c.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    void Clear() {
        std::lock_guard lock(FMutex);
        FCalls.clear();
    }

    // --- ConnectHost ---
    TransportKind ActiveTransport() const override { return activeTransport ? activeTransport() : transport; }
    void SetLinkTimeout(int ms) override {
        Add("Timeout " + std::to_string(ms));
        if (linkTimeout) linkTimeout(ms);
    }
    void SetLinkResends(int n) override {
        Add("Resends " + std::to_string(n));
        if (linkResends) linkResends(n);
    }
    void SetLinkFlag(std::uint8_t hold) override {
        Add("LinkFlag " + std::to_string(hold));
        if (linkFlag) linkFlag(hold);
    }
    void UpdateMainWindowEnabled() override { Add("UpdateMainWindowEnabled"); }
    void ResetModelToDefaults() override {
        Add("ResetModel");
        if (resetModel) resetModel();
    }
    void IdentityRefused(std::string_view key) override { Add("Refused " + std::string(key)); }
    void ShowConnected(TransportKind) override { Add("Connected"); }
    // Only the request is recorded. No timer runs here, so a test that needs the expiry has to
    // trigger it itself.
    void StartUnlockTimer(int delayMs) override { Add("UnlockTimer " + std::to_string(delayMs)); }
    void ShowProgress(std::string_view key, int position, int maximum) override {
        Add("ShowProgress " + std::string(key) + " " + std::to_string(position) + "/" + std::to_string(maximum));
    }
    void SetProgressPosition(int position) override { Add("Progress " + std::to_string(position)); }
    void ReadFailed() override { Add("ReadFailed"); }
    void ParametersRead() override {
        Add("ParametersRead");
        if (parametersRead) parametersRead();
    }

    // --- MeterDisplay ---
    void SetMeter(int index, int position, const std::string& dbText) override {
        Add("Meter " + std::to_string(index) + " " + std::to_string(position) + " " + dbText);
    }
    void SetCompressorLamp(int output, bool lit) override {
        Add("Lamp " + std::to_string(output) + (lit ? " on" : " off"));
    }
    void SetInputColours(const InputSourceColours& colours) override {
        Add("Colours " + std::to_string(colours.in1) + " " + std::to_string(colours.in2));
    }

    // --- ReplyHost ---
    void OnForeignSender() override { Add("ForeignSender"); }
    void SetScanFound(bool found) override { Add(found ? "Found 1" : "Found 0"); }
    void SetUnlockResult(std::uint8_t result) override {
        Add("UnlockResult " + std::to_string(result));
        if (unlockResult) unlockResult(result);
    }
    void PresetFileSettled() override { Add("PresetFileSettled"); }
    void PresetFileFailed() override { Add("PresetFileFailed"); }

    // --- PresetOperationsHost ---
    bool IsLinked() const override { return linked; }
    void SetLinkWatchdogLimit(int ticks) override { Add("Watchdog " + std::to_string(ticks)); }
    void StopMeterTimers() override { Add("StopMeters"); }
    void StartMeterTimers() override { Add("StartMeters"); }
    void ResetLevelMeters() override { Add("ResetMeters"); }
    void RestartPolling() override { Add("RestartPolling"); }
    void StartUploadTimer() override { Add("StartUploadTimer"); }
    void StartDisconnectTimer() override { Add("StartDisconnectTimer"); }
    // Drops the flag and records through the three-argument overload, so both leave the same text,
    // such as "ShowProgress key 3/12" for position 3 of 12.
    void ShowProgress(std::string_view key, int position, int maximum, bool) override {
        ShowProgress(key, position, maximum);
    }
    void FinishProgress() override { Add("FinishProgress"); }
    void CloseProgress() override { Add("CloseProgress"); }
    void HideProgress() override { Add("HideProgress"); }
    void ShowInformation(std::string_view key) override { Add("Info " + std::string(key)); }
    // The arguments are not kept: a test can count these calls but not tell which preset was
    // shown.
    void ShowStoredPreset(int, std::span<const std::uint8_t, kNameLength>) override { Add("StoredPreset"); }
    // This call and the next leave no line, so their absence from Calls proves nothing.
    void ShowWorkingStatus(int) override {}
    void SaveUnitFile(std::span<const std::uint8_t>) override {}
    void OperationFailed(std::string_view key) override {
        Add("Failed " + std::string(key));
        if (operationFailed) operationFailed();
    }

    // --- The step watch of both sequences, on a virtual clock ---
    // It is state, not a call: restarted at every step, it runs out
    // PresetSequencer::kStepTimeoutMs after the last one, as the main
    // window's one-shot timer does, and then calls stepTimeout.
    void StartStepWatch() override {
        stepWatchRunning = true;
        // A restart overwrites the deadline: started at 0 and again at 300, the watch runs out at
        // 300 + kStepTimeoutMs.
        FStepWatchDeadline = FNowMs + PresetSequencer::kStepTimeoutMs;
    }
    void StopStepWatch() override { stepWatchRunning = false; }
    void AdvanceClock(int ms) {
        FNowMs += ms;
        if (stepWatchRunning && FNowMs >= FStepWatchDeadline) {
            // Cleared before the handler runs, so a handler that starts the watch again leaves it
            // running. One advance calls the handler at most once, however far the clock jumps.
            stepWatchRunning = false;
            if (stepTimeout) stepTimeout();
        }
    }

    std::atomic<bool> stepWatchRunning{false};
    std::function<void()> operationFailed;  // the main window gives up a read under way
    std::function<void()> stepTimeout;      // the main window's step watch handler

private:
    // The lock is released on return, before the caller runs its hook. A hook can therefore record
    // further calls without deadlocking, and their lines follow the one that caused them.
    void Add(std::string call) {
        std::lock_guard lock(FMutex);
        FCalls.push_back(std::move(call));
    }

    mutable std::mutex FMutex;
    std::vector<std::string> FCalls;
    // Virtual time, moved only by AdvanceClock.
    long long FNowMs = 0;
    long long FStepWatchDeadline = 0;
};

// The widget-free logic the main window owns around its links, wired as the
// main window wires it.
struct LinkLogic {
    // Members are built in the order they are declared below, not the order written here; each is
    // handed only members declared before it, so keep that order when adding one.
    LinkLogic(CommandSink& sink, RecordingLinkHost& host) : model(&sink), presets(model, sink, host),
          connect(model, presets, watchdog, sink, host), dispatcher(connect, presets, watchdog, model, host, host) {
        model.SetNameLists(&names);
        // These hooks replace any the test set earlier and capture this object's address, so it
        // must stay in place, uncopied, while the host can still call them.
        host.operationFailed = [this] { connect.GiveUpRead(); };
        host.stepTimeout = [this] { dispatcher.OnStepTimeout(); };
        host.resetModel = [this, &sink] {
            // Assigning in place keeps the model's address while replacing its state. The fresh
            // model has only the sink, so the name lists are set again.
            model = LUnitControl(&sink);
            model.SetNameLists(&names);
        };
    }

    // Declared before the model, which is given its address, so it is also destroyed after it.
    PresetNameTable names;
    LUnitControl model;
    LinkWatchdog watchdog;
    PresetSequencer presets;
    ConnectSequence connect;
    ReplyDispatcher dispatcher;
};

}  // namespace qv8::test

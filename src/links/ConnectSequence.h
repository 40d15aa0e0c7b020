#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "LinkWatchdog.h"
#include "NetworkAddress.h"
#include "ScanTryPlan.h"
#include "protocol/AwaitedReply.h"
#include "protocol/CommandSink.h"

namespace qv8 {

class LUnitControl;
class PresetSequencer;

// What the connect sequence needs of the main window and the scan window.
// Text keys are looked up in the current language by the host.
class ConnectHost {
public:
    virtual ~ConnectHost() = default;

    // The transport of the current connection (at most one exists).
    virtual TransportKind ActiveTransport() const = 0;
    virtual void SetLinkTimeout(int ms) = 0;
    virtual void SetLinkResends(int n) = 0;
    virtual void SetLinkFlag(std::uint8_t hold) = 0;
    // A scan reply from address 0: the main window is enabled again, unless
    // an operation disables it (the preset operations' host decides).
    virtual void UpdateMainWindowEnabled() = 0;
    // The model's content back to the default image, in place (the model
    // object, which the sequences hold by reference, stays).
    virtual void ResetModelToDefaults() = 0;

    // The identity was refused: hide the scan window, show the information
    // window with the key's text (through a queued call) and, once it is
    // closed, drop the link 300 ms later.
    virtual void IdentityRefused(std::string_view key) = 0;
    // The identity was accepted: the link button and Connect item captions,
    // the window caption ending in the port (ConnectedPortText).
    virtual void ShowConnected(TransportKind kind) = 0;
    // The device is locked: the unlock window opens after delayMs (tmPts).
    virtual void StartUnlockTimer(int delayMs) = 0;
    // The progress window for reading the parameters (shown 100 ms later by
    // tmProcessShow, and only while the read is still running).
    virtual void ShowProgress(std::string_view statusKey, int position, int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // The last page arrived: refresh every control from the model with
    // sending suppressed, start the meters and tmCheckSn, enable the link
    // button and Connect item, start tmPolling, close the progress window.
    virtual void ParametersRead() = 0;
    // The step watch, shared with the preset operations: a one-shot timer of
    // PresetSequencer::kStepTimeoutMs, restarted at every request of the read
    // and stopped when nothing is awaited any more; when it runs out the
    // host calls OnStepTimeout.
    virtual void StartStepWatch() = 0;
    virtual void StopStepWatch() = 0;
    // The read failed (a reply was refused on every try, or the step watch
    // ran out): as when the device falls silent, drop the link and show the
    // scan window, and tell the user that the settings were not read.
    // Called inside a frame's delivery too, so the drop must be queued.
    virtual void ReadFailed() = 0;
};

// What the main window does when a transport reports an error.
struct LinkLossResponse {
    bool endTry = false;    // drop the first transport and end the search's try (found 0)
    bool dropLink = false;  // Disconnect, progress bar 0, LinkFailed, show the scan window
};

// The connect sequence of the main window: the link state (scanning, linked,
// connected, identified), the device address every command carries, and the
// handlers of the replies that make up a connect:
//
//   16 → 82 → 44 → (unlock) → 34 → 20 → (USB: 176) → 41 × 16 → 39 × 9 (36)
//
// Each handler sends the next request through the sink; the transport keeps
// one frame pending at a time. Widget-free: the host does the windows.
//
// A reply is taken only in answer to its request (the scan answer only while
// scanning), and only when it is the one asked for: the slot name of the
// slot requested, the page requested. Unasked replies are ignored (the preset
// flags and a first page too, unless the preset operations asked for them
// after a factory reset or a recall). The dispatch refuses malformed replies
// before they get here. A refused reply (malformed, or naming another slot
// or page) asks again (AwaitedReply's tries) and then fails the read, so no
// device can keep the editor asking for ever or have a partial set shown as
// its settings. A reply with code 2 is no reply to anything: a request the
// device answers only so, or not at all, is bounded by the step watch, whose
// end fails the read the same way. Every failed read drops the link.
class ConnectSequence {
public:
    static constexpr int kNetworkUnlockDelayMs = 1200;
    static constexpr int kUnlockDelayMs = 100;
    static constexpr int kParameterPages = 9;
    static constexpr int kUserSlots = 16;
    // How long a scan command waits for its answer over a serial or USB
    // link: a device answers within a few ms, and a silent port must not
    // hold up the search.
    static constexpr int kScanTimeoutMs = 100;

    ConnectSequence(LUnitControl& model, PresetSequencer& presets, LinkWatchdog& watchdog, CommandSink& sink,
                    ConnectHost& host);

    std::uint8_t DeviceId() const { return static_cast<std::uint8_t>(FDeviceId); }
    bool Scanning() const { return FScanning; }
    bool Linked() const { return FLinked; }
    // The identification succeeded in this connection (link button state).
    bool Connected() const { return FConnected; }
    // A device is linked and its transport exists (what the preset
    // operations ask before they start).
    bool IsConnected() const { return FLinked && FHost.ActiveTransport() != TransportKind::None; }
    // From the preset flags reply to the last parameter page: the only time
    // the progress window's show timer may show the window. A read that ends
    // (or a link that drops) before the timer fires leaves no window open.
    bool ParameterReadRunning() const { return FReadRunning; }
    bool Identified() const { return FIdentified; }
    int ScanAnswers() const { return FScanAnswers; }
    // The wait for a scan answer over a serial or USB link, from the next
    // try on. Only tests change it: on a loaded machine the simulator can
    // take longer than a device to answer.
    void SetScanTimeout(int ms) { FScanTimeoutMs = ms; }
    // Whether a request of the sequence waits for a reply with this code.
    bool Awaits(std::uint8_t replyCode) const { return FAwaited.Awaits(replyCode); }
    // The device is identified and a request of the read waits for its
    // reply: a link lost now fails the read. Before the identification the
    // search's try is under way, which ends in the scan window of its own.
    bool ReadAwaitsDevice() const { return FConnected && FAwaited.Waiting(); }

    // Asks for the preset flags (34), whose reply starts the read of the
    // device: after the lock status, and once the unlock window's password
    // was taken.
    void RequestPresetFlags();

    // A new search (the link button while not connected).
    void StartSearch();
    // The link button while connected: release the device (17). The caller
    // drops the link 300 ms later.
    void ReleaseDevice();

    // One try: before its transport is made (every transport is dropped by
    // the caller first), and once it opened: link settings and the scan.
    void BeginTry(TransportKind kind);
    void TryOpened(TransportKind kind);

    // TfmMain::Disconnect, after the transport was dropped: the link state is
    // always cleared (no operation waits on a link that does not exist), and
    // every preset operation under way is forgotten.
    void OnDisconnected();
    // A transport's error code while scanning or linked.
    LinkLossResponse OnLinkError(int code) const;
    // The read under way, if any, is given up: its replies are ignored from
    // now on. A recall or factory reset the device did not complete ends so.
    void GiveUpRead();
    // The step watch ran out: the preset operation under way fails, or else
    // the read waiting for its reply.
    void OnStepTimeout();

    // --- Replies (sender 1 only) ---
    void OnScanReply(std::uint8_t sender);
    // Reply 82; the dispatch has told the scan window first.
    void OnIdentifyReply(std::span<const std::uint8_t> payload);
    void OnLockStatusReply(std::span<const std::uint8_t> payload);
    void OnPresetFlagsReply(std::span<const std::uint8_t> payload);
    void OnPresetNumberReply(std::span<const std::uint8_t> payload);
    void OnModuleReply();
    void OnPresetNameReply(std::span<const std::uint8_t> payload);
    void OnParameterPageReply(std::uint8_t sender, std::span<const std::uint8_t> payload);
    // A reply the dispatch refused (wrong length) or a handler refused (not
    // the slot or page asked for).
    void OnRefusedReply(std::uint8_t code);

private:
    void Send(const LCmd& cmd, std::uint8_t noMerge = kNoMerge);
    void StopAwaiting();
    void FailRead();
    // Sends a request of the read and awaits its reply.
    void Request(std::uint8_t replyCode, const LCmd& cmd, std::uint8_t noMerge = kNoMerge);
    void RequestSlotName(int n);
    void RequestPage(std::uint8_t receiver, std::uint8_t page);

    LUnitControl& FModel;
    PresetSequencer& FPresets;
    LinkWatchdog& FWatchdog;
    CommandSink& FSink;
    ConnectHost& FHost;

    int FDeviceId = kDeviceAddress;
    int FScanLastAddress = kDeviceAddress;
    int FScanAnswers = 0;
    int FScanTimeoutMs = kScanTimeoutMs;
    bool FScanning = false;
    bool FLinked = false;
    bool FConnected = false;
    bool FIdentified = false;  // set by the first identification, never cleared
    bool FReadRunning = false;
    AwaitedReply FAwaited;
    int FNextSlot = 0;   // slot index of the name reply awaited
    int FNextPage = 0;   // page of the current set awaited (0 when none is being read)
};

// The end of the connected caption: the serial port's name, "USB", or
// "IP : " and the network address.
std::string ConnectedPortText(TransportKind kind, std::string_view serialPortName, LanAddress lanAddress);

}  // namespace qv8

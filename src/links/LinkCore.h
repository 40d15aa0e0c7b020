#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>

#include "FrameAssembler.h"
#include "GuiThread.h"
#include "LinkOwner.h"
#include "protocol/CommandSink.h"
#include "ResendRule.h"
#include "SendQueue.h"

namespace qv8 {

// Where the serial, USB and network links differ in their protocol layer.
struct LinkProfile {
    std::size_t transmitCapacity;               // longest frame the link takes
    std::size_t minimumFrameLength;             // the assembler's minimum
    std::chrono::milliseconds keepAliveTimeout; // reply time-out the keep-alive sets
    ResendRule::Kind resendRule;
    bool traceSerial;                           // "COM W " / "COM R " lines through the owner
    // Bytes that keep coming for a whole reply time-out without completing
    // a frame end the link. Only on the network link: the main window's
    // watchdog drops a serial or USB link that brings no reply, but it does
    // not watch the network link, so a peer sending endless frame heads or
    // noise would hold it (and keep every resend and report from coming)
    // for ever. Serial and USB links are left to the watchdog, as the
    // classic links were.
    bool endsFramelessStream;
};

inline constexpr LinkProfile kSerialProfile{1024, 5, std::chrono::milliseconds(2000), ResendRule::Kind::Serial, true,
                                            false};
inline constexpr LinkProfile kUsbProfile{128, 9, std::chrono::milliseconds(5000), ResendRule::Kind::Counted, false,
                                         false};
inline constexpr LinkProfile kNetProfile{128, 9, std::chrono::milliseconds(5000), ResendRule::Kind::Counted, false,
                                         true};

// The device end of a link, as the shared core drives it.
class LinkPort {
public:
    virtual ~LinkPort() = default;
    // A new pending frame is waiting: wake the worker (any thread).
    virtual void WakeTransmit() = 0;
    // Writes a frame to the device (worker thread).
    virtual void WriteFrame(const Bytes& frame) = 0;
    // False while received frames are not to be handed to the owner.
    virtual bool DeliversFrames() const { return true; }
    // True while received bytes wait that the worker has not been given yet,
    // because the program is behind (a socket not yet read, a HID report not
    // yet handed to the GUI thread); worker thread.
    virtual bool InputWaiting() const { return false; }
};

// The link protocol layer that the three transports share: the pending frame
// with its time-out and resend rule, the send queue with merging, the
// keep-alive, frame assembly, the round-trip time and the hand-over of frames
// and errors to the owner. The transport's worker calls the On* steps; the
// GUI thread calls the rest.
class LinkCore {
public:
    using Clock = std::function<std::int64_t()>;  // counter ticks
    static constexpr std::int64_t kDefaultFrequency = 1'000'000'000;
    static constexpr int kDefaultTimeoutMs = 800;
    static constexpr int kDefaultMaxResends = 2;
    static constexpr std::chrono::milliseconds kKeepAliveInterval{2000};
    static constexpr std::uint8_t kKeepAliveCommand = 18;

    LinkCore(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, LinkPort& port,
             std::uint8_t keepAliveAddress, Clock clock = {}, std::int64_t frequency = kDefaultFrequency);
    ~LinkCore();
    LinkCore(const LinkCore&) = delete;
    LinkCore& operator=(const LinkCore&) = delete;

    LinkId Id() const { return FId; }
    GuiThread& Gui() const { return FGui; }
    const LinkProfile& Profile() const { return FProfile; }
    bool IsOpen() const { return FOpen.load(); }
    // Opening a closed link starts it idle (StartSession).
    void SetOpen(bool open);

    // --- The lower half ---
    // Makes the frame the pending one and wakes the worker; nothing when the
    // link is closed, the frame empty or longer than the link takes.
    void Write(const Bytes& frame);
    void SetTimeout(int ms) { FTimeoutMs.store(ms); }
    int Timeout() const { return FTimeoutMs.load(); }
    void SetMaxResends(int n) { FMaxResends.store(n); }
    void SetSkipCount(int n) { FSkipCount.store(n); }

    // --- The protocol layer (GUI thread) ---
    void Send(const Bytes& frame, std::uint8_t noMerge);
    void KeepAliveTick();
    void SetHold(bool hold) { FHold.store(hold); }
    void StartKeepAlive();
    void StopKeepAlive();
    void ClearQueue();
    bool Busy() const;
    std::size_t QueuedFrames() const;
    // The frame awaiting its reply and those queued behind it, counted at
    // one instant: each frame delivered from now on answers one of them. A
    // reply being delivered still counts its frame, as the queue moves on
    // only once the delivery has returned.
    std::size_t FramesUnanswered() const;

    // --- Worker steps ---
    // Writes the pending frame unless it has gone out already.
    void OnTransmitEvent();
    // A reply time-out: the partial frame is dropped and the pending frame
    // resent or reported. Not while received bytes wait that the worker has
    // not been given (the port says so): then the program, not the device,
    // is behind, and the worker waits a time-out more.
    void OnTimeout();
    // Assembles and delivers. False when the link must end: on a link whose
    // profile says so, bytes have kept coming for a whole reply time-out
    // without completing a frame, which no device does (a reply is whole
    // within its time-out). Knowingly beyond the classic network link, where
    // every received byte put the time-out off: a peer sending endless frame
    // heads or noise kept it, and every resend and report it drives, from
    // ever coming, and the link, which no watchdog watches, from ever being
    // dropped.
    // Only time in which the worker saw the bytes come counts: bytes found
    // after a wait that outlasted the time-out without it coming mean that
    // the program itself was held up (stopped, or starved of the processor)
    // while the device went on sending, so the count starts again there.
    [[nodiscard]] bool OnBytes(std::span<const std::uint8_t> bytes, std::stop_token stop);
    // A failure that ends the worker.
    void OnFailure(int code);

    // --- After the worker has stopped (GUI thread, the port still open) ---
    // Writes what the link still owed the device: the pending frame if it
    // was never written, then every queued frame in its order, one after
    // another without waiting for replies.
    void WriteUnsentFrames();

    // True on the thread that is running the owner's frame handler, while it runs.
    bool DeliveringOnThisThread() const { return FDeliveryThread.load() == std::this_thread::get_id(); }

private:
    // Forgets the last session: the reply it still awaited will never come,
    // and the frames queued behind it were meant for that session.
    void StartSession();
    void FrameComplete(const Bytes& frame, std::stop_token stop);
    void SendNext();
    // Makes frame the pending one; false (nothing changed) when the link is
    // closed or the frame empty or longer than the link takes.
    bool MakePending(const Bytes& frame);
    bool PendingUnwritten();
    void WritePending();
    // Writes the pending frame as a new one if it has not gone out; false
    // when there was none such.
    bool WriteUnwrittenPending();
    // True when bytes have been coming, with no frame completed and no
    // time-out passed, for a whole reply time-out.
    bool StreamOutlastedTimeout(std::int64_t now) const;
    // True when the worker, back to waiting at FIdleSince, saw its whole
    // time-out pass without being woken by it.
    bool WasHeldUp(std::int64_t now) const;
    std::int64_t TimeoutTicks() const;
    // The pending frame, marked written.
    Bytes PendingCopy();
    void WriteFrameNow(const Bytes& frame);
    ResendRule::Pending PendingForRule();
    void ClearPending();
    void ClearAnsweredPending();
    std::uint8_t PendingByte(std::size_t index);
    std::uint32_t ElapsedMs();
    void Notify(int code, int arg);

    const LinkProfile FProfile;
    LinkOwner& FOwner;
    GuiThread& FGui;
    TimerFactory& FTimers;
    LinkPort& FPort;
    const LinkId FId;
    const std::uint8_t FKeepAliveAddress;
    Clock FClock;
    const std::int64_t FFrequency;
    // Errors posted to the GUI thread reach the owner only while this lives.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);

    std::atomic<bool> FOpen{false};
    std::atomic<int> FTimeoutMs{kDefaultTimeoutMs};
    std::atomic<int> FMaxResends{kDefaultMaxResends};
    std::atomic<int> FSkipCount{0};
    std::atomic<bool> FHold{false};

    // The pending frame (the transmit buffer). Its guard is held only to copy.
    std::mutex FTransmitGuard;
    Bytes FPending;
    bool FPendingWritten = false;  // a frame not yet written cannot have been answered

    // Queue, busy flag, merge mark and send time. Held only for the decision.
    mutable std::mutex FQueueGuard;
    SendQueue FQueue;
    std::int64_t FSendTime = 0;

    // The thread running the owner's frame handler; none outside a delivery.
    std::atomic<std::thread::id> FDeliveryThread{};

    // Worker thread only.
    FrameAssembler FAssembler;
    ResendRule FResend;
    // When bytes began to come since the last completed frame or time-out.
    std::optional<std::int64_t> FStreamStart;
    // When the worker last went back to waiting.
    std::int64_t FIdleSince = 0;

    // GUI thread only.
    std::unique_ptr<Timer> FKeepAlive;
};

}  // namespace qv8

#include "LinkCore.h"

#include <limits>
#include <optional>

#include "qv8/platform/sys/PerformanceCounter.h"

namespace qv8 {

namespace {

LinkId NextLinkId() {
    static std::atomic<LinkId> next{1};
    return next.fetch_add(1);
}

// Marks the calling thread as the one running a frame delivery, until the
// delivery ends (also by an exception).
class DeliveryMark {
public:
    explicit DeliveryMark(std::atomic<std::thread::id>& slot) : FSlot(slot) { FSlot.store(std::this_thread::get_id()); }
    ~DeliveryMark() { FSlot.store(std::thread::id{}); }
    DeliveryMark(const DeliveryMark&) = delete;
    DeliveryMark& operator=(const DeliveryMark&) = delete;

private:
    std::atomic<std::thread::id>& FSlot;
};

}  // namespace

LinkCore::LinkCore(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, LinkPort& port,
                   std::uint8_t keepAliveAddress, Clock clock, std::int64_t frequency)
    : FProfile(profile),
      FOwner(owner),
      FGui(gui),
      FTimers(timers),
      FPort(port),
      FId(NextLinkId()),
      FKeepAliveAddress(keepAliveAddress),
      FClock(clock ? std::move(clock) : Clock(&PerformanceCounter::Now)),
      FFrequency(frequency),
      FAssembler(profile.minimumFrameLength),
      FResend(profile.resendRule) {}

LinkCore::~LinkCore() = default;

void LinkCore::Write(const Bytes& frame) {
    if (MakePending(frame)) FPort.WakeTransmit();
}

bool LinkCore::MakePending(const Bytes& frame) {
    if (!IsOpen() || frame.empty() || frame.size() > FProfile.transmitCapacity) return false;
    {
        std::lock_guard lock(FTransmitGuard);
        FPending = frame;
        FPendingWritten = false;
    }
    if (FProfile.traceSerial) FOwner.TraceComWrite(frame.data(), frame.size());
    return true;
}

void LinkCore::SetOpen(bool open) {
    // Called with no worker running, so the worker's own state may be reset here.
    if (open && !FOpen.load()) StartSession();
    FOpen.store(open);
}

void LinkCore::StartSession() {
    ClearPending();
    {
        std::lock_guard lock(FQueueGuard);
        FQueue = SendQueue{};
    }
    FAssembler.Reset();
    FResend = ResendRule(FProfile.resendRule);
    FStreamStart.reset();
    FIdleSince = FClock();
}

void LinkCore::Send(const Bytes& frame, std::uint8_t noMerge) {
    if (!IsOpen() || frame.empty() || frame.size() > FProfile.transmitCapacity) return;
    if (FKeepAlive) FKeepAlive->Start();
    bool writeNow = false;
    {
        std::lock_guard lock(FQueueGuard);
        writeNow = FQueue.Offer(frame, noMerge);
        if (writeNow) {
            FSendTime = FClock();
            // Pending before the queue is let go: a frame the worker takes
            // meanwhile must find this one to write, not an idle queue that
            // the next Send would take and put its own frame in place of it.
            writeNow = MakePending(frame);
        }
    }
    if (writeNow) FPort.WakeTransmit();
}

void LinkCore::KeepAliveTick() {
    if (FHold.load()) return;
    {
        std::lock_guard lock(FQueueGuard);
        if (FQueue.Busy() || !FQueue.Empty()) return;
    }
    SetTimeout(static_cast<int>(FProfile.keepAliveTimeout.count()));
    Send(LCmd(FKeepAliveAddress, kKeepAliveCommand).ToBytes(kFramed), kMayMerge);
}

void LinkCore::StartKeepAlive() {
    FKeepAlive = FTimers.CreateTimer(kKeepAliveInterval, [this] { KeepAliveTick(); });
    FKeepAlive->Start();
}

void LinkCore::StopKeepAlive() { FKeepAlive.reset(); }

void LinkCore::ClearQueue() {
    std::lock_guard lock(FQueueGuard);
    FQueue.Clear();
}

bool LinkCore::Busy() const {
    std::lock_guard lock(FQueueGuard);
    return FQueue.Busy();
}

std::size_t LinkCore::QueuedFrames() const {
    std::lock_guard lock(FQueueGuard);
    return FQueue.Size();
}

std::size_t LinkCore::FramesUnanswered() const {
    std::lock_guard lock(FQueueGuard);
    return (FQueue.Busy() ? 1 : 0) + FQueue.Size();
}

void LinkCore::OnTransmitEvent() {
    WriteUnwrittenPending();
    FIdleSince = FClock();
}

void LinkCore::OnTimeout() {
    FIdleSince = FClock();
    if (FPort.InputWaiting()) {
        // The device did send: the frame begun is kept, and the time spent
        // behind does not count against the bytes still to come.
        FStreamStart.reset();
        return;
    }
    // Bytes of a frame that stalled for a whole time-out will never complete it.
    FAssembler.Reset();
    FStreamStart.reset();
    int skipBefore = FSkipCount.load();
    int skip = skipBefore;
    const ResendRule::Action action = FResend.OnTimeout(PendingForRule(), FMaxResends.load(), skip);
    // The GUI thread may have set a new count meanwhile; that one stands.
    if (skip != skipBefore) FSkipCount.compare_exchange_strong(skipBefore, skip);
    switch (action) {
    case ResendRule::Action::None:
        break;
    case ResendRule::Action::Resend:
        WritePending();
        break;
    case ResendRule::Action::Report: {
        const std::uint8_t receiver = PendingByte(3);
        ClearPending();
        Notify(LinkErrorCode::NoAnswer, receiver);
        break;
    }
    }
}

bool LinkCore::OnBytes(std::span<const std::uint8_t> bytes, std::stop_token stop) {
    if (bytes.empty()) return true;
    const std::int64_t now = FClock();
    if (!FStreamStart || WasHeldUp(now)) FStreamStart = now;
    bool completed = false;
    FAssembler.Feed(bytes, [&](const Bytes& frame) {
        completed = true;
        FrameComplete(frame, stop);
    });
    FIdleSince = FClock();
    if (completed) {
        // Bytes after the last frame start a stream of their own.
        FStreamStart.reset();
        if (FAssembler.Buffered() > 0) FStreamStart = FIdleSince;
        return true;
    }
    return !FProfile.endsFramelessStream || !StreamOutlastedTimeout(FIdleSince);
}

bool LinkCore::StreamOutlastedTimeout(std::int64_t now) const {
    return FStreamStart && now - *FStreamStart >= TimeoutTicks();
}

bool LinkCore::WasHeldUp(std::int64_t now) const { return now - FIdleSince >= TimeoutTicks(); }

std::int64_t LinkCore::TimeoutTicks() const { return static_cast<std::int64_t>(Timeout()) * FFrequency / 1000; }

void LinkCore::OnFailure(int code) {
    const std::size_t argIndex = code == LinkErrorCode::PortError ? 2 : 3;
    // Closed before the owner hears of it: its handler finds the link ended.
    SetOpen(false);
    Notify(code, PendingByte(argIndex));
}

void LinkCore::WriteUnsentFrames() {
    if (PendingUnwritten()) WriteFrameNow(PendingCopy());
    for (;;) {
        std::optional<Bytes> next;
        {
            std::lock_guard lock(FQueueGuard);
            next = FQueue.TakeNext();
        }
        if (!next) return;
        if (!next->empty() && next->size() <= FProfile.transmitCapacity) WriteFrameNow(*next);
    }
}

void LinkCore::WriteFrameNow(const Bytes& frame) {
    if (FProfile.traceSerial) FOwner.TraceComWrite(frame.data(), frame.size());
    FPort.WriteFrame(frame);
}

void LinkCore::FrameComplete(const Bytes& frame, std::stop_token stop) {
    // Closing: the rest of the read is not handed on and nothing more is written.
    if (stop.stop_requested()) return;
    const std::uint32_t elapsed = ElapsedMs();
    // The frame answers the pending one: a later time-out must not repeat it.
    ClearAnsweredPending();
    if (FProfile.traceSerial) FOwner.TraceComRead(frame.data(), frame.size());
    if (FPort.DeliversFrames()) {
        const bool delivered = FGui.InvokeSync(
            [&] {
                // Lets a close from inside the handler see that it must not wait for this worker.
                const DeliveryMark mark(FDeliveryThread);
                FOwner.OnLinkFrame(FId, frame, elapsed);
            },
            stop);
        if (!delivered || stop.stop_requested()) return;  // closing
    }
    SendNext();
}

void LinkCore::SendNext() {
    // A frame not yet written cannot have been answered: the received frame
    // was unsolicited, and the pending frame's own reply moves the queue on.
    // It goes out now rather than at the transmit event, which a peer that
    // keeps sending would hold back. Asked under the queue's guard, as Send
    // makes its frame pending under it.
    std::optional<Bytes> next;
    {
        std::lock_guard lock(FQueueGuard);
        if (!PendingUnwritten()) {
            next = FQueue.TakeNext();
            if (next) FSendTime = FClock();
        }
    }
    // Written at once on this worker rather than through the transmit event:
    // a second frame completed by the same read must find it on the wire, not
    // take its place unwritten.
    if (next) MakePending(*next);
    WriteUnwrittenPending();
}

bool LinkCore::PendingUnwritten() {
    std::lock_guard lock(FTransmitGuard);
    return !FPending.empty() && !FPendingWritten;
}

void LinkCore::WritePending() {
    Bytes frame;
    {
        std::lock_guard lock(FTransmitGuard);
        if (FPending.empty()) return;
        frame = FPending;
        FPendingWritten = true;
    }
    FPort.WriteFrame(frame);
}

bool LinkCore::WriteUnwrittenPending() {
    Bytes frame;
    {
        std::lock_guard lock(FTransmitGuard);
        if (FPending.empty() || FPendingWritten) return false;
        frame = FPending;
        FPendingWritten = true;
    }
    FResend.OnNewFrame();
    FPort.WriteFrame(frame);
    return true;
}

Bytes LinkCore::PendingCopy() {
    std::lock_guard lock(FTransmitGuard);
    FPendingWritten = !FPending.empty();
    return FPending;
}

ResendRule::Pending LinkCore::PendingForRule() {
    std::lock_guard lock(FTransmitGuard);
    if (FPending.empty()) return {};
    return {true, FPending.size() > 5 ? FPending[5] : std::uint8_t{0}};
}

void LinkCore::ClearPending() {
    std::lock_guard lock(FTransmitGuard);
    FPending.clear();
}

void LinkCore::ClearAnsweredPending() {
    std::lock_guard lock(FTransmitGuard);
    if (FPendingWritten) FPending.clear();
}

std::uint8_t LinkCore::PendingByte(std::size_t index) {
    std::lock_guard lock(FTransmitGuard);
    return index < FPending.size() ? FPending[index] : std::uint8_t{0};
}

std::uint32_t LinkCore::ElapsedMs() {
    std::int64_t sent = 0;
    {
        std::lock_guard lock(FQueueGuard);
        sent = FSendTime;
    }
    const std::int64_t ticks = FClock() - sent;
    if (ticks <= 0) return 0;
    // Split so that long spans cannot overflow the multiplication.
    const std::int64_t ms = ticks / FFrequency * 1000 + ticks % FFrequency * 1000 / FFrequency;
    constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(ms >= kMax ? kMax : ms);
}

void LinkCore::Notify(int code, int arg) {
    LinkOwner* owner = &FOwner;
    const LinkError error{FId, code, arg};
    FGui.Post([alive = std::weak_ptr<int>(FAlive), owner, error] {
        if (alive.lock()) owner->OnLinkError(error);
    });
}

}  // namespace qv8

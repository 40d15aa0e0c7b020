/*
 * Moves received bytes from the thread that pushes them to a worker, through a guarded queue and
 * an event. OnReceive appends and signals; Run wakes and lets ServeReceived pass slices to the
 * link core until the queue is empty. Once the queue has shrunk enough, TakeReceived has the room
 * handler posted to a held source. A hang-up takes the same path as a flag, so it is acted on only
 * after the bytes queued before it.
 */
#include "EventLink.h"

#include <algorithm>
#include <system_error>

namespace qv8 {

EventLink::EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers,
                     RawWrite rawWrite, std::uint8_t keepAliveAddress, LinkCore::Clock clock)
    : LinkLower(profile, owner, gui, timers,
                Transport{[this](const Bytes& frame) { FRawWrite(frame.data(), frame.size()); }, [] { return true; },
                          [this] { return InputWaiting(); }},
                keepAliveAddress, std::move(clock)),
      FRawWrite(std::move(rawWrite)) {}

// Closed here rather than in a base destructor, where virtual calls no longer reach this class's
// ReleasePort and the members Run uses are already destroyed.
EventLink::~EventLink() { Close(); }

bool EventLink::Open() {
    if (HasWorker()) return false;
    OnOpening();
    try {
        // Run dereferences the event from its first wait, so it must exist before the worker
        // starts.
        FReceive.emplace();
    } catch (const std::system_error&) {
        return false;
    }
    if (StartWorker([this](std::stop_token stop) { Run(stop); })) return true;
    FReceive.reset();
    return false;
}

void EventLink::ReleasePort() {
    FReceive.reset();
    std::lock_guard lock(FReceiveGuard);
    FReceived.clear();
    // A flag left set would end the next session as soon as its queue ran empty.
    FHungUp = false;
    // Nothing more is taken from the source here: it may go on.
    if (FSourceHeld) ReleaseSource();
}

bool EventLink::OnReceive(const std::uint8_t* bytes, std::size_t length) {
    // True although nothing is kept: no hold is recorded, so no room handler would follow a false.
    if (!IsOpen() || bytes == nullptr || length == 0) return true;
    bool room = true;
    {
        std::lock_guard lock(FReceiveGuard);
        FReceived.insert(FReceived.end(), bytes, bytes + length);
        if (FReceived.size() >= kReceiveBacklog) {
            FSourceHeld = true;
            room = false;
        }
    }
    FReceive->Set();
    return room;
}

void EventLink::SetRoomHandler(std::function<void()> onRoom) {
    std::lock_guard lock(FReceiveGuard);
    FOnRoom = std::move(onRoom);
}

void EventLink::HangUp() {
    if (!IsOpen()) return;
    {
        std::lock_guard lock(FReceiveGuard);
        FHungUp = true;
    }
    FReceive->Set();
}

void EventLink::SetSourceCheck(std::function<bool()> holdsUnreadBytes) {
    std::lock_guard lock(FReceiveGuard);
    FSourceHoldsBytes = std::move(holdsUnreadBytes);
}

bool EventLink::InputWaiting() const {
    std::function<bool()> sourceHoldsBytes;
    {
        std::lock_guard lock(FReceiveGuard);
        sourceHoldsBytes = FSourceHoldsBytes;
    }
    // The source first, outside the guard (it has a guard of its own): the
    // HID reader pushes a report before it stops counting it as waiting, so
    // a report handed on meanwhile is seen in one place or the other.
    if (sourceHoldsBytes && sourceHoldsBytes()) return true;
    std::lock_guard lock(FReceiveGuard);
    return !FReceived.empty();
}

std::size_t EventLink::ReceiveBacklog() const {
    std::lock_guard lock(FReceiveGuard);
    return FReceived.size();
}

EventLink::Slice EventLink::TakeReceived() {
    std::lock_guard lock(FReceiveGuard);
    const auto n = static_cast<std::ptrdiff_t>(std::min(FReceived.size(), kReceiveSlice));
    Slice slice{Bytes(FReceived.begin(), FReceived.begin() + n), false};
    FReceived.erase(FReceived.begin(), FReceived.begin() + n);
    slice.hungUp = FHungUp && slice.bytes.empty();
    // The gap between the two bounds avoids a hold and release on every slice. 4000 waiting bytes
    // plus a push of 200 make 4200 and hold the source; with no further push, eight slices leave
    // 2152 and the ninth leaves 1896, which releases it.
    if (FSourceHeld && FReceived.size() <= kReceiveResume) ReleaseSource();
    return slice;
}

void EventLink::ReleaseSource() {
    FSourceHeld = false;
    // Posted, also from the GUI thread: the source is not re-entered from
    // inside its own push or a close.
    if (FOnRoom) FCore.Gui().Post(FOnRoom);
}

bool EventLink::ServeReceived(std::stop_token stop) {
    // One signal may stand for several pushes, so the queue is drained until a take comes back
    // empty.
    for (;;) {
        const Slice slice = TakeReceived();
        if (slice.hungUp) return false;
        if (slice.bytes.empty()) return true;
        if (!FCore.OnBytes(slice.bytes, stop)) return false;
        // A stop is no port error: true sends Run back to its loop test, which ends it without
        // reporting a failure.
        if (stop.stop_requested()) return true;
        ServeTransmit();
    }
}

void EventLink::Run(std::stop_token stop) {
    // These are positions in the wait list below; the two must keep the same order.
    enum { kReceived, kTransmit, kStop };
    while (!stop.stop_requested()) {
        const WaitResult result =
            WaitForAny({&*FReceive, &TransmitEvent(), &StopEvent()}, std::chrono::milliseconds(FCore.Timeout()));
        if (result.kind == WaitResult::Kind::Timeout) {
            FCore.OnTimeout();
        } else if (result.kind == WaitResult::Kind::Failed) {
            FCore.OnFailure(LinkErrorCode::WaitFailed);
            return;
        } else if (result.index == kReceived) {
            if (!ServeReceived(stop)) {
                FCore.OnFailure(LinkErrorCode::PortError);
                return;
            }
        } else if (result.index == kTransmit) {
            FCore.OnTransmitEvent();
        } else {
            break;
        }
    }
    FCore.SetOpen(false);
}

}  // namespace qv8

#include "EventLink.h"

#include <algorithm>
#include <system_error>

namespace qv8 {

EventLink::EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers,
                     RawWrite rawWrite, std::uint8_t keepAliveAddress, LinkCore::Clock clock)
    : LinkLower(profile, owner, gui, timers,
                Transport{[this](const Bytes& frame) { FRawWrite(frame.data(), frame.size()); }, [] { return true; }},
                keepAliveAddress, std::move(clock)),
      FRawWrite(std::move(rawWrite)) {}

EventLink::~EventLink() { Close(); }

bool EventLink::Open() {
    if (HasWorker()) return false;
    OnOpening();
    try {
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
    FHungUp = false;
    std::lock_guard lock(FReceiveGuard);
    FReceived.clear();
    FGap = false;
}

void EventLink::OnReceive(const std::uint8_t* bytes, std::size_t length) {
    if (!IsOpen() || bytes == nullptr || length == 0) return;
    {
        std::lock_guard lock(FReceiveGuard);
        FReceived.insert(FReceived.end(), bytes, bytes + length);
        if (FReceived.size() > kReceiveBacklog) {
            FReceived.erase(FReceived.begin(), FReceived.end() - static_cast<std::ptrdiff_t>(kReceiveBacklog));
            FGap = true;
        }
    }
    FReceive->Set();
}

void EventLink::HangUp() {
    if (!IsOpen()) return;
    {
        std::lock_guard lock(FReceiveGuard);
        FReceived.clear();
        FGap = false;
    }
    FHungUp = true;
    FReceive->Set();
}

std::size_t EventLink::ReceiveBacklog() const {
    std::lock_guard lock(FReceiveGuard);
    return FReceived.size();
}

EventLink::Slice EventLink::TakeReceived() {
    std::lock_guard lock(FReceiveGuard);
    const std::size_t n = std::min(FReceived.size(), kReceiveSlice);
    Slice slice{Bytes(FReceived.begin(), FReceived.begin() + static_cast<std::ptrdiff_t>(n)), FGap};
    FReceived.erase(FReceived.begin(), FReceived.begin() + static_cast<std::ptrdiff_t>(n));
    FGap = false;
    return slice;
}

bool EventLink::ServeReceived(std::stop_token stop) {
    for (;;) {
        if (FHungUp.exchange(false)) return false;
        const Slice slice = TakeReceived();
        if (slice.bytes.empty()) return true;
        if (slice.afterGap) FCore.OnBytesLost();
        if (!FCore.OnBytes(slice.bytes, stop)) return false;
        if (stop.stop_requested()) return true;
        ServeTransmit();
    }
}

void EventLink::Run(std::stop_token stop) {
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

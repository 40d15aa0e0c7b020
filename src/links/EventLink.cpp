#include "EventLink.h"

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
}

void EventLink::OnReceive(const std::uint8_t* bytes, std::size_t length) {
    if (!IsOpen() || bytes == nullptr || length == 0) return;
    {
        std::lock_guard lock(FReceiveGuard);
        FReceived.insert(FReceived.end(), bytes, bytes + length);
    }
    FReceive->Set();
}

void EventLink::HangUp() {
    if (!IsOpen()) return;
    FHungUp = true;
    FReceive->Set();
}

Bytes EventLink::TakeReceived() {
    std::lock_guard lock(FReceiveGuard);
    Bytes bytes;
    bytes.swap(FReceived);
    return bytes;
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
            const Bytes bytes = TakeReceived();
            FCore.OnBytes(bytes, stop);
            if (FHungUp.exchange(false)) {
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

#include "EventLink.h"

#include <system_error>

namespace qv8 {

EventLink::EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers,
                     RawWrite rawWrite, std::uint8_t keepAliveAddress, LinkCore::Clock clock)
    : FCore(profile, owner, gui, timers, FPortView, keepAliveAddress, std::move(clock)), FRawWrite(std::move(rawWrite)) {}

EventLink::~EventLink() { EventLink::Close(); }

bool EventLink::Open() {
    if (FWorker.joinable()) return false;
    OnOpening();
    try {
        FReceive.emplace();
        FTransmit.emplace();
        FStop.emplace();
        FCore.SetOpen(true);
        FWorker = std::jthread([this](std::stop_token stop) { Run(stop); });
    } catch (const std::system_error&) {
        FCore.SetOpen(false);
        CloseEvents();
        return false;
    }
    return true;
}

void EventLink::Close() {
    OnClosing();
    if (FWorker.joinable()) {
        FWorker.request_stop();
        FStop->Set();
        FWorker.join();
    }
    FCore.SetOpen(false);
    CloseEvents();
    std::lock_guard lock(FReceiveGuard);
    FReceived.clear();
}

void EventLink::CloseEvents() {
    FReceive.reset();
    FTransmit.reset();
    FStop.reset();
}

void EventLink::Write(const std::uint8_t* bytes, int length) {
    if (bytes == nullptr || length <= 0) return;
    FCore.Write(Bytes(bytes, bytes + length));
}

void EventLink::OnReceive(const std::uint8_t* bytes, std::size_t length) {
    if (!IsOpen() || bytes == nullptr || length == 0) return;
    {
        std::lock_guard lock(FReceiveGuard);
        FReceived.insert(FReceived.end(), bytes, bytes + length);
    }
    FReceive->Set();
}

void EventLink::WakeTransmit() {
    if (FTransmit) FTransmit->Set();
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
        const WaitResult result = WaitForAny({&*FReceive, &*FTransmit, &*FStop}, std::chrono::milliseconds(FCore.Timeout()));
        if (result.kind == WaitResult::Kind::Timeout) {
            FCore.OnTimeout();
        } else if (result.kind == WaitResult::Kind::Failed) {
            FCore.OnFailure(LinkErrorCode::WaitFailed);
            return;
        } else if (result.index == kReceived) {
            const Bytes bytes = TakeReceived();
            FCore.OnBytes(bytes, stop);
        } else if (result.index == kTransmit) {
            FCore.OnTransmitEvent();
        } else {
            break;
        }
    }
    FCore.SetOpen(false);
}

}  // namespace qv8

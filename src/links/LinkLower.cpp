#include "LinkLower.h"

#include <system_error>

namespace qv8 {

LinkLower::LinkLower(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers,
                     Transport transport, std::uint8_t keepAliveAddress, LinkCore::Clock clock)
    : FPortView(*this, std::move(transport)),
      FCore(profile, owner, gui, timers, FPortView, keepAliveAddress, std::move(clock)) {}

bool LinkLower::StartWorker(std::function<void(std::stop_token)> loop) {
    try {
        FTransmit.emplace();
        FStop.emplace();
        FCore.SetOpen(true);
        FWorker = std::jthread(std::move(loop));
    } catch (const std::system_error&) {
        FCore.SetOpen(false);
        CloseEvents();
        return false;
    }
    return true;
}

void LinkLower::Close() {
    OnClosing();
    if (StopWorker()) FinishClose();
}

void LinkLower::CloseAfterSending() {
    // Inside a delivery the worker cannot be joined here, so the port is not
    // this thread's to write: that close only stops.
    if (HasWorker() && StopWorker()) FCore.WriteUnsentFrames();
    Close();
}

bool LinkLower::StopWorker() {
    if (!FWorker.joinable()) return true;
    FWorker.request_stop();
    FStop->Set();
    if (FCore.DeliveringOnThisThread()) {
        // The worker waits for this very call to return: joining here would
        // never end. It is stopped; the join follows the delivery.
        FCore.SetOpen(false);
        if (!FJoinDeferred) {
            FJoinDeferred = true;
            FCore.Gui().Post([this, alive = std::weak_ptr<int>(FAlive)] {
                if (alive.lock()) FinishDeferredClose();
            });
        }
        return false;
    }
    FWorker.join();
    FJoinDeferred = false;
    return true;
}

void LinkLower::FinishDeferredClose() {
    if (!FJoinDeferred) return;  // a later Close has finished it
    // Run inside a nested loop of the same delivery, this posts itself again.
    FJoinDeferred = false;
    if (StopWorker()) FinishClose();
}

void LinkLower::FinishClose() {
    FCore.SetOpen(false);
    CloseEvents();
    ReleasePort();
}

void LinkLower::CloseEvents() {
    FTransmit.reset();
    FStop.reset();
}

void LinkLower::Write(const std::uint8_t* bytes, int length) {
    if (bytes == nullptr || length <= 0) return;
    FCore.Write(Bytes(bytes, bytes + length));
}

void LinkLower::WakeTransmit() {
    if (FTransmit) FTransmit->Set();
}

}  // namespace qv8

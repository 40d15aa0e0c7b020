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
    if (FWorker.joinable()) {
        FWorker.request_stop();
        FStop->Set();
        FWorker.join();
    }
    FCore.SetOpen(false);
    CloseEvents();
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

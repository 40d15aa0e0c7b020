#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>

#include "LinkLower.h"
#include "platform/sys/AutoResetEvent.h"

namespace qv8 {

// The lower half of a link that owns no device (USB, network): frames go out
// through the owner's raw write on the worker thread, and received bytes are
// pushed in by the owner on the GUI thread. Pushed bytes are queued, never
// overwritten by a later push.
class EventLink : public LinkLower {
public:
    using RawWrite = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, RawWrite rawWrite,
              std::uint8_t keepAliveAddress, LinkCore::Clock clock = {});
    ~EventLink() override;

    // Starts the worker; false when already open or it cannot be started.
    bool Open();
    // Received bytes, from the GUI thread; nothing when not open.
    void OnReceive(const std::uint8_t* bytes, std::size_t length);
    // The other end has gone (a TCP peer closed or reset the connection),
    // from the GUI thread: once the bytes pushed before it are handled, the
    // worker reports a port error and ends, as a serial port that hangs up.
    void HangUp();

protected:
    // Once the worker is gone, the bytes not yet taken are dropped.
    void ReleasePort() override;

private:
    void Run(std::stop_token stop);
    Bytes TakeReceived();

    RawWrite FRawWrite;
    std::mutex FReceiveGuard;
    Bytes FReceived;
    std::optional<AutoResetEvent> FReceive;
    std::atomic<bool> FHungUp = false;
};

}  // namespace qv8

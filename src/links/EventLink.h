#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>

#include "LinkLower.h"
#include "qv8/platform/sys/AutoResetEvent.h"

namespace qv8 {

// The lower half of a link that owns no device (USB, network): frames go out
// through the owner's raw write on the worker thread, and received bytes are
// pushed in by the owner on the GUI thread.
//
// Pushed bytes are queued, not overwritten by a later push, up to a backlog
// as large as a serial port's input queue: a peer that sends faster than the
// frames can be handed on (a flood) loses its oldest bytes, and the memory
// stays flat. The worker hands the backlog on a slice at a time and, between
// slices, writes a frame made pending meanwhile, so the editor's frames go
// out while data keeps arriving, although the received bytes come first in
// the order of the worker's events.
class EventLink : public LinkLower {
public:
    using RawWrite = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
    // Received bytes kept for the worker at most.
    static constexpr std::size_t kReceiveBacklog = 4096;
    // Bytes handed to the assembler between two looks at the other events.
    static constexpr std::size_t kReceiveSlice = 256;

    EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, RawWrite rawWrite,
              std::uint8_t keepAliveAddress, LinkCore::Clock clock = {});
    ~EventLink() override;

    // Starts the worker; false when already open or it cannot be started.
    bool Open();
    // Received bytes, from the GUI thread; nothing when not open.
    void OnReceive(const std::uint8_t* bytes, std::size_t length);
    // The other end has gone (a TCP peer closed or reset the connection),
    // from the GUI thread: the bytes not yet handed on are dropped, and the
    // worker reports a port error and ends, as a serial port that hangs up.
    void HangUp();
    // Received bytes not yet handed to the assembler.
    std::size_t ReceiveBacklog() const;

protected:
    // Once the worker is gone, the bytes not yet taken are dropped.
    void ReleasePort() override;

private:
    struct Slice {
        Bytes bytes;
        bool afterGap = false;  // older bytes were dropped before these
    };

    void Run(std::stop_token stop);
    // Hands the backlog on; false when the link must end.
    bool ServeReceived(std::stop_token stop);
    Slice TakeReceived();

    RawWrite FRawWrite;
    mutable std::mutex FReceiveGuard;
    std::deque<std::uint8_t> FReceived;
    bool FGap = false;
    std::optional<AutoResetEvent> FReceive;
    std::atomic<bool> FHungUp = false;
};

}  // namespace qv8

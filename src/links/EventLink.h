#pragma once

#include <cstddef>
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
// Every byte pushed is handed to the assembler, in order; none is dropped.
// The memory stays bounded by back-pressure instead: once the bytes waiting
// for the worker reach a bound, the push says so, and the source holds its
// bytes back (a socket is not read, so TCP holds the peer back; the HID
// reader waits) until the room handler tells it that the worker has caught
// up. The worker hands the backlog on a slice at a time and, between slices,
// writes a frame made pending meanwhile, so the editor's frames go out while
// data keeps arriving.
class EventLink : public LinkLower {
public:
    using RawWrite = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
    // Received bytes waiting for the worker at which the source is held.
    static constexpr std::size_t kReceiveBacklog = 4096;
    // The waiting bytes at which a held source may go on.
    static constexpr std::size_t kReceiveResume = kReceiveBacklog / 2;
    // Bytes handed to the assembler between two looks at the other events.
    static constexpr std::size_t kReceiveSlice = 256;

    EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, RawWrite rawWrite,
              std::uint8_t keepAliveAddress, LinkCore::Clock clock = {});
    ~EventLink() override;

    // Starts the worker; false when already open or it cannot be started.
    bool Open();
    // Received bytes, from the GUI thread; nothing when not open. True while
    // there is room for more; false once the bytes waiting for the worker
    // have reached the bound: the source must then push nothing more until
    // the room handler has run. The bytes of this push are kept either way.
    bool OnReceive(const std::uint8_t* bytes, std::size_t length);
    // Runs on the GUI thread after a push found no room, once the worker has
    // taken the waiting bytes down to kReceiveResume, or when the link
    // closes. It may run after the link is gone, so it must guard what it
    // uses. Set from the GUI thread.
    void SetRoomHandler(std::function<void()> onRoom);
    // The other end has gone (a TCP peer closed or reset the connection, or
    // no longer takes what is written), from the GUI thread: once every byte
    // pushed before it has been handed on, the worker reports a port error
    // and ends, as a serial port that hangs up.
    void HangUp();
    // How to see whether the source holds received bytes it has not pushed
    // yet (a socket not yet read, an input report read from the HID device
    // but not yet handed to the GUI thread): a reply time-out while it does,
    // or while pushed bytes still wait for the worker, is the program being
    // behind, not the device being silent, and does not count. Asked on the
    // worker thread; set from the GUI thread.
    void SetSourceCheck(std::function<bool()> holdsUnreadBytes);
    // Received bytes not yet handed to the assembler.
    std::size_t ReceiveBacklog() const;

protected:
    // Once the worker is gone, the bytes not yet taken are dropped and a held
    // source is let go.
    void ReleasePort() override;

private:
    struct Slice {
        Bytes bytes;
        bool hungUp = false;  // nothing is left, and the other end has gone
    };

    void Run(std::stop_token stop);
    // Hands the backlog on; false when the link must end.
    bool ServeReceived(std::stop_token stop);
    Slice TakeReceived();
    // Pushed bytes wait for the worker, or the source holds some unread.
    bool InputWaiting() const;
    // Lets a held source go on; FReceiveGuard held.
    void ReleaseSource();

    RawWrite FRawWrite;
    std::optional<AutoResetEvent> FReceive;
    // The received bytes and the source's state, shared by the GUI thread's
    // pushes and the worker's takes.
    mutable std::mutex FReceiveGuard;
    std::deque<std::uint8_t> FReceived;
    bool FHungUp = false;
    bool FSourceHeld = false;
    std::function<void()> FOnRoom;
    std::function<bool()> FSourceHoldsBytes;
};

}  // namespace qv8

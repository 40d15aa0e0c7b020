#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "protocol/LCmd.h"
#include "sim/SimIo.h"

namespace qv8::test {

// A TCP peer on 127.0.0.1 that is no device: once a client has connected it
// writes its pattern over and over, as fast as the connection takes it,
// until told to stop or to close, and it counts the frames it receives by
// their command code. One client; the port is picked by the system.
class MisbehavingPeer {
public:
    explicit MisbehavingPeer(Bytes pattern);
    ~MisbehavingPeer();
    MisbehavingPeer(const MisbehavingPeer&) = delete;
    MisbehavingPeer& operator=(const MisbehavingPeer&) = delete;

    std::uint16_t Port() const { return FPort; }
    // Frames with this command code received so far.
    std::size_t Received(std::uint8_t code) const;
    std::size_t BytesSent() const { return FSent.load(); }
    // Stops writing; the connection stays.
    void StopSending();
    // Closes the connection (the client sees the peer gone).
    void Close();

private:
    void Run();
    void Serve(int fd);

    const Bytes FPattern;
    sim::UniqueFd FListener;
    sim::WakeEvent FWake;
    std::uint16_t FPort = 0;
    std::atomic<bool> FSending{true};
    std::atomic<bool> FClosing{false};
    std::atomic<bool> FStopping{false};
    std::atomic<std::size_t> FSent{0};
    mutable std::mutex FMutex;
    std::map<std::uint8_t, std::size_t> FReceived;
    std::thread FThread;  // last: it goes first
};

}  // namespace qv8::test

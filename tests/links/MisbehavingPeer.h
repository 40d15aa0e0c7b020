#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "protocol/LCmd.h"
#include "sim/SimFrameAssembler.h"
#include "sim/SimIo.h"

namespace qv8::test {

// A receive buffer that a peer which stops reading soon fills. Not the
// smallest the system gives: there, the system drops segments it has already
// offered room for, and with them the acknowledgements that the peer's own
// answers wait for; on a loaded machine the answers then come only at the
// retransmission time-out, seconds apart and further each time.
constexpr int kSmallReceiveBuffer = 8192;

// What a peer does once a client has connected.
struct PeerScript {
    // Written over and over, as fast as the connection takes it (a flood).
    Bytes flood;
    // Written in answer to every frame received.
    Bytes answer;
    // Written once, right behind the first answer (an unsolicited burst).
    Bytes afterFirstAnswer;
    // Each write carries 1 to this many bytes, the sizes drawn from a fixed seed.
    std::size_t largestWrite = 65536;
    // The connection is closed this long after the first answer (and what
    // followed it) has been written.
    std::optional<std::chrono::milliseconds> closeAfterFirstAnswer;
    // The socket's receive buffer (SO_RCVBUF); the system's default without.
    std::optional<int> receiveBuffer;
    // Nothing is read until StartReading.
    bool readsOnlyOnceTold = false;
};

// A TCP peer on 127.0.0.1 that is no device: it follows its script, and it
// counts the frames it receives by their command code. One client; the port
// is picked by the system.
class MisbehavingPeer {
public:
    explicit MisbehavingPeer(PeerScript script);
    // Floods the client with pattern.
    explicit MisbehavingPeer(Bytes pattern) : MisbehavingPeer(Flooding(std::move(pattern))) {}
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
    // Reads from now on (see readsOnlyOnceTold).
    void StartReading();
    // Writes bytes once, behind what is due.
    void Write(const Bytes& bytes);
    // Every byte read so far, in order.
    Bytes BytesReceived() const;
    // True once the peer has closed the connection.
    bool Closed() const { return FClosed.load(); }

private:
    static PeerScript Flooding(Bytes pattern) {
        PeerScript script;
        script.flood = std::move(pattern);
        return script;
    }
    void Run();
    void Serve(int fd);
    // Takes the frames received; false when the client has gone.
    bool ReadFrames(int fd);
    // Writes the next piece of what is due; false on a write error.
    bool WriteSome(int fd);
    // Milliseconds the next poll may wait: -1 without a close due.
    int PollTimeoutMs() const;

    const PeerScript FScript;
    sim::UniqueFd FListener;
    sim::WakeEvent FWake;
    std::uint16_t FPort = 0;
    std::atomic<bool> FSending{true};
    std::atomic<bool> FClosing{false};
    std::atomic<bool> FStopping{false};
    std::atomic<bool> FClosed{false};
    std::atomic<bool> FReading;
    std::atomic<std::size_t> FSent{0};
    mutable std::mutex FMutex;
    std::map<std::uint8_t, std::size_t> FReceived;
    Bytes FBytesReceived;
    Bytes FToWrite;  // from Write, not yet taken by the peer thread

    // Peer thread only.
    sim::SimFrameAssembler FFrames;
    Bytes FOutgoing;
    std::size_t FOutgoingOffset = 0;      // into FOutgoing, of the next byte to write
    std::size_t FFloodOffset = 0;         // into the flood pattern
    std::optional<std::size_t> FBurstEnd;  // FOutgoing offset after the first answer and its burst
    std::optional<std::chrono::steady_clock::time_point> FCloseAt;
    std::uint32_t FRandom = 12345;

    std::thread FThread;  // last: it goes first
};

}  // namespace qv8::test

#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/LCmd.h"
#include "qv8/platform/sys/TcpClient.h"

namespace qv8 {

// What a non-blocking socket has not yet taken of the frames written to it.
// A frame the socket takes only in part has its rest kept, and every later
// frame waits behind it, so the other end never reads a frame cut short and
// followed by the next. Bounded: a frame that would take what waits past
// kBound is refused whole. Not thread-safe: its owner guards it together
// with the socket.
class SocketOutput {
public:
    static constexpr std::size_t kBound = 4096;

    enum class Result {
        Sent,     // the socket took it all
        Waiting,  // some of it waits for the socket to take more
        Refused,  // not taken: it would not fit behind what waits
        Failed,   // the socket failed (and closed); nothing waits any more
    };

    // Sends what waits, then the frame behind it.
    Result Write(TcpClient& socket, const std::uint8_t* bytes, std::size_t length);
    // Sends what waits; true while some still waits.
    bool Flush(TcpClient& socket);
    std::size_t Size() const { return FWaiting.size(); }
    void Clear() { FWaiting.clear(); }

private:
    Bytes FWaiting;
};

}  // namespace qv8

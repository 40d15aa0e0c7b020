/*
 * Passes frames to a non-blocking socket in order and keeps the unsent rest, which goes out ahead
 * of any later frame.
 */
#include "SocketOutput.h"

namespace qv8 {

SocketOutput::Result SocketOutput::Write(TcpClient& socket, const std::uint8_t* bytes, std::size_t length) {
    if (Flush(socket)) {
        // With 4000 bytes waiting, a frame of 96 still fits and one of 97 is refused.
        if (FWaiting.size() + length > kBound) return Result::Refused;
        FWaiting.insert(FWaiting.end(), bytes, bytes + length);
        return Result::Waiting;
    }
    // Flush also returns false when the socket failed, so the state is checked before sending.
    if (socket.GetState() != TcpClient::State::Connected) return Result::Failed;
    const long sent = socket.Send(bytes, length);
    if (sent < 0) return Result::Failed;
    const auto taken = static_cast<std::size_t>(sent);
    if (taken == length) return Result::Sent;
    FWaiting.assign(bytes + taken, bytes + length);
    return Result::Waiting;
}

bool SocketOutput::Flush(TcpClient& socket) {
    if (FWaiting.empty()) return false;
    const long sent = socket.Send(FWaiting.data(), FWaiting.size());
    if (sent < 0) {
        // The rest of a cut frame is of no use once its connection has failed.
        FWaiting.clear();
        return false;
    }
    FWaiting.erase(FWaiting.begin(), FWaiting.begin() + sent);
    return !FWaiting.empty();
}

}  // namespace qv8

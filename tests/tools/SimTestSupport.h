#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimDevice.h"
#include "sim/SimFrame.h"

namespace qv8::sim::test {

// Generous: the tests must pass on a loaded two-core machine.
inline constexpr int kWaitMs = 10000;

// A command frame as the editor writes it: from address 0.
inline Bytes Request(std::uint8_t command, Bytes payload = {}, std::uint8_t receiver = kDeviceAddress) {
    return EncodeFrame({kEditorAddress, receiver, command, std::move(payload)});
}

// A clock that only moves when told.
struct FakeClock {
    std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
    SimClock Function() {
        return [this] { return now; };
    }
    void Advance(std::chrono::milliseconds ms) { now += ms; }
};

// Writes everything; false on an error.
inline bool WriteAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kWaitMs) <= 0) return false;
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until count bytes arrived, the peer closed or the wait ran out.
inline Bytes ReadBytes(int fd, std::size_t count, int timeoutMs = kWaitMs) {
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        std::uint8_t buffer[512];
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

// Reads one whole frame: the header tells how long it is.
inline Bytes ReadFrame(int fd) {
    Bytes frame = ReadBytes(fd, 5);
    if (frame.size() < 5) return frame;
    const Bytes rest = ReadBytes(fd, frame[4] + kFrameOverhead - 5);
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

// True when the peer closed the link within the wait (end of file or an error).
inline bool SeesHangUp(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) <= 0) return false;
        std::uint8_t buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
    }
    return false;
}

}  // namespace qv8::sim::test

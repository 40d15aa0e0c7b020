#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <system_error>

#include "SimDevice.h"

namespace qv8::sim {

// The errno of the failed call as an exception.
std::system_error SystemError(const char* what);

// Owns a file descriptor.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : FFd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : FFd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int FFd = -1;
};

// An eventfd that wakes a polling thread: to stop it, or because the device
// has queued a write.
class WakeEvent {
public:
    WakeEvent();
    void Signal();
    void Clear();
    int Fd() const { return FFd.Get(); }

private:
    UniqueFd FFd;
};

// Serves one open link (a pty master or a connected socket) for a device:
// received bytes go to the device, its writes go out when due, and a hang-up
// it asks for ends the service. One thread, one poll; no busy waiting.
class SimConnection {
public:
    enum class End { Stopped, PeerClosed, HungUp };

    SimConnection(SimDevice& device, WakeEvent& wake, const std::atomic<bool>& stopping)
        : FDevice(device), FWake(wake), FStopping(stopping) {}

    // isSocket: writes use send() without SIGPIPE.
    End Serve(int fd, bool isSocket);

private:
    void TakeDueWrites();
    bool ReadOnce(int fd);                  // false when the peer is gone
    bool WriteQueued(int fd, bool isSocket);  // false on a write error
    int PollTimeoutMs() const;

    SimDevice& FDevice;
    WakeEvent& FWake;
    const std::atomic<bool>& FStopping;
    std::deque<Bytes> FOutgoing;  // each entry is one write call
    std::size_t FWritten = 0;     // bytes of the front entry already written
    bool FHangUpDue = false;
};

}  // namespace qv8::sim

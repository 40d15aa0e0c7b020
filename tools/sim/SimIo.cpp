/*
 * Runs one link between a file descriptor and the simulated device on a single polling thread.
 * Each round of the loop looks at the stop flag, collects the device's due writes, sends what the
 * link accepts and then sleeps in poll until input, output space, a wake-up or the next due write.
 * Received bytes go straight to the device, whose answers come back through the queue of due
 * writes.
 */
#include "SimIo.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>

namespace qv8::sim {

// Reads errno itself, so it has to be called before anything else can change errno.
std::system_error SystemError(const char* what) { return std::system_error(errno, std::generic_category(), what); }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
}

int UniqueFd::Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
}

void UniqueFd::Reset(int fd) {
    if (FFd >= 0) ::close(FFd);
    FFd = fd;
}

// Non-blocking, so Clear returns at once when no signal is pending.
WakeEvent::WakeEvent() : FFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!FFd) throw SystemError("eventfd");
}

void WakeEvent::Signal() {
    const std::uint64_t one = 1;
    // A full counter already means "wake up"; nothing else can go wrong here.
    [[maybe_unused]] const ssize_t n = ::write(FFd.Get(), &one, sizeof one);
}

void WakeEvent::Clear() {
    // One read sets the counter back to zero, so several signals collapse into one wake-up.
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(FFd.Get(), &count, sizeof count);
}

SimConnection::End SimConnection::Serve(int fd, bool isSocket) {
    // Leftovers of an earlier link must not reach the new one.
    FOutgoing.clear();
    FWritten = 0;
    FHangUpDue = false;
    for (;;) {
        if (FStopping.load()) return End::Stopped;
        TakeDueWrites();
        if (!WriteQueued(fd, isSocket)) return End::PeerClosed;
        // The hang-up waits until everything queued before it has been written.
        if (FHangUpDue && FOutgoing.empty()) return End::HungUp;

        pollfd fds[2] = {{FWake.Fd(), POLLIN, 0}, {fd, POLLIN, 0}};
        // POLLOUT is asked for only with data waiting; an idle writable link would otherwise end
        // every poll at once.
        if (!FOutgoing.empty()) fds[1].events |= POLLOUT;
        if (::poll(fds, 2, PollTimeoutMs()) < 0) {
            if (errno == EINTR) continue;
            return End::PeerClosed;
        }
        // Cleared before the next round looks at the stop flag and the due writes, so a signal
        // that comes later wakes the next poll.
        if (fds[0].revents != 0) FWake.Clear();
        // A hang-up also goes through ReadOnce, so bytes still buffered reach the device before
        // the end is reported.
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0 && !ReadOnce(fd)) return End::PeerClosed;
    }
}

void SimConnection::TakeDueWrites() {
    for (SimWrite& write : FDevice.TakeDueWrites()) {
        if (FHangUpDue) continue;  // nothing goes out after the hang-up
        if (write.hangUp) {
            FHangUpDue = true;
        } else if (!write.bytes.empty()) {
            FOutgoing.push_back(std::move(write.bytes));
        }
    }
}

bool SimConnection::ReadOnce(int fd) {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            FDevice.Receive(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

bool SimConnection::WriteQueued(int fd, bool isSocket) {
    while (!FOutgoing.empty()) {
        const Bytes& front = FOutgoing.front();
        const std::uint8_t* data = front.data() + FWritten;
        const std::size_t size = front.size() - FWritten;
        const ssize_t n = isSocket ? ::send(fd, data, size, MSG_NOSIGNAL) : ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK;  // wait for POLLOUT
        }
        FWritten += static_cast<std::size_t>(n);
        if (FWritten == front.size()) {
            FOutgoing.pop_front();
            FWritten = 0;
        }
    }
    return true;
}

int SimConnection::PollTimeoutMs() const {
    const std::optional<std::chrono::nanoseconds> wait = FDevice.TimeUntilNextWrite();
    // Without a pending write, poll sleeps until the link or the wake event stirs.
    if (!wait) return -1;
    if (*wait <= std::chrono::nanoseconds::zero()) return 0;
    // Rounded up, so the write is due when the poll returns.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace qv8::sim

#include "qv8/platform/sys/AutoResetEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <system_error>
#include <vector>

namespace qv8 {

AutoResetEvent::AutoResetEvent() : FFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (FFd < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

AutoResetEvent::~AutoResetEvent() { close(FFd); }

void AutoResetEvent::Set() {
    const std::uint64_t one = 1;
    // EAGAIN would mean the counter is near 2^64: the event is set already.
    while (write(FFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool AutoResetEvent::TryConsume() {
    std::uint64_t count = 0;
    ssize_t n;
    while ((n = read(FFd, &count, sizeof count)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof count);
}

namespace {

using Clock = std::chrono::steady_clock;

// The poll timeout for what is left until the deadline, rounded up so that a
// wait never ends before its time.
int RemainingPollTimeout(bool unlimited, Clock::time_point deadline) {
    if (unlimited) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

WaitResult Signalled(std::size_t index) { return {WaitResult::Kind::Signalled, index, 0}; }
WaitResult Failed(int error) { return {WaitResult::Kind::Failed, 0, error}; }

}  // namespace

WaitResult WaitForAny(std::initializer_list<AutoResetEvent*> events, std::chrono::milliseconds timeout) {
    const bool unlimited = timeout.count() < 0;
    const Clock::time_point deadline = unlimited ? Clock::time_point::max() : Clock::now() + timeout;
    std::vector<pollfd> fds;
    fds.reserve(events.size());
    for (const AutoResetEvent* event : events) fds.push_back({event->Fd(), POLLIN, 0});

    for (;;) {
        const int ready = poll(fds.data(), fds.size(), RemainingPollTimeout(unlimited, deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Failed(errno);
        }
        if (ready == 0) {
            if (RemainingPollTimeout(unlimited, deadline) == 0) return {WaitResult::Kind::Timeout, 0, 0};
            continue;  // woke a little early on a coarse clock
        }
        std::size_t index = 0;
        for (AutoResetEvent* event : events) {
            const short revents = fds[index].revents;
            if (revents & POLLNVAL) return Failed(EBADF);
            // Another waiter may have taken it since poll looked: then wait on.
            if ((revents & POLLIN) && event->TryConsume()) return Signalled(index);
            ++index;
        }
    }
}

}  // namespace qv8

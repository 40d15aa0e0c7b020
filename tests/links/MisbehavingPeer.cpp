#include "MisbehavingPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "sim/SimFrameAssembler.h"

namespace qv8::test {

MisbehavingPeer::MisbehavingPeer(Bytes pattern) : FPattern(std::move(pattern)) {
    FListener.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!FListener) throw sim::SystemError("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(FListener.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(FListener.Get(), 1) != 0 ||
        ::getsockname(FListener.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw sim::SystemError("listen on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] { Run(); });
}

MisbehavingPeer::~MisbehavingPeer() {
    FStopping = true;
    FWake.Signal();
    FThread.join();
}

std::size_t MisbehavingPeer::Received(std::uint8_t code) const {
    std::lock_guard lock(FMutex);
    const auto it = FReceived.find(code);
    return it == FReceived.end() ? 0 : it->second;
}

void MisbehavingPeer::StopSending() {
    FSending = false;
    FWake.Signal();
}

void MisbehavingPeer::Close() {
    FClosing = true;
    FWake.Signal();
}

void MisbehavingPeer::Run() {
    while (!FStopping) {
        pollfd fds[] = {{FListener.Get(), POLLIN, 0}, {FWake.Fd(), POLLIN, 0}};
        ::poll(fds, 2, -1);
        FWake.Clear();
        if (fds[0].revents == 0) continue;
        sim::UniqueFd client(::accept4(FListener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client) continue;
        Serve(client.Get());
        return;
    }
}

void MisbehavingPeer::Serve(int fd) {
    sim::SimFrameAssembler frames;
    std::size_t offset = 0;  // into the pattern
    while (!FStopping && !FClosing) {
        const short out = FSending ? POLLOUT : 0;
        pollfd fds[] = {{fd, static_cast<short>(POLLIN | out), 0}, {FWake.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        FWake.Clear();
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            std::uint8_t buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0) return;
            if (n > 0) {
                std::lock_guard lock(FMutex);
                for (const Bytes& frame : frames.Push(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)))) {
                    if (frame.size() > 5) ++FReceived[frame[5]];
                }
            }
        }
        if (FSending && (fds[0].revents & POLLOUT) != 0) {
            // Whole patterns in one write, starting where the last one stopped.
            Bytes chunk(FPattern.begin() + static_cast<std::ptrdiff_t>(offset), FPattern.end());
            while (chunk.size() < 65536) chunk.insert(chunk.end(), FPattern.begin(), FPattern.end());
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;
            if (n > 0) {
                FSent += static_cast<std::size_t>(n);
                offset = (offset + static_cast<std::size_t>(n)) % FPattern.size();
            }
        }
    }
}

}  // namespace qv8::test

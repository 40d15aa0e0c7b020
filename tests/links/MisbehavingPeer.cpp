#include "MisbehavingPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>


namespace qv8::test {

namespace {

constexpr std::size_t kFloodChunk = 65536;
constexpr int kSendBuffer = 32768;

}  // namespace

MisbehavingPeer::MisbehavingPeer(PeerScript script) : FScript(std::move(script)), FReading(!FScript.readsOnlyOnceTold) {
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
    // Taken over by the accepted socket; set before the connection is made,
    // so that the window it offers is small from the start.
    if (FScript.receiveBuffer) {
        ::setsockopt(FListener.Get(), SOL_SOCKET, SO_RCVBUF, &*FScript.receiveBuffer, sizeof *FScript.receiveBuffer);
    }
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

void MisbehavingPeer::StartReading() {
    FReading = true;
    FWake.Signal();
}

void MisbehavingPeer::Write(const Bytes& bytes) {
    {
        std::lock_guard lock(FMutex);
        FToWrite.insert(FToWrite.end(), bytes.begin(), bytes.end());
    }
    FWake.Signal();
}

Bytes MisbehavingPeer::BytesReceived() const {
    std::lock_guard lock(FMutex);
    return FBytesReceived;
}

void MisbehavingPeer::Run() {
    while (!FStopping) {
        pollfd fds[] = {{FListener.Get(), POLLIN, 0}, {FWake.Fd(), POLLIN, 0}};
        ::poll(fds, 2, -1);
        FWake.Clear();
        if (fds[0].revents == 0) continue;
        sim::UniqueFd client(::accept4(FListener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client) continue;
        // Each write leaves as it is made, so the client reads it as a piece of its own.
        const int on = 1;
        ::setsockopt(client.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A send buffer of a device's size rather than the megabytes the
        // system grows on loopback: what the peer has written before it
        // closes is handed on before the link reports the close.
        const int sendBuffer = kSendBuffer;
        ::setsockopt(client.Get(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        Serve(client.Get());
        FClosed = true;  // the client socket closes on the way out
        return;
    }
}

void MisbehavingPeer::Serve(int fd) {
    while (!FStopping && !FClosing) {
        if (FCloseAt && std::chrono::steady_clock::now() >= *FCloseAt) {
            // What the client sent last is read first: closed unread, it
            // would turn the orderly close into a reset.
            ReadFrames(fd);
            return;
        }
        {
            std::lock_guard lock(FMutex);
            FOutgoing.insert(FOutgoing.end(), FToWrite.begin(), FToWrite.end());
            FToWrite.clear();
        }
        const bool due = FSending && (!FScript.flood.empty() || FOutgoingOffset < FOutgoing.size());
        const bool reading = FReading;
        const short events = static_cast<short>((reading ? POLLIN : 0) | (due ? POLLOUT : 0));
        pollfd fds[] = {{fd, events, 0}, {FWake.Fd(), POLLIN, 0}};
        // Not looked at while neither reading nor writing: a hang-up would
        // wake the poll at once, again and again.
        pollfd* first = events != 0 ? &fds[0] : &fds[1];
        if (::poll(first, static_cast<nfds_t>(&fds[2] - first), PollTimeoutMs()) < 0 && errno != EINTR) return;
        FWake.Clear();
        if (reading && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !ReadFrames(fd)) return;
        if (due && (fds[0].revents & POLLOUT) != 0 && !WriteSome(fd)) return;
    }
}

bool MisbehavingPeer::ReadFrames(int fd) {
    std::uint8_t buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    std::lock_guard lock(FMutex);
    FBytesReceived.insert(FBytesReceived.end(), buffer, buffer + n);
    for (const Bytes& frame : FFrames.Push(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)))) {
        if (frame.size() > 5) ++FReceived[frame[5]];
        if (FScript.answer.empty()) continue;
        FOutgoing.insert(FOutgoing.end(), FScript.answer.begin(), FScript.answer.end());
        if (FBurstEnd) continue;
        FOutgoing.insert(FOutgoing.end(), FScript.afterFirstAnswer.begin(), FScript.afterFirstAnswer.end());
        FBurstEnd = FOutgoing.size();
    }
    return true;
}

bool MisbehavingPeer::WriteSome(int fd) {
    if (!FScript.flood.empty()) {
        // Whole patterns in one write, starting where the last one stopped.
        const Bytes& pattern = FScript.flood;
        FOutgoing.assign(pattern.begin() + static_cast<std::ptrdiff_t>(FFloodOffset), pattern.end());
        while (FOutgoing.size() < kFloodChunk) FOutgoing.insert(FOutgoing.end(), pattern.begin(), pattern.end());
        FOutgoingOffset = 0;
    }
    // A small generator of its own: the same sizes on every run.
    FRandom = FRandom * 1103515245u + 12345u;
    const std::size_t left = FOutgoing.size() - FOutgoingOffset;
    const std::size_t size = std::min(left, 1 + (FRandom >> 8) % FScript.largestWrite);
    const ssize_t n = ::send(fd, FOutgoing.data() + FOutgoingOffset, size, MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    const auto sent = static_cast<std::size_t>(n);
    FSent += sent;
    FOutgoingOffset += sent;
    if (!FScript.flood.empty()) FFloodOffset = (FFloodOffset + sent) % FScript.flood.size();
    if (FBurstEnd && !FCloseAt && FOutgoingOffset >= *FBurstEnd && FScript.closeAfterFirstAnswer) {
        FCloseAt = std::chrono::steady_clock::now() + *FScript.closeAfterFirstAnswer;
    }
    return true;
}

int MisbehavingPeer::PollTimeoutMs() const {
    if (!FCloseAt) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*FCloseAt - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

}  // namespace qv8::test

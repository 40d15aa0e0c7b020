/*
 * Runs one non-blocking IPv4 connection as a small state machine. Connect moves it from Closed to
 * Connecting, or straight to Connected; FinishConnect settles a pending attempt, and Send and
 * Receive work only once Connected. Socket errors after that go through Fail, which closes the
 * descriptor and keeps the reason, so a failed client can be used again by calling Connect.
 */
#include "qv8/platform/sys/TcpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv8 {

namespace {

std::string Describe(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

TcpClient::~TcpClient() { Close(); }

bool TcpClient::Connect(const std::string& ipv4, std::uint16_t port) {
    Close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, ipv4.c_str(), &address.sin_addr) != 1) {
        FError = "invalid IPv4 address \"" + ipv4 + "\"";
        return false;
    }
    FRemote = ipv4;
    FPeerClosed = false;
    FFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FFd < 0) {
        FError = Describe("cannot create a socket", errno);
        return false;
    }
    // Frames are small and each waits for its reply: send them at once.
    const int on = 1;
    // Turns off Nagle's algorithm, which could hold a small frame back until earlier data is
    // acknowledged.
    setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    FError.clear();
    if (connect(FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        FState = State::Connected;
    } else if (errno == EINPROGRESS || errno == EINTR) {
        FState = State::Connecting;  // an interrupted connect goes on in the background
    } else {
        Fail(Describe("cannot connect to " + ipv4, errno));
        return false;
    }
    return true;
}

bool TcpClient::FinishConnect() {
    if (FState != State::Connecting) return FState == State::Connected;
    pollfd fd{FFd, POLLOUT, 0};
    // The zero timeout only asks for the current state and never waits.
    if (poll(&fd, 1, 0) == 0) return false;  // not decided yet
    int error = 0;
    socklen_t length = sizeof error;
    // Writable means only that the attempt has ended; SO_ERROR tells how, with 0 for success.
    if (getsockopt(FFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
        Fail(Describe("cannot connect to " + FRemote, error));
        return false;
    }
    FState = State::Connected;
    return true;
}

long TcpClient::Receive(std::uint8_t* buffer, std::size_t capacity) {
    if (FState != State::Connected) return -1;
    if (capacity == 0) return 0;
    for (;;) {
        const ssize_t n = recv(FFd, buffer, capacity, 0);
        if (n > 0) return static_cast<long>(n);
        if (n == 0) {
            Fail("the connection was closed by the other side");
            // Set after Fail, which leaves this flag alone; Connect is what resets it.
            FPeerClosed = true;
            return -1;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        // Saved first, because the close inside Fail may change errno before the ECONNRESET test.
        const int error = errno;
        Fail(Describe("receive failed", error));
        FPeerClosed = error == ECONNRESET;
        return -1;
    }
}

bool TcpClient::InputWaiting() const {
    if (FState != State::Connected) return false;
    pollfd fd{FFd, POLLIN, 0};
    // poll reports POLLHUP and POLLERR even though only POLLIN is requested, so any revents counts
    // as something for Receive to pick up.
    return poll(&fd, 1, 0) > 0 && fd.revents != 0;
}

long TcpClient::Send(const std::uint8_t* bytes, std::size_t count) {
    if (FState != State::Connected) return -1;
    for (;;) {
        // No SIGPIPE when the other side has gone: the error comes back here.
        const ssize_t n = send(FFd, bytes, count, MSG_NOSIGNAL);
        // May be a partial count: if 60 of 100 bytes are taken, the caller must offer the other 40
        // again.
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        Fail(Describe("send failed", errno));
        return -1;
    }
}

void TcpClient::Close() {
    if (FFd >= 0) close(FFd);
    FFd = -1;
    FState = State::Closed;
}

void TcpClient::Fail(const std::string& error) {
    // Close does not touch FError, so the reason outlives the socket.
    Close();
    FError = error;
}

}  // namespace qv8

/*
 * Listens on a TCP address and serves the simulated device to one client at a time on a background
 * thread. The constructor opens the listener, and Run then alternates between Accept and
 * SimConnection::Serve until it is stopped or accepting fails. FWake interrupts the waiting, both
 * for device activity and for Stop, and FStopping tells the two apart.
 */
#include "TcpServer.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace qv8::sim {

namespace {

// getaddrinfo returns its own codes rather than errno values, so the text comes from gai_strerror
// under a generic error code.
std::system_error ResolveError(int code, const std::string& host) {
    return std::system_error(std::make_error_code(std::errc::invalid_argument),
                             "cannot resolve " + host + ": " + ::gai_strerror(code));
}

}  // namespace

TcpServer::TcpServer(SimDevice& device, const std::string& host, std::uint16_t port) : FDevice(device) {
    // Done before the thread starts, so a failure reaches the caller as an exception and the bound
    // host and port are already set.
    Listen(host, port);
    FDevice.SetWakeCallback([this] { FWake.Signal(); });
    FThread = std::thread(&TcpServer::Run, this);
}

TcpServer::~TcpServer() { Stop(); }

void TcpServer::Stop() {
    // The flag goes up before the signal, so the woken thread finds it set.
    FStopping = true;
    FWake.Signal();
    if (FThread.joinable()) FThread.join();
    // Cleared only after the join; the callback captures this and must not outlive the server.
    FDevice.SetWakeCallback(nullptr);
}

void TcpServer::Listen(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        throw ResolveError(rc, host);
    }
    // Reported if no address yields a more specific error.
    int lastErrno = EADDRNOTAVAIL;
    for (addrinfo* ai = found; ai != nullptr && !FListener; ai = ai->ai_next) {
        UniqueFd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
        const int on = 1;
        if (fd && ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
            ::bind(fd.Get(), ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd.Get(), 4) == 0) {
            FListener = std::move(fd);
        } else {
            lastErrno = errno;
        }
    }
    ::freeaddrinfo(found);
    if (!FListener) {
        // Put back because freeaddrinfo may have changed errno.
        errno = lastErrno;
        throw SystemError(("listen on " + host).c_str());
    }

    // Asks the socket for its real address: with port 0 the system has picked one.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(FListener.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        throw SystemError("getsockname");
    }
    char name[NI_MAXHOST];
    char serv[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&bound), length, name, sizeof name, serv, sizeof serv,
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        throw SystemError("getnameinfo");
    }
    FHost = name;
    FPort = static_cast<std::uint16_t>(std::stoi(serv));
}

UniqueFd TcpServer::Accept() {
    while (!FStopping.load()) {
        pollfd fds[2] = {{FWake.Fd(), POLLIN, 0}, {FListener.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (fds[0].revents != 0) {
            // Cleared before the device is called, so a signal arriving meanwhile wakes the next
            // poll.
            FWake.Clear();
            FDevice.OnLinkClosed();  // nobody to write to: unsolicited replies are lost
        }
        if (fds[1].revents == 0) continue;
        UniqueFd client(::accept4(FListener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client) {
            // A client that gave up before we took it is no reason to stop; running
            // out of descriptors is, as retrying would only spin.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED || errno == EINTR || errno == EPROTO) {
                continue;
            }
            return {};
        }
        // Without Nagle's delay, small replies go out at once.
        const int on = 1;
        ::setsockopt(client.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return client;
    }
    return {};
}

void TcpServer::Run() {
    SimConnection connection(FDevice, FWake, FStopping);
    for (;;) {
        UniqueFd client = Accept();
        if (!client) return;
        const SimConnection::End end = connection.Serve(client.Get(), true);
        // The socket is let go before the device hears that the link is closed.
        client.Reset();
        FDevice.OnLinkClosed();
        if (end == SimConnection::End::Stopped) return;
    }
}

}  // namespace qv8::sim

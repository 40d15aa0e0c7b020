/*
 * Exercises TcpClient against real sockets on the loopback interface. A small listener takes a
 * port the kernel picks; a helper connects the client, waits out a pending connect and accepts the
 * server end, whose plain descriptor the test then writes to, resets or closes. Before reading
 * expected data the tests wait in poll, because the client itself does not wait. Return values are
 * checked along with the client's state and error text.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "qv8/platform/sys/TcpClient.h"

namespace qv8 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A socket bound to a free loopback port; listening or not.
class LoopbackSocket {
public:
    // The address keeps port 0, so bind lets the kernel choose a free one and getsockname then
    // reads which. The parameter hides the function of the same name, hence ::listen.
    explicit LoopbackSocket(bool listen) : FFd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(FFd, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        if (listen) ::listen(FFd, 1);
    }
    ~LoopbackSocket() { close(FFd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    std::uint16_t Port() const { return FPort; }
    // Blocks until a connection is there; the caller owns the returned descriptor and closes it.
    int Accept() const { return accept(FFd, nullptr, nullptr); }

private:
    int FFd;
    std::uint16_t FPort = 0;
};

// True also for an error or hang-up, which poll reports unasked. A refused connect ends a wait for
// POLLOUT this way.
bool WaitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, 2000) == 1;
}

// Connects the client to the listener and returns the server's end.
int ConnectPair(TcpClient& client, const LoopbackSocket& listener) {
    if (!client.Connect("127.0.0.1", listener.Port())) return -1;
    // Connect may finish at once or leave the attempt under way. In the second case the socket
    // turns writable when the outcome is known, and FinishConnect tells which it was. Accept
    // blocks, so it is called once the connection stands.
    if (client.GetState() == TcpClient::State::Connecting) {
        if (!WaitFor(client.Fd(), POLLOUT) || !client.FinishConnect()) return -1;
    }
    return listener.Accept();
}

TEST(TcpClient, ConnectsAndCarriesBytesBothWays) {
    LoopbackSocket listener(true);
    TcpClient client;
    const int server = ConnectPair(client, listener);
    ASSERT_GE(server, 0) << client.Error();
    EXPECT_EQ(client.GetState(), TcpClient::State::Connected);
    EXPECT_EQ(client.RemoteAddress(), "127.0.0.1");
    EXPECT_TRUE(client.FinishConnect()) << "a second call keeps the connection";

    std::uint8_t buffer[64];
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), 0) << "nothing there yet, no waiting";
    EXPECT_FALSE(client.InputWaiting());

    const Bytes frame{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x00, 0x10, 0x03};
    ASSERT_EQ(client.Send(frame.data(), frame.size()), static_cast<long>(frame.size()));
    ASSERT_TRUE(WaitFor(server, POLLIN));
    EXPECT_EQ(recv(server, buffer, sizeof buffer, 0), static_cast<ssize_t>(frame.size()));
    EXPECT_EQ(Bytes(buffer, buffer + frame.size()), frame);

    const Bytes reply{0x10, 0x02, 0x01, 0x00, 0x00, 0x11, 0x03};
    ASSERT_EQ(send(server, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
    ASSERT_TRUE(WaitFor(client.Fd(), POLLIN));
    EXPECT_TRUE(client.InputWaiting());
    EXPECT_TRUE(client.InputWaiting()) << "looking reads nothing";
    ASSERT_EQ(client.Receive(buffer, sizeof buffer), static_cast<long>(reply.size()));
    EXPECT_EQ(Bytes(buffer, buffer + reply.size()), reply);
    EXPECT_FALSE(client.InputWaiting());
    close(server);
}

TEST(TcpClient, PeerCloseEndsTheConnection) {
    LoopbackSocket listener(true);
    TcpClient client;
    const int server = ConnectPair(client, listener);
    ASSERT_GE(server, 0) << client.Error();
    const std::uint8_t last[] = {7, 8};
    send(server, last, sizeof last, 0);
    close(server);

    std::uint8_t buffer[16];
    ASSERT_TRUE(WaitFor(client.Fd(), POLLIN));
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), 2) << "bytes sent before the close still arrive";
    // End of stream makes a socket readable as well, so the wait succeeds with no bytes left.
    // Receive turns it into -1, since 0 means that nothing is there yet.
    ASSERT_TRUE(WaitFor(client.Fd(), POLLIN));
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
    EXPECT_EQ(client.Fd(), -1);
    EXPECT_FALSE(client.Error().empty());
    EXPECT_TRUE(client.PeerClosed());
    EXPECT_EQ(client.Send(last, sizeof last), -1);
}

TEST(TcpClient, PeerResetEndsTheConnectionAsAClose) {
    LoopbackSocket listener(true);
    TcpClient client;
    const int server = ConnectPair(client, listener);
    ASSERT_GE(server, 0) << client.Error();
    EXPECT_FALSE(client.PeerClosed());
    // A zero linger time makes the close a reset.
    const linger resetOnClose{1, 0};
    // This must be set before the close. The client's next read then fails with a reset where the
    // test before sees end of stream; PeerClosed has to hold for both.
    setsockopt(server, SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
    close(server);

    std::uint8_t buffer[16];
    ASSERT_TRUE(WaitFor(client.Fd(), POLLIN));
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), -1);
    EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
    EXPECT_TRUE(client.PeerClosed()) << client.Error();

    // A new connection starts with no close seen.
    const int again = ConnectPair(client, listener);
    ASSERT_GE(again, 0) << client.Error();
    EXPECT_FALSE(client.PeerClosed());
    close(again);
}

TEST(TcpClient, RefusedConnectFailsAndCloses) {
    std::uint16_t closedPort;
    {
        // Bound and never listening, then closed at the end of the block: nothing answers on the
        // port number that is left.
        LoopbackSocket bound(false);
        closedPort = bound.Port();
    }
    TcpClient client;
    // The refusal may come from Connect already or later from FinishConnect; both ways must end in
    // the same state and message.
    bool connected = client.Connect("127.0.0.1", closedPort);
    if (connected && client.GetState() == TcpClient::State::Connecting) {
        ASSERT_TRUE(WaitFor(client.Fd(), POLLOUT));
        connected = client.FinishConnect();
    }
    EXPECT_FALSE(connected);
    EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
    EXPECT_EQ(client.Fd(), -1);
    EXPECT_EQ(client.Error(), "cannot connect to 127.0.0.1: Connection refused");
    EXPECT_FALSE(client.PeerClosed()) << "a refused connect is no lost connection";
    std::uint8_t buffer[4];
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), -1);
}

TEST(TcpClient, InvalidAddressIsRefusedBeforeAnySocket) {
    // The address must be four decimal parts and nothing else: 256 is out of range, the last entry
    // has a trailing space, and localhost is not looked up.
    for (const char* address : {"", "192.168.2", "192.168.2.256", "localhost", "::1", "1.2.3.4 "}) {
        TcpClient client;
        EXPECT_FALSE(client.Connect(address, 5000)) << address;
        EXPECT_EQ(client.Error(), std::string("invalid IPv4 address \"") + address + "\"");
        EXPECT_EQ(client.Fd(), -1);
        EXPECT_EQ(client.GetState(), TcpClient::State::Closed);
    }
}

TEST(TcpClient, ReconnectReplacesTheEarlierConnection) {
    LoopbackSocket first(true), second(true);
    TcpClient client;
    const int firstServer = ConnectPair(client, first);
    ASSERT_GE(firstServer, 0) << client.Error();
    const int secondServer = ConnectPair(client, second);
    ASSERT_GE(secondServer, 0) << client.Error();

    std::uint8_t byte = 0;
    // End of stream wakes this wait, and recv returning 0 means an orderly close by the other
    // side. The test does not close the client itself, so the second Connect must have done it.
    ASSERT_TRUE(WaitFor(firstServer, POLLIN));
    EXPECT_EQ(recv(firstServer, &byte, 1, 0), 0) << "the first connection was closed";
    close(firstServer);
    close(secondServer);
}

}  // namespace
}  // namespace qv8

/*
 * Exercises TcpServer through real loopback sockets with a SimDevice behind it. Tests connect to
 * the port that the server picked, send request frames and compare the replies, with faults
 * injected into the device beforehand where a delay, a split or a hang-up is wanted. The server
 * handles one client at a time, so several tests depend on when a connection is really being
 * served and not merely established.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "SimTestSupport.h"
#include "sim/TcpServer.h"

namespace qv8::sim {
namespace {

using test::ReadFrame;
using test::Request;

// Returns an empty UniqueFd if the connection fails, which the callers test before use.
UniqueFd Connect(std::uint16_t port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
    return fd;
}

Bytes TcpReply(std::uint8_t code, Bytes payload) { return EncodeFrame({kDeviceAddress, kEditorAddress, code, std::move(payload)}); }

class SimTcpTest : public ::testing::Test {
protected:
    // Declared before the server that refers to it, so it is destroyed after it.
    SimDevice FDevice;
    TcpServer FServer{FDevice, "127.0.0.1", 0};
};

TEST_F(SimTcpTest, ListensOnTheLoopbackPortItPicked) {
    EXPECT_EQ(FServer.Host(), "127.0.0.1");
    EXPECT_NE(FServer.Port(), 0);
    UniqueFd client = Connect(FServer.Port());
    ASSERT_TRUE(client);
    ASSERT_TRUE(test::WriteAll(client.Get(), Request(16)));
    EXPECT_EQ(ReadFrame(client.Get()), TcpReply(16, {}));
}

TEST_F(SimTcpTest, AnswersEveryFrameOfOneSegmentAndAFrameSplitOverSegments) {
    UniqueFd client = Connect(FServer.Port());
    ASSERT_TRUE(client);
    // Three requests go out in one write, and the replies must come back in the same order.
    Bytes burst = Request(16);
    for (const Bytes& f : {Request(82), Request(44)}) burst.insert(burst.end(), f.begin(), f.end());
    ASSERT_TRUE(test::WriteAll(client.Get(), burst));
    EXPECT_EQ(ReadFrame(client.Get()).at(5), 16);
    EXPECT_EQ(ReadFrame(client.Get()).at(5), 82);
    EXPECT_EQ(ReadFrame(client.Get()).at(5), 44);

    const Bytes page = Request(39, {4});
    // The first four bytes stop just before the length byte, so the server cannot yet know the
    // frame's size and has to keep them.
    ASSERT_TRUE(test::WriteAll(client.Get(), Bytes(page.begin(), page.begin() + 4)));
    ASSERT_TRUE(test::WriteAll(client.Get(), Bytes(page.begin() + 4, page.end())));
    EXPECT_EQ(ReadFrame(client.Get()).at(6), 4);
}

TEST_F(SimTcpTest, SplitReplyArrivesWholeAfterItsChunks) {
    // The reply has 18 bytes and the chunks cover 1 + 5 + 2 = 8, so the remaining ten must arrive
    // as well.
    FDevice.Inject(SimFault::Split({1, 5, 2}, std::chrono::milliseconds(5)).Always());
    UniqueFd client = Connect(FServer.Port());
    ASSERT_TRUE(client);
    ASSERT_TRUE(test::WriteAll(client.Get(), Request(82)));
    EXPECT_EQ(ReadFrame(client.Get()), TcpReply(82, {'Q', 'V', '-', '8', ' ', 'V', '0', '1', '0'}));
}

TEST_F(SimTcpTest, DelayedReplyComesNoSoonerThanItsDelay) {
    FDevice.Inject(SimFault::Delay(std::chrono::milliseconds(80)));
    UniqueFd client = Connect(FServer.Port());
    ASSERT_TRUE(client);
    // The clock starts before the request is sent, so the measured time includes the full delay.
    // Only a lower bound is checked, because scheduling can add to it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(test::WriteAll(client.Get(), Request(16)));
    EXPECT_EQ(ReadFrame(client.Get()), TcpReply(16, {}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
}

TEST_F(SimTcpTest, HangUpClosesTheConnectionAndTheNextClientIsServed) {
    // The fault fires once, which lets the second client send the same command and get its answer.
    FDevice.Inject(SimFault::HangUp().ForCommand(16));
    UniqueFd first = Connect(FServer.Port());
    ASSERT_TRUE(first);
    ASSERT_TRUE(test::WriteAll(first.Get(), Request(16)));
    EXPECT_TRUE(test::SeesHangUp(first.Get()));

    UniqueFd second = Connect(FServer.Port());
    ASSERT_TRUE(second);
    ASSERT_TRUE(test::WriteAll(second.Get(), Request(16)));
    EXPECT_EQ(ReadFrame(second.Get()), TcpReply(16, {}));
}

TEST_F(SimTcpTest, ServesOneClientAtATime) {
    UniqueFd first = Connect(FServer.Port());
    ASSERT_TRUE(first);
    ASSERT_TRUE(test::WriteAll(first.Get(), Request(16)));
    ASSERT_EQ(ReadFrame(first.Get()), TcpReply(16, {}));

    UniqueFd second = Connect(FServer.Port());  // waits in the backlog
    ASSERT_TRUE(second);
    // The system completes the connection without an accept, so this write succeeds and the
    // request waits in the socket buffer. No reply may come while the first client is connected.
    ASSERT_TRUE(test::WriteAll(second.Get(), Request(82)));
    EXPECT_TRUE(test::ReadBytes(second.Get(), 1, 200).empty());

    // Closing the first client frees the server, which then answers the request that is already
    // waiting.
    first.Reset();
    EXPECT_EQ(ReadFrame(second.Get()).at(5), 82);
}

TEST_F(SimTcpTest, UnsolicitedRepliesReachTheClient) {
    UniqueFd client = Connect(FServer.Port());
    ASSERT_TRUE(client);
    // A completed connect does not prove that the server has accepted. The exchange does, and
    // without it the unsolicited reply could be sent before there is a client to get it.
    ASSERT_TRUE(test::WriteAll(client.Get(), Request(16)));
    ASSERT_EQ(ReadFrame(client.Get()), TcpReply(16, {}));  // the client is being served now
    FDevice.SendInputColours(0x06);
    EXPECT_EQ(ReadFrame(client.Get()), TcpReply(66, {0x06}));
}

TEST(SimTcpSetup, RefusesAnAddressItCannotListenOn) {
    SimDevice device;
    // Names under .invalid are reserved and do not resolve.
    EXPECT_THROW(TcpServer(device, "no.such.host.invalid", 0), std::system_error);
    // This server has to stay alive through the next check, since it is what holds the port.
    TcpServer taken(device, "127.0.0.1", 0);
    SimDevice other;
    EXPECT_THROW(TcpServer(other, "127.0.0.1", taken.Port()), std::system_error);
}

TEST(SimTcpLifetime, StopsPromptlyWithAClientConnectedOrWaiting) {
    for (int i = 0; i < 50; ++i) {
        SimDevice device;
        device.Inject(SimFault::Delay(std::chrono::milliseconds(60000)));
        TcpServer server(device, "127.0.0.1", 0);
        // The connection can stand before the server accepts it, so a stop may meet the client in
        // either state.
        UniqueFd client = Connect(server.Port());
        ASSERT_TRUE(client);
        ASSERT_TRUE(test::WriteAll(client.Get(), Request(16)));
        // Odd rounds have no explicit stop and rely on the destructor, after the client has
        // closed.
        if (i % 2 == 0) server.Stop();
    }
}

}  // namespace
}  // namespace qv8::sim

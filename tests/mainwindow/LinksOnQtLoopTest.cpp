#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "../links/EndToEndSupport.h"
#include "../links/MisbehavingPeer.h"
#include "EventLoopWait.h"
#include "mainwindow/ClientSocketWatch.h"
#include "mainwindow/QtGuiThread.h"
#include "mainwindow/QtTimerFactory.h"
#include "protocol/Commands.h"
#include "sim/PtyServer.h"
#include "sim/TcpServer.h"

namespace qv8 {
namespace {

using namespace std::chrono_literals;
using test::RunLoopFor;
using test::RunLoopUntil;

// The links as the editor runs them: the send path and its transports on
// Qt's event loop (this test's thread), with the recording owner in the main
// window's place.
struct QtLinkRig {
    QtGuiThread gui;
    QtTimerFactory timers;
    test::RecordingOwner owner;
    test::RecordingTrace trace;
    std::unique_ptr<LinkSendPath> path;
    std::vector<std::thread::id> deliveredOn;

    explicit QtLinkRig(std::uint16_t tcpPort = kDeviceTcpPort)
        : path(std::make_unique<LinkSendPath>(gui, trace, tcpPort)) {
        owner.netWrite = [this](const std::uint8_t* b, std::size_t n) { path->NetWrite(b, n); };
        owner.onFrame = [this](const Bytes&) { deliveredOn.push_back(std::this_thread::get_id()); };
    }

    void Send(const LCmd& cmd) { path->SendCommand(cmd, kNoMerge, kFramed); }
    bool AwaitFrames(std::size_t count) {
        return RunLoopUntil([&] { return owner.Frames().size() >= count; });
    }
    std::uint8_t ReplyCode(std::size_t index) const { return LCmd(owner.Frames().at(index).bytes, kFramed).Command(); }
};

std::size_t CountReceived(const sim::SimDevice& device, std::uint8_t command) {
    std::size_t count = 0;
    for (const sim::SimLogEntry& entry : device.ReceivedFrames()) count += entry.frame.command == command ? 1 : 0;
    return count;
}

bool DeviceReceived(const sim::SimDevice& device, std::uint8_t command) { return CountReceived(device, command) > 0; }

class SerialLinkOnQtLoop : public ::testing::Test {
protected:
    void SetUp() override {
        FLister.path = FServer.Path();
        auto proc = std::make_unique<LCommProc>(FRig.owner, FRig.gui, FRig.timers, FLister);
        ASSERT_TRUE(proc->Open(1, LComm::kLinkBaudRate, 8, 0, 0));
        FRig.path->SetCommProc(std::move(proc));
    }

    sim::SimDevice FDevice;
    sim::PtyServer FServer{FDevice};
    test::OnePortLister FLister;
    QtLinkRig FRig;
};

TEST_F(SerialLinkOnQtLoop, RepliesAreDeliveredOnTheGuiThreadInOrder) {
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    FRig.Send(CM_MCS_CMD(1, Code::Identify));  // queued behind the scan
    FRig.Send(CM_MCS_CMD(1, Code::LockStatus));
    ASSERT_TRUE(FRig.AwaitFrames(3));
    EXPECT_EQ(FRig.ReplyCode(0), Code::Scan);
    EXPECT_EQ(FRig.ReplyCode(1), Code::Identify);
    EXPECT_EQ(FRig.ReplyCode(2), Code::LockStatus);
    for (const auto& id : FRig.deliveredOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(FRig.owner.Frames()[0].link, FRig.path->CommProc()->Id());
    EXPECT_TRUE(FRig.owner.Errors().empty());
}

TEST_F(SerialLinkOnQtLoop, AnUnansweredFrameIsResentThenReportedThroughAPostedError) {
    FRig.path->SetLinkTimeout(20);
    FDevice.Inject(sim::SimFault::Drop().Always());
    FRig.Send(CM_MCS_CMD(1, Code::Identify));
    // The error is posted once the last resend is written; the device logs
    // that frame when its own thread has read it, which may come later.
    ASSERT_TRUE(RunLoopUntil(
        [&] { return !FRig.owner.Errors().empty() && CountReceived(FDevice, Code::Identify) >= 3; }));
    EXPECT_EQ(FRig.owner.Errors()[0].code, LinkErrorCode::NoAnswer);
    EXPECT_EQ(FRig.owner.Errors().size(), 1u);
    EXPECT_EQ(CountReceived(FDevice, Code::Identify), 3u) << "the frame and its two resends";
}

TEST_F(SerialLinkOnQtLoop, TheKeepAliveRunsOnAQtTimer) {
    // Nothing is sent: the keep-alive frame can only come from the timer.
    ASSERT_TRUE(RunLoopUntil([&] { return DeviceReceived(FDevice, LinkCore::kKeepAliveCommand); }));
}

TEST_F(SerialLinkOnQtLoop, ClosingWhileAReplyWaitsForTheGuiThreadNeitherHangsNorDeliversIt) {
    // The loop does not run while the reply arrives, so the worker waits to
    // hand it over; closing the transport must release it.
    // Waiting for the device must not run the loop either: a loaded machine
    // could let the reply arrive and be delivered during that wait.
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (FDevice.ReceivedFrames().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(FDevice.ReceivedFrames().empty()) << "the device got the frame";
    std::this_thread::sleep_for(200ms);
    FRig.path->DropCommProc();
    RunLoopFor(50ms);
    EXPECT_TRUE(FRig.owner.Frames().empty());
}

// A loopback port on which nothing listens.
std::uint16_t ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class NetLinkOnQtLoop : public ::testing::Test {
protected:
    NetLinkOnQtLoop() {
        FSocket.OnConnect = [this] { ++FConnects; };
        FSocket.OnClose = [this] { ++FCloses; };
    }

    void Connect() {
        ASSERT_TRUE(FSocket.Activate("127.0.0.1"));
        ASSERT_TRUE(RunLoopUntil([&] { return FConnects == 1; }));
        auto proc = std::make_unique<LNetProc>(FRig.owner, FRig.gui, FRig.timers, kDeviceAddress);
        ASSERT_TRUE(proc->Open());
        FRig.path->SetNetProc(std::move(proc));
    }

    sim::SimDevice FDevice;
    sim::TcpServer FServer{FDevice, "127.0.0.1", 0};
    QtLinkRig FRig{FServer.Port()};
    ClientSocketWatch FSocket{*FRig.path};
    int FConnects = 0;
    int FCloses = 0;
};

TEST_F(NetLinkOnQtLoop, TheSocketConnectsAndItsRepliesReachTheOwner) {
    Connect();
    EXPECT_TRUE(FSocket.IsConnected());
    // Replies cut into short segments: every readable moment must be taken.
    FDevice.Inject(sim::SimFault::Split({1, 2, 3}, 2ms).Always());
    for (std::uint8_t page = 0; page < 5; ++page) FRig.Send(CM_MCS_CMD(1, Code::ReadPage, page));
    ASSERT_TRUE(FRig.AwaitFrames(5));
    for (std::uint8_t page = 0; page < 5; ++page) {
        const LCmd reply(FRig.owner.Frames()[page].bytes, kFramed);
        EXPECT_EQ(reply.Command(), Code::SelectSlot);
        EXPECT_EQ(reply.Payload().at(0), page);
    }
    for (const auto& id : FRig.deliveredOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(FCloses, 0);
}

TEST_F(NetLinkOnQtLoop, ThePeerHangingUpEndsTheWatch) {
    Connect();
    FRig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(FRig.AwaitFrames(1));
    FDevice.HangUp();
    ASSERT_TRUE(RunLoopUntil([&] { return FCloses == 1; }));
    EXPECT_FALSE(FSocket.IsConnected());
    RunLoopFor(30ms);
    EXPECT_EQ(FCloses, 1) << "a closed socket is no longer watched";
}

TEST_F(NetLinkOnQtLoop, DeactivatingStopsTheWatchAndClosesTheSocket) {
    Connect();
    FSocket.Deactivate();
    EXPECT_EQ(FRig.path->ClientSocketState(), TcpClient::State::Closed);
    RunLoopFor(30ms);
    EXPECT_EQ(FCloses, 0) << "closing it ourselves is no news";
    // And it connects again.
    ASSERT_TRUE(FSocket.Activate("127.0.0.1"));
    ASSERT_TRUE(RunLoopUntil([&] { return FConnects == 2; }));
}

// A peer that answers and sends a burst faster than its frames are handed
// on: the watch stops reading while the link is full and reads on once it
// has room, so every frame arrives, in order.
TEST(NetSocketOnQtLoop, EveryFrameOfABurstArrivesThroughTheWatch) {
    constexpr int kFrames = 1000;
    test::PeerScript script;
    script.answer = test::Reply(Code::Scan, {1});
    script.afterFirstAnswer = test::NumberedBurst(kFrames);
    script.largestWrite = 139;
    test::MisbehavingPeer peer(script);
    QtLinkRig rig(peer.Port());
    ClientSocketWatch socket(*rig.path);
    auto proc = std::make_unique<LNetProc>(rig.owner, rig.gui, rig.timers, kDeviceAddress);
    ASSERT_TRUE(proc->Open());
    rig.path->SetNetProc(std::move(proc));
    ASSERT_TRUE(socket.Activate("127.0.0.1"));
    ASSERT_TRUE(RunLoopUntil([&] { return socket.IsConnected(); }));

    rig.Send(CM_MCS_CMD(1, Code::Scan));
    ASSERT_TRUE(rig.AwaitFrames(kFrames + 1)) << rig.owner.Frames().size() << " frames handed on";
    const auto frames = rig.owner.Frames();
    EXPECT_EQ(rig.ReplyCode(0), Code::Scan);
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_EQ(frames[static_cast<std::size_t>(i) + 1].bytes, test::NumberedReply(static_cast<std::uint16_t>(i)));
    }
    socket.Deactivate();
}

// A peer that stops reading: the socket comes to take a frame only in part.
// The watch hands the socket's writable moments to the send path once the
// peer reads again, so the rest of that frame and the frames behind it
// reach the peer whole and in order.
TEST(NetSocketOnQtLoop, FramesTheSocketTookInPartReachTheWatchedSocketWhole) {
    test::PeerScript script;
    script.receiveBuffer = test::kSmallReceiveBuffer;
    script.readsOnlyOnceTold = true;
    test::MisbehavingPeer peer(script);
    QtLinkRig rig(peer.Port());
    ClientSocketWatch socket(*rig.path);
    ASSERT_TRUE(socket.Activate("127.0.0.1"));
    ASSERT_TRUE(RunLoopUntil([&] { return socket.IsConnected(); }));
    const int smallest = 1;
    ASSERT_EQ(::setsockopt(rig.path->ClientSocketFd(), SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest), 0);

    // Written as the network worker would, until some bytes wait, then a few more.
    const auto frame = [](int i) {
        return test::Frame(Code::Download, Bytes(52, static_cast<std::uint8_t>(i)));
    };
    Bytes sent;
    const auto write = [&](int i) {
        const Bytes f = frame(i);
        rig.path->NetWrite(f.data(), f.size());
        sent.insert(sent.end(), f.begin(), f.end());
    };
    int frames = 0;
    while (rig.path->ClientSocketSendBacklog() == 0 && frames < 1000) write(frames++);
    ASSERT_GT(rig.path->ClientSocketSendBacklog(), 0u) << "the socket took every frame";
    for (int k = 0; k < 10; ++k) write(frames++);

    peer.StartReading();
    ASSERT_TRUE(RunLoopUntil([&] { return peer.BytesReceived().size() >= sent.size(); }));
    EXPECT_EQ(peer.BytesReceived(), sent);
    EXPECT_EQ(rig.path->ClientSocketSendBacklog(), 0u);
    socket.Deactivate();
}

TEST(NetSocketOnQtLoop, AConnectNobodyAnswersEndsInClose) {
    QtLinkRig rig(ClosedLoopbackPort());
    ClientSocketWatch socket(*rig.path);
    int closes = 0;
    int connects = 0;
    socket.OnClose = [&] { ++closes; };
    socket.OnConnect = [&] { ++connects; };
    // Refused at once, or refused once the connect has been tried.
    if (socket.Activate("127.0.0.1")) {
        ASSERT_TRUE(RunLoopUntil([&] { return closes == 1; }));
    }
    EXPECT_EQ(connects, 0);
    EXPECT_FALSE(socket.IsConnected());
}

}  // namespace
}  // namespace qv8

/*
 * Drives PtyServer the way a serial client would: open the path it offers, write request frames
 * and compare the replies of the SimDevice behind it. The fixture owns both and records any new
 * path that the server announces. Faults injected into the device before a request make the server
 * hang up or hold back a reply. The lifetime test builds its own short-lived pairs to exercise
 * stopping.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "SimTestSupport.h"
#include "sim/PtyServer.h"

namespace qv8::sim {
namespace {

using test::ReadFrame;
using test::Request;

// A serial client of the pty, as the editor would open the port.
UniqueFd OpenPort(const std::string& path) {
    return UniqueFd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

Bytes Reply(std::uint8_t code, Bytes payload) { return EncodeFrame({kDeviceAddress, kEditorAddress, code, std::move(payload)}); }

class SimPtyTest : public ::testing::Test {
protected:
    // The device and the members used by the callback are declared before FServer, so they exist
    // before it starts and outlive it on destruction.
    SimDevice FDevice;
    std::mutex FMutex;
    std::condition_variable FPathChanged;
    std::string FNewPath;
    PtyServer FServer{FDevice, [this](const std::string& path) {
                          // The mutex guards FNewPath between this callback and the waiting test.
                          std::lock_guard lock(FMutex);
                          FNewPath = path;
                          FPathChanged.notify_all();
                      }};
};

TEST_F(SimPtyTest, RunsTheConnectSequenceOverThePort) {
    UniqueFd port = OpenPort(FServer.Path());
    ASSERT_TRUE(port) << FServer.Path();

    ASSERT_TRUE(test::WriteAll(port.Get(), Request(16)));
    EXPECT_EQ(ReadFrame(port.Get()), Reply(16, {}));
    ASSERT_TRUE(test::WriteAll(port.Get(), Request(82)));
    EXPECT_EQ(ReadFrame(port.Get()), Reply(82, {'Q', 'V', '-', '8', ' ', 'V', '0', '1', '0'}));
    for (const std::uint8_t command : std::initializer_list<std::uint8_t>{44, 34, 20}) {
        ASSERT_TRUE(test::WriteAll(port.Get(), Request(command)));
        // at() throws on a frame that is too short or empty, so a missing reply fails the test
        // instead of reading out of bounds.
        EXPECT_EQ(ReadFrame(port.Get()).at(5), command);
    }
    for (std::uint8_t slot = 0; slot < 16; ++slot) {
        ASSERT_TRUE(test::WriteAll(port.Get(), Request(41, {slot})));
        EXPECT_EQ(ReadFrame(port.Get()).at(6), slot);
    }
    for (std::uint8_t page = 0; page < 9; ++page) {
        ASSERT_TRUE(test::WriteAll(port.Get(), Request(39, {page})));
        const Bytes frame = ReadFrame(port.Get());
        // Nine bytes are framing and command. A payload is thus 51 bytes for pages 0 to 7 and 17
        // for page 8, in both cases including the page number.
        EXPECT_EQ(frame.size(), page < 8 ? 60u : 26u);
        EXPECT_EQ(frame.at(6), page);
    }
    // One scan, one identity, three further commands, 16 slots and 9 pages make 30 requests.
    EXPECT_EQ(FDevice.ReceivedFrames().size(), 30u);
}

TEST_F(SimPtyTest, PortIsRawSoControlBytesPassUnchanged) {
    UniqueFd port = OpenPort(FServer.Path());
    ASSERT_TRUE(port);
    // Carriage return, line feed, XON, XOFF, interrupt, end of file, erase, DEL.
    const Bytes control{0x0D, 0x0A, 0x11, 0x13, 0x03, 0x04, 0x7F, 0x08, 0x1A, 0x1C};
    // The third byte is the number of bytes that follow, here 10. Command 26 stores them and
    // command 25 reads them back, so they cross the port in both directions; a terminal in cooked
    // mode would translate, swallow or act on some of them.
    Bytes write{0, 0, static_cast<std::uint8_t>(control.size())};
    write.insert(write.end(), control.begin(), control.end());
    ASSERT_TRUE(test::WriteAll(port.Get(), Request(26, write)));
    EXPECT_EQ(ReadFrame(port.Get()), Reply(1, {26}));
    ASSERT_TRUE(test::WriteAll(port.Get(), Request(25, {0, 0, static_cast<std::uint8_t>(control.size())})));
    EXPECT_EQ(ReadFrame(port.Get()), Reply(25, control));
}

TEST_F(SimPtyTest, PortCanBeClosedAndOpenedAgain) {
    // Each round closes the port at its end, and the server must outlast that and keep serving.
    for (int round = 0; round < 3; ++round) {
        UniqueFd port = OpenPort(FServer.Path());
        ASSERT_TRUE(port);
        ASSERT_TRUE(test::WriteAll(port.Get(), Request(16)));
        EXPECT_EQ(ReadFrame(port.Get()), Reply(16, {})) << "round " << round;
    }
}

TEST_F(SimPtyTest, DeliversUnsolicitedReplies) {
    UniqueFd port = OpenPort(FServer.Path());
    ASSERT_TRUE(port);
    FDevice.SendCompressorLamps(0x01);
    EXPECT_EQ(ReadFrame(port.Get()), Reply(65, {0x01}));
}

TEST_F(SimPtyTest, HangUpClosesThePortAndOffersAFreshOne) {
    const std::string first = FServer.Path();
    UniqueFd port = OpenPort(first);
    ASSERT_TRUE(port);
    // The fault is used up by the first request 39, so the same request on the fresh port is
    // answered.
    FDevice.Inject(SimFault::HangUp().ForCommand(39));
    ASSERT_TRUE(test::WriteAll(port.Get(), Request(39, {0})));
    EXPECT_TRUE(test::SeesHangUp(port.Get()));

    std::string fresh;
    {
        std::unique_lock lock(FMutex);
        // The predicate covers a path announced before the wait begins, when the notification
        // would otherwise be missed.
        ASSERT_TRUE(FPathChanged.wait_for(lock, std::chrono::milliseconds(test::kWaitMs), [&] { return !FNewPath.empty(); }));
        fresh = FNewPath;
    }
    EXPECT_EQ(FServer.Path(), fresh);
    UniqueFd again = OpenPort(fresh);
    ASSERT_TRUE(again);
    ASSERT_TRUE(test::WriteAll(again.Get(), Request(39, {0})));
    // Request 39 is answered with command 36, not with its own number.
    EXPECT_EQ(ReadFrame(again.Get()).at(5), 36);
}

TEST(SimPtyLifetime, StopsPromptlyWhileAClientIsAttachedAndBytesAreWaiting) {
    // Many short lives: a stop that hangs, races or leaks shows up here (and under the sanitizers).
    for (int i = 0; i < 50; ++i) {
        SimDevice device;
        // A reply held back for a minute is pending when the server stops, so a stop that waited
        // for it would stall the loop.
        device.Inject(SimFault::Delay(std::chrono::milliseconds(60000)));
        PtyServer server(device);
        UniqueFd port = OpenPort(server.Path());
        ASSERT_TRUE(port);
        ASSERT_TRUE(test::WriteAll(port.Get(), Request(16)));
        // Even rounds stop with the port still open and then destroy a stopped server. Odd rounds
        // close the port first and leave the stop to the destructor.
        if (i % 2 == 0) server.Stop();
    }
}

}  // namespace
}  // namespace qv8::sim

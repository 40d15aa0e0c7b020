/*
 * Drives a SerialPort over a pseudo-terminal, so that a real terminal device is opened without any
 * hardware. The fixture holds the master end and gives the slave's path to the port; bytes written
 * at one end are read and compared at the other, with polling so that a lost byte ends in a failed
 * comparison and not in a hang. Two tests need no pty: one applies settings to a termios in
 * memory, the other opens paths that cannot work.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qv8/platform/sys/SerialPort.h"

namespace qv8 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The directory iterator holds a descriptor of its own while it lists, and that one is counted
// too. Compare two results; the extra one then cancels out.
std::size_t OpenDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A pseudo-terminal: the test holds the master, the port under test opens the
// slave path as if it were a device.
class SerialPortOnPty : public ::testing::Test {
protected:
    // The slave cannot be opened before grantpt and unlockpt have run. O_NONBLOCK keeps reads and
    // writes on the master from hanging a test.
    void SetUp() override {
        FMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(FMaster, 0);
        ASSERT_EQ(grantpt(FMaster), 0);
        ASSERT_EQ(unlockpt(FMaster), 0);
        FSlavePath = ptsname(FMaster);
    }
    void TearDown() override { CloseMaster(); }

    // Resetting the descriptor makes a second call harmless: ReportsAHangUp closes the master
    // itself and TearDown then runs this again.
    void CloseMaster() {
        if (FMaster >= 0) close(FMaster);
        FMaster = -1;
    }

    void WriteMaster(const Bytes& bytes) {
        ASSERT_EQ(write(FMaster, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads from the master until count bytes came or nothing comes for 1 s.
    Bytes ReadMaster(std::size_t count) {
        Bytes received;
        while (received.size() < count && WaitReadable(FMaster)) {
            std::uint8_t buffer[4096];
            const ssize_t n = read(FMaster, buffer, sizeof buffer);
            // An error or hang-up ends the loop with what has come so far. A read may also bring
            // more than count bytes, so surplus output fails the caller's comparison too.
            if (n <= 0) break;
            received.insert(received.end(), buffer, buffer + n);
        }
        return received;
    }

    static Bytes ReadPort(SerialPort& port, std::size_t count) {
        Bytes received;
        while (received.size() < count && WaitReadable(port.Fd())) {
            std::uint8_t buffer[4096];
            const long n = port.Read(buffer, sizeof buffer);
            if (n <= 0) break;
            received.insert(received.end(), buffer, buffer + n);
        }
        return received;
    }

    // A hang-up or error also makes poll return 1, so true means that a read will not wait, not
    // that bytes are there.
    static bool WaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 1000) == 1;
    }

    int FMaster = -1;
    std::string FSlavePath;
};

// Framing, control and line-editing characters, then every byte value: a
// port left cooked would translate CR/LF, act on XON/XOFF and ^C, or hold
// lines back.
Bytes RawModeProbe() {
    Bytes bytes{0x10, 0x02, 0x03, 0x11, 0x13, 0x0D, 0x0A};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never reach 256.
    // The probe ends up 7 + 256 = 263 bytes long.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

TEST_F(SerialPortOnPty, PassesEveryByteUnchangedBothWays) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {})) << port.Error();
    const Bytes probe = RawModeProbe();

    ASSERT_TRUE(port.Write(probe.data(), probe.size())) << port.Error();
    EXPECT_EQ(ReadMaster(probe.size()), probe);

    WriteMaster(probe);
    EXPECT_EQ(ReadPort(port, probe.size()), probe);
}

// A frame written just before the close is not taken back: the other end
// still reads it once the port is closed.
TEST_F(SerialPortOnPty, WhatWasWrittenBeforeTheCloseStillArrives) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {})) << port.Error();
    const Bytes frame{0x10, 0x02, 0x00, 0x01, 0x01, 0x33, 0x10, 0x03, 0x35};
    ASSERT_TRUE(port.Write(frame.data(), frame.size())) << port.Error();
    EXPECT_TRUE(port.WaitSent(std::chrono::milliseconds(100)));
    // The close must come before the read below; reading first would not show that closing leaves
    // sent bytes alone.
    port.Close();
    EXPECT_EQ(ReadMaster(frame.size()), frame);
}

TEST(SerialPort, SettingsMakeARawLineOfTheGivenFormat) {
    // twoStopBits stands for the CSTOPB flag, which also selects 1.5 stop bits at 5 data bits, so
    // the 1200 baud row expects true.
    struct Case {
        SerialSettings settings;
        speed_t speed;
        tcflag_t size;
        tcflag_t parity;
        bool twoStopBits;
    };
    const Case cases[] = {
        {{}, B115200, CS8, 0, false},
        {{9600, 7, Parity::Even, StopBits::Two}, B9600, CS7, PARENB, true},
        {{1200, 5, Parity::Odd, StopBits::OnePointFive}, B1200, CS5, PARENB | PARODD, true},
        {{921600, 6, Parity::None, StopBits::One}, B921600, CS6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.baudRate);
        // What a port may hold from its last user: a cooked line with flow control.
        termios tio{};
        tio.c_iflag = ICRNL | IXON | IXOFF | IXANY | INPCK | ISTRIP;
        tio.c_oflag = OPOST | ONLCR;
        tio.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
        tio.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL;
        ApplySerialSettings(tio, c.settings);

        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD), c.parity);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD | CRTSCTS), CLOCAL | CREAD);
        EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF | IXANY | INPCK | ISTRIP), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        // With VMIN 0 and VTIME 0 a read that finds nothing would return 0, the same as at end of
        // file; VMIN 1 keeps the two apart on a non-blocking descriptor.
        EXPECT_EQ(tio.c_cc[VMIN], 1);
        EXPECT_EQ(tio.c_cc[VTIME], 0);
    }
}

// A pty keeps the speed and stop bits but always reports 8 bits, no parity.
TEST_F(SerialPortOnPty, SetsTheLineOnTheDevice) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {9600, 8, Parity::None, StopBits::Two})) << port.Error();
    termios tio{};
    ASSERT_EQ(tcgetattr(port.Fd(), &tio), 0);
    EXPECT_EQ(port.BaudRate(), 9600u);
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), CLOCAL | CREAD);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
}

TEST_F(SerialPortOnPty, RefusesBadSettingsWithoutOpeningAnything) {
    struct Case {
        SerialSettings settings;
        const char* error;
    };
    // Data bits 4 and 9 lie just outside the range 5 to 8. The last row fails as a combination,
    // though both values are valid by themselves.
    const Case cases[] = {
        {{14400, 8, Parity::None, StopBits::One}, "unsupported baud rate 14400"},
        {{0, 8, Parity::None, StopBits::One}, "unsupported baud rate 0"},
        {{115200, 9, Parity::None, StopBits::One}, "unsupported data bits 9"},
        {{115200, 4, Parity::None, StopBits::One}, "unsupported data bits 4"},
        {{115200, 8, Parity::None, StopBits::OnePointFive}, "1.5 stop bits need 5 data bits"},
    };
    const std::size_t descriptors = OpenDescriptorCount();
    for (const Case& c : cases) {
        SerialPort port;
        EXPECT_FALSE(port.Open(FSlavePath, c.settings));
        EXPECT_EQ(port.Error(), c.error);
        EXPECT_FALSE(port.IsOpen());
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

TEST(SerialPort, OpenErrorsNameThePathAndReasonInPlainWords) {
    const std::size_t descriptors = OpenDescriptorCount();
    SerialPort port;
    EXPECT_FALSE(port.Open("/dev/ttyNoSuchPort7", {}));
    EXPECT_EQ(port.Error(), "cannot open /dev/ttyNoSuchPort7: No such file or directory");
    // /dev/null can be opened but is no terminal, so this refusal has another cause than the
    // first. The port object still lives at the count below, so no descriptor may wait for its
    // destructor.
    EXPECT_FALSE(port.Open("/dev/null", {}));
    EXPECT_EQ(port.Error(), "cannot open /dev/null: it is not a serial port");
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), descriptors);

    std::uint8_t byte = 0;
    EXPECT_FALSE(port.Write(&byte, 1));
    EXPECT_EQ(port.Read(&byte, 1), -1);
    EXPECT_EQ(port.BaudRate(), 0u);
}

// TIOCEXCL alone does not stop root, which the tests run as; the port's lock
// does, so the second open fails here whoever runs it.
TEST_F(SerialPortOnPty, IsExclusiveWhileOpen) {
    SerialPort first, second;
    ASSERT_TRUE(first.Open(FSlavePath, {})) << first.Error();
    EXPECT_FALSE(first.Open(FSlavePath, {}));
    EXPECT_EQ(first.Error(), "the port is already open");

    EXPECT_FALSE(second.Open(FSlavePath, {}));
    EXPECT_EQ(second.Error(), "cannot open " + FSlavePath + ": the port is in use by another program");
    const std::uint8_t byte = 0x42;
    EXPECT_TRUE(first.Write(&byte, 1)) << "the refused open must not disturb the open port";
    EXPECT_EQ(ReadMaster(1), Bytes{0x42});

    first.Close();
    EXPECT_FALSE(first.IsOpen());
    // The lock goes with Close, and an object whose open was refused can be used again.
    EXPECT_TRUE(second.Open(FSlavePath, {})) << second.Error();
}

TEST_F(SerialPortOnPty, ReadsNothingWithoutWaitingAndPurgesInput) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {})) << port.Error();
    std::uint8_t buffer[16];
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);

    WriteMaster({1, 2, 3});
    // Without this wait the purge could run before the bytes reach the port's input queue, and the
    // read after it might find them.
    ASSERT_TRUE(WaitReadable(port.Fd()));
    port.Purge();
    EXPECT_EQ(port.Read(buffer, sizeof buffer), 0);
    EXPECT_TRUE(port.IsOpen());
}

TEST_F(SerialPortOnPty, ReportsAHangUp) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {})) << port.Error();
    CloseMaster();

    pollfd p{port.Fd(), POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 1000), 1);
    EXPECT_NE(p.revents & POLLHUP, 0);
    std::uint8_t buffer[16];
    // A hang-up reads as -1, unlike the 0 that an open port gives when no data has come yet.
    EXPECT_EQ(port.Read(buffer, sizeof buffer), -1);
    EXPECT_FALSE(port.Error().empty());
    const std::uint8_t byte = 0x10;
    EXPECT_FALSE(port.Write(&byte, 1));
}

TEST_F(SerialPortOnPty, WriteWaitsForASlowReaderToDrain) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {})) << port.Error();
    // 256 KiB is far more than a pty buffers, so Write has to wait for the reader partway. The
    // factor 7 steps through all 256 byte values before repeating (i = 37 gives 259, stored as 3),
    // which makes lost or swapped bytes show.
    Bytes block(256 * 1024);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);

    Bytes received;
    // The reader has to be started before Write. received belongs to that thread until join, and
    // the checks come after it, since leaving the test with the thread unjoined would end the
    // program. ReadMaster gives up after 1 s of silence, so join returns even when Write fails.
    std::thread reader([&] { received = ReadMaster(block.size()); });
    const bool written = port.Write(block.data(), block.size());
    reader.join();
    EXPECT_TRUE(written) << port.Error();
    EXPECT_EQ(received, block);
}

TEST_F(SerialPortOnPty, WriteFailsWhenNothingDrainsThePort) {
    SerialPort port;
    ASSERT_TRUE(port.Open(FSlavePath, {})) << port.Error();
    // The master stays open but unread: the buffers fill, and Write must give up by its own time
    // limit and not through a hang-up.
    const Bytes block(1024 * 1024, 0x55);
    EXPECT_FALSE(port.Write(block.data(), block.size()));
    EXPECT_EQ(port.Error(), "write timed out: the port takes no data");
}

}  // namespace
}  // namespace qv8

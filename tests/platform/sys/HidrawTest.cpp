/*
 * Checks the hidraw helpers without a device: opening a missing node, reading with a timeout and a
 * wake descriptor, and sorting error numbers. Failures come back as negative errno values, a
 * timeout as 0 and data as its byte count. The read test is one sequence in which each step relies
 * on the state the last one left in the pipe and the eventfd.
 */
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "qv8/platform/sys/Hidraw.h"

namespace qv8 {
namespace {

TEST(HidrawTest, OpenOfAMissingNodeGivesTheError) {
    EXPECT_EQ(hidraw::Open("/dev/hidraw-does-not-exist", hidraw::Access::ReadWrite), -ENOENT);
}

// The timed read works on any descriptor; a pipe stands in for the node.
TEST(HidrawTest, ReadWithTimeoutAndWake) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(hidraw::ReadWithTimeout(fds[0], buffer, std::chrono::milliseconds(0), wake), 0);
    ASSERT_EQ(::write(fds[1], "abc", 3), 3);
    EXPECT_EQ(hidraw::ReadWithTimeout(fds[0], buffer, std::chrono::milliseconds(0), wake), 3);
    EXPECT_EQ(buffer[2], 'c');
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(wake, &one, sizeof one), 8);
    // The pipe is empty again and the timeout is unlimited, so only the wake descriptor can end
    // this read.
    EXPECT_EQ(hidraw::ReadWithTimeout(fds[0], buffer, std::chrono::milliseconds(-1), wake), -ECANCELED);
    ::close(fds[1]);  // the writer went away: like a device that vanished
    // Reading the eventfd sets its counter back to zero. Without this the wake would still be
    // pending, and the next read could report -ECANCELED instead of the lost device.
    std::uint64_t drained = 0;
    ASSERT_EQ(::read(wake, &drained, sizeof drained), 8);
    EXPECT_EQ(hidraw::ReadWithTimeout(fds[0], buffer, std::chrono::milliseconds(100), wake), -ENODEV);
    ::close(fds[0]);
    ::close(wake);
}

TEST(HidrawTest, WhichErrorsMeanTheDeviceIsGone) {
    for (int error : {ENODEV, EIO, ENXIO, ESHUTDOWN}) EXPECT_TRUE(hidraw::IsDeviceGone(error)) << error;
    // Zero, a retry, a refused access or a bad request says nothing about the device having left.
    for (int error : {0, EAGAIN, EACCES, EPROTO, EINVAL}) EXPECT_FALSE(hidraw::IsDeviceGone(error)) << error;
}

}  // namespace
}  // namespace qv8

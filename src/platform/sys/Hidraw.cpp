/*
 * Wraps the hidraw calls on descriptors that the caller holds, keeping no state between calls.
 * Open hands out a descriptor that the other functions take until Close. Transfers report failure
 * as a negative errno, while the queries give an empty optional instead. Reading waits in poll
 * first, so that a second descriptor can interrupt it.
 */
#include "qv8/platform/sys/Hidraw.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qv8::hidraw {
namespace {

// errno is read here, so no other call may come between the system call and this one.
long Result(long value) { return value >= 0 ? value : -errno; }

// The request must carry the same 256 as the buffer, since the kernel copies up to the length
// encoded in it.
std::optional<std::string> TextIoctl(int fd, unsigned long request) {
    char buffer[256] = {};
    if (::ioctl(fd, request, buffer) < 0) return std::nullopt;
    // A text cut to the buffer's length may arrive without its terminator.
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

}  // namespace

int Open(const std::string& path, Access access) {
    int mode = O_RDWR;
    if (access == Access::Read) mode = O_RDONLY;
    if (access == Access::Write) mode = O_WRONLY;
    // Non-blocking mode lets ReadWithTimeout get EAGAIN instead of hanging when poll's report has
    // already been taken.
    const int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

void Close(int fd) {
    if (fd >= 0) ::close(fd);
}

long ReadWithTimeout(int fd, std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout, int wakeFd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t count = wakeFd >= 0 ? 2 : 1;
    // The cap keeps the cast within int: 1 << 30 ms is about 12 days.
    const int wait = timeout.count() < 0 ? -1 : static_cast<int>(std::min<long long>(timeout.count(), 1 << 30));
    int ready = 0;
    do {
        ready = ::poll(fds, count, wait);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return -errno;
    if (ready == 0) return 0;
    // Checked before the device, so a wake-up wins over a waiting report. wakeFd is not drained
    // here: until its owner resets it, further calls return -ECANCELED too.
    if (count == 2 && (fds[1].revents & POLLIN) != 0) return -ECANCELED;
    // An error or hang-up counts as a lost device only when nothing is left to read.
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) return -ENODEV;
    const long n = ::read(fd, buffer.data(), buffer.size());
    // Another reader of the same descriptor took the report first; the caller sees this as a
    // timeout.
    if (n < 0 && errno == EAGAIN) return 0;
    return Result(n);
}

long Write(int fd, std::span<const std::uint8_t> data) {
    long n = 0;
    do {
        n = ::write(fd, data.data(), data.size());
    } while (n < 0 && errno == EINTR);
    return Result(n);
}

std::optional<RawInfo> GetRawInfo(int fd, int* error) {
    hidraw_devinfo info{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
        if (error != nullptr) *error = errno;
        return std::nullopt;
    }
    return RawInfo{info.bustype, static_cast<std::uint16_t>(info.vendor), static_cast<std::uint16_t>(info.product)};
}

std::optional<std::vector<std::uint8_t>> GetReportDescriptor(int fd) {
    int size = 0;
    // The upper bound also keeps the copy below inside the descriptor's fixed array.
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) return std::nullopt;
    hidraw_report_descriptor descriptor{};
    // The kernel takes the number of bytes to copy from this field, so it is set before the call.
    descriptor.size = static_cast<std::uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) return std::nullopt;
    return std::vector<std::uint8_t>(descriptor.value, descriptor.value + size);
}

std::optional<std::string> GetRawName(int fd) { return TextIoctl(fd, HIDIOCGRAWNAME(256)); }

std::optional<std::string> GetRawPhys(int fd) { return TextIoctl(fd, HIDIOCGRAWPHYS(256)); }

std::optional<std::string> GetRawUniq(int fd) {
#ifdef HIDIOCGRAWUNIQ
    return TextIoctl(fd, HIDIOCGRAWUNIQ(256));
#else
    (void)fd;
    return std::nullopt;
#endif
}

long GetFeature(int fd, std::span<std::uint8_t> buffer) {
    return Result(::ioctl(fd, HIDIOCGFEATURE(buffer.size()), buffer.data()));
}

long SetFeature(int fd, std::span<const std::uint8_t> buffer) {
    return Result(::ioctl(fd, HIDIOCSFEATURE(buffer.size()), buffer.data()));
}

long GetInputReport(int fd, std::span<std::uint8_t> buffer) {
#ifdef HIDIOCGINPUT
    return Result(::ioctl(fd, HIDIOCGINPUT(buffer.size()), buffer.data()));
#else
    (void)fd;
    (void)buffer;
    return -EOPNOTSUPP;
#endif
}

long SetOutputReport(int fd, std::span<const std::uint8_t> buffer) {
#ifdef HIDIOCSOUTPUT
    return Result(::ioctl(fd, HIDIOCSOUTPUT(buffer.size()), buffer.data()));
#else
    (void)fd;
    (void)buffer;
    return -EOPNOTSUPP;
#endif
}

// Takes a positive errno: a result of -ENODEV from the functions above must be negated first.
bool IsDeviceGone(int error) { return error == ENODEV || error == EIO || error == ENXIO || error == ESHUTDOWN; }

}  // namespace qv8::hidraw

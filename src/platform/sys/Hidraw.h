#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv8::hidraw {

// Thin wrappers over a hidraw device node. Each returns the byte count or
// the call's result when >= 0, and -errno on failure.

enum class Access { ReadWrite, Read, Write };

// Opens the node non-blocking and close-on-exec.
int Open(const std::string& path, Access access);
void Close(int fd);

// Waits at most timeout (negative: without limit) for the fd or for
// wakeFd (an eventfd, -1 for none) to become readable, then reads once.
// 0 with errno-free result means the wait timed out; -ECANCELED means wakeFd
// fired.
long ReadWithTimeout(int fd, std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout, int wakeFd);
long Write(int fd, std::span<const std::uint8_t> data);

struct RawInfo {
    std::uint32_t busType = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};
std::optional<RawInfo> GetRawInfo(int fd, int* error = nullptr);
std::optional<std::vector<std::uint8_t>> GetReportDescriptor(int fd);
std::optional<std::string> GetRawName(int fd);
std::optional<std::string> GetRawPhys(int fd);
std::optional<std::string> GetRawUniq(int fd);  // empty optional where the kernel lacks the call

// buffer[0] is the report id in both directions.
long GetFeature(int fd, std::span<std::uint8_t> buffer);
long SetFeature(int fd, std::span<const std::uint8_t> buffer);
// -EOPNOTSUPP where the kernel headers lack the calls.
long GetInputReport(int fd, std::span<std::uint8_t> buffer);
long SetOutputReport(int fd, std::span<const std::uint8_t> buffer);

// True for the errors that mean the device itself is gone.
bool IsDeviceGone(int error);

}  // namespace qv8::hidraw

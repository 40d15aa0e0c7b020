#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The simulator's own view of the wire format. It deliberately shares no code
// with the editor's frame classes, so a fault there cannot hide itself by
// being mirrored here.
namespace qv8::sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
// Start, addresses, length, end and check byte: a frame is LEN + 8 bytes.
inline constexpr std::size_t kFrameOverhead = 8;

// Addresses as the device sees them.
inline constexpr std::uint8_t kEditorAddress = 0;
inline constexpr std::uint8_t kDeviceAddress = 1;
inline constexpr std::uint8_t kNetworkModuleAddress = 253;
inline constexpr std::uint8_t kBroadcastAddress = 255;

struct SimFrame {
    std::uint8_t sender = 0;
    std::uint8_t receiver = 0;
    std::uint8_t command = 0;
    Bytes payload;
    bool operator==(const SimFrame&) const = default;
};

// 10 02 sender receiver LEN command payload 10 03 check, LEN = payload + 1,
// check = XOR of everything before it.
Bytes EncodeFrame(const SimFrame& frame);

// The XOR of all bytes.
std::uint8_t CheckByte(std::span<const std::uint8_t> bytes);

// A decoded frame and whether its check byte was right. Frames with a wrong
// check byte are still decoded: the caller decides what they are worth.
struct DecodedFrame {
    SimFrame frame;
    bool checkOk = false;
};

// Decodes exactly one frame: the buffer must start 10 02, carry a length byte
// of at least 1 that matches the buffer's size and end 10 03 before the check
// byte. Anything else yields nothing.
std::optional<DecodedFrame> DecodeFrame(std::span<const std::uint8_t> bytes);

}  // namespace qv8::sim

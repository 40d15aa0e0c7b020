/*
 * Converts between a SimFrame and its bytes on the wire, which end in an XOR check byte.
 */
#include "SimFrame.h"

namespace qv8::sim {

std::uint8_t CheckByte(std::span<const std::uint8_t> bytes) {
    std::uint8_t check = 0;
    for (std::uint8_t b : bytes) check ^= b;
    return check;
}

Bytes EncodeFrame(const SimFrame& frame) {
    Bytes bytes;
    bytes.reserve(frame.payload.size() + kFrameOverhead);
    // The length byte counts the command and the payload: 3 payload bytes give 4, and the whole
    // frame is 12 bytes long.
    bytes.insert(bytes.end(), {kDle, kStx, frame.sender, frame.receiver,
                               static_cast<std::uint8_t>(frame.payload.size() + 1), frame.command});
    bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
    bytes.insert(bytes.end(), {kDle, kEtx});
    bytes.push_back(CheckByte(bytes));
    return bytes;
}

std::optional<DecodedFrame> DecodeFrame(std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    // The size is tested first, so that the fixed positions read below exist.
    if (n < kFrameOverhead + 1 || bytes[0] != kDle || bytes[1] != kStx) return std::nullopt;
    const std::size_t length = bytes[4];
    if (length == 0 || length + kFrameOverhead != n) return std::nullopt;
    if (bytes[n - 3] != kDle || bytes[n - 2] != kEtx) return std::nullopt;

    DecodedFrame decoded;
    decoded.frame.sender = bytes[2];
    decoded.frame.receiver = bytes[3];
    decoded.frame.command = bytes[5];
    decoded.frame.payload.assign(bytes.begin() + 6, bytes.begin() + 6 + static_cast<std::ptrdiff_t>(length - 1));
    // A wrong check byte doesn't fail the decoding; the caller gets the frame with checkOk false.
    decoded.checkOk = CheckByte(bytes.first(n - 1)) == bytes[n - 1];
    return decoded;
}

}  // namespace qv8::sim

#include "LCmd.h"

#include <algorithm>

namespace qv8 {

std::uint8_t FrameCheck(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < count; ++i) check ^= bytes[i];
    return check;
}

LCmd::LCmd(std::uint8_t addr, std::uint8_t cmd) : FAddress(addr), FCommand(cmd) {}

LCmd::LCmd(const Bytes& bytes, std::uint8_t framed) {
    if (framed != kFramed) {
        FPayload = bytes;
        return;
    }
    const std::size_t n = bytes.size();
    if (n >= kFrameOverhead) {
        const std::size_t len = bytes[4];
        const bool framedWell = bytes[0] == kDle && bytes[1] == kStx && bytes[n - 3] == kDle && bytes[n - 2] == kEtx;
        // The length byte must agree with the buffer: a frame of LEN + 8 bytes
        // fits, and LEN counts the command byte, so it is at least 1.
        if (framedWell && len >= 1 && len + kFrameOverhead <= n) {
            FAddress = bytes[2];
            FCommand = bytes[5];
            FPayload.assign(bytes.begin() + 6, bytes.begin() + 6 + static_cast<std::ptrdiff_t>(len - 1));
            return;
        }
    }
    // Not a complete frame: keep what the buffer holds, but with address 0
    // so that the reply dispatch drops it.
    FAddress = kEditorAddress;
    if (n >= 1) FCommand = bytes[0];
    if (n > 6) {
        const std::size_t len = n >= 5 ? bytes[4] : 0;
        const std::size_t count = std::min(len > 0 ? len - 1 : 0, n - 6);
        FPayload.assign(bytes.begin() + 6, bytes.begin() + 6 + static_cast<std::ptrdiff_t>(count));
    }
}

void LCmd::AppendWord(std::uint16_t word) {
    FPayload.push_back(static_cast<std::uint8_t>(word & 0xFF));
    FPayload.push_back(static_cast<std::uint8_t>(word >> 8));
}

Bytes LCmd::ToBytes(std::uint8_t mode) const {
    if (mode == kPayloadOnly) return FPayload;
    if (mode != kFramed) return {};
    Bytes frame;
    frame.reserve(FPayload.size() + kFrameOverhead);
    frame.insert(frame.end(), {kDle, kStx, kEditorAddress, FAddress,
                               static_cast<std::uint8_t>(FPayload.size() + 1), FCommand});
    frame.insert(frame.end(), FPayload.begin(), FPayload.end());
    frame.push_back(kDle);
    frame.push_back(kEtx);
    frame.push_back(FrameCheck(frame.data(), frame.size()));
    return frame;
}

}  // namespace qv8

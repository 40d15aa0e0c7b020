#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qv8 {

using Bytes = std::vector<std::uint8_t>;

// Device addresses as they appear in a frame.
inline constexpr std::uint8_t kEditorAddress = 0;          // sender byte of every frame we write
inline constexpr std::uint8_t kDeviceAddress = 1;          // only replies from this sender are processed
inline constexpr std::uint8_t kNetworkModuleAddress = 253; // commands 176 and 184
inline constexpr std::uint8_t kAllDevicesAddress = 255;    // release after a wrong firmware version

// Frame layout: 10 02 sender receiver LEN command payload... 10 03 xor.
inline constexpr std::size_t kFrameOverhead = 8;           // a frame is LEN + 8 bytes
inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;

// ToBytes modes.
inline constexpr std::uint8_t kPayloadOnly = 0;
inline constexpr std::uint8_t kFramed = 1;

// A device command: the receiver (or, once parsed, the sender) address, the
// command code and the payload. The command classes only fill these fields.
class LCmd {
public:
    LCmd() = default;
    LCmd(std::uint8_t addr, std::uint8_t cmd);
    // Parses received bytes when framed is 1; any other value takes the
    // whole vector as the payload and leaves address and command as they are.
    // A buffer that is not a complete frame yields address 0, so the reply
    // dispatch (which only takes sender 1) drops it; nothing outside the
    // buffer is ever read.
    LCmd(const Bytes& bytes, std::uint8_t framed);
    virtual ~LCmd() = default;

    LCmd(const LCmd&) = default;
    LCmd& operator=(const LCmd&) = default;
    LCmd(LCmd&&) = default;
    LCmd& operator=(LCmd&&) = default;

    // Mode 0: the payload; mode 1: the whole frame; any other mode: nothing.
    Bytes ToBytes(std::uint8_t mode) const;

    std::uint8_t Address() const { return FAddress; }
    std::uint8_t Command() const { return FCommand; }
    const Bytes& Payload() const { return FPayload; }

protected:
    void Append(std::uint8_t byte) { FPayload.push_back(byte); }
    void AppendWord(std::uint16_t word);
    void AppendWords(std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t word : words) AppendWord(word);
    }

    std::uint8_t FAddress = 0;
    std::uint8_t FCommand = 0;
    Bytes FPayload;
};

// Exclusive OR of all bytes: the frame's check byte over everything before it.
std::uint8_t FrameCheck(const std::uint8_t* bytes, std::size_t count);

}  // namespace qv8

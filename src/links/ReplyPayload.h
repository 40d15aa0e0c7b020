#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv8 {

// The payload of a device reply, read through bounds-checked accessors: a
// byte the payload does not hold reads as 0, so no handler reads past its
// end, even for a reply whose length its command leaves open.
class ReplyPayload {
public:
    explicit ReplyPayload(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::uint8_t Byte(std::size_t index) const { return index < FBytes.size() ? FBytes[index] : 0; }
    std::size_t Size() const { return FBytes.size(); }
    std::span<const std::uint8_t> Bytes() const { return FBytes; }

    // N bytes from first on; those the payload does not hold are 0.
    template <std::size_t N>
    std::array<std::uint8_t, N> BytesAt(std::size_t first) const {
        std::array<std::uint8_t, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = Byte(first + i);
        return out;
    }

private:
    std::span<const std::uint8_t> FBytes;
};

}  // namespace qv8

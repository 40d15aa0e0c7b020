#pragma once

// Values written into a setting block by hand, as a damaged or hand-made
// file holds them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/ImageLayout.h"
#include "protocol/LCmd.h"

namespace qv8::test {

// A byte, or a little-endian word at offset and offset + 1, of a block.
struct BlockField {
    std::size_t offset = 0;
    std::uint16_t value = 0;
    bool word = false;
};

// Writes each field into bytes whose block starts at blockStart.
inline void WriteFields(Bytes& bytes, std::size_t blockStart, std::span<const BlockField> fields) {
    for (const BlockField& field : fields) {
        bytes[blockStart + field.offset] = LowByte(field.value);
        if (field.word) bytes[blockStart + field.offset + 1] = static_cast<std::uint8_t>(field.value >> 8);
    }
}

}  // namespace qv8::test

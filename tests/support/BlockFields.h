#pragma once

// Values written into a setting block by hand, as a damaged or hand-made
// file holds them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// Settings whose every value lies within the device's tables but break a
// rule of the window: a volume above its limiter (the window shows the
// limiter), a shelf or cut band above Q 3.00 (it shows 3.00). Block offsets.
struct WindowRuleBreak {
    const char* what;
    std::vector<BlockField> fields;
};

inline std::vector<WindowRuleBreak> WindowRuleBreaks() {
    return {
        {"microphone volume 100 with limiter 0", {{69, 100, true}, {71, 0, true}}},
        {"effect level 100 with limiter 10", {{401, 100, true}, {403, 10, true}}},
        {"music volume 61 with limiter 60", {{149, 61, true}, {151, 60, true}}},
        {"microphone band 3 low shelf at Q position 36", {{7 + 18 + 5, 1, false}, {7 + 18 + 4, 36, false}}},
        // Record byte 99 of a unit file's slot: the music band 1 Q.
        {"music band 1 high shelf at Q position 50", {{87 + 6 + 5, 2, false}, {87 + 6 + 4, 50, false}}},
        {"centre band 0 high cut at Q position 100", {{225 + 5, 4, false}, {225 + 4, 100, false}}},
        {"effect band 2 high shelf at Q position 60", {{341 + 12 + 5, 2, false}, {341 + 12 + 4, 60, false}}},
    };
}

}  // namespace qv8::test

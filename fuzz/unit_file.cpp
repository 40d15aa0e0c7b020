#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"

// Reads arbitrary bytes as a unit file for a download. A file that is taken
// must give each record either its bytes from the file, when the file holds
// the record whole, or the unused filler, never anything else; and every
// record the download would send must hold a setting block within the
// device's tables.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto contents = qv8::DecodeUnitFile(file);
    if (!contents) return 0;
    if (size < qv8::kUnitFileMinSize) __builtin_trap();
    if (!std::equal(contents->systemBlock.begin(), contents->systemBlock.end(), file.begin() + 16)) __builtin_trap();

    for (std::size_t k = 0; k < qv8::kSlotCount; ++k) {
        const auto& record = contents->records[k];
        const std::size_t offset = 38 + k * qv8::kUnitRecordStride;
        const bool whole = offset + qv8::kImageSize <= size;
        const bool matches = whole ? std::equal(record.begin(), record.end(), file.begin() + static_cast<std::ptrdiff_t>(offset))
                                   : std::all_of(record.begin(), record.end(),
                                                 [](std::uint8_t b) { return b == qv8::kUnusedRecordByte; });
        if (!matches) __builtin_trap();
        const std::span<const std::uint8_t, qv8::kBlockSize> block(record.data() + qv8::kRecordBlockOffset,
                                                                   qv8::kBlockSize);
        if (record[1] == qv8::kRecordInUse && !qv8::LUnitControl::BlockInRange(block, qv8::LUnitControl::Rules::Tables))
            __builtin_trap();
    }
    return 0;
}

#include "qv8/platform/BitmapFileLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace qv8 {

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kCoreHeaderSize = 12;
// The information headers: plain, version 4 and version 5. The picture
// decoder reads every other header size, OS/2 ones included, as the core
// header (16-bit signed width and height, no compression), so the check
// reads them so too.
constexpr std::uint32_t kInfoHeaderSizes[] = {40, 108, 124};
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

std::uint32_t Little(const QByteArray& bytes, qsizetype at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])} << (8 * i);
    return value;
}

// The declared pixels' layout, and where the header ends at the latest.
struct TDeclaredRows {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t BitsPerPixel = 0;
    std::int64_t HeaderEnd = 0;
};

template <typename Value, std::size_t Count>
bool OneOf(const Value (&values)[Count], std::int64_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// False when the header is too short or its rows are compressed.
bool ReadDeclaredRows(const QByteArray& bytes, std::uint32_t headerSize, TDeclaredRows& rows) {
    if (!OneOf(kInfoHeaderSizes, headerSize)) {
        if (bytes.size() < kFileHeaderSize + kCoreHeaderSize) return false;
        const auto width = static_cast<std::int16_t>(Little(bytes, 18, 2));
        const auto height = static_cast<std::int16_t>(Little(bytes, 20, 2));
        rows = {width, std::abs(height), Little(bytes, 24, 2), kFileHeaderSize + kCoreHeaderSize};
        return true;
    }
    if (bytes.size() < kFileHeaderSize + 20) return false;
    const std::uint32_t compression = Little(bytes, 30, 4);
    if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields) return false;
    rows = {static_cast<std::int32_t>(Little(bytes, 18, 4)),
            std::llabs(static_cast<std::int32_t>(Little(bytes, 22, 4))), Little(bytes, 28, 2),
            kFileHeaderSize + headerSize};
    return true;
}

}  // namespace

bool BitmapPixelsMissing(const QByteArray& bytes) {
    if (!bytes.startsWith("BM") || bytes.size() < kFileHeaderSize + 4) return false;
    const std::uint32_t headerSize = Little(bytes, 14, 4);
    TDeclaredRows rows;
    if (!ReadDeclaredRows(bytes, headerSize, rows)) return false;
    static constexpr std::int64_t kDepths[] = {1, 4, 8, 16, 24, 32};
    if (rows.Width <= 0 || rows.Height <= 0 || !OneOf(kDepths, rows.BitsPerPixel)) return false;
    const std::int64_t rowBits = rows.Width * rows.BitsPerPixel;
    const std::int64_t stride = (rowBits + 31) / 32 * 4;
    const std::int64_t start = std::min<std::int64_t>(Little(bytes, 10, 4), rows.HeaderEnd);
    const std::int64_t available = bytes.size() - start;
    // Rows before the last whole, the last without its padding; counted
    // row by row against what is there, so that sizes at the 32-bit limits
    // do not overflow.
    if (rows.Height - 1 > available / stride) return true;
    return stride * (rows.Height - 1) + (rowBits + 7) / 8 > available;
}

}  // namespace qv8

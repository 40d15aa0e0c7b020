/*
 * Reads a picture's width and height from the fixed places where JPEG, PNG, BMP, TIFF and GIF data
 * state them. HeaderSizeByExtension picks the reader by the file name's suffix, not by the
 * content, and the reader then checks the data itself. Numbers come through TReader as optionals,
 * so a reader tests for an empty one before it uses the value. Stated then turns the unsigned pair
 * into the int result.
 */
#include "qv8/widgets/gdiplus/ImageHeaderSize.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace qv8::gdiplus {

namespace {

// Bounds-checked reads; none past the end.
class TReader {
public:
    explicit TReader(const QByteArray& data) : FData(data) {}
    std::optional<std::uint32_t> Byte(qsizetype at) const {
        if (at < 0 || at >= FData.size()) return std::nullopt;
        return static_cast<std::uint8_t>(FData[at]);
    }
    std::optional<std::uint32_t> Big16(qsizetype at) const { return Combine(at, 2, true); }
    std::optional<std::uint32_t> Big32(qsizetype at) const { return Combine(at, 4, true); }
    std::optional<std::uint32_t> Little16(qsizetype at) const { return Combine(at, 2, false); }
    std::optional<std::uint32_t> Little32(qsizetype at) const { return Combine(at, 4, false); }

private:
    std::optional<std::uint32_t> Combine(qsizetype at, int count, bool bigEndian) const {
        // Subtracting count from the size, rather than adding it to at, keeps a huge offset from
        // overflowing. With fewer than count bytes of data the right side is negative and no
        // offset passes.
        if (at < 0 || at > FData.size() - count) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint32_t byte = static_cast<std::uint8_t>(FData[at + i]);
            // The bytes 01 02 give 0x0102 = 258 big-endian and 0x0201 = 513 little-endian.
            value |= bigEndian ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
        }
        return value;
    }
    // Held by reference, so the array must outlive the reader.
    const QByteArray& FData;
};

// A size past what an int holds is no picture anyone can decode.
TImageHeaderSize Stated(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kLargest = std::numeric_limits<int>::max();
    if (width > kLargest || height > kLargest) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

TImageHeaderSize JpegHeaderSize(const QByteArray& data) {
    const TReader reader(data);
    if (reader.Byte(0) != 0xFFu || reader.Byte(1) != 0xD8u) return {};
    qsizetype at = 2;
    auto marker = reader.Byte(at++);
    // On entry to each turn at lies one past the byte in marker. Any byte but 0xFF, or the end of
    // the data, ends the walk with 0 x 0.
    while (marker == 0xFFu) {
        marker = reader.Byte(at++);
        if (!marker) return {};
        if (*marker == 0xFF) continue;  // fill byte
        if (*marker == 0xC0 || *marker == 0xC1 || *marker == 0xC2) {
            // Here at is on the segment's two length bytes and one precision byte follows, then
            // the height before the width: 00 11 08 01 E0 02 80 is 640 wide and 480 high.
            const auto height = reader.Big16(at + 3);
            const auto width = reader.Big16(at + 5);
            if (!height || !width) return {};
            return Stated(*width, *height);
        }
        // These markers stand alone without a length field, so the next marker follows directly.
        if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) {
            marker = reader.Byte(at++);
            continue;
        }
        const auto length = reader.Big16(at);
        // A segment shorter than its own length field would walk backward.
        if (!length || *length < 2) return {};
        // The length counts its own two bytes: from at = 4, a length of 16 leads to the next
        // marker at 20.
        at += *length;
        marker = reader.Byte(at++);
    }
    return {};
}

TImageHeaderSize PngHeaderSize(const QByteArray& data) {
    if (!data.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) return {};
    const TReader reader(data);
    const auto width = reader.Big32(16);
    const auto height = reader.Big32(20);
    if (!width || !height) return {};
    return Stated(*width, *height);
}

TImageHeaderSize BmpHeaderSize(const QByteArray& data) {
    if (!data.startsWith("BM")) return {};
    const TReader reader(data);
    const auto width = reader.Little32(18);
    const auto height = reader.Little32(22);
    if (!width || !height) return {};
    // Widened to 64 bits first, as -2147483648 has no positive 32-bit counterpart; its magnitude
    // then fails the limit in Stated.
    const std::int64_t signedHeight = static_cast<std::int32_t>(*height);
    return Stated(*width, static_cast<std::uint32_t>(std::llabs(signedHeight)));
}

TImageHeaderSize TiffHeaderSize(const QByteArray& data) {
    const TReader reader(data);
    const auto directory = reader.Little32(4);
    if (!directory) return {};
    const auto count = reader.Little16(*directory);
    if (!count) return {};
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    for (std::uint32_t i = 0; i < *count && !(width && height); ++i) {
        // Entries of 12 bytes follow the two-byte count: for a directory at 8 they start at 10,
        // 22, 34.
        const qsizetype entry = static_cast<qsizetype>(*directory) + 2 + 12 * static_cast<qsizetype>(i);
        const auto tag = reader.Little16(entry);
        const auto value = reader.Little32(entry + 8);
        if (!tag || !value) return {};
        const auto magnitude = static_cast<std::uint32_t>(std::llabs(static_cast<std::int64_t>(static_cast<std::int32_t>(*value))));
        if (*tag == 256) width = magnitude;
        if (*tag == 257) height = magnitude;
    }
    if (!width || !height) return {};
    return Stated(*width, *height);
}

TImageHeaderSize GifHeaderSize(const QByteArray& data) {
    if (data.size() < 13 || !data.startsWith("GIF")) return {};
    const TReader reader(data);
    const std::uint32_t packed = *reader.Byte(10);
    qsizetype at = 13;
    // The high bit announces a colour table of three bytes a colour. Low bits of 7 mean 256
    // colours, so 768 bytes are skipped and the search starts at 781.
    if ((packed & 0x80) != 0) at += 3 * (qsizetype{1} << ((packed & 0x07) + 1));
    for (; at < data.size(); ++at) {
        if (static_cast<std::uint8_t>(data[at]) != 0x2C) continue;
        const auto width = reader.Little16(at + 1 + 4);
        const auto height = reader.Little16(at + 1 + 6);
        if (!width || !height) return {};
        return Stated(*width, *height);
    }
    return {};
}

TImageHeaderSize HeaderSizeByExtension(const QString& fileName, const QByteArray& data) {
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG")) return JpegHeaderSize(data);
    if (extension == QLatin1String("PNG")) return PngHeaderSize(data);
    if (extension == QLatin1String("BMP")) {
        constexpr qsizetype kHeaderSize = 2 + 6 * 4;
        if (data.size() < 2 || (data.startsWith("BM") && data.size() < kHeaderSize)) throw EInOutError();
        return BmpHeaderSize(data);
    }
    if (extension == QLatin1String("TIFF")) return TiffHeaderSize(data);
    if (extension == QLatin1String("GIF")) return GifHeaderSize(data);
    return {};
}

}  // namespace qv8::gdiplus

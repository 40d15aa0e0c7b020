/*
 * Checks that a BMP file with fewer pixel bytes than its header declares is detected and refused,
 * and that a refused file leaves the bitmap as it was. BmpFile builds the test files byte by byte
 * from a TDeclared, so the header can claim one thing and the data hold another. The same files go
 * first to BitmapPixelsMissing, then through TBitmap's loading from bytes and from disk.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/BitmapFileLayout.h"
#include "qv8/platform/Exception.h"

namespace qv8 {
namespace {

// What a hand-made BMP file declares, and how many pixel bytes follow.
struct TDeclared {
    // The defaults describe a whole file: 3 pixels of 24 bits make rows of 12 bytes, and two rows
    // make 24. Each test case names only the fields in which it differs.
    std::int32_t Width = 3;
    std::int32_t Height = 2;
    int BitsPerPixel = 24;
    std::uint32_t Compression = 0;
    std::uint32_t HeaderSize = 40;
    // The pixel offset; -1 for right after the header.
    std::int64_t PixelOffset = -1;
    // The pixel bytes present; -1 for every row whole.
    std::int64_t PixelBytes = -1;
    // Whether the pixels start at the offset or right after the header.
    bool AtOffset = true;
};

// Writes the lowest count bytes of value, least significant first, as BMP stores its numbers;
// higher bytes are dropped.
void Append(QByteArray& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Bytes in a row, rounded up to a multiple of four. A 3-pixel row at 24 bits gives (72 + 31) / 32
// * 4 = 12; 33 pixels at one bit give 64 / 32 * 4 = 8. The 64-bit product matters for the case
// with the largest width, which would overflow 32 bits.
std::int64_t Stride(const TDeclared& d) { return (std::int64_t{d.Width} * d.BitsPerPixel + 31) / 32 * 4; }

QByteArray BmpFile(const TDeclared& d) {
    const std::int64_t offset = d.PixelOffset >= 0 ? d.PixelOffset : 14 + d.HeaderSize;
    // A negative height means top-down rows, so its size is what counts. The lowest 32-bit height
    // cannot be negated, so a case using it has to give PixelBytes itself.
    const std::int64_t pixels = d.PixelBytes >= 0 ? d.PixelBytes : Stride(d) * (d.Height < 0 ? -d.Height : d.Height);
    QByteArray bytes("BM");
    Append(bytes, static_cast<std::uint32_t>(offset + pixels), 4);
    Append(bytes, 0, 4);
    Append(bytes, static_cast<std::uint32_t>(offset), 4);
    Append(bytes, d.HeaderSize, 4);
    if (d.HeaderSize != 40 && d.HeaderSize != 108 && d.HeaderSize != 124) {
        // The core header's layout, which decoders read for any other size.
        Append(bytes, static_cast<std::uint32_t>(d.Width), 2);
        // Only 16 bits are kept, so a height of -2 is stored as 65534 in this layout.
        Append(bytes, static_cast<std::uint32_t>(d.Height), 2);
        Append(bytes, 1, 2);
        Append(bytes, static_cast<std::uint32_t>(d.BitsPerPixel), 2);
        if (d.HeaderSize > 12) bytes.append(QByteArray(d.HeaderSize - 12, '\0'));
    } else {
        Append(bytes, static_cast<std::uint32_t>(d.Width), 4);
        Append(bytes, static_cast<std::uint32_t>(d.Height), 4);
        Append(bytes, 1, 2);
        Append(bytes, static_cast<std::uint32_t>(d.BitsPerPixel), 2);
        Append(bytes, d.Compression, 4);
        // Twenty header bytes are written by now, the size field included; zeros fill the rest.
        bytes.append(QByteArray(d.HeaderSize - 20, '\0'));
    }
    // With AtOffset false the gap is left out, so the declared offset may point past the end of
    // the file while the pixels follow the header directly.
    if (d.AtOffset && bytes.size() < offset) bytes.append(QByteArray(offset - bytes.size(), '\0'));
    bytes.append(QByteArray(pixels, '\x40'));
    return bytes;
}

TEST(BitmapFileLayout, PixelsMissingAreThoseTheHeaderDeclaresPastTheEnd) {
    struct Case {
        const char* Name;
        TDeclared Declared;
        bool Missing;
    };
    // The last row needs its pixels but not its padding: 9 of 12 bytes at 3 pixels of 24 bits, 5
    // of 8 at 33 pixels of one bit. Hence 12 + 9 bytes are enough and 12 + 8 are not. The OS/2
    // cases use 100 rows because the 52 header bytes past the core header may count as pixels, and
    // two rows of 24 bytes in all would fit into them.
    const std::vector<Case> cases = {
        {"every row whole", {}, false},
        {"the last row's padding missing", {.PixelBytes = 12 + 9}, false},
        {"a byte of the last row missing", {.PixelBytes = 12 + 8}, true},
        {"a row missing", {.PixelBytes = 12}, true},
        {"no pixels at all", {.PixelBytes = 0}, true},
        {"top-down rows", {.Height = -2, .PixelBytes = 12}, true},
        {"a top-down picture of millions of pixels in a few bytes",
         {.Width = 63230, .Height = -254, .PixelBytes = 3},
         true},
        {"one bit a pixel", {.Width = 33, .Height = 2, .BitsPerPixel = 1, .PixelBytes = 8 + 5}, false},
        {"one bit a pixel, short", {.Width = 33, .Height = 2, .BitsPerPixel = 1, .PixelBytes = 8 + 4}, true},
        {"bit fields", {.BitsPerPixel = 32, .Compression = 3, .PixelBytes = 12}, true},
        {"the core header", {.HeaderSize = 12, .PixelBytes = 12}, true},
        {"the core header, whole", {.HeaderSize = 12}, false},
        {"the core header, top-down", {.Height = -2, .HeaderSize = 12, .PixelBytes = 12}, true},
        // Read as the core header; its pixels may start right after the
        // core header's 12 bytes.
        {"an OS/2 header", {.Height = 100, .HeaderSize = 64, .PixelBytes = 12}, true},
        {"an OS/2 header, whole", {.Height = 100, .HeaderSize = 64}, false},
        {"a larger header", {.HeaderSize = 124, .PixelBytes = 12}, true},
        // Pixels counted from the header's end when the offset points further.
        {"an offset past the pixels", {.PixelOffset = 200, .AtOffset = false}, false},
        // Run-length pixels can stand for any number of pixels.
        {"run-length pixels",
         {.Width = 63230, .Height = 254, .BitsPerPixel = 8, .Compression = 1, .PixelBytes = 4},
         false},
        {"sizes at the 32-bit limits",
         {.Width = 0x7FFFFFFF, .Height = -0x7FFFFFFF - 1, .BitsPerPixel = 32, .PixelBytes = 0},
         true},
        {"an unknown depth", {.BitsPerPixel = 7, .PixelBytes = 0}, false},
        {"no width", {.Width = 0, .PixelBytes = 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BitmapPixelsMissing(BmpFile(c.Declared)), c.Missing) << c.Name;
}

TEST(BitmapFileLayout, BytesTooShortForTheHeaderOrNotABitmapAreLeftToTheDecoder) {
    const QByteArray whole = BmpFile({.PixelBytes = 0});
    // The full header takes 14 + 40 = 54 bytes, so each size here cuts it short; the answer is
    // false although no pixels follow.
    for (const qsizetype size : {0, 2, 17, 18, 26, 33})
        EXPECT_FALSE(BitmapPixelsMissing(whole.left(size))) << size;
    QByteArray other = whole;
    other[0] = 'X';
    EXPECT_FALSE(BitmapPixelsMissing(other));
}

TEST(BitmapBytes, ATruncatedBitmapIsRefusedAndTheOldPictureKept) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(BmpFile({}));
    EXPECT_EQ(bitmap.Width(), 3);
    bitmap.LoadFromBytes(BmpFile({.PixelBytes = 12 + 9}));
    EXPECT_EQ(bitmap.Height(), 2);
    int changes = 0;
    // Set only after the two good loads, so the count covers the refused ones alone.
    bitmap.SetOnChange([&](TGraphic&) { ++changes; });
    const TDeclared truncatedFiles[] = {{.PixelBytes = 12}, {.Width = 63230, .Height = -254, .PixelBytes = 3}};
    for (const TDeclared& truncated : truncatedFiles)
        EXPECT_THROW(bitmap.LoadFromBytes(BmpFile(truncated)), Exception);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
}

QByteArray PictureBytes(const char* format) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Gives an empty string when the load succeeds, which matches none of the messages expected below.
QString ErrorOf(TBitmap& bitmap, const QString& fileName) {
    try {
        bitmap.LoadFromFile(fileName);
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

// A bitmap reads bitmap files only and says so for another picture; a
// missing or broken file raises the library's exception; nothing changes.
TEST(BitmapFiles, OtherPicturesMissingAndBrokenFilesAreRefusedWithTheirReason) {
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before the bitmap opens
    // the name.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    TBitmap bitmap;
    bitmap.LoadFromFile(write("good.bmp", BmpFile({})));
    EXPECT_EQ(bitmap.Width(), 3);

    // The name ends in .bmp but the content is PNG: the content decides, not the extension.
    EXPECT_EQ(ErrorOf(bitmap, write("photo.bmp", PictureBytes("PNG"))), "Not a bitmap file: the picture is PNG");
    EXPECT_EQ(ErrorOf(bitmap, write("photo.jpg", PictureBytes("JPEG"))), "Not a bitmap file: the picture is JPEG");
    EXPECT_EQ(ErrorOf(bitmap, write("text.bmp", "hello")), "Bitmap image is not valid");
    EXPECT_EQ(ErrorOf(bitmap, write("cut.bmp", BmpFile({.PixelBytes = 12}))), "Bitmap image is not valid");
    EXPECT_TRUE(ErrorOf(bitmap, dir.filePath("missing.bmp")).startsWith("Cannot open file"));
    EXPECT_EQ(bitmap.Width(), 3);
}

}  // namespace
}  // namespace qv8

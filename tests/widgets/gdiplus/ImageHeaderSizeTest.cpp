/*
 * Checks the reading of an image's width and height from the leading bytes of PNG, BMP, JPEG, TIFF
 * and GIF data. Hand-built bytes go either to one format's reader or to HeaderSizeByExtension,
 * which goes by the file name. A default TImageHeaderSize is the answer for "no size found"; only
 * a short bitmap reached by extension is expected to raise.
 */
#include <gtest/gtest.h>

#include "qv8/widgets/gdiplus/ImageHeaderSize.h"

namespace qv8::gdiplus {
namespace {

// Taking int lets character literals mix with values above 127, which would not fit a signed char
// without the cast.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) bytes.append(static_cast<char>(value));
    return bytes;
}

TEST(ImageHeaderSize, ReadsTheStatedSizes) {
    // PNG states its sizes big-endian after the IHDR tag: 0x025C is 604 and 0x0295 is 661.
    QByteArray png = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0,
                            0x02, 0x5C, 0, 0, 0x02, 0x95});
    EXPECT_EQ(HeaderSizeByExtension(QStringLiteral("a.png"), png), (TImageHeaderSize{604, 661}));

    // Two letters and 16 zero bytes put the width at offset 18 and the height at 22,
    // little-endian. 0xFFFFFFF6 is -10, and 26 bytes are just enough.
    QByteArray bmp = QByteArray("BM") + QByteArray(16, '\0') + Bytes({10, 0, 0, 0, 0xF6, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(BmpHeaderSize(bmp), (TImageHeaderSize{10, 10}));  // top-down: absolute height
    EXPECT_EQ(BmpHeaderSize(bmp.left(25)), (TImageHeaderSize{}));
    // By extension a bitmap too short for its header raises; a file of
    // another kind under the extension has no size.
    EXPECT_EQ(HeaderSizeByExtension(QStringLiteral("a.BMP"), bmp.left(26)), (TImageHeaderSize{10, 10}));
    EXPECT_THROW(HeaderSizeByExtension(QStringLiteral("a.bmp"), bmp.left(25)), EInOutError);
    EXPECT_THROW(HeaderSizeByExtension(QStringLiteral("a.bmp"), QByteArray("B")), EInOutError);
    EXPECT_EQ(HeaderSizeByExtension(QStringLiteral("a.bmp"), QByteArray("GIF89a")), (TImageHeaderSize{}));

    // After the four-byte segment an extra 0xFF pads the 0xC0 marker and must be skipped. The
    // frame states height 20 before width 30.
    const QByteArray jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xFF, 0xC0, 0, 17, 8, 0, 20, 0, 30});
    EXPECT_EQ(HeaderSizeByExtension(QStringLiteral("x.JPEG"), jpeg), (TImageHeaderSize{30, 20}));

    // The directory at offset 8 has two 12-byte entries, tag 0x0100 for the width and 0x0101 for
    // the height.
    QByteArray tiff = Bytes({'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0});
    tiff += Bytes({0, 1, 3, 0, 1, 0, 0, 0, 7, 0, 0, 0});
    tiff += Bytes({1, 1, 3, 0, 1, 0, 0, 0, 9, 0, 0, 0});
    EXPECT_EQ(HeaderSizeByExtension(QStringLiteral("x.tiff"), tiff), (TImageHeaderSize{7, 9}));
    EXPECT_EQ(HeaderSizeByExtension(QStringLiteral("x.tif"), tiff), (TImageHeaderSize{}));

    // Sizes past 16 bits are stated whole.
    const QByteArray widePng = Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                      0x01, 0x86, 0xA0, 0, 0x01, 0x00, 0x00});
    EXPECT_EQ(PngHeaderSize(widePng), (TImageHeaderSize{100000, 65536}));
    const QByteArray wideBmp = QByteArray("BM") + QByteArray(16, '\0') + Bytes({0xA0, 0x86, 0x01, 0, 2, 0, 0, 0});
    EXPECT_EQ(BmpHeaderSize(wideBmp), (TImageHeaderSize{100000, 2}));

    // Flag 0x80 announces a two-colour table of 6 bytes, which must be stepped over. The size
    // comes from the image block, not from the 1 x 1 screen.
    QByteArray gif = QByteArray("GIF89a") + Bytes({1, 0, 1, 0, 0x80, 0, 0}) + QByteArray(6, '\0');
    gif += Bytes({0x2C, 0, 0, 0, 0, 5, 0, 6, 0, 0});
    EXPECT_EQ(GifHeaderSize(gif), (TImageHeaderSize{5, 6}));
}

TEST(ImageHeaderSize, StopsAtTheEndAndAtBadLengths) {
    // A JPEG segment length below 2 stops with 0 x 0.
    EXPECT_EQ(JpegHeaderSize(Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0})), (TImageHeaderSize{}));
    EXPECT_EQ(JpegHeaderSize(Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0})), (TImageHeaderSize{}));
    // The frame header ends after the first byte of the height.
    EXPECT_EQ(JpegHeaderSize(Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0})), (TImageHeaderSize{}));
    // A TIFF directory beyond the data, and entries running past it.
    EXPECT_EQ(TiffHeaderSize(Bytes({'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F})), (TImageHeaderSize{}));
    EXPECT_EQ(TiffHeaderSize(Bytes({'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0, 1})), (TImageHeaderSize{}));
    // A GIF colour table beyond the data.
    EXPECT_EQ(GifHeaderSize(QByteArray("GIF89a") + Bytes({1, 0, 1, 0, 0x87, 0, 0})), (TImageHeaderSize{}));
    EXPECT_EQ(PngHeaderSize(QByteArray("\x89PNG\r\n\x1a\n", 8)), (TImageHeaderSize{}));
}

}  // namespace
}  // namespace qv8::gdiplus

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/ImageList.h"
#include <string>

namespace qv8 {
namespace {

constexpr QRgb kKey = qRgb(0, 128, 128);

// A strip of two 4 x 4 pictures on the key colour: a black square in the
// first's top-left corner and a white one in the second's.
QImage Strip() {
    QImage strip(8, 4, QImage::Format_RGB32);
    strip.fill(kKey);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            strip.setPixel(x, y, qRgb(0, 0, 0));
            strip.setPixel(4 + x, y, qRgb(255, 255, 255));
        }
    return strip;
}

QImage Page(const TCustomImageList& list, int index, bool enabled) {
    QImage page(6, 6, QImage::Format_RGB32);
    page.fill(qRgb(200, 0, 0));
    TCanvas canvas(page);
    list.Draw(canvas, 1, 1, index, enabled);
    canvas.Release();
    return page;
}

TEST(ImageList, AMaskedStripGivesOnePicturePerWidthWithTheKeyTransparent) {
    TCustomImageList list(4, 4);
    EXPECT_EQ(list.AddMasked(Strip(), 0x808000), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AddMasked(QImage(), 0x808000), -1);
    EXPECT_EQ(list.AddMasked(Strip().copy(0, 0, 3, 4), 0x808000), 2);  // narrower: one picture
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(qAlpha(list.Picture(2).pixel(3, 0)), 0);

    const QImage page = Page(list, 0, true);
    EXPECT_EQ(page.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(3, 3), qRgb(200, 0, 0));  // key colour left out
    EXPECT_EQ(Page(list, 5, true), Page(list, -1, true));  // outside the list: nothing

    list.SetSize(8, 8);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, TheDisabledLookEmbossesTheDarkPixelsAndDropsTheLightOnes) {
    TCustomImageList list(4, 4);
    list.AddMasked(Strip(), 0x808000);
    const QImage dark = Page(list, 0, false);
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    const QRgb highlight = ToQColor(clBtnHighlight).rgb();
    EXPECT_EQ(dark.pixel(1, 1), shadow);
    EXPECT_EQ(dark.pixel(2, 2), shadow);      // shadow drawn over the highlight
    EXPECT_EQ(dark.pixel(3, 3), highlight);   // the highlight one pixel down and right
    EXPECT_EQ(dark.pixel(4, 4), qRgb(200, 0, 0));
    EXPECT_EQ(Page(list, 1, false), Page(list, -1, false));  // a white picture leaves nothing
}

// ---- The list's stream format ----

QByteArray Written(const TCustomImageList& list) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(list.Write(buffer));
    return bytes;
}

bool Read(TCustomImageList& list, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return list.Read(buffer);
}

TEST(ImageListStream, PicturesAndSizeReadBackWithTheirTransparency) {
    TCustomImageList list(4, 4);
    list.AddMasked(Strip(), kKey);
    const QByteArray bytes = Written(list);
    EXPECT_EQ(bytes.left(4), QByteArray("IL\x01\x01", 4));
    TCustomImageList read(16, 16);
    read.Add(QImage(16, 16, QImage::Format_RGB32));
    ASSERT_TRUE(Read(read, bytes));
    EXPECT_EQ(read.Width(), 4);
    EXPECT_EQ(read.Height(), 4);
    ASSERT_EQ(read.Count(), 2);
    for (int index = 0; index < 2; ++index)
        EXPECT_EQ(read.Picture(index).convertToFormat(QImage::Format_ARGB32),
                  list.Picture(index).convertToFormat(QImage::Format_ARGB32));

    TCustomImageList empty(24, 24);
    ASSERT_TRUE(Read(read, Written(empty)));
    EXPECT_EQ(read.Count(), 0);
    EXPECT_EQ(read.Width(), 24);
}

TEST(ImageListStream, BytesThatAreNoListLeaveItEmpty) {
    TCustomImageList list(4, 4);
    list.AddMasked(Strip(), kKey);
    const QByteArray whole = Written(list);
    QByteArray manyPictures = whole;
    qToLittleEndian<quint16>(3, manyPictures.data() + 4);  // the PNG holds two
    QByteArray hugeSide = whole;
    qToLittleEndian<quint16>(5000, hugeSide.data() + 6);
    QByteArray badVersion = whole;
    badVersion[2] = '\x02';
    // A PNG longer than two 4 x 4 pictures can take, even without compression.
    QByteArray paddedPng = whole + QByteArray(8192, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(paddedPng.size() - 16), paddedPng.data() + 12);
    for (const QByteArray& bytes : {whole.left(whole.size() - 1), whole.left(10), manyPictures, hugeSide, badVersion,
                                    paddedPng, QByteArray("BM not a list")}) {
        TCustomImageList read(4, 4);
        read.AddMasked(Strip(), kKey);
        EXPECT_FALSE(Read(read, bytes));
        EXPECT_EQ(read.Count(), 0);
    }
}

// Write holds the limits Read holds: a list Read would refuse is not
// written at all, and one at the limits reads back.
TEST(ImageListStream, AListTheReadWouldRefuseIsNotWritten) {
    struct TCase {
        int Count, Width, Height;
        bool Streamable;
    };
    for (const TCase& size : {TCase{4096, 2, 2, true}, TCase{4097, 1, 1, false}, TCase{1, 1024, 1024, true},
                              TCase{1, 1025, 1, false}, TCase{1, 1, 1025, false}, TCase{16, 1024, 1024, true},
                              TCase{17, 1024, 1024, false}, TCase{1, 0, 8, false}, TCase{0, 0, 0, true},
                              TCase{0, 1025, 8, false}, TCase{1024, 1024, 16, true}, TCase{1025, 1024, 16, false},
                              TCase{1024, 1024, 17, false}, TCase{4096, 1024, 4, true}, TCase{4097, 1024, 4, false},
                              TCase{4096, 1025, 4, false}}) {
        EXPECT_EQ(TCustomImageList::Streamable(size.Count, size.Width, size.Height), size.Streamable)
            << size.Count << " x " << size.Width << " x " << size.Height;
    }

    TCustomImageList wide(2000, 10);
    wide.Add(QImage(2000, 10, QImage::Format_RGB32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(wide.Write(buffer));
    EXPECT_TRUE(bytes.isEmpty());

    TCustomImageList many(2, 2);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int index = 0; index < 4096; ++index) many.Add(picture);
    TCustomImageList read(4, 4);
    ASSERT_TRUE(Read(read, Written(many)));
    EXPECT_EQ(read.Count(), 4096);
}

// ---- Every list the limits allow ----

// A picture of its own colour per index, with one transparent corner, so
// that a picture read into another place or without its alpha shows.
QImage NumberedPicture(int index, int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(qRgba(index & 0xFF, (index >> 8) & 0xFF, 0x5A, 0xFF));
    picture.setPixel(width - 1, height - 1, qRgba(0, 0, 0, 0));
    return picture;
}

// Pixels no compressor can shrink: their PNG is larger than their bytes.
QImage NoisePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = noise.generate() | 0xFF000000;
    }
    return picture;
}

// The size of the PNG a written list holds.
QSize PngSize(const QByteArray& written) {
    QByteArray png = written.mid(16);
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "PNG").size();
}

struct TStreamedListCase {
    const char* Name;
    int Count, Width, Height;
    bool Noise;
};

void ExpectReadsBackPictureForPicture(const TStreamedListCase& size) {
    ASSERT_TRUE(TCustomImageList::Streamable(size.Count, size.Width, size.Height));
    TCustomImageList list(size.Width, size.Height);
    const QImage noise = size.Noise ? NoisePicture(size.Width, size.Height) : QImage();
    for (int index = 0; index < size.Count; ++index)
        list.Add(size.Noise ? noise.mirrored(index % 2 == 1, index >= 2) : NumberedPicture(index, size.Width, size.Height));
    const QByteArray written = Written(list);
    const QSize png = PngSize(written);
    EXPECT_LE(png.width(), 1000000);
    if (qint64{size.Count} * size.Width <= 1000000) {
        EXPECT_EQ(png, QSize(size.Count * size.Width, size.Height));
    }
    TCustomImageList read(4, 4);
    ASSERT_TRUE(Read(read, written));
    ASSERT_EQ(read.Count(), size.Count);
    EXPECT_EQ(read.Width(), size.Width);
    EXPECT_EQ(read.Height(), size.Height);
    for (int index = 0; index < size.Count; ++index) ASSERT_EQ(read.Picture(index), list.Picture(index)) << index;
}

// PNG encoders and decoders refuse pictures more than 1,000,000 pixels
// wide, narrower than the widest row of pictures the limits allow. Each
// list at the limits writes and reads back picture for picture; one whose
// row fits a PNG is written as one row, as lists always were.
TEST(ImageListStream, EveryListTheLimitsAllowReadsBackPictureForPicture) {
    const TStreamedListCase cases[] = {
        {"MostPicturesOfTheWidestSide", 1024, 1024, 16, false},  // 16 Mi pixels, 1,048,576 side by side
        {"MostPicturesOfTheWidestRow", 4096, 1024, 4, false},    // 4,194,304 side by side
        {"MostPicturesJustPastOneRow", 4096, 245, 1, false},     // 1,003,520 side by side
        {"WidestSingleRow", 976, 1024, 1, false},                // 999,424 side by side
        {"LargestPicture", 1, 1024, 1024, false},
        {"IncompressiblePictures", 4, 512, 512, true},
    };
    for (const TStreamedListCase& size : cases) {
        SCOPED_TRACE(size.Name);
        ExpectReadsBackPictureForPicture(size);
    }
}

}  // namespace
}  // namespace qv8

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/ImageList.h"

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
    for (const QByteArray& bytes : {whole.left(whole.size() - 1), whole.left(10), manyPictures, hugeSide, badVersion,
                                    QByteArray("BM not a list")}) {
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
                              TCase{0, 1025, 8, false}}) {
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

}  // namespace
}  // namespace qv8

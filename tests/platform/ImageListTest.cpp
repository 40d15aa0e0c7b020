#include <gtest/gtest.h>

#include <QImage>

#include "platform/Canvas.h"
#include "platform/ImageList.h"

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

}  // namespace
}  // namespace qv8

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "PngBytes.h"
#include "platform/PublishedProperties.h"
#include "widgets/gdiplus/GpOfficeImage.h"

namespace qv8::gdiplus {
namespace {

TEST(GpOfficeImage, CreatedInCodeIsASquareCentredUnstretchedControl) {
    TGpOfficeImage image;
    EXPECT_EQ(image.width(), 128);
    EXPECT_EQ(image.height(), 128);
    EXPECT_TRUE(image.Center());
    EXPECT_FALSE(image.Stretch());
    EXPECT_TRUE(image.PictureRect().IsEmpty());
    image.SetVersion(QStringLiteral("9.9.9.9"));
    EXPECT_EQ(image.Version(), QStringLiteral("1.1.0.0"));
    EXPECT_EQ(image.GetVersionNr(), 0x01010000u);
    // A layout stores the version (it has no default) but not the defaults.
    EXPECT_TRUE(ShouldWriteProp(image, "Version"));
    EXPECT_FALSE(ShouldWriteProp(image, "Center"));
    EXPECT_FALSE(ShouldWriteProp(image, "Stretch"));
}

TEST(GpOfficeImage, PlacesThePictureCentredAtItsOwnSizeOrStretched) {
    struct Case {
        int PictureWidth, PictureHeight;
        bool Center, Stretch;
        TRect Expected;
    };
    const Case cases[] = {
        {604, 661, true, false, Bounds(9, -2, 604, 661)},
        {596, 659, true, false, Bounds(13, -1, 596, 659)},
        {604, 661, false, false, Bounds(0, 0, 604, 661)},
        {604, 661, true, true, Rect(0, 0, 623, 657)},
        {604, 661, false, true, Rect(0, 0, 623, 657)},
    };
    for (const Case& c : cases) {
        TGpOfficeImage image;
        image.resize(623, 657);
        image.Picture()->LoadFromBytes(PngBytes(c.PictureWidth, c.PictureHeight, QColor(0, 128, 0)));
        image.SetCenter(c.Center);
        image.SetStretch(c.Stretch);
        EXPECT_EQ(image.PictureRect(), c.Expected) << c.PictureWidth << " " << c.Center << c.Stretch;
    }
}

TEST(GpOfficeImage, DrawsOnlyWhereThePictureIsAndNothingForUndecodableBytes) {
    QWidget parent;
    parent.resize(20, 20);
    TGpOfficeImage* image = new TGpOfficeImage(&parent);
    image->resize(20, 20);
    image->Picture()->LoadFromBytes(PngBytes(10, 10, QColor(0, 128, 0)));
    QImage shot(20, 20, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    image->render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(shot.pixel(10, 10), qRgb(0, 128, 0));
    EXPECT_EQ(shot.pixel(1, 1), qRgb(255, 255, 255));

    image->Picture()->LoadFromBytes(QByteArray("not a picture"));
    shot.fill(Qt::white);
    image->render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qv8::gdiplus

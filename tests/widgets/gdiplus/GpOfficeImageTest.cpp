/*
 * Checks the image control's defaults, where it places its picture and what it paints, with PNG
 * bytes made in memory. The placement test reads PictureRect(), while the drawing test renders the
 * control into a white image and samples pixels. StandardErrorOf points the process's standard
 * error at a temporary file while an action runs, so that messages written by the PNG library
 * itself can be counted.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryFile>
#include <QWidget>

#include <unistd.h>

#include "PngBytes.h"
#include "qv8/platform/PublishedProperties.h"
#include "qv8/widgets/gdiplus/GpOfficeImage.h"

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

// What the process writes to its standard error while action runs.
template <class Action>
QByteArray StandardErrorOf(Action action) {
    QTemporaryFile capture;
    if (!capture.open()) return "cannot capture";
    // Text still buffered from before must go out first, or it would land in the capture.
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    action();
    // Flushed before the descriptor is put back; otherwise the action's buffered output would miss
    // the file.
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

TEST(GpOfficeImage, ABrokenPngIsComplainedAboutOnceWhateverItsUses) {
    QByteArray png = PngBytes(40, 30, QColor(200, 0, 0));
    // The chunk's data follows its four-letter type. If the type is not found, indexOf gives -1
    // and the sum is 3, which the assertion rejects.
    const qsizetype data = png.indexOf("IDAT") + 4;
    ASSERT_GT(data, 4);
    // XOR with a non-zero value changes each of the eight bytes, so the compressed data is broken
    // while the chunk layout around it stays readable.
    for (qsizetype i = data; i < data + 8; ++i) png[i] = static_cast<char>(png[i] ^ 0x5A);
    QWidget window;
    const QByteArray complaints = StandardErrorOf([&] {
        auto* image = new TGpOfficeImage(&window);
        image->Picture()->LoadFromBytes(png);
        image->SetStretch(true);
        window.resize(140, 140);
        // Stretching, resizing and painting twice all use the picture; decoding it afresh for each
        // use would repeat the complaint.
        window.grab();
        window.grab();
    });
    EXPECT_LE(complaints.count("libpng error"), 1) << complaints.toStdString();
}

TEST(GpOfficeImage, PlacesThePictureCentredAtItsOwnSizeOrStretched) {
    struct Case {
        int PictureWidth, PictureHeight;
        bool Center, Stretch;
        TRect Expected;
    };
    // Centring halves the leftover space: (623 - 604) / 2 is 9 and (657 - 661) / 2 is -2, so a
    // picture taller than the control starts above it.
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
    // Centred, the 10 by 10 picture covers pixels 5 to 14, so (10, 10) is in it and (1, 1) is not.
    EXPECT_EQ(shot.pixel(10, 10), qRgb(0, 128, 0));
    EXPECT_EQ(shot.pixel(1, 1), qRgb(255, 255, 255));

    image->Picture()->LoadFromBytes(QByteArray("not a picture"));
    // Wiped to white again, or the green of the first render would remain.
    shot.fill(Qt::white);
    image->render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace qv8::gdiplus

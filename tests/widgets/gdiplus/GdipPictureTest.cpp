/*
 * Checks how TGpGDIPPicture and TGDIPPicture load, measure and draw images, which events loading
 * and clearing raise, and how TGpHintInfo copies itself. The drawing tests build a QImage, encode
 * it to file bytes, load those into a picture, draw it on a white surface and compare single
 * pixels. Tests that need a path write their bytes into the fixture's temporary directory first.
 * Several tests reuse one picture through a series of loads, and later checks rely on the size or
 * events left by earlier steps, so the order within a test matters.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "PngBytes.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/platform/RawResources.h"
#include "qv8/widgets/gdiplus/GDIPPicture.h"
#include "qv8/widgets/gdiplus/GpHintInfo.h"
#include "qv8/widgets/gdiplus/ImageHeaderSize.h"

namespace qv8::gdiplus {
namespace {

// A 24-bit bitmap: magenta everywhere but a blue pixel at (1, 1).
QByteArray MagentaBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(255, 0, 255));
    // For a 1 x 1 bitmap this point lies outside the image; QImage then ignores the write with a
    // warning and the bitmap stays plain magenta.
    image.setPixelColor(1, 1, Qt::blue);
    return Encoded(image, "BMP");
}

QImage WhitePicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The picture drawn transparent over the whole of a white surface.
QImage DrawnTransparentOnWhite(TGpGDIPPicture& picture, int width, int height) {
    // The flag stays set on the caller's picture after the return.
    picture.SetTransparent(true);
    QImage surface = WhitePicture(width, height);
    {
        // The inner block ends the life of the graphics before the surface is handed back, so
        // pixels are compared only once drawing is over.
        TGPGraphics graphics(surface);
        picture.GDIPDraw(graphics, TGPRectF{0, 0, static_cast<float>(width), static_cast<float>(height)});
    }
    return surface;
}

// GoogleTest builds a new fixture for each test, so each has its own directory and file names may
// repeat between tests. QTemporaryDir removes the directory when the fixture is destroyed.
class PictureFiles : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = FDir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, since a fatal assertion returns void and cannot be used in a
        // function that returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The local QFile closes and flushes as it goes out of scope, so the bytes are on disk by
        // the time the caller loads the path.
        return path;
    }
    QTemporaryDir FDir;
};

TEST_F(PictureFiles, SizesComeFromTheHeaderBeforeAnyDraw) {
    // Both sides need more than one byte: 604 is 2 * 256 + 92 and 661 is 2 * 256 + 149. A reader
    // that took one byte, or mixed up the byte order or the sides, would give other numbers.
    QImage picture(604, 661, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    const QByteArray png = Encoded(picture, "PNG");
    TGpGDIPPicture gp;
    gp.LoadFromFile(Write(QStringLiteral("big.png"), png));
    EXPECT_EQ(gp.Width(), 604);
    EXPECT_EQ(gp.Height(), 661);
    EXPECT_FALSE(gp.Empty());

    QImage small(3, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    // The width must fall to 0, not stay at the 604 of the picture loaded before.
    gp.LoadFromFile(Write(QStringLiteral("small.tif"), Encoded(small, "TIFF")));
    EXPECT_EQ(gp.Width(), 0);  // only ".TIFF" is read
    gp.LoadFromFile(Write(QStringLiteral("small.tiff"), Encoded(small, "TIFF")));
    EXPECT_EQ(gp.Width(), 3);
    EXPECT_EQ(gp.Height(), 4);
}

TEST_F(PictureFiles, MissingFileLeavesThePictureEmptyAndSilent) {
    TGpGDIPPicture gp;
    int events = 0;
    gp.SetOnChange([&](TGraphic&) { ++events; });
    gp.SetOnClear([&](QObject*) { ++events; });
    gp.LoadFromFile(FDir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(gp.Empty());
    EXPECT_EQ(events, 0);
    // The scheme is recognised whatever its case, and what follows it is used as the path. The
    // count is still 0 here, so the 2 below belongs to this load alone.
    gp.LoadFromURL(QStringLiteral("FiLe://") + Write(QStringLiteral("a.bmp"), MagentaBitmap(4, 3)));
    EXPECT_EQ(gp.Width(), 4);
    EXPECT_EQ(events, 2);  // OnClear, then OnChange
}

TEST(Pictures, AssignFromNothingClearsAndKeepsTheSize) {
    TGpGDIPPicture gp;
    gp.LoadFromBytes(MagentaBitmap(5, 2));
    std::vector<std::string> events;
    // Handlers are attached after the load, so only the events of Assign are recorded.
    gp.SetOnChange([&](TGraphic&) { events.push_back("change"); });
    gp.SetOnClear([&](QObject*) { events.push_back("clear"); });
    gp.Assign(nullptr);
    EXPECT_TRUE(gp.Empty());
    EXPECT_TRUE(gp.Data().isEmpty());
    EXPECT_EQ(gp.Width(), 5);
    // Comparing the whole vector pins the order as well as the count: clearing by Assign reports
    // the change first, the reverse of a load.
    EXPECT_EQ(events, (std::vector<std::string>{"change", "clear"}));

    TBitmap bitmap(2, 3);
    gp.Assign(&bitmap);
    EXPECT_EQ(gp.Height(), 3);
    TGDIPPicture plain;
    plain.Assign(&gp);  // the plain picture takes only its own class and bitmaps
    EXPECT_TRUE(plain.Empty());
    plain.ReadData(MagentaBitmap(6, 6));
    EXPECT_EQ(plain.Width(), 0);  // not measured until asked
    EXPECT_TRUE(plain.GetImageSizes());
    EXPECT_EQ(plain.Width(), 6);
}

TEST(Pictures, AutomaticColourKeyAndOwnAlpha) {
    TGpGDIPPicture gp;
    gp.LoadFromBytes(MagentaBitmap(4, 4));
    gp.SetTransparent(true);
    QImage surface = WhitePicture(8, 8);
    {
        TGPGraphics graphics(surface);
        gp.GDIPDraw(graphics, TRect{0, 0, 8, 8});
    }
    EXPECT_EQ(surface.pixel(0, 0), 0xFFFFFFFFu);  // magenta keyed out
    // Stretched to 8 x 8, the blue pixel would move to around (2, 2) to (3, 3) and leave this
    // point white, so blue here also shows that the picture was not scaled.
    EXPECT_EQ(surface.pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(surface.pixel(5, 5), 0xFFFFFFFFu);  // drawn at its own size
    EXPECT_EQ(gp.PixelDepth(), 24);

    QImage translucent(2, 2, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 0, 0));
    TGpGDIPPicture png;
    png.LoadFromBytes(Encoded(translucent, "PNG"));
    EXPECT_EQ(DrawnTransparentOnWhite(png, 2, 2).pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(png.HasAlpha());
}

TEST(Pictures, TheAutomaticKeyIsTheBottomLeftPixelNotTheTopLeft) {
    QImage image(3, 3, QImage::Format_RGB888);
    image.fill(Qt::red);
    // The key is read at (0, 2), which is red. Were it read at (0, 0), the blue corner would
    // vanish and the red would stay, failing the checks below.
    image.setPixelColor(0, 0, Qt::blue);
    TGpGDIPPicture gp;
    gp.LoadFromBytes(Encoded(image, "BMP"));
    const QImage surface = DrawnTransparentOnWhite(gp, 3, 3);
    EXPECT_EQ(surface.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(surface.pixel(0, 2), 0xFFFFFFFFu);  // red keyed out
    EXPECT_EQ(surface.pixel(2, 1), 0xFFFFFFFFu);
}

TEST(Pictures, BitmapsStretchInThePlainPictureOnly) {
    QImage red(2, 2, QImage::Format_RGB888);
    red.fill(Qt::red);
    const QByteArray bmp = Encoded(red, "BMP");
    TBitmap target(8, 8);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(Rect(0, 0, 8, 8));
    TGDIPPicture plain;
    plain.LoadFromBytes(bmp);
    // The automatic key is the bottom-left pixel: all red, so nothing shows;
    // give the bitmap a white corner instead.
    red.setPixelColor(0, 1, Qt::white);
    plain.LoadFromBytes(Encoded(red, "BMP"));
    target.Canvas().StretchDraw(Rect(0, 0, 8, 8), plain);
    // Stretching 2 x 2 to 8 x 8 scales by 4, so the red source pixel (1, 0) covers x 4 to 7 and y
    // 0 to 3, which includes this point.
    EXPECT_EQ(target.Canvas().Pixel(7, 0), clRed);
    TBitmap second(8, 8);
    second.Canvas().Brush().SetColor(clWhite);
    second.Canvas().FillRect(Rect(0, 0, 8, 8));
    TGpGDIPPicture gp;
    gp.LoadFromBytes(Encoded(red, "BMP"));
    second.Canvas().StretchDraw(Rect(0, 0, 8, 8), gp);
    // Drawn unscaled, the same source pixel lands on (1, 0) itself, and (7, 0) lies beyond the
    // picture and keeps the white fill.
    EXPECT_EQ(second.Canvas().Pixel(1, 0), clRed);
    EXPECT_EQ(second.Canvas().Pixel(7, 0), clWhite);
}

// A bitmap whose rows run past the end of its bytes is a truncated file:
// refused as bytes that do not decode, not decoded whole from nothing.
TEST(Pictures, ATruncatedBitmapDecodesToNothingAndDrawsNothing) {
    const QByteArray whole = MagentaBitmap(3, 2);  // rows of 9 bytes padded to 12
    // The 3 bytes cut off are only the padding of the last row (12 - 9), so no pixel is missing
    // and the bitmap must still decode.
    const TGPImage unpadded(whole.left(whole.size() - 3));
    EXPECT_EQ(unpadded.GetWidth(), 3u);
    // 57 bytes declaring a top-down 24-bit bitmap of 63230 x 254 pixels.
    const QByteArray millions = QByteArray::fromHex(
        "424d466cf500000000003600000028000000fef6000002ffffff0100180000000000100000290000000000000000a399030030600000"
        "020029");
    // The first case lacks one full row of 12 bytes. The second would need rows of 63230 * 3 =
    // 189690 bytes, padded to 189692, times 254: about 48 million bytes, against the 57 it has.
    for (const QByteArray& truncated : {whole.left(whole.size() - 12), millions}) {
        TGPImage image(truncated);
        EXPECT_EQ(image.GetLastStatus(), OutOfMemory);
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetHeight(), 0u);
        TGpGDIPPicture gp;
        gp.LoadFromBytes(truncated);
        EXPECT_EQ(gp.Width(), 0);
        const QImage drawn = DrawnTransparentOnWhite(gp, 4, 4);
        EXPECT_EQ(drawn, WhitePicture(4, 4));
        TGDIPPicture plain;
        plain.LoadFromBytes(truncated);
        TBitmap target(4, 4);
        target.Canvas().Brush().SetColor(clWhite);
        target.Canvas().FillRect(Rect(0, 0, 4, 4));
        target.Canvas().StretchDraw(Rect(0, 0, 4, 4), plain);
        EXPECT_EQ(target.Canvas().Pixel(1, 1), clWhite);
    }
}

TEST_F(PictureFiles, ShortBitmapHeaderLeavesThePictureEmpty) {
    TGpGDIPPicture gp;
    gp.LoadFromBytes(Encoded(QImage(3, 4, QImage::Format_RGB32), "PNG"));
    std::vector<std::string> events;
    gp.SetOnChange([&](TGraphic&) { events.push_back("change"); });
    gp.SetOnClear([&](QObject*) { events.push_back("clear"); });
    // The length is passed explicitly because the bytes contain zeros, at which a plain C string
    // would end. Six bytes end before the header's width and height.
    gp.LoadFromFile(Write(QStringLiteral("short.bmp"), QByteArray("BM\x10\x00\x00\x00", 6)));
    EXPECT_TRUE(gp.Empty());
    EXPECT_EQ(events, std::vector<std::string>{"clear"});
    gp.LoadFromBytes(Encoded(QImage(3, 4, QImage::Format_RGB32), "PNG"));
    // Asked directly for the sizes of the same file, the picture raises, whereas LoadFromFile
    // above only left it empty.
    EXPECT_THROW(gp.GetImageSizesFromFileName(FDir.filePath(QStringLiteral("short.bmp"))), EInOutError);

    // A header just long enough, with no picture behind it, states a size
    // the picture does not have.
    const QByteArray header = QByteArray("BM") + QByteArray(16, '\0') + QByteArray("\x05\0\0\0\x07\0\0\0", 8);
    // The header is 2 + 16 + 8 = 26 bytes, with width 5 at offset 18 and height 7 at offset 22,
    // both little-endian. The bytes are kept, so the picture is not empty, yet both sizes stay 0.
    gp.LoadFromFile(Write(QStringLiteral("header.bmp"), header));
    EXPECT_FALSE(gp.Empty());
    EXPECT_EQ(gp.Width(), 0);
    EXPECT_EQ(gp.Height(), 0);
}

// The size is the header's own, whole, for a picture that decodes; one
// whose header promises what its bytes do not hold has none.
TEST_F(PictureFiles, TheHeadersSizeIsWholeAndOnlyForAPictureThatDecodes) {
    // 100000 does not fit in 16 bits; cut to that width it would read 34464.
    QImage wide(100000, 1, QImage::Format_RGB888);
    wide.fill(Qt::red);
    TGpGDIPPicture gp;
    for (const char* format : {"BMP", "PNG"}) {
        gp.LoadFromFile(Write(QStringLiteral("wide.") + QString::fromLatin1(format), Encoded(wide, format)));
        EXPECT_EQ(gp.Width(), 100000) << format;
        EXPECT_EQ(gp.Height(), 1) << format;
    }
    QImage small(5, 7, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, so 33 bytes state the size 5
    // x 7 and hold no pixel data.
    const QByteArray headerOnly = Encoded(small, "PNG").left(33);
    gp.LoadFromFile(Write(QStringLiteral("cut.png"), headerOnly));
    EXPECT_FALSE(gp.Empty());
    EXPECT_EQ(gp.Width(), 0);
    EXPECT_EQ(gp.Height(), 0);
}

TEST(Pictures, TilesFromTheSurfaceOrigin) {
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixelColor(0, 0, Qt::black);
    TGpGDIPPicture gp;
    gp.LoadFromBytes(Encoded(tile, "PNG"));
    QImage surface = WhitePicture(8, 8);
    {
        TGPGraphics graphics(surface);
        // Black falls where both surface coordinates are even. The rectangle starts at (1, 1), so
        // tiles laid from its own corner would make (1, 1) black and (2, 2) white.
        gp.FillRect(graphics, TGPRectF{1, 1, 6, 6});
    }
    EXPECT_EQ(surface.pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(surface.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(surface.pixel(4, 6), 0xFF000000u);
    EXPECT_EQ(surface.pixel(0, 0), 0xFFFFFFFFu);  // outside the rectangle
}

TEST(Pictures, ResourcesByNameAndNumber) {
    TGpGDIPPicture gp;
    gp.LoadFromURL(QStringLiteral("rEs://logo"));
    EXPECT_EQ(gp.Width(), 3);
    EXPECT_EQ(gp.Height(), 5);
    gp.LoadFromResourceID(7);
    EXPECT_EQ(gp.Width(), 2);
    // An unknown name leaves the picture loaded before in place, while an unknown number raises.
    gp.LoadFromResourceName(QStringLiteral("nothing"));
    EXPECT_EQ(gp.Width(), 2);
    EXPECT_THROW(gp.LoadFromResourceID(8), EResNotFound);
    // An empty resource name and an unsupported scheme are both ignored without raising, so the
    // width is still that of resource 7.
    gp.LoadFromURL(QStringLiteral("res://"));
    gp.LoadFromURL(QStringLiteral("http://logo"));
    EXPECT_EQ(gp.Width(), 2);
}

TEST(Pictures, MetafilesAreKnownButNotDrawn) {
    QByteArray emf(64, '\0');
    // An EMF file is known by its first record type, 1, and the signature " EMF" at offset 40; the
    // other bytes can stay zero for this check.
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    EXPECT_EQ(TGPImage::FormatOf(emf), ifEMF);
    TGpGDIPPicture gp;
    gp.LoadFromBytes(emf);
    EXPECT_EQ(gp.Width(), 0);
    EXPECT_EQ(TGPImage::FormatOf(MagentaBitmap(1, 1)), ifBMP);
}

TEST(HintInfo, EmptinessAndAssign) {
    TGpHintInfo hint;
    hint.SetTitle(QStringLiteral("Title"));
    EXPECT_FALSE(hint.IsEmpty());
    TGpHintInfo pictureOnly;
    pictureOnly.Picture()->LoadFromBytes(MagentaBitmap(2, 2));
    // A picture alone does not count as content, whereas the title alone did above.
    EXPECT_TRUE(pictureOnly.IsEmpty());
    hint.SetNotes({QStringLiteral("a")});
    hint.SetShowHelp(true);
    hint.SetWideTitle(QStringLiteral("W"));
    TGpHintInfo copy;
    copy.Assign(&hint);
    EXPECT_EQ(copy.Title(), hint.Title());
    EXPECT_EQ(copy.Notes(), hint.Notes());
    EXPECT_TRUE(copy.ShowHelp());
    EXPECT_EQ(copy.WideTitle(), QStringLiteral("W"));
    QObject other;
    // Assigning from an object of an unrelated class neither raises nor wipes the title copied
    // before.
    copy.Assign(&other);
    EXPECT_EQ(copy.Title(), hint.Title());
}

}  // namespace
}  // namespace qv8::gdiplus

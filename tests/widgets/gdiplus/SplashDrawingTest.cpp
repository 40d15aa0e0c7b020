/*
 * Checks the splash screen's drawing helpers by painting on a small blue image through TGPGraphics
 * and reading the pixels back. Placement is plain arithmetic and is checked from a table, without
 * an image. The text and picture tests compare with a fresh Surface(), so a call that should draw
 * nothing must leave the image equal to a new one.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "PngBytes.h"
#include "qv8/platform/Bitmap.h"
#include "qv8/widgets/gdiplus/SplashDrawing.h"

namespace qv8::gdiplus {
namespace {

// A picture that is nothing but its encoded bytes.
class TBytesPicture : public TGraphic {
public:
    // Draw() paints nothing and the size is zero, so pixels that appear on a surface can only come
    // from decoding SaveToBytes().
    explicit TBytesPicture(QByteArray bytes) : FBytes(std::move(bytes)) {}
    void Draw(TCanvas&, const TRect&) const override {}
    bool Empty() const override { return FBytes.isEmpty(); }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    QByteArray SaveToBytes() const override { return FBytes; }
    void LoadFromBytes(const QByteArray& bytes) override { FBytes = bytes; }
    void Assign(const TGraphic*) override {}

private:
    QByteArray FBytes;
};

QImage Surface() {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(0, 0, 255));
    return image;
}

TEST(ItemOffsetForLocation, PlacesByLocationAndAddsTheRoundedCorner) {
    const TGPRectF r{10, 10, 301, 50};
    struct Case {
        TGpSmoothSplashScreenLocation Location;
        int X, Y;
    };
    // The item is 100 wide and 20 high. The middle column is 10 + (301 - 100) / 2 = 110 with the
    // half dropped, the right one 10 + 301 - 100 = 211; the rows are 10, 25 and 40 in the same
    // way. In this table only cpCustom adds the incoming 7 and 9.
    const Case cases[] = {{cpTopLeft, 10, 10},      {cpTopCenter, 110, 10},    {cpTopRight, 211, 10},
                          {cpCenterLeft, 10, 25},   {cpCenterCenter, 110, 25}, {cpCenterRight, 211, 25},
                          {cpBottomLeft, 10, 40},   {cpBottomCenter, 110, 40}, {cpBottomRight, 211, 40},
                          {cpCustom, 10 + 7, 10 + 9}};
    for (const Case& c : cases) {
        int x = 7;
        int y = 9;
        ItemOffsetForLocation(x, y, r, c.Location, 20, 100);
        EXPECT_EQ(x, c.X) << c.Location;
        EXPECT_EQ(y, c.Y) << c.Location;
    }
    int x = 0;
    int y = 0;
    // Half of a negative difference truncates toward zero.
    ItemOffsetForLocation(x, y, TGPRectF{0, 0, 10, 10}, cpCenterCenter, 13, 13);
    EXPECT_EQ(x, -1);
}

TEST(DrawGradientText, MeasuresWithoutDrawingAndFallsBackToSolid) {
    TFont font;
    font.SetName(QStringLiteral("Tahoma"));
    font.SetHeight(-19);
    TGradientTextStyle style;
    style.StartColor = clWhite;
    style.GradientType = gtVertical;

    QImage untouched = Surface();
    int width = -1;
    int height = -1;
    {
        TGPGraphics graphics(untouched);
        // The true flag asks for the size alone. Starting from -1 shows that the call wrote both
        // values.
        DrawGradientText(&graphics, QStringLiteral("V1.0"), 2, 2, width, height, style, true, font);
    }
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(untouched, Surface());

    QImage vertical = Surface();
    QImage solid = Surface();
    {
        TGPGraphics graphics(vertical);
        DrawGradientText(&graphics, QStringLiteral("V1.0"), 2, 2, width, height, style, false, font);
    }
    style.GradientType = gtSolid;
    {
        TGPGraphics graphics(solid);
        DrawGradientText(&graphics, QStringLiteral("V1.0"), 2, 2, width, height, style, false, font);
    }
    // Two blank images would also be equal to each other, so the text must first be seen to have
    // changed the surface.
    EXPECT_NE(vertical, Surface());
    EXPECT_EQ(vertical, solid);

    for (TGpGradientType none : {gtRadial, gtPath, gtNone, gtTexture}) {
        style.GradientType = none;
        style.EndColor = clBlack;
        QImage image = Surface();
        TGPGraphics graphics(image);
        DrawGradientText(&graphics, QStringLiteral("V1.0"), 2, 2, width, height, style, false, font);
        EXPECT_EQ(image, Surface()) << none;
    }
    DrawGradientText(nullptr, QStringLiteral("x"), 0, 0, width, height, style, false, font);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(DrawKeyedPicture, KeysOutTheBottomLeftColourOfBitmapsOnly) {
    TBitmap bitmap(4, 4);
    bitmap.Canvas().Brush().SetColor(RGB(255, 0, 255));
    bitmap.Canvas().FillRect(Rect(0, 0, 4, 4));
    bitmap.Canvas().SetPixel(1, 1, RGB(0, 255, 0));
    QImage surface = Surface();
    {
        TGPGraphics graphics(surface);
        // Bitmap pixel (1, 1) lands on (11, 11). The magenta, which also fills the bottom left
        // corner, is left out and the blue shows through.
        DrawKeyedPicture(graphics, 10, 10, bitmap);
    }
    EXPECT_EQ(surface.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(13, 13), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(11, 11), qRgb(0, 255, 0));

    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(qRgba(255, 0, 255, 255));
    // The magenta corner does not key this picture: only the pixel with zero alpha lets the blue
    // through.
    png.setPixel(0, 0, qRgba(0, 0, 0, 0));
    surface = Surface();
    {
        TGPGraphics graphics(surface);
        DrawKeyedPicture(graphics, 10, 10, TBytesPicture(PngBytes(png)));
    }
    EXPECT_EQ(surface.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(surface.pixel(13, 13), qRgb(255, 0, 255));
}

TEST(DrawKeyedPicture, EmptyOrUndecodablePicturesDrawNothing) {
    // The last entry is a bare PNG signature, which is recognised as a format but holds no image.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture"), QByteArray("\x89PNG\r\n\x1a\n", 8)}) {
        QImage surface = Surface();
        TGPGraphics graphics(surface);
        DrawKeyedPicture(graphics, 0, 0, TBytesPicture(bytes));
        EXPECT_EQ(surface, Surface());
    }
}

}  // namespace
}  // namespace qv8::gdiplus

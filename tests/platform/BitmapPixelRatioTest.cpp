#include <gtest/gtest.h>

#include <QImage>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/TransparentBitmap.h"

namespace qv8 {
namespace {

// A red diagonal, two points wide, on white: its edges fall between the
// points on a bitmap of ratio 2.
void DrawDiagonal(TBitmap& bitmap) {
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetWidth(2);
    canvas.MoveTo(2, 3);
    canvas.LineTo(17, 11);
    canvas.Release();
}

TEST(BitmapPixelRatio, ABitmapOfRatio2HoldsTwicePixelsAPointAndKeepsItsSizeInPoints) {
    TBitmap bitmap;
    bitmap.SetPixelRatio(2);
    bitmap.SetSize(20, 15);
    EXPECT_EQ(bitmap.Width(), 20);
    EXPECT_EQ(bitmap.Height(), 15);
    EXPECT_EQ(bitmap.Image().size(), QSize(40, 30));
    bitmap.SetPixelRatio(1.5);
    EXPECT_EQ(bitmap.Width(), 20) << "another ratio keeps the size in points";
    EXPECT_EQ(bitmap.Height(), 15);
    EXPECT_EQ(bitmap.Image().size(), QSize(30, 23));
    bitmap.SetPixelRatio(1);
    EXPECT_EQ(bitmap.Image().size(), QSize(20, 15));
}

// Copies between bitmaps of one ratio, and transparent draws, keep every
// pixel; onto a bitmap of ratio 1 the picture is taken a point a pixel.
TEST(BitmapPixelRatio, CopiesTakeTheDenserPixelsAsTheyAre) {
    TBitmap source;
    source.SetPixelRatio(2);
    source.SetSize(20, 15);
    DrawDiagonal(source);
    int between = 0;  // rows where the line's top edge starts on an odd pixel
    for (int y = 0; y < source.Image().height(); ++y)
        for (int x = 1; x < source.Image().width(); ++x)
            if (source.Image().pixel(x, y) == 0xFFFF0000 && source.Image().pixel(x - 1, y) != 0xFFFF0000 && x % 2 == 1)
                ++between;
    ASSERT_GT(between, 0) << "the line is drawn with the bitmap's own pixels";

    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent draw" : "block copy");
        TBitmap target;
        target.SetPixelRatio(2);
        target.SetSize(24, 18);
        target.Canvas().Brush().SetColor(clWhite);
        target.Canvas().FillRect(Rect(0, 0, 24, 18));
        if (transparent) CopyBitmapTransparent(target.Canvas(), source, Bounds(3, 2, 20, 15), Rect(0, 0, 20, 15), clLime);
        else target.Canvas().CopyRect(Bounds(3, 2, 20, 15), source.Canvas(), Rect(0, 0, 20, 15));
        target.Canvas().Release();
        EXPECT_EQ(target.Image().copy(6, 4, 40, 30), source.Image().copy().convertToFormat(QImage::Format_RGB32));
    }

    TBitmap single(20, 15);
    single.Canvas().CopyRect(Rect(0, 0, 20, 15), source.Canvas(), Rect(0, 0, 20, 15));
    EXPECT_EQ(single.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(single.Canvas().Pixel(9, 7), clRed) << "the line's middle";
}

}  // namespace
}  // namespace qv8

/*
 * Checks what a canvas keeps between calls: its clip, origin, pen, brush and saved states. Most
 * tests draw on a white 10 x 10 bitmap through its own canvas, then count pixels or read single
 * ones back. Release is called between drawing steps, so state must come from the canvas and not
 * from an open painter. The later tests cover edge rings, transparent bitmaps drawn partly off a
 * surface or into a recording, and bitmaps saved to bytes and loaded again.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <array>
#include <optional>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/Edge.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TransparentBitmap.h"

namespace qv8 {
namespace {

class CanvasStateTest : public testing::Test {
protected:
    CanvasStateTest() : FBitmap(10, 10) { Fill(clWhite); }

    TCanvas& Canvas() { return FBitmap.Canvas(); }
    // Paints far past the bitmap on all sides, so a moved origin still leaves it covered and the
    // clip alone decides what changes. The colour stays in the brush afterwards.
    void Fill(TColor color) {
        Canvas().Brush().SetColor(color);
        Canvas().FillRect(Rect(-100, -100, 100, 100));
    }
    // Reads in logical coordinates. With the origin at (3, 4) it looks at bitmap columns 3 to 12
    // and rows 4 to 13, and the part past the bitmap matches no real colour.
    int CountOf(TColor color) {
        int count = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) count += Canvas().Pixel(x, y) == color ? 1 : 0;
        return count;
    }

    TBitmap FBitmap;
};

TEST_F(CanvasStateTest, ClipSurvivesThePainterBeingOpenedAgain) {
    Canvas().SetClip(RectRegion(Rect(2, 2, 5, 5)));
    // The fill below has to paint after this release, so the clip must be applied anew. It spans 2
    // to 4 both ways, which gives the 9 pixels, and (5, 5) is already outside.
    Canvas().Release();
    Fill(clRed);
    EXPECT_EQ(CountOf(clRed), 9);
    EXPECT_EQ(Canvas().Pixel(2, 2), clRed);
    EXPECT_EQ(Canvas().Pixel(5, 5), clWhite);
}

TEST_F(CanvasStateTest, ClipsCombine) {
    Canvas().SetClip(RectRegion(Rect(0, 0, 4, 4)));
    // The two squares make 16 + 4 = 20 pixels. The intersection drops columns 0 and 1, leaving 12,
    // and the exclusion takes (7, 7).
    Canvas().UnionClip(RectRegion(Rect(6, 6, 8, 8)));
    Canvas().IntersectClip(RectRegion(Rect(2, 0, 10, 10)));
    Canvas().ExcludeClip(RectRegion(Rect(7, 7, 8, 8)));
    Fill(clRed);
    // (2..3 x 0..3) = 8 pixels and (6..7 x 6..7) less one = 3.
    EXPECT_EQ(CountOf(clRed), 11);
    Canvas().RemoveClip();
    Fill(clBlue);
    EXPECT_EQ(CountOf(clBlue), 100);
}

TEST_F(CanvasStateTest, ExcludeWithoutAClipOpensEverythingElse) {
    // With no clip set, the exclusion starts from the whole surface and not from an empty region,
    // so row 9 stays open with its 10 pixels.
    Canvas().ExcludeClipRect(Rect(0, 0, 10, 9));
    Fill(clRed);
    EXPECT_EQ(CountOf(clRed), 10);
}

TEST_F(CanvasStateTest, RoundAndPolygonClips) {
    Canvas().SetClip(RoundRectRegion(Rect(0, 0, 10, 10), 6, 6));
    Fill(clRed);
    EXPECT_EQ(Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(Canvas().Pixel(5, 5), clRed);
    EXPECT_EQ(Canvas().Pixel(5, 0), clRed);
    const std::array<QPoint, 3> triangle = {QPoint(0, 0), QPoint(10, 0), QPoint(0, 10)};
    // SetClip replaces the round clip. The triangle's long side runs along x + y = 10, so (1, 1)
    // is inside, while (8, 8) lies beyond it and keeps the red of the first fill.
    Canvas().SetClip(PolygonRegion(triangle));
    Fill(clBlue);
    EXPECT_EQ(Canvas().Pixel(1, 1), clBlue);
    EXPECT_EQ(Canvas().Pixel(8, 8), clRed);
}

TEST(CanvasBaseClip, RemoveGoesBackToTheClipPaintingBeganWith) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 5, 10));
    TCanvas canvas(painter);
    // The new clip is ten columns wide, but the painter came with a clip of five, so red may reach
    // columns 0 to 4 of rows 0 and 1 and no further.
    canvas.SetClip(RectRegion(Rect(0, 0, 10, 2)));
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 10, 10));
    // Dropping the canvas's clip must not drop the painter's own: the blue fill still stops before
    // column 5.
    canvas.RemoveClip();
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(0, 5, 10, 10));
    painter.end();
    EXPECT_EQ(image.pixelColor(4, 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(6, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(4, 6), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(6, 6), QColor(Qt::white));
}

TEST_F(CanvasStateTest, OriginMovesDrawingAndClips) {
    Canvas().SetOrigin(QPoint(3, 4));
    // Clips are given in logical coordinates as well, so these four pixels are columns 3 and 4 of
    // rows 4 and 5 on the bitmap.
    Canvas().SetClip(RectRegion(Rect(0, 0, 2, 2)));
    Fill(clRed);
    EXPECT_EQ(CountOf(clRed), 4);
    EXPECT_EQ(Canvas().Pixel(0, 0), clRed);  // read in logical coordinates too
    Canvas().RemoveClip();
    // Releases with the origin still moved. The single blue point must land on bitmap pixel (3,
    // 4), which is read once the origin is back at zero.
    Canvas().Release();
    Canvas().Brush().SetColor(clBlue);
    Canvas().FillRect(Rect(0, 0, 1, 1));
    Canvas().SetOrigin(QPoint());
    EXPECT_EQ(Canvas().Pixel(3, 4), clBlue);
}

TEST_F(CanvasStateTest, SaveAndRestoreState) {
    Canvas().Pen().SetColor(clRed);
    const int saved = Canvas().SaveState();
    Canvas().Pen().SetColor(clBlue);
    Canvas().SetOrigin(QPoint(5, 5));
    Canvas().SetClip(RectRegion(Rect(0, 0, 1, 1)));
    // A second save above the first, so that going back to the first level has to discard both.
    Canvas().SaveState();
    EXPECT_TRUE(Canvas().RestoreState(saved));
    EXPECT_EQ(Canvas().Pen().Color(), clRed);
    EXPECT_EQ(Canvas().Origin(), QPoint());
    EXPECT_FALSE(Canvas().HasClip());
    EXPECT_FALSE(Canvas().RestoreState(-1));  // both pushes are gone
    EXPECT_FALSE(Canvas().RestoreState(7));
}

TEST_F(CanvasStateTest, RoundRectLeavesOutItsCornersAndFarEdges) {
    Canvas().Brush().SetColor(clRed);
    Canvas().Pen().SetColor(clRed);
    // Spans columns and rows 0 to 7, hence the white pixels at row 8 and column 8.
    Canvas().RoundRect(0, 0, 8, 8, 6, 6);
    EXPECT_EQ(Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(Canvas().Pixel(4, 0), clRed);
    EXPECT_EQ(Canvas().Pixel(4, 7), clRed);
    EXPECT_EQ(Canvas().Pixel(4, 8), clWhite);
    EXPECT_EQ(Canvas().Pixel(8, 4), clWhite);
}

TEST_F(CanvasStateTest, AlternatePenDrawsEveryOtherPixel) {
    Canvas().Pen().SetStyle(TPenStyle::psAlternate);
    Canvas().Pen().SetColor(clBlack);
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    Canvas().MoveTo(0, 0);
    Canvas().LineTo(10, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Canvas().Pixel(x, 0), x % 2 == 0 ? clBlack : clWhite) << x;
}

TEST_F(CanvasStateTest, BackgroundModeDecidesTextCellsWithoutTheBrush) {
    // A blank text draws no glyph, only its cell when opaque.
    Canvas().Brush().SetColor(clRed);
    // The mode overrides the brush both ways: a solid brush paints no cell in transparent mode,
    // and below a clear brush still lends its colour in opaque mode.
    Canvas().SetBackgroundMode(TBackgroundMode::bmTransparent);
    Canvas().TextOut(0, 0, QStringLiteral("  "));
    EXPECT_EQ(CountOf(clRed), 0);
    EXPECT_EQ(Canvas().Brush().Style(), TBrushStyle::bsSolid);
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    Canvas().SetBackgroundMode(TBackgroundMode::bmOpaque);
    Canvas().TextOut(0, 0, QStringLiteral("  "));
    EXPECT_GT(CountOf(clRed), 0);
}

TEST_F(CanvasStateTest, RaisedEdgeRings) {
    TRect rect = Rect(0, 0, 6, 6);
    // BF_ADJUST shrinks the rectangle passed in by the two rings, one pixel each, so 0..6 becomes
    // 2..4. The outer ring is read at (0, 0) and (5, 0), the inner one at (1, 1) and (4, 4).
    const TRect inside = DrawEdge(Canvas(), rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(inside, Rect(2, 2, 4, 4));
    EXPECT_EQ(rect, inside);
    EXPECT_EQ(Canvas().Pixel(0, 0), ColorToRGB(cl3DLight));
    EXPECT_EQ(Canvas().Pixel(5, 0), ColorToRGB(cl3DDkShadow));  // top-right takes the bottom-right colour
    EXPECT_EQ(Canvas().Pixel(1, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Canvas().Pixel(4, 4), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Canvas().Pen().Color(), clBlack);  // the pen is left as it was
}

TEST(BitmapTransparency, AutomaticColourIsTheBottomLeftPixel) {
    TBitmap picture(4, 4);
    picture.Canvas().Brush().SetColor(clFuchsia);
    picture.Canvas().FillRect(Rect(0, 0, 4, 4));
    picture.Canvas().SetPixel(1, 1, clBlue);
    picture.SetTransparent(true);
    EXPECT_EQ(picture.TransparentColor(), clFuchsia);
    TBitmap target(4, 4);
    target.Canvas().Brush().SetColor(clWhite);
    target.Canvas().FillRect(Rect(0, 0, 4, 4));
    target.Canvas().Draw(0, 0, picture);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(target.Canvas().Pixel(1, 1), clBlue);
    target.Canvas().StretchDraw(Rect(0, 0, 2, 2), picture);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), clWhite);

    // Naming a colour switches the mode to fixed. Blue is now left out and fuchsia is painted,
    // while AutomaticTransparentColor still answers from the bottom-left pixel.
    picture.SetTransparentColor(clBlue);
    EXPECT_EQ(picture.TransparentMode(), TTransparentMode::tmFixed);
    target.Canvas().Draw(0, 0, picture);
    EXPECT_EQ(target.Canvas().Pixel(0, 0), clFuchsia);
    EXPECT_EQ(AutomaticTransparentColor(picture), clFuchsia);
}

// A transparent bitmap larger than the surface, drawn at its own size
// partly off it, shows each of its pixels where it lands, through the
// canvas's origin and clip; recorded, it keeps the whole draw.
TEST(BitmapTransparency, ALargeBitmapShowsThePixelsThatLandOnTheSurface) {
    TBitmap picture(40, 30);
    // Fuchsia falls on each fifth diagonal. The other colours differ from pixel to pixel, as 6 *
    // 39 = 234 and 8 * 29 = 232 fit in a byte, so a picture shifted by one pixel shows up.
    const auto colourAt = [](int x, int y) {
        if ((x + y) % 5 == 0) return clFuchsia;
        return RGB(static_cast<std::uint8_t>(6 * x), static_cast<std::uint8_t>(8 * y), 100);
    };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) picture.Canvas().SetPixel(x, y, colourAt(x, y));
    // The colour has to be named: the bottom-left pixel (0, 29) is not fuchsia, since 29 % 5 is 4,
    // so the automatic choice would be wrong here.
    picture.SetTransparentColor(clFuchsia);
    picture.SetTransparent(true);

    struct Case {
        const char* Name;
        QPoint Origin;
        std::optional<TRect> Clip;  // in the canvas's coordinates
        QPoint At;
    };
    const Case cases[] = {
        {"off the top left", QPoint(0, 0), std::nullopt, QPoint(-13, -7)},
        {"through a moved origin", QPoint(3, 2), std::nullopt, QPoint(-20, -10)},
        {"inside a clip", QPoint(0, 0), Rect(2, 1, 6, 5), QPoint(-5, -4)},
        {"reaching in from the bottom right", QPoint(0, 0), std::nullopt, QPoint(5, 3)},
    };
    for (const Case& c : cases) {
        QImage surface(8, 6, QImage::Format_RGB32);
        surface.fill(Qt::white);
        {
            TCanvas canvas(surface);
            canvas.SetOrigin(c.Origin);
            if (c.Clip) canvas.IntersectClipRect(*c.Clip);
            canvas.Draw(c.At.x(), c.At.y(), picture);
        }
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                // Goes back from surface to picture. In the second case surface pixel (0, 0) is
                // logical (-3, -2), and less the position (-20, -10) that is picture pixel (17,
                // 8), a fuchsia one, so white is expected.
                const QPoint logical = QPoint(x, y) - c.Origin;
                const QPoint inPicture = logical - c.At;
                const bool clipped = c.Clip && !c.Clip->Contains(logical.x(), logical.y());
                const bool onPicture = QRect(0, 0, 40, 30).contains(inPicture);
                TColor expected = clWhite;
                if (!clipped && onPicture && colourAt(inPicture.x(), inPicture.y()) != clFuchsia)
                    expected = colourAt(inPicture.x(), inPicture.y());
                ASSERT_EQ(FromQColor(surface.pixelColor(x, y)), expected) << c.Name << " at " << x << "," << y;
            }
    }

    // A recording has no surface edge to crop to, and it may be played back anywhere, so all 40 x
    // 30 pixels must be in it.
    QPicture recording;
    {
        QPainter painter(&recording);
        TCanvas canvas(painter);
        canvas.Draw(0, 0, picture);
    }
    EXPECT_EQ(recording.boundingRect(), QRect(0, 0, 40, 30));
}

TEST(BitmapBytes, RoundTripAndRefusal) {
    TBitmap picture(3, 2);
    picture.Canvas().SetPixel(2, 1, clRed);
    int changes = 0;
    TBitmap copy;
    copy.SetOnChange([&](TGraphic&) { ++changes; });
    // Loading sets size and pixels together and reports one change, not one for each.
    copy.LoadFromBytes(picture.SaveToBytes());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.Canvas().Pixel(2, 1), clRed);
    EXPECT_TRUE(picture.SaveToBytes().startsWith("BM"));
    // Data without the leading "BM" is refused, and so is a "BM" with too little after it. The
    // width check below shows that a failed load leaves the old picture in place.
    EXPECT_THROW(copy.LoadFromBytes(QByteArray("\x89PNG")), Exception);
    EXPECT_THROW(copy.LoadFromBytes(QByteArray("BM\x01")), Exception);
    EXPECT_EQ(copy.Width(), 3);
}

}  // namespace
}  // namespace qv8

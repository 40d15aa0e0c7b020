/*
 * Checks the drawing of bitmaps with a transparent colour, whether copied, stretched or tiled, and
 * the painting of a parent's background behind a control. The source bitmap has a colour pattern
 * computed from the pixel position, so the expected colour at a destination pixel follows from
 * mapping it back to the source. Each drawing goes to an image filled with a known background, and
 * pixels that should be left out must show that background.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>

#include "qv8/platform/Bitmap.h"
#include "qv8/widgets/panels/PbGraphics.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

constexpr TColor kBitmapBackground = RGB(0, 128, 0);
constexpr TColor kHole = clFuchsia;

// A 10 x 10 bitmap whose pixel (x, y) is Tile(x, y); the top-left pixel of
// every 3 x 3 cell is the transparent hole colour, and (1, 1) is black.
TColor Tile(int x, int y) {
    // A hole in every third column and row gives each copied area several transparent pixels,
    // including its top-left corner.
    if (x % 3 == 0 && y % 3 == 0) return kHole;
    if (x == 1 && y == 1) return clBlack;
    // For coordinates 0 to 9 the result runs from 5 to 185, so it fits a byte; pixel (2, 1) is
    // RGB(45, 25, 200). With blue at 200 it cannot equal the background, black or the hole colour.
    return RGB(static_cast<std::uint8_t>(20 * x + 5), static_cast<std::uint8_t>(20 * y + 5), 200);
}

void FillTile(TBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) bitmap.Canvas().SetPixel(x, y, Tile(x, y));
}

QImage PaintBitmap(int width, int height, const std::function<void(TCanvas&)>& draw) {
    return PaintOn(width, height, kBitmapBackground, draw);
}

// Gives the colour expected on the image: the background shows where the source has a hole.
TColor Through(TColor color) { return color == kHole ? kBitmapBackground : color; }

TEST(PbGraphicsTransparentBitmap, CopyLeavesTheTransparentColourOutAndKeepsBlack) {
    TBitmap bitmap(10, 10);
    FillTile(bitmap);
    TCopyMode modeAfter = TCopyMode::cmSrcCopy;
    const QImage image = PaintBitmap(14, 14, [&](TCanvas& canvas) {
        // Source and destination are both 5 by 4, so nothing is scaled and destination pixel (x,
        // y) comes from (x - 2, y - 3).
        CopyBitmapTransparent(canvas, bitmap, Rect(2, 3, 7, 7), Rect(0, 0, 5, 4), kHole);
        modeAfter = canvas.CopyMode();
    });
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            // The right and bottom edges of a rectangle do not belong to it, so column 7 and row 7
            // keep the background.
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
            ASSERT_EQ(PixelAt(image, x, y), inside ? Through(Tile(x - 2, y - 3)) : kBitmapBackground) << x << "," << y;
        }
    EXPECT_EQ(modeAfter, TCopyMode::cmSrcCopy);  // later copies onto the canvas are not OR'ed
}

TEST(PbGraphicsTransparentBitmap, ABlackTransparentColourLeavesBlackOut) {
    TBitmap bitmap(10, 10);
    FillTile(bitmap);
    const QImage image =
        PaintBitmap(10, 10, [&](TCanvas& canvas) { DrawBitmapTransparent(canvas, bitmap, Rect(0, 0, 10, 10), clBlack); });
    EXPECT_EQ(PixelAt(image, 1, 1), kBitmapBackground);
    // The hole colour is only transparent when it is passed as such; here it is painted like any
    // other.
    EXPECT_EQ(PixelAt(image, 0, 0), kHole);
    EXPECT_EQ(PixelAt(image, 2, 1), Tile(2, 1));
}

TEST(PbGraphicsTransparentBitmap, StretchScalesTheSourceOntoTheDestination) {
    TBitmap bitmap(10, 10);
    FillTile(bitmap);
    const QImage stretched = PaintBitmap(8, 8, [&](TCanvas& canvas) {
        // The scale is exactly two, so each source pixel covers a 2 by 2 block and destination
        // pixel 7 comes from source pixel 3.
        StretchBitmapTransparent(canvas, bitmap, Rect(0, 0, 8, 8), Rect(0, 0, 4, 4), kHole);
    });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(PixelAt(stretched, x, y), Through(Tile(x / 2, y / 2))) << x << "," << y;

    // The whole bitmap stretched onto the destination.
    const QImage drawn =
        PaintBitmap(20, 20, [&](TCanvas& canvas) { DrawBitmapTransparent(canvas, bitmap, Rect(0, 0, 20, 20), kHole); });
    // 19 / 2 is 9, the last source pixel. As 9 is divisible by 3, it is a hole and the background
    // is expected.
    EXPECT_EQ(PixelAt(drawn, 19, 19), Through(Tile(9, 9)));
    EXPECT_EQ(PixelAt(drawn, 1, 1), kBitmapBackground);
}

TEST(PbGraphicsTransparentBitmap, EmptyDestinationsDrawNothing) {
    TBitmap bitmap(10, 10);
    FillTile(bitmap);
    const QImage image = PaintBitmap(6, 6, [&](TCanvas& canvas) {
        CopyBitmapTransparent(canvas, bitmap, Rect(3, 3, 3, 6), Rect(0, 0, 10, 10), kHole);
        // The right edge lies left of the left edge and the bottom above the top. Such a rectangle
        // counts as empty and is not drawn mirrored.
        CopyBitmapTransparent(canvas, bitmap, Rect(4, 4, 2, 2), Rect(0, 0, 10, 10), kHole);
    });
    EXPECT_EQ(image, PaintBitmap(6, 6, [](TCanvas&) {}));
}

TEST(PbGraphicsTile, TilesAreCutAtTheEdgesNotScaled) {
    TBitmap bitmap(10, 10);
    FillTile(bitmap);
    const QImage image =
        PaintBitmap(30, 16, [&](TCanvas& canvas) { TileBitmapTransparent(canvas, bitmap, Rect(2, 1, 27, 13), kHole); });
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            // The area is 25 by 12, so with tiles of 10 the last column of tiles is cut to 5
            // pixels and the last row to 2. The modulo below would not match if they were squeezed
            // to fit.
            const bool inside = x >= 2 && x < 27 && y >= 1 && y < 13;
            const TColor expected = inside ? Through(Tile((x - 2) % 10, (y - 1) % 10)) : kBitmapBackground;
            ASSERT_EQ(PixelAt(image, x, y), expected) << x << "," << y;
        }
}

TEST(PbGraphicsTile, AnEmptyBitmapReturnsAtOnce) {
    // A bitmap built without a size has no tile width or height to step by.
    const TBitmap empty;
    const QImage image =
        PaintBitmap(8, 8, [&](TCanvas& canvas) { TileBitmapTransparent(canvas, empty, Rect(0, 0, 8, 8), kHole); });
    EXPECT_EQ(PixelAt(image, 3, 3), kBitmapBackground);
}

// A parent that paints each pixel in a colour of its own position.
class PatternParent : public QWidget {
public:
    // Within the 60 by 50 parent each position has its own colour, so a single pixel tells which
    // parent point was painted there.
    static TColor ColourAt(int x, int y) { return RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                painter.setPen(ToQColor(ColourAt(x, y)));
                painter.drawPoint(x, y);
            }
    }
};

TEST(PbGraphicsParentBackground, TheControlShowsTheParentPixelsWhereItLies) {
    PatternParent parent;
    parent.resize(60, 50);
    QWidget control(&parent);
    control.setGeometry(10, 20, 30, 20);

    const QImage image = PaintBitmap(30, 20, [&](TCanvas& canvas) { PaintParentBackgroundCanvas(&control, canvas, true); });
    EXPECT_EQ(PixelAt(image, 0, 0), PatternParent::ColourAt(10, 20));
    // The control lies at (10, 20), so its last pixel (29, 19) shows parent point (39, 39).
    EXPECT_EQ(PixelAt(image, 29, 19), PatternParent::ColourAt(39, 39));
    EXPECT_EQ(PixelAt(image, 5, 7), PatternParent::ColourAt(15, 27));

    // After the move the same control pixel must show another parent point, so the offset has to
    // be taken from the current position.
    control.move(25, 5);
    const QImage moved = PaintBitmap(30, 20, [&](TCanvas& canvas) { PaintParentBackgroundCanvas(&control, canvas, false); });
    EXPECT_EQ(PixelAt(moved, 0, 0), PatternParent::ColourAt(25, 5));
}

TEST(PbGraphicsParentBackground, AControlWithoutAParentGetsNoBackground) {
    QWidget orphan;
    orphan.resize(10, 10);
    const QImage image = PaintBitmap(10, 10, [&](TCanvas& canvas) { PaintParentBackgroundCanvas(&orphan, canvas, true); });
    EXPECT_EQ(PixelAt(image, 5, 5), kBitmapBackground);
}

}  // namespace
}  // namespace qv8

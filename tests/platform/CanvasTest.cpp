/*
 * Pins down which pixels each drawing call of a canvas touches. The first tests draw on small
 * bitmaps and compare them with pictures written as rows of characters: lines, shapes, hatches,
 * pen modes, dash gaps, block copies and raster operations. The later ones draw through a painter
 * that is scaled, or on an image with more than one pixel per point, and expect the
 * one-pixel-per-point picture enlarged without blending. Helpers close the canvas and painter
 * before the image is handed back for reading.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/FocusRect.h"

namespace qv8 {
namespace {

// The pixels of a bitmap as rows of characters: '.' white, '#' black, 'r'
// red, 'g' green, 'b' blue, '?' anything else.
std::vector<std::string> Picture(const TBitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            switch (bitmap.Canvas().Pixel(x, y)) {
                case clWhite: row += '.'; break;
                case clBlack: row += '#'; break;
                case clRed: row += 'r'; break;
                case clLime: row += 'g'; break;
                case clBlue: row += 'b'; break;
                // A blended or otherwise unexpected colour turns into '?', which no expected
                // picture contains, so smoothing at an edge fails the comparison.
                default: row += '?'; break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Gives each test a white bitmap of 12 x 8 pixels with a canvas whose pen is still at its
// defaults. The expected pictures rely on that pen being black, solid and one pixel wide.
class CanvasTest : public testing::Test {
protected:
    CanvasTest() : FBitmap(12, 8) { Clear(clWhite); }

    // Leaves its colour in the brush, so a test that wants another fill must set the brush after
    // calling this.
    void Clear(TColor color) {
        Canvas().Brush().SetColor(color);
        Canvas().FillRect(Rect(0, 0, FBitmap.Width(), FBitmap.Height()));
    }
    TCanvas& Canvas() { return FBitmap.Canvas(); }
    // Counting complements the single-pixel checks: it also catches pixels painted where no test
    // looks.
    int CountOf(TColor color) const {
        int count = 0;
        for (int y = 0; y < FBitmap.Height(); ++y)
            for (int x = 0; x < FBitmap.Width(); ++x) count += FBitmap.Canvas().Pixel(x, y) == color ? 1 : 0;
        return count;
    }

    TBitmap FBitmap;
};

TEST_F(CanvasTest, LineLeavesOutItsEndPixel) {
    // The expected count is the longer of the two extents, since the end point is left out: (1, 2)
    // to (7, 7) is 6 across and 5 down, so 6 pixels.
    const struct {
        QPoint from, to;
        int pixels;
    } cases[] = {
        {{1, 1}, {8, 1}, 7}, {{8, 3}, {1, 3}, 7}, {{10, 0}, {10, 6}, 6},
        {{1, 2}, {7, 7}, 6}, {{7, 7}, {1, 1}, 6}, {{4, 4}, {5, 5}, 1},
    };
    for (const auto& c : cases) {
        Clear(clWhite);
        Canvas().MoveTo(c.from.x(), c.from.y());
        Canvas().LineTo(c.to.x(), c.to.y());
        EXPECT_EQ(Canvas().Pixel(c.from.x(), c.from.y()), clBlack) << c.from.x() << "," << c.from.y();
        EXPECT_EQ(Canvas().Pixel(c.to.x(), c.to.y()), clWhite) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(CountOf(clBlack), c.pixels);
        // The pen moves to the end point although that pixel was not painted, so a following
        // LineTo starts there and paints it.
        EXPECT_EQ(Canvas().PenPos(), c.to);
    }
    Clear(clWhite);
    Canvas().MoveTo(3, 3);
    Canvas().LineTo(3, 3);  // a line of no length paints nothing
    EXPECT_EQ(CountOf(clBlack), 0);
}

TEST_F(CanvasTest, PenWidthsZeroAndOneAreOnePixelAndTwoIsTwo) {
    for (int width : {0, 1, 2}) {
        Clear(clWhite);
        Canvas().Pen().SetWidth(width);
        Canvas().MoveTo(2, 4);
        Canvas().LineTo(9, 4);
        int rows = 0;
        // Counts the line's thickness in column 5, well away from both ends. Row 4 must be among
        // the rows painted, whatever the width.
        for (int y = 0; y < 8; ++y) rows += Canvas().Pixel(5, y) == clBlack ? 1 : 0;
        EXPECT_EQ(rows, width == 2 ? 2 : 1) << "width " << width;
        EXPECT_EQ(Canvas().Pixel(5, 4), clBlack);
        if (width <= 1) {
            // Columns 2 to 8 make 7 pixels. The total is checked for the thin pens only, leaving
            // open how a wide line ends.
            EXPECT_EQ(CountOf(clBlack), 7);
        }
    }
}

TEST_F(CanvasTest, RectangleLeavesOutTheRightAndBottomEdge) {
    Canvas().Brush().SetColor(clRed);
    // Covers columns 1 to 6 and rows 1 to 5. The outline lies inside that area, which leaves a red
    // interior of 4 x 3.
    Canvas().Rectangle(1, 1, 7, 6);
    const std::vector<std::string> expected = {
        "............",
        ".######.....",
        ".#rrrr#.....",
        ".#rrrr#.....",
        ".#rrrr#.....",
        ".######.....",
        "............",
        "............",
    };
    EXPECT_EQ(Picture(FBitmap), expected);
}

TEST_F(CanvasTest, RectangleWithoutPenFillsOneColumnAndRowLess) {
    Canvas().Brush().SetColor(clRed);
    Canvas().Pen().SetStyle(TPenStyle::psClear);
    // The right and bottom edges are left out as usual, and without a pen the last column and row
    // that remain go too: 1..5 by 1..4 fills columns 1 to 3 and rows 1 and 2.
    Canvas().Rectangle(Rect(1, 1, 5, 4));
    Canvas().Rectangle(Rect(7, 1, 8, 4));  // one column wide: nothing left to fill
    const std::vector<std::string> expected = {
        "............",
        ".rrr........",
        ".rrr........",
        "............",
    };
    const std::vector<std::string> picture = Picture(FBitmap);
    // Both shapes lie in the top four rows, so the comparison stops there.
    EXPECT_EQ(std::vector<std::string>(picture.begin(), picture.begin() + 4), expected);
}

TEST_F(CanvasTest, ClearBrushLeavesTheInteriorAndThinShapesAreAllOutline) {
    Clear(clLime);
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    Canvas().Rectangle(0, 0, 5, 4);
    Canvas().Rectangle(6, 0, 7, 3);   // one column: a vertical line of 3
    Canvas().Rectangle(8, 0, 8, 3);   // no width: nothing
    // The corners are put in order first, giving columns 9 and 10 and rows 2 to 4. Two columns
    // have no room for an interior, so both are outline.
    Canvas().Rectangle(11, 5, 9, 2);  // corners in any order
    const std::vector<std::string> expected = {
        "#####g#ggggg",
        "#ggg#g#ggggg",
        "#ggg#g#gg##g",
        "#####gggg##g",
        "ggggggggg##g",
        "gggggggggggg",
        "gggggggggggg",
        "gggggggggggg",
    };
    EXPECT_EQ(Picture(FBitmap), expected);
}

TEST_F(CanvasTest, EllipseStaysInsideItsRectangleLessRightAndBottom) {
    // Uses a bitmap of its own, as the fixture's is too small for an ellipse with a clear interior
    // and empty corners.
    TBitmap bitmap(20, 16);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 20, 16));
    canvas.Brush().SetColor(clRed);
    canvas.Ellipse(2, 3, 17, 14);
    // The starting values lie outside the bitmap, so the first painted pixel replaces them. Should
    // nothing be painted, they remain and the checks below fail.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            if (canvas.Pixel(x, y) != clWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // The box found is one less than the right and bottom given: 2 to 16 for 2..17, and 3 to 13
    // for 3..14.
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 16);
    EXPECT_EQ(minY, 3);
    EXPECT_EQ(maxY, 13);
    EXPECT_EQ(canvas.Pixel(9, 8), clRed);    // the brush inside
    EXPECT_EQ(canvas.Pixel(2, 8), clBlack);  // the pen on the outline
    EXPECT_EQ(canvas.Pixel(2, 3), clWhite);  // corners stay outside
}

TEST_F(CanvasTest, FillRectAndFrameRectCoverTheRectangleExactlyWhateverThePenMode) {
    // Xor would turn red on white into cyan. The plain 'r' and 'b' in the picture show that both
    // calls ignore the pen mode.
    Canvas().Pen().SetMode(TPenMode::pmXor);
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(Rect(1, 1, 4, 3));
    Canvas().Brush().SetColor(clBlue);
    // The frame takes the brush's colour, not the pen's, and covers columns 5 to 9 and rows 0 to 4
    // in full, one pixel thick.
    Canvas().FrameRect(Rect(5, 0, 10, 5));
    Canvas().FillRect(Rect(11, 0, 11, 5));  // empty: nothing
    const std::vector<std::string> expected = {
        ".....bbbbb..",
        ".rrr.b...b..",
        ".rrr.b...b..",
        ".....b...b..",
        ".....bbbbb..",
        "............",
        "............",
        "............",
    };
    EXPECT_EQ(Picture(FBitmap), expected);
}

// Every hatch repeats every 8 pixels, paints only in the brush colour and
// leaves the gaps as they were.
TEST_F(CanvasTest, HatchBrushesRepeatEveryEightPixelsAndLeaveTheGaps) {
    // The flags say whether a whole row or a whole column of the hatch comes out in the brush
    // colour. Diagonal hatches have neither and are checked by their pixel count.
    const struct {
        TBrushStyle style;
        bool rows, columns, diagonal;
    } cases[] = {
        {TBrushStyle::bsHorizontal, true, false, false}, {TBrushStyle::bsVertical, false, true, false},
        {TBrushStyle::bsCross, true, true, false},       {TBrushStyle::bsFDiagonal, false, false, true},
        {TBrushStyle::bsBDiagonal, false, false, true},  {TBrushStyle::bsDiagCross, false, false, true},
    };
    for (const auto& c : cases) {
        TBitmap bitmap(24, 24);
        TCanvas& canvas = bitmap.Canvas();
        canvas.Brush().SetColor(clLime);
        canvas.FillRect(Rect(0, 0, 24, 24));
        canvas.Brush().SetColor(clBlue);
        canvas.Brush().SetStyle(c.style);
        canvas.Pen().SetStyle(TPenStyle::psClear);
        // Without a pen the fill stops one short of the usual far edge, so 25 is needed to cover
        // columns and rows 0 to 23.
        canvas.Rectangle(0, 0, 25, 25);
        int blue = 0, green = 0;
        bool fullRow = false, fullColumn = false;
        for (int y = 0; y < 24; ++y) {
            bool row = true, column = true;
            for (int x = 0; x < 24; ++x) {
                const TColor pixel = canvas.Pixel(x, y);
                EXPECT_TRUE(pixel == clBlue || pixel == clLime);
                blue += pixel == clBlue ? 1 : 0;
                green += pixel == clLime ? 1 : 0;
                // Kept below 16 so that the pixel eight further on both ways is still within the
                // 24 x 24 bitmap.
                if (y < 16 && x < 16) {
                    EXPECT_EQ(pixel, canvas.Pixel(x + 8, y + 8));
                }
                row = row && pixel == clBlue;
                // Swaps the coordinates, so the same pass of the outer loop tests row y and column
                // y together.
                column = column && canvas.Pixel(y, x) == clBlue;
            }
            fullRow = fullRow || row;
            fullColumn = fullColumn || column;
        }
        const int style = static_cast<int>(c.style);
        EXPECT_GT(blue, 0) << style;
        // The gaps must outweigh the lines. A hatch drawn too thick, or one that filled its gaps,
        // fails here.
        EXPECT_GT(green, blue) << style;
        EXPECT_EQ(fullRow, c.rows) << style;
        EXPECT_EQ(fullColumn, c.columns) << style;
        if (c.diagonal) {
            EXPECT_EQ(blue % 24, 0) << style;  // whole diagonals, as many pixels per row
        }
    }
}

TEST_F(CanvasTest, XorPenModeDrawnTwiceRestoresThePicture) {
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(Rect(0, 0, 6, 8));
    Canvas().Brush().SetColor(clLime);
    Canvas().FillRect(Rect(6, 0, 12, 8));
    const std::vector<std::string> before = Picture(FBitmap);

    TCanvas& canvas = Canvas();
    canvas.Pen().SetMode(TPenMode::pmXor);
    // Xor with white flips every bit of the outline, while the blue brush flips just the blue
    // channel of the interior. Drawing the same again therefore undoes both.
    canvas.Pen().SetColor(clWhite);
    canvas.Brush().SetColor(clBlue);
    const auto drawAll = [&] {
        canvas.Rectangle(1, 1, 11, 7);
        canvas.MoveTo(0, 7);
        canvas.LineTo(12, 7);
    };
    drawAll();
    // Red under the white pen turns cyan, and red under the blue brush turns fuchsia.
    EXPECT_EQ(canvas.Pixel(1, 1), ColorToRGB(clRed ^ clWhite));   // outline
    EXPECT_EQ(canvas.Pixel(3, 3), ColorToRGB(clRed ^ clBlue));    // fill
    // A pixel visited twice in one outline would be back to lime already, so this shows that the
    // outline does not overlap itself where it closes.
    EXPECT_EQ(canvas.Pixel(10, 6), ColorToRGB(clLime ^ clWhite)); // last outline pixel, touched once
    EXPECT_NE(Picture(FBitmap), before);
    drawAll();
    EXPECT_EQ(Picture(FBitmap), before);
}

TEST_F(CanvasTest, NotPenModeInvertsADottedFrameAndRestoresIt) {
    Clear(clLime);
    TCanvas& canvas = Canvas();
    canvas.Pen().SetMode(TPenMode::pmNot);
    canvas.Pen().SetStyle(TPenStyle::psDot);
    // Keeps both the interior and the gaps between the dots unpainted. With a solid brush they
    // would take part in the drawing.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(0, 0, 12, 8);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 255));  // the inverse of lime
    EXPECT_EQ(canvas.Pixel(4, 4), clLime);
    // A solid frame of 12 x 8 has 2 * 12 + 2 * 8 - 4 = 36 pixels, so more than 60 lime ones means
    // that gaps were left in it.
    EXPECT_GT(CountOf(clLime), 12 * 8 - 36);  // dots, not a solid frame
    // Restoring works only if the dots fall on the same pixels again, so the pattern has to start
    // at the same place for each rectangle.
    canvas.Rectangle(0, 0, 12, 8);
    EXPECT_EQ(CountOf(clLime), 12 * 8);
}

TEST_F(CanvasTest, StyledPenGapsTakeTheSolidBrushColourOrStayClear) {
    TBitmap bitmap(30, 2);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clLime);
    canvas.FillRect(Rect(0, 0, 30, 2));
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetStyle(TPenStyle::psDot);
    canvas.MoveTo(0, 0);
    canvas.LineTo(30, 0);
    // The default gap mode follows the brush: the clear brush above leaves lime between the dots,
    // and the solid one from here on paints red. The pattern is three pixels on and three off,
    // five times in 30.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clRed);
    canvas.MoveTo(0, 1);
    canvas.LineTo(30, 1);
    const std::vector<std::string> expected = {
        "###ggg###ggg###ggg###ggg###ggg",
        "###rrr###rrr###rrr###rrr###rrr",
    };
    EXPECT_EQ(Picture(bitmap), expected);
}

TEST_F(CanvasTest, GapModeAndColourPaintTheGapsApartFromTheBrush) {
    TBitmap bitmap(12, 3);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clLime);
    canvas.FillRect(Rect(0, 0, 12, 3));
    canvas.Pen().SetStyle(TPenStyle::psDot);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // An explicit mode takes the gaps away from the brush. Row 0 gets red gaps although the brush
    // is clear.
    canvas.SetGapMode(TGapMode::gmOpaque);
    canvas.SetGapColor(clRed);
    canvas.MoveTo(0, 0);
    canvas.LineTo(12, 0);
    // A solid brush no longer paints them while the mode is transparent.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBlue);
    canvas.SetGapMode(TGapMode::gmTransparent);
    canvas.MoveTo(0, 1);
    canvas.LineTo(12, 1);
    // Saved and restored with the rest of the state.
    canvas.SaveState();
    canvas.SetGapMode(TGapMode::gmOpaque);
    // Called without a level, it goes back to the newest save, which held the transparent mode.
    canvas.RestoreState();
    EXPECT_EQ(canvas.GapMode(), TGapMode::gmTransparent);
    // Hands the gaps back to the brush, which is solid blue by now, so the gap colour set earlier
    // no longer shows.
    canvas.SetGapMode(TGapMode::gmFromBrush);
    canvas.MoveTo(0, 2);
    canvas.LineTo(12, 2);
    const std::vector<std::string> expected = {"###rrr###rrr", "###ggg###ggg", "###bbb###bbb"};
    EXPECT_EQ(Picture(bitmap), expected);
}

// Lines between pairs of points come out as the same lines drawn one by one
// with MoveTo and LineTo: each dash pattern starts afresh and later lines
// land on earlier ones in order, with wide pens and through a painter whose
// pixels the canvas cannot write itself alike.
TEST_F(CanvasTest, LinesBetweenPairsDrawEachLineAsMoveToAndLineToWould) {
    // Crossing lines; the odd last point has no partner and draws nothing.
    const std::vector<QPoint> ends = {{1, 1},  {28, 17}, {28, 1}, {1, 17}, {5, 9},  {25, 9},
                                      {14, 0}, {14, 19}, {20, 3}, {3, 3},  {7, 15}};
    const struct {
        const char* What;
        TPenStyle Style;
        TPenMode Mode;
        int Width;
        bool SplitClip;  // a clip of two rectangles
    } cases[] = {
        {"solid", TPenStyle::psSolid, TPenMode::pmCopy, 1, false},
        {"dashed, opaque gaps", TPenStyle::psDash, TPenMode::pmCopy, 1, false},
        {"dotted, xor", TPenStyle::psDot, TPenMode::pmXor, 1, false},
        {"wide", TPenStyle::psSolid, TPenMode::pmCopy, 3, false},
        {"dash-dot through a split clip", TPenStyle::psDashDot, TPenMode::pmCopy, 1, true},
    };
    for (const auto& c : cases) {
        // Draws the same points either in one call or line by line, on a fresh image with
        // identical settings, so the two images can differ only by the way the lines were issued.
        const auto draw = [&](bool together) {
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            // Leaves out columns 12 to 15. A clip made of two pieces is not a rectangle, which
            // leads the canvas to draw through the painter.
            if (c.SplitClip) painter.setClipRegion(QRegion(0, 0, 12, 20) + QRegion(16, 0, 14, 20));
            TCanvas canvas(painter);
            canvas.Pen().SetStyle(c.Style);
            canvas.Pen().SetMode(c.Mode);
            canvas.Pen().SetWidth(c.Width);
            canvas.Pen().SetColor(clRed);
            canvas.SetGapMode(TGapMode::gmOpaque);
            canvas.SetGapColor(clBlue);
            if (together) {
                canvas.LinesBetweenPairs(ends);
            } else {
                // Stops before a point without a partner: the 11 points make 5 lines, the last
                // from (20, 3) to (3, 3).
                for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
                    canvas.MoveTo(ends[i].x(), ends[i].y());
                    canvas.LineTo(ends[i + 1].x(), ends[i + 1].y());
                }
            }
            // The pen rests at the end of the last full pair, not at the leftover point (7, 15),
            // and the single call must leave it there too.
            EXPECT_EQ(canvas.PenPos(), QPoint(3, 3)) << c.What;
            canvas.Release();
            painter.end();
            return image;
        };
        const QImage oneByOne = draw(false);
        QImage blank(30, 20, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // Two blank images would also be equal, so this makes sure that the lines were drawn at
        // all.
        EXPECT_NE(oneByOne, blank) << c.What;
        EXPECT_EQ(draw(true), oneByOne) << c.What;
    }
}

TEST_F(CanvasTest, InvertRectInvertsTheRectangleLessRightAndBottomAndTwiceRestores) {
    // Columns 1 to 3 of rows 1 and 2 turn from white to black. Inverting them once more gives
    // white back.
    Canvas().InvertRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(Picture(FBitmap)[0], "............");
    EXPECT_EQ(Picture(FBitmap)[1], ".###........");
    EXPECT_EQ(Picture(FBitmap)[2], ".###........");
    EXPECT_EQ(Picture(FBitmap)[3], "............");
    Canvas().InvertRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(CountOf(clWhite), 12 * 8);
}

TEST_F(CanvasTest, WindingFillFillsTheCentreOfASelfCrossingStar) {
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const std::array<QPoint, 5> star = {QPoint(6, 0), QPoint(10, 7), QPoint(1, 2), QPoint(11, 2), QPoint(2, 7)};
    Canvas().Pen().SetStyle(TPenStyle::psClear);
    Canvas().Brush().SetColor(clBlack);
    Canvas().Polygon(star);
    // The alternate rule counts crossings: two lines lie between the centre and the outside, an
    // even number, so it stays empty. The winding rule sees two turns in the same direction and
    // fills it.
    EXPECT_EQ(Canvas().Pixel(6, 4), clWhite);
    EXPECT_EQ(Canvas().PolyFillMode(), TPolyFillMode::pfAlternate);
    Canvas().SetPolyFillMode(TPolyFillMode::pfWinding);
    Canvas().Polygon(star);
    EXPECT_EQ(Canvas().Pixel(6, 4), clBlack);
}

TEST_F(CanvasTest, WidePensDrawStyledLinesSolid) {
    Canvas().Pen().SetStyle(TPenStyle::psDash);
    Canvas().Pen().SetWidth(2);
    Canvas().MoveTo(0, 4);
    Canvas().LineTo(12, 4);
    // The first and last column are skipped, so the test does not depend on how a wide line ends.
    // A dash gap anywhere between them would fail.
    for (int x = 1; x < 11; ++x) EXPECT_EQ(Canvas().Pixel(x, 4), clBlack) << x;
}

TEST_F(CanvasTest, PixelsAreReadAndWrittenDirectly) {
    Canvas().Pen().SetMode(TPenMode::pmXor);  // pixels ignore the pen mode
    // A system colour is resolved when written, so reading gives its RGB value and not the system
    // constant.
    Canvas().SetPixel(3, 2, clBtnFace);
    Canvas().SetPixel(40, 2, clRed);          // outside: ignored
    EXPECT_EQ(Canvas().Pixel(3, 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(Canvas().Pixel(4, 2), clWhite);
    // Valid coordinates run from 0 to 11 and 0 to 7. One step outside gives kInvalidColor, which
    // callers can tell apart from a painted colour.
    EXPECT_EQ(Canvas().Pixel(-1, 0), kInvalidColor);
    EXPECT_EQ(Canvas().Pixel(12, 0), kInvalidColor);
    EXPECT_EQ(Canvas().Pixel(0, 8), kInvalidColor);
}

TEST_F(CanvasTest, StateOutlivesTheCallsAndAResize) {
    Canvas().Pen().SetColor(clRed);
    Canvas().Brush().SetColor(clBlue);
    Canvas().Rectangle(0, 0, 3, 3);
    // The canvas goes on drawing on the resized picture with its pen and brush kept. Pixel (11, 7)
    // is the old corner and stays white, and (13, 8) lies in the added area.
    FBitmap.SetSize(14, 9);  // new pixels black, the old picture kept
    Canvas().Rectangle(3, 0, 6, 3);
    EXPECT_EQ(Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(Canvas().Pixel(1, 1), clBlue);
    EXPECT_EQ(Canvas().Pixel(3, 0), clRed);
    EXPECT_EQ(Canvas().Pixel(4, 1), clBlue);
    EXPECT_EQ(Canvas().Pixel(13, 8), clBlack);
    EXPECT_EQ(Canvas().Pixel(11, 7), clWhite);
}

TEST_F(CanvasTest, CanvasOverAForeignPainterMapsItsOrigin) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Logical (0, 0) is now image pixel (3, 2). The fill covers logical columns 1 and 2 of row 1,
    // which are image pixels (4, 3) and (5, 3), so (6, 3) must stay white.
    painter.translate(3, 2);
    TCanvas canvas(painter);
    canvas.SetPixel(0, 0, clRed);
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(Rect(1, 1, 3, 2));
    EXPECT_EQ(canvas.Pixel(0, 0), clRed);
    EXPECT_EQ(canvas.Pixel(2, 1), clBlue);
    // Ends the painting before the image is read directly. The two checks above went through the
    // canvas while it was still open.
    painter.end();
    EXPECT_EQ(image.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(6, 3), qRgb(255, 255, 255));
}

// Sets up a small source with a different colour in each column and a larger white target, so that
// shifts, mirroring and scaling can be told apart in the pictures.
class CanvasBlockTransferTest : public testing::Test {
protected:
    // A 4 x 2 source: r g b # / . r g b
    CanvasBlockTransferTest() : FSource(4, 2) {
        const TColor colors[2][4] = {{clRed, clLime, clBlue, clBlack}, {clWhite, clRed, clLime, clBlue}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) FSource.Canvas().SetPixel(x, y, colors[y][x]);
        // Pixels added by a resize are black, so the target has to be painted white before use.
        FDest.SetSize(8, 4);
        FDest.Canvas().Brush().SetColor(clWhite);
        FDest.Canvas().FillRect(Rect(0, 0, 8, 4));
    }

    TBitmap FSource;
    TBitmap FDest;
};

TEST_F(CanvasBlockTransferTest, CopyStretchAndMirror) {
    FDest.Canvas().Draw(1, 1, FSource);
    EXPECT_EQ(Picture(FDest), (std::vector<std::string>{"........", ".rgb#...", "..rgb...", "........"}));

    // Twice the size both ways: each source pixel becomes a block of 2 x 2. The white source pixel
    // is copied like any other and covers the red drawn before.
    FDest.Canvas().CopyRect(Rect(0, 0, 8, 4), FSource.Canvas(), Rect(0, 0, 4, 2));
    EXPECT_EQ(Picture(FDest), (std::vector<std::string>{"rrggbb##", "rrggbb##", "..rrggbb", "..rrggbb"}));

    // Negative extents mirror around the origin pixel, which stays covered.
    FDest.Canvas().StretchBlt(7, 3, -4, -2, FSource.Canvas(), 0, 0, 4, 2, TCopyMode::cmSrcCopy);
    EXPECT_EQ(Picture(FDest)[2], "..rrbgr.");
    EXPECT_EQ(Picture(FDest)[3], "..rr#bgr");
}

TEST_F(CanvasBlockTransferTest, ABlockPastTheSourceCopiesBlackForThePartOutsideIt) {
    // The source has 4 x 2 pixels. Columns 4 and 5 and row 2 of the block lie outside it and
    // arrive black instead of leaving the target as it was.
    FDest.Canvas().CopyRect(Rect(0, 0, 6, 3), FSource.Canvas(), Rect(0, 0, 6, 3));
    EXPECT_EQ(Picture(FDest), (std::vector<std::string>{"rgb###..", ".rgb##..", "######..", "........"}));
    // A block that lies fully within the source replaces the black columns and adds none of its
    // own.
    FDest.Canvas().CopyRect(Rect(4, 0, 8, 2), FSource.Canvas(), Rect(0, 0, 4, 2));
    EXPECT_EQ(Picture(FDest)[0], "rgb#rgb#");
    EXPECT_EQ(Picture(FDest)[1], ".rgb.rgb");
}

// A bitmap assigned from another shares nothing it can see: drawing into
// either leaves the other as it was.
TEST_F(CanvasBlockTransferTest, AnAssignedBitmapAndItsSourceDrawApart) {
    TBitmap copy;
    copy.Assign(FSource);
    // Writes into the copy first, then further down into the source, since either side could be
    // the one to disturb the other.
    copy.Canvas().SetPixel(0, 0, clBlue);
    EXPECT_EQ(Picture(FSource)[0], "rgb#");
    EXPECT_EQ(Picture(copy)[0], "bgb#");
    TBitmap second;
    second.Assign(FSource);
    FSource.Canvas().Brush().SetColor(clWhite);
    FSource.Canvas().FillRect(Rect(0, 0, 4, 2));
    EXPECT_EQ(Picture(second), (std::vector<std::string>{"rgb#", ".rgb"}));
    // Taken while the source is being drawn on, and drawn on again after.
    FSource.Canvas().SetPixel(1, 1, clRed);
    TBitmap third;
    third.Assign(FSource);
    // Comes after the third bitmap was taken, so the blue must not show in it, while the red set
    // just before must.
    FSource.Canvas().SetPixel(2, 1, clBlue);
    EXPECT_EQ(Picture(third)[1], ".r..");
}

TEST_F(CanvasBlockTransferTest, CopiesInsideOneCanvasReadTheBlockBeforeWriting) {
    TCanvas& canvas = FDest.Canvas();
    canvas.Draw(0, 0, FSource);
    // Columns 0 to 3 go to 2 to 5. Copied pixel by pixel in place, column 2 would be overwritten
    // before being read for column 4, and the row would start "rgrgrg" instead of "rgrgb#".
    canvas.BitBlt(2, 0, 4, 2, canvas, 0, 0, TCopyMode::cmSrcCopy);  // overlapping
    EXPECT_EQ(Picture(FDest)[0], "rgrgb#..");
    EXPECT_EQ(Picture(FDest)[1], ".r.rgb..");
}

TEST_F(CanvasBlockTransferTest, RasterOperationsCombineSourceAndDestination) {
    // The expected values can be worked out bit by bit. For cmSrcErase, the source 0x00F0FF and
    // the inverted target 0xF0F0F0 share 0x00F0F0. The last three modes ignore the source.
    const struct {
        TCopyMode mode;
        TColor source, dest, result;
    } cases[] = {
        {TCopyMode::cmSrcCopy, 0x00F0F0, 0x0F0F0F, 0x00F0F0},
        {TCopyMode::cmSrcAnd, 0x00F0F0, 0x0F0FFF, 0x0000F0},
        {TCopyMode::cmSrcPaint, 0x00F0F0, 0x0F0F0F, 0x0FFFFF},
        {TCopyMode::cmSrcInvert, 0x00F0FF, 0x0F0F0F, 0x0FFFF0},
        {TCopyMode::cmSrcErase, 0x00F0FF, 0x0F0F0F, 0x00F0F0},
        {TCopyMode::cmNotSrcCopy, 0x00F0F0, 0x0F0F0F, 0xFF0F0F},
        {TCopyMode::cmNotSrcErase, 0x00F0F0, 0x0F000F, 0xF00F00},
        {TCopyMode::cmMergePaint, 0x00F0F0, 0x0F0000, 0xFF0F0F},
        {TCopyMode::cmDstInvert, 0x00F0F0, 0x0F0F0F, 0xF0F0F0},
        {TCopyMode::cmBlackness, 0x00F0F0, 0x0F0F0F, 0x000000},
        {TCopyMode::cmWhiteness, 0x00F0F0, 0x0F0F0F, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        TBitmap source(1, 1), dest(1, 1);
        source.Canvas().SetPixel(0, 0, c.source);
        dest.Canvas().SetPixel(0, 0, c.dest);
        // The copy mode belongs to the canvas drawn on, so the source canvas keeps its own.
        dest.Canvas().SetCopyMode(c.mode);
        dest.Canvas().Draw(0, 0, source);
        EXPECT_EQ(dest.Canvas().Pixel(0, 0), c.result) << static_cast<int>(c.mode);
    }
}

// The classic transparent copy: a monochrome mask of the transparent colour
// ANDed onto the destination, then the picture with that colour turned black
// ORed over it. Exercises both directions of the monochrome mapping.
TEST_F(CanvasBlockTransferTest, MonochromeMaskCopiesLeaveTheTransparentColourOut) {
    for (TColor transparent : {clRed, clBlack}) {
        TBitmap picture(4, 2);
        picture.Canvas().Draw(0, 0, FSource);
        TBitmap mask(4, 2);
        mask.SetMonochrome(true);
        // On a copy from colour to monochrome, the source canvas's brush colour decides which
        // pixels become 1, so it must be set before the mask is drawn.
        picture.Canvas().Brush().SetColor(transparent);
        mask.Canvas().Draw(0, 0, picture);  // 1 where the picture is transparent
        // Black pixels add nothing when ORed, so a picture whose transparent colour is black needs
        // no blackening.
        if (transparent != clBlack) {
            // From monochrome to colour, a 1 takes the brush colour and a 0 the font colour of the
            // canvas drawn on. ANDing black blackens the transparent pixels, and ANDing white
            // keeps the others.
            picture.Canvas().Brush().SetColor(clBlack);
            picture.Canvas().Font().SetColor(clWhite);
            picture.Canvas().SetCopyMode(TCopyMode::cmSrcAnd);
            picture.Canvas().Draw(0, 0, mask);
        }
        FDest.Canvas().Brush().SetColor(clLime);
        FDest.Canvas().FillRect(Rect(0, 0, 8, 4));
        // The colours are the other way round here: white for the transparent pixels keeps the
        // lime, and black for the rest clears a hole for the picture.
        FDest.Canvas().Brush().SetColor(clWhite);
        FDest.Canvas().Font().SetColor(clBlack);
        FDest.Canvas().SetCopyMode(TCopyMode::cmSrcAnd);
        FDest.Canvas().Draw(1, 1, mask);
        // ORing fills the holes with the picture's colours, while its blackened pixels leave the
        // lime as it is. This has to follow the AND, as ORing onto lime would mix the colours.
        FDest.Canvas().SetCopyMode(TCopyMode::cmSrcPaint);
        FDest.Canvas().Draw(1, 1, picture);
        if (transparent == clRed) {
            // Source row 0, "rgb#", lands on columns 1 to 4. The red in column 1 is left out and
            // shows lime, and the 'g' in column 2 is the source's own lime.
            EXPECT_EQ(Picture(FDest)[1], "gggb#ggg");  // red left out
            EXPECT_EQ(Picture(FDest)[2], "g.ggbggg");
        } else {
            EXPECT_EQ(Picture(FDest)[1], "grgbgggg");  // black left out
            EXPECT_EQ(Picture(FDest)[2], "g.rgbggg");
        }
        EXPECT_EQ(Picture(FDest)[0], "gggggggg");
    }
}

TEST(CanvasBitmap, MonochromeKeepsWhiteAndBlackensTheRest) {
    TBitmap bitmap(3, 1);
    bitmap.Canvas().SetPixel(0, 0, clWhite);
    bitmap.Canvas().SetPixel(1, 0, clBtnFace);
    bitmap.Canvas().SetPixel(2, 0, clBlack);
    // Only exact white stays white. The button face colour turns black however light it may be.
    bitmap.SetMonochrome(true);
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 0), clBlack);
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 0), clBlack);

    TBitmap copy;
    // Assigning carries the monochrome setting over along with the pixels.
    copy.Assign(bitmap);
    EXPECT_TRUE(copy.Monochrome());
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Canvas().Pixel(0, 0), clWhite);
    // No width is enough for the bitmap to count as empty, although the height is 5.
    copy.SetSize(0, 5);
    EXPECT_TRUE(copy.Empty());
}

}  // namespace
}  // namespace qv8

namespace qv8 {
namespace {

// The rows of an image as characters: '#' black, '.' anything else.
std::vector<std::string> Rows(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        // Grey counts as '.', so a line smeared over neighbouring pixels leaves holes in the
        // expected rows of '#'.
        for (int x = 0; x < image.width(); ++x) row += image.pixelColor(x, y) == Qt::black ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A thin line from (1, 1) to (3, 1) on a 4 x 2 canvas of the image.
QImage ThinLineOn(QImage image, qreal worldScale) {
    // The image comes in by value, so the caller's own stays unpainted. Its pixel ratio comes
    // along with it and decides how many pixels a point covers.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(worldScale, worldScale);
        // Declared after the painter and so destroyed before it. Both are gone before the image is
        // returned.
        TCanvas canvas(painter);
        canvas.Pen().SetColor(clBlack);
        canvas.MoveTo(1, 1);
        canvas.LineTo(3, 1);
    }
    return image;
}

// A print scales the drawing itself; its thin lines keep the width of a
// point too, as on a denser surface.
TEST(CanvasDensity, AThinLineCoversItsPixelsOnADenserSurfaceAndInAScaledDrawing) {
    QImage denser(8, 4, QImage::Format_RGB32);
    // 8 x 4 pixels at ratio 2 are 4 x 2 points. The line's points 1 and 2 in row 1 become columns
    // 2 to 5 in rows 2 and 3.
    denser.setDevicePixelRatio(2);
    denser = ThinLineOn(denser, 1);
    denser.setDevicePixelRatio(1);
    EXPECT_EQ(Rows(denser), (std::vector<std::string>{"........", "........", "..####..", "..####.."}));
    // The same 4 x 2 points, reached by scaling the painter instead of through the image's ratio,
    // must give the same rows.
    const QImage scaled = ThinLineOn(QImage(8, 4, QImage::Format_RGB32), 2);
    EXPECT_EQ(Rows(scaled), (std::vector<std::string>{"........", "........", "..####..", "..####.."}));
}

// A drawing scaled by 2 of one row of points: the first device row, each
// point two characters ('#' the pen, 'o' blue, '.' white).
std::string ScaledRow(int points, const std::function<void(TCanvas&)>& draw) {
    // One row of points is two device rows high at this scale. Reading the first is enough for
    // patterns that run along the line.
    QImage image(2 * points, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        TCanvas canvas(painter);
        canvas.Pen().SetColor(clBlack);
        draw(canvas);
    }
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
        const QColor colour = image.pixelColor(x, 0);
        row += colour == Qt::black ? '#' : colour == Qt::blue ? 'o' : '.';
    }
    return row;
}

// On paper a thin line is drawn as a line, not pixel by pixel: dashes and
// their painted gaps keep their lengths in points, a dashed line reaching
// far beyond the page keeps its dashes where it shows, and a slanted line
// leaves no column of the page without ink.
TEST(CanvasOnPaper, ThinLinesKeepTheirPointsWhenTheDrawingIsScaled) {
    EXPECT_EQ(ScaledRow(12, [](TCanvas& c) {
                  // Three points on and three off become six characters each in the scaled row.
                  c.Pen().SetStyle(TPenStyle::psDot);
                  c.MoveTo(0, 0);
                  c.LineTo(12, 0);
              }),
              "######......######......");
    EXPECT_EQ(ScaledRow(12, [](TCanvas& c) {
                  c.Pen().SetStyle(TPenStyle::psDot);
                  // A solid brush paints the gaps in its colour here too, at the same length as
                  // the dots.
                  c.Brush().SetColor(clBlue);
                  c.MoveTo(0, 0);
                  c.LineTo(12, 0);
              }),
              "######oooooo######oooooo");
    // 1,000,002 points before the page: a whole number of dot periods.
    EXPECT_EQ(ScaledRow(12, [](TCanvas& c) {
                  c.Pen().SetStyle(TPenStyle::psDot);
                  c.MoveTo(-1000002, 0);
                  // Scaled by 2, this end lies 2,000,000,000 pixels away, close to the limit of a
                  // 32-bit int, so the line has to be cut to the page without losing its place in
                  // the pattern.
                  c.LineTo(1000000000, 0);
              }),
              "######......######......");

    QImage slanted(64, 32, QImage::Format_RGB32);
    slanted.fill(Qt::white);
    {
        QPainter painter(&slanted);
        // The image holds 16 x 8 points, and the line runs from one corner to the opposite one.
        painter.scale(4, 4);
        TCanvas canvas(painter);
        canvas.Pen().SetColor(clBlack);
        canvas.MoveTo(0, 0);
        canvas.LineTo(16, 8);
    }
    // Leaves out the first and last point, four columns each, where the line's ends may cover
    // less. A point is 4 pixels thick, so asking for 3 allows for rounding along the slope.
    for (int x = 4; x < 60; ++x) {
        int ink = 0;
        for (int y = 0; y < slanted.height(); ++y) ink += slanted.pixelColor(x, y) == Qt::black;
        EXPECT_GE(ink, 3) << "column " << x;
    }
}

// Draws on an image of the surface's pixel ratio and hands back its pixels.
QImage DrawnAtRatio(QSize size, qreal ratio, const std::function<void(TCanvas&)>& draw) {
    // Rounds up so that a last point covered only in part still gets its pixels. 40 x 30 points at
    // ratio 1.5 give 60 x 45.
    QImage image(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)),
                 QImage::Format_RGB32);
    // Has to be set before the painter opens on the image, so that the drawing is measured in
    // points.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        draw(canvas);
    }
    image.setDevicePixelRatio(1);
    return image;
}

// The picture at one pixel per point, each pixel spread over the pixels of
// the denser surface whose centres it holds.
QImage SpreadToRatio(const QImage& single, qreal ratio) {
    QImage result(static_cast<int>(std::ceil(single.width() * ratio)), static_cast<int>(std::ceil(single.height() * ratio)),
                  QImage::Format_RGB32);
    // At ratio 1.5, pixels 0 and 1 give 0.33 and 1, which both round up to 1 and mean point 0,
    // while pixel 2 gives 1.67 and means point 1. A centre exactly on a border thus goes to the
    // lower point. The minimum keeps the index within the picture when the size was rounded up.
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            result.setPixel(x, y,
                            single.pixel(std::min(single.width() - 1, static_cast<int>(std::ceil((x + 0.5) / ratio)) - 1),
                                         std::min(single.height() - 1, static_cast<int>(std::ceil((y + 0.5) / ratio)) - 1)));
    return result;
}

// Takes the size from the first image, so both must be equally large. A count tells more on
// failure than a bare mismatch: a few stray pixels or a whole edge.
int CountDiffering(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

// Thin outlines of curved and slanted shapes keep the width of a point on a
// denser surface, as thin straight lines do, fills reach as far as they do
// at a pixel per point, with an outline or without, and hatch lines widen
// with the surface: the picture is the one at a pixel per point, scaled.
// Solid and dotted, on a moved origin.
TEST(CanvasDensity, ThinShapeOutlinesCoverTheirPixelsOnADenserSurface) {
    // The polygon cases below hold this array by reference, so it has to stay alive as long as
    // they do.
    const std::array<QPoint, 5> star = {QPoint(20, 2), QPoint(30, 27), QPoint(4, 10), QPoint(36, 10), QPoint(9, 27)};
    struct TShapeCase {
        const char* Name;
        std::function<void(TCanvas&)> Draw;
    };
    const std::vector<TShapeCase> shapes = {
        {"ellipse", [](TCanvas& c) { c.Ellipse(3, 2, 35, 27); }},
        {"polygon", [&](TCanvas& c) { c.Polygon(star); }},
        {"winding polygon",
         [&](TCanvas& c) {
             // Stays with this case, because each drawing is made on a new canvas.
             c.SetPolyFillMode(TPolyFillMode::pfWinding);
             c.Polygon(star);
         }},
        {"round rectangle", [](TCanvas& c) { c.RoundRect(2, 3, 37, 26, 14, 10); }},
        {"rectangle", [](TCanvas& c) { c.Rectangle(2, 3, 37, 26); }},
        {"filled rectangle", [](TCanvas& c) { c.FillRect(Rect(2, 3, 37, 26)); }},
    };
    // Crosses brush and pen styles, so that outline and fill are tested both together and alone.
    // The mode is copy unless a look names another.
    struct TLook {
        const char* Name;
        TBrushStyle Brush;
        TPenStyle Pen;
        TPenMode Mode = TPenMode::pmCopy;
    };
    const std::array<TLook, 8> looks = {TLook{"filled", TBrushStyle::bsSolid, TPenStyle::psSolid},
                                        TLook{"hollow", TBrushStyle::bsClear, TPenStyle::psSolid},
                                        TLook{"dotted on a fill", TBrushStyle::bsSolid, TPenStyle::psDot},
                                        TLook{"fill alone", TBrushStyle::bsSolid, TPenStyle::psClear},
                                        TLook{"hatched", TBrushStyle::bsDiagCross, TPenStyle::psSolid},
                                        TLook{"hatch alone", TBrushStyle::bsFDiagonal, TPenStyle::psClear},
                                        TLook{"xor on a fill", TBrushStyle::bsSolid, TPenStyle::psSolid, TPenMode::pmXor},
                                        TLook{"xor dashes on a hatch", TBrushStyle::bsCross, TPenStyle::psDash,
                                              TPenMode::pmXor}};
    for (const TShapeCase& shape : shapes)
        for (const TLook& look : looks) {
            SCOPED_TRACE(std::string(shape.Name) + ", " + look.Name);
            const auto draw = [&](TCanvas& canvas) {
                // Moves the shapes off the zero point, so that rounding to pixels must take the
                // origin into account. The farthest edge, 37 + 1, still fits in the 40 points.
                canvas.SetOrigin(QPoint(1, 1));
                canvas.Pen().SetColor(clNavy);
                canvas.Pen().SetStyle(look.Pen);
                canvas.Pen().SetMode(look.Mode);
                canvas.Brush().SetColor(clYellow);
                canvas.Brush().SetStyle(look.Brush);
                // Comes last, once the look is in place. The shape cases set no pen or brush
                // themselves.
                shape.Draw(canvas);
            };
            // Drawn once per shape and look, as the reference from which both denser pictures are
            // derived.
            const QImage single = DrawnAtRatio(QSize(40, 30), 1, draw);
            // Ratio 2 gives each point two pixels. At 1.5 they alternate between two and one,
            // which shows up rounding that goes a different way for outline, fill and hatch.
            for (const qreal ratio : {1.5, 2.0}) {
                SCOPED_TRACE(ratio);
                // No difference is tolerated, not even at the rim of a curve: a smoother ellipse
                // drawn at the denser resolution would fail.
                EXPECT_EQ(CountDiffering(DrawnAtRatio(QSize(40, 30), ratio, draw), SpreadToRatio(single, ratio)), 0);
            }
        }
    // The dotted focus rectangle, whose dots are whole points too.
    const auto focus = [](TCanvas& canvas) { DrawFocusRect(canvas, Rect(2, 3, 30, 20)); };
    const QImage single = DrawnAtRatio(QSize(40, 30), 1, focus);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(CountDiffering(DrawnAtRatio(QSize(40, 30), ratio, focus), SpreadToRatio(single, ratio)), 0);
    }
}

}  // namespace
}  // namespace qv8

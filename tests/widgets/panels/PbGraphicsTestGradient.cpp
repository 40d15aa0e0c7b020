/*
 * Paints gradients into small images and compares single pixels with numbers worked out by hand. A
 * drawing callback runs on a canvas pre-filled with a marker colour, and the resulting image is
 * then read back as rows or columns of red values. The expectations pin down where each fill
 * reaches its start and stop colours, how its steps are truncated and which pixels it must leave
 * alone. Tests share no state except the global FullColorDisplay, which the border test switches
 * off and on again.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <array>
#include <utility>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/widgets/panels/PbGraphics.h"
#include "widgets/panels/PbTestPicture.h"

namespace qv8 {
namespace {

using enum TGradientDirection;

// Background put down before drawing. Its green and blue differ from those of Red(), so an
// unpainted pixel can't pass for a gradient colour, whatever its red value.
constexpr TColor kMarker = RGB(1, 2, 3);

// Gradients whose only changing channel is red, so that each pixel is one
// number; green and blue show that every pixel was painted.
constexpr TColor Red(int red) { return RGB(static_cast<std::uint8_t>(red), 60, 90); }

// Pixels that draw doesn't touch keep kMarker, which is how the tests detect both gaps and
// painting outside a rectangle.
QImage Paint(int width, int height, const std::function<void(TCanvas&)>& draw) {
    return PaintOn(width, height, kMarker, draw);
}

// Fills the whole image with a step argument of 1, the finest banding. Tests that need other steps
// or a smaller rectangle call Paint themselves.
QImage Gradient(TGradientDirection direction, int width, int height, TColor start, TColor stop) {
    return Paint(width, height, [&](TCanvas& canvas) {
        FillGradientRect(canvas, Rect(0, 0, width, height), direction, start, stop, 1);
    });
}

// Reds of one column from top to bottom; RedRow does the same from left to right.
std::vector<int> RedColumn(const QImage& image, int x) {
    std::vector<int> reds;
    for (int y = 0; y < image.height(); ++y) reds.push_back(GetRValue(PixelAt(image, x, y)));
    return reds;
}

std::vector<int> RedRow(const QImage& image, int y) {
    std::vector<int> reds;
    for (int x = 0; x < image.width(); ++x) reds.push_back(GetRValue(PixelAt(image, x, y)));
    return reds;
}

// Compares red alone, so tests pair it with FullyPainted, which covers green and blue.
bool ColumnsEqual(const QImage& image) {
    for (int x = 1; x < image.width(); ++x)
        if (RedColumn(image, x) != RedColumn(image, 0)) return false;
    return true;
}

bool RowsEqual(const QImage& image) {
    for (int y = 1; y < image.height(); ++y)
        if (RedRow(image, y) != RedRow(image, 0)) return false;
    return true;
}

// Every pixel painted, and only red varies.
bool FullyPainted(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const TColor pixel = PixelAt(image, x, y);
            if (GetGValue(pixel) != 60 || GetBValue(pixel) != 90) return false;
        }
    return true;
}

// Width and height are swapped along with the coordinates. The format is RGB32 because QImage
// equality also compares formats, not just pixels.
QImage Transposed(const QImage& image) {
    QImage transposed(image.height(), image.width(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) transposed.setPixel(y, x, image.pixel(x, y));
    return transposed;
}

TEST(PbGradientLinear, EndStylesUseTheLinearFillFromEdgeToEdge) {
    const QImage down = Gradient(gdHorizontalEnd, 3, 10, Red(0), Red(200));
    // Row y gets 200 * y / 10, so row 0 is exactly start and the last row is 180: the linear fill
    // ends one step short of stop.
    EXPECT_EQ(RedColumn(down, 0), (std::vector<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180}));
    EXPECT_TRUE(ColumnsEqual(down));
    EXPECT_TRUE(FullyPainted(down));

    const QImage across = Gradient(gdVerticalEnd, 10, 3, Red(0), Red(200));
    // The vertical style must give the same ten numbers from left to right.
    EXPECT_EQ(RedRow(across, 1), RedColumn(down, 0));
    EXPECT_TRUE(RowsEqual(across));
}

TEST(PbGradientLinear, TheFillStaysInsideItsRectangle) {
    const QImage image = Paint(6, 6, [](TCanvas& canvas) {
        // Right and bottom are exclusive: columns 1 to 3 and rows 2 to 4 are painted. The probes
        // below lie one pixel outside on the left, right, top and bottom. The linear and the
        // centred fill are both run, so either one spilling over would be seen.
        FillGradientRect(canvas, Rect(1, 2, 4, 5), gdHorizontalEnd, Red(0), Red(90), 1);
        FillGradientRect(canvas, Rect(1, 2, 4, 5), gdHorizontalCenter, Red(0), Red(90), 1);
    });
    EXPECT_EQ(PixelAt(image, 0, 2), kMarker);
    EXPECT_EQ(PixelAt(image, 4, 4), kMarker);
    EXPECT_EQ(PixelAt(image, 1, 1), kMarker);
    EXPECT_EQ(PixelAt(image, 1, 5), kMarker);
    EXPECT_EQ(PixelAt(image, 3, 3), Red(90));  // stop on the centre row
}

TEST(PbGradientBands, TheOffScreenEndStyleStopsOneStepShortOfStart) {
    const QImage image = Paint(20, 5, [](TCanvas& canvas) {
        DrawGradientBitmap(canvas, Rect(0, 0, 20, 5), gdHorizontalEnd, Red(0), Red(250), 1);
    });
    // Five rows share 250 in steps of 50, counted back from stop: the last row is exactly 250 and
    // the first 50. This is the reverse of the linear fill, which hits start exactly and misses
    // stop.
    EXPECT_EQ(RedColumn(image, 0), (std::vector<int>{50, 100, 150, 200, 250}));
    EXPECT_TRUE(ColumnsEqual(image));  // the 8-pixel strip replicated across
    EXPECT_TRUE(FullyPainted(image));
}

TEST(PbGradientBands, CentreStylesPutStopOnTheCentreLine) {
    // Odd height: stop on the middle row, start on the last, the first row
    // one step short of start.
    const QImage odd = Gradient(gdHorizontalCenter, 11, 5, Red(30), Red(240));
    // The two halves have steps of their own. Going up from the middle, 210 is spread over three
    // rows, giving 240, 170, 100; going down it is spread over two, giving 240, 135, 30.
    EXPECT_EQ(RedColumn(odd, 0), (std::vector<int>{100, 170, 240, 135, 30}));
    EXPECT_TRUE(ColumnsEqual(odd));
    EXPECT_TRUE(FullyPainted(odd));

    const QImage even = Gradient(gdHorizontalCenter, 11, 6, Red(30), Red(240));
    // With six rows stop lies on row 3. The upper part has four rows and a step of 52.5, so 187.5
    // and 82.5 are truncated to 187 and 82; the lower part still steps by 105.
    EXPECT_EQ(RedColumn(even, 0), (std::vector<int>{82, 135, 187, 240, 135, 30}));

    const QImage across = Gradient(gdVerticalCenter, 5, 17, Red(30), Red(240));
    // Row 16 is the last of 17, past two full repeats of an 8-pixel strip, so a remainder that was
    // not copied would show here.
    EXPECT_EQ(RedRow(across, 16), (std::vector<int>{100, 170, 240, 135, 30}));
    EXPECT_TRUE(RowsEqual(across));
    EXPECT_TRUE(FullyPainted(across));
}

TEST(PbGradientBands, EqualColoursFillEvenly) {
    // A colour difference of zero leaves no step to walk by, yet the full 13 x 9 area has to be
    // covered.
    for (const TGradientDirection direction : {gdHorizontalCenter, gdDiagonalUp, gdSquareBox, gdBigSquareBox}) {
        const QImage image = Gradient(direction, 13, 9, Red(77), Red(77));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(PixelAt(image, x, y), Red(77)) << static_cast<int>(direction);
    }
}

TEST(PbGradientBands, StepsWidenTheBands) {
    const QImage image = Paint(8, 6, [](TCanvas& canvas) {
        // At one row per band, six rows would step by 10. A minimum of three rows leaves room for
        // two bands, 60 and 30, each half of the range apart.
        DrawGradientBitmap(canvas, Rect(0, 0, 8, 6), gdHorizontalEnd, Red(0), Red(60), 3);
    });
    // Walking up from the stop row, each band takes at least three rows.
    EXPECT_EQ(RedColumn(image, 0), (std::vector<int>{30, 30, 30, 60, 60, 60}));
}

// The ring index of a coordinate of a 9-pixel box: 0 in the centre.
int SquareRing(int coordinate) { return std::array{3, 2, 1, 0, 0, 0, 1, 2, 3}[static_cast<std::size_t>(coordinate)]; }

TEST(PbGradientBox, SquareBoxRingsStepFromStopInTheCentre) {
    // Five pixels from edge to centre share the range of 200, which gives 40 per ring. The centre
    // is a 3 x 3 block of 240, and the outermost ring is 240 - 3 * 40 = 120, so start itself is
    // never reached.
    const QImage image = Gradient(gdSquareBox, 9, 9, Red(40), Red(240));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(PixelAt(image, x, y), Red(240 - 40 * std::max(SquareRing(x), SquareRing(y)))) << x << "," << y;
}

TEST(PbGradientBox, BigSquareBoxHasAWideStopCentre) {
    // One ring fits outside the centre here. Its colour is a third of the range below stop: 240 -
    // 200 / 3 is 173.3, truncated to 173.
    const QImage image = Gradient(gdBigSquareBox, 9, 9, Red(40), Red(240));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool edge = x == 0 || y == 0 || x == 8 || y == 8;
            EXPECT_EQ(PixelAt(image, x, y), Red(edge ? 173 : 240)) << x << "," << y;
        }
}

TEST(PbGradientBox, HorizontalBoxVariesDownwardAndVerticalBoxAcross) {
    const QImage horizontal = Gradient(gdHorizontalBox, 9, 9, Red(40), Red(240));
    // The top left quarter with the centre row and column included, 5 x 5 values. The rest of the
    // 9 x 9 image follows by mirroring.
    const std::vector<std::vector<int>> quadrant{
        {120, 120, 120, 120, 120}, {160, 160, 160, 160, 160}, {160, 200, 200, 200, 200},
        {160, 240, 240, 240, 240}, {160, 240, 240, 240, 240}};
    for (int y = 0; y < 9; ++y) {
        // Rows below the centre reuse those above it: y = 6 takes quadrant row 2.
        const std::vector<int>& half = quadrant[static_cast<std::size_t>(std::min(y, 8 - y))];
        std::vector<int> row(half);
        // Starting one past rbegin skips the centre column, so 5 + 4 values make a row of 9 and
        // the centre isn't doubled.
        row.insert(row.end(), half.rbegin() + 1, half.rend());
        EXPECT_EQ(RedRow(horizontal, y), row) << y;
    }
    EXPECT_EQ(Gradient(gdVerticalBox, 9, 9, Red(40), Red(240)), Transposed(horizontal));
}

TEST(PbGradientBox, EveryBoxIsMirrorSymmetricAndFullyPainted) {
    for (const TGradientDirection direction : {gdHorizontalBox, gdVerticalBox, gdSquareBox, gdBigSquareBox}) {
        // Odd, even and very small sizes, because the centre is a single line in an odd dimension
        // and falls between two pixels in an even one.
        for (const auto& [width, height] : {std::pair(31, 17), std::pair(30, 16), std::pair(6, 5)}) {
            const QImage image = Gradient(direction, width, height, Red(10), Red(250));
            SCOPED_TRACE(testing::Message() << static_cast<int>(direction) << " " << width << "x" << height);
            EXPECT_TRUE(FullyPainted(image));
            // First flipped left to right, then top to bottom. Together the two checks tie all
            // four quadrants to one another.
            EXPECT_EQ(image, image.mirrored(true, false));
            EXPECT_EQ(image, image.mirrored(false, true));
            // For an even size this is the pixel right of and below the middle; at 30 x 16 it is
            // (15, 8).
            EXPECT_EQ(PixelAt(image, width / 2, height / 2), Red(250));
        }
    }
}

TEST(PbGradientBox, ASmallBoxIsStartColourAlone) {
    // Three pixels leave no room for a ring step, so even the centre stays at start, unlike the 6
    // x 5 box above, which does reach stop.
    const QImage image = Gradient(gdSquareBox, 3, 3, Red(10), Red(250));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(image, x, y), Red(10));
}

TEST(PbGradientBox, NearlyEqualColoursStillCoverTheWholeQuadrant) {
    // The colour never changes within the walk, so the whole quadrant is
    // one closing ring; it must be painted, not left as it was.
    const QImage image = Paint(40, 30, [](TCanvas& canvas) {
        // A range of one red level gives no change of colour to end a ring on. The last colour
        // argument, Red(100), is expected throughout.
        FillGradientBoxQuadrant(canvas, 40, 30, 10, 7, Red(101), Red(100), 1);
    });
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Half of 40 x 30 is 20 x 15, hence columns 0 to 19 and rows 0 to 14. The other three
            // quarters must keep the marker, since one call paints a single quadrant.
            const bool quadrant = x <= 19 && y <= 14;
            ASSERT_EQ(PixelAt(image, x, y), quadrant ? Red(100) : kMarker) << x << "," << y;
        }
}

TEST(PbGradientDiagonal, RunsFromCornerToCornerCoveringEveryPixel) {
    const QImage down = Gradient(gdDiagonalDown, 30, 20, Red(10), Red(250));
    EXPECT_TRUE(FullyPainted(down));
    // The bottom corner is exact and the top one approximate in both directions: stop at the
    // bottom right here, start at the bottom left for gdDiagonalUp.
    EXPECT_EQ(PixelAt(down, 29, 19), Red(250));
    EXPECT_LE(GetRValue(PixelAt(down, 0, 0)), 10 + 2 * 7);  // within two steps of 240 / 37
    for (int y = 0; y < 20; ++y) {
        const std::vector<int> row = RedRow(down, y);
        // Adjacent pixels may share a band, so reds must not fall from left to right but needn't
        // rise.
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << y;
    }

    const QImage up = Gradient(gdDiagonalUp, 30, 20, Red(10), Red(250));
    EXPECT_TRUE(FullyPainted(up));
    EXPECT_EQ(PixelAt(up, 0, 19), Red(10));
    // The mirrored tolerance: 6.5 per step is rounded up to 7, so the far corner may be as low as
    // 236.
    EXPECT_GE(GetRValue(PixelAt(up, 29, 0)), 250 - 2 * 7);
    for (int x = 0; x < 30; ++x) {
        const std::vector<int> column = RedColumn(up, x);
        // Reversed iterators read the column from bottom to top, the direction in which this
        // gradient rises.
        EXPECT_TRUE(std::is_sorted(column.rbegin(), column.rend())) << x;
    }
}

TEST(PbGradientBorder, PaintsATwoPixelRingOnAFullColourDisplayOnly) {
    // Kept as a lambda so that the same drawing can be repeated under either value of
    // FullColorDisplay.
    const auto border = [] {
        return Paint(8, 8, [](TCanvas& canvas) {
            PaintGradientBorder(canvas, Rect(0, 0, 8, 8), gdHorizontalEnd, Red(0), Red(80));
        });
    };
    const QImage ring = border();
    EXPECT_EQ(PixelAt(ring, 0, 0), Red(0));
    // Eight rows share 80, so row y is 10 * y: 0, 40 and 70 at the probed rows. Column 1 shows
    // that the ring is two pixels wide; (2, 2) and (5, 5) are the first pixels inside it.
    EXPECT_EQ(PixelAt(ring, 1, 4), Red(40));
    EXPECT_EQ(PixelAt(ring, 7, 7), Red(70));
    EXPECT_EQ(PixelAt(ring, 2, 2), kMarker);
    EXPECT_EQ(PixelAt(ring, 5, 5), kMarker);

    // The flag is global. It is put back right after drawing and before the check, so that later
    // tests don't run with it off.
    FullColorDisplay = false;
    const QImage none = border();
    FullColorDisplay = true;
    EXPECT_EQ(PixelAt(none, 0, 0), kMarker);
}

TEST(PbGradientCopies, ReplicateBlockTilesTheBlockByDoubling) {
    const QImage image = Paint(11, 7, [](TCanvas& canvas) {
        // Seeds a 3 x 2 block with six different reds, 0, 50, 100 and 1, 51, 101, so a tile
        // shifted by one pixel in either direction would be noticed.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) canvas.SetPixel(x, y, RGB(static_cast<std::uint8_t>(x * 50 + y), 0, 0));
        // 11 x 7 is a multiple of neither 3 nor 2, so the last copies have to be cut at the right
        // and bottom. Pixel (10, 6), for example, repeats (1, 0) and is 50.
        ReplicateBlock(canvas, 0, 0, 11, 7, 3, 2, TCopyMode::cmSrcCopy);
    });
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 11; ++x)
            ASSERT_EQ(PixelAt(image, x, y), RGB(static_cast<std::uint8_t>((x % 3) * 50 + y % 2), 0, 0))
                << x << "," << y;
}

}  // namespace
}  // namespace qv8

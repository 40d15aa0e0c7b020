#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"

namespace qv8 {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of the classic line walk (end point left out), taken over its
// whole length.
Pixels ReferenceWalk(int x0, int y0, int x1, int y1, int width, int height) {
    Pixels pixels;
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    const int major = std::max(dx, dy);
    int x = x0;
    int y = y0;
    int error = major / 2;
    for (int i = 0; i < major; ++i) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels.insert({x, y});
        if (dx >= dy) {
            x += sx;
            if ((error -= dy) < 0) y += sy, error += dx;
        } else {
            y += sy;
            if ((error -= dx) < 0) x += sx, error += dy;
        }
    }
    return pixels;
}

Pixels Black(const TBitmap& bitmap) {
    Pixels pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.Canvas().Pixel(x, y) == clBlack) pixels.insert({x, y});
    return pixels;
}

class CanvasLineClipTest : public testing::Test {
protected:
    CanvasLineClipTest() : FBitmap(12, 8) { Clear(); }
    void Clear() {
        FBitmap.Canvas().Brush().SetColor(clWhite);
        FBitmap.Canvas().FillRect(Rect(0, 0, 12, 8));
    }
    void Line(int x0, int y0, int x1, int y1) {
        FBitmap.Canvas().MoveTo(x0, y0);
        FBitmap.Canvas().LineTo(x1, y1);
    }
    TBitmap FBitmap;
};

TEST_F(CanvasLineClipTest, LinesFromFarOffKeepTheirPixels) {
    struct TCase {
        int X0, Y0, X1, Y1;
    };
    for (const TCase c : {TCase{-5000, -3000, 5000, 3011}, {7000, -40, -3000, 30}, {5, -20000, 6, 20000},
                          {-900, 900, 900, -900}, {3, 2, 9, 6}, {11, 7, -1, -1}}) {
        Clear();
        Line(c.X0, c.Y0, c.X1, c.Y1);
        EXPECT_EQ(Black(FBitmap), ReferenceWalk(c.X0, c.Y0, c.X1, c.Y1, 12, 8))
            << c.X0 << "," << c.Y0 << " to " << c.X1 << "," << c.Y1;
    }
}

TEST_F(CanvasLineClipTest, RowAndColumnLinesKeepTheWalksPixelsEitherWay) {
    struct TCase {
        int X0, Y0, X1, Y1;
    };
    for (const TCase c : {TCase{2, 3, 9, 3}, {9, 3, 2, 3}, {4, 1, 4, 6}, {4, 6, 4, 1}, {-50, 0, 50, 0},
                          {50, 7, -50, 7}, {11, -9, 11, 90}, {0, 90, 0, -9}, {3, 8, 9, 8}, {-1, 2, -1, 6},
                          {12, 2, 0, 2}, {0, 0, 12, 0}, {5, 5, 6, 5}, {6, 5, 5, 5}, {7, 7, 7, 7}}) {
        Clear();
        Line(c.X0, c.Y0, c.X1, c.Y1);
        EXPECT_EQ(Black(FBitmap), ReferenceWalk(c.X0, c.Y0, c.X1, c.Y1, 12, 8))
            << c.X0 << "," << c.Y0 << " to " << c.X1 << "," << c.Y1;
    }
}

TEST_F(CanvasLineClipTest, HugeCoordinatesDrawOnlyTheVisiblePart) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Line(-kMax, 3, kMax, 3);
    Line(5, kMax, 5, -kMax);
    Line(-kMax, -kMax, kMax, kMax);
    EXPECT_EQ(FBitmap.Canvas().Pixel(0, 3), clBlack);
    EXPECT_EQ(FBitmap.Canvas().Pixel(11, 3), clBlack);
    EXPECT_EQ(FBitmap.Canvas().Pixel(5, 0), clBlack);
    EXPECT_EQ(FBitmap.Canvas().Pixel(4, 4), clBlack);
}

TEST_F(CanvasLineClipTest, DashesRunOnThroughTheHiddenPart) {
    FBitmap.Canvas().Pen().SetStyle(TPenStyle::psDot);
    FBitmap.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    Line(-600000007, 0, 12, 0);  // 600000007 pixels hidden: 1 into a period of 6
    Line(-7, 1, 12, 1);
    Pixels far;
    Pixels near;
    for (int x = 0; x < 12; ++x) {
        if (FBitmap.Canvas().Pixel(x, 0) == clBlack) far.insert({x, 0});
        if (FBitmap.Canvas().Pixel(x, 1) == clBlack) near.insert({x, 0});
    }
    EXPECT_EQ(far, near);
    EXPECT_EQ(near, (Pixels{{0, 0}, {1, 0}, {5, 0}, {6, 0}, {7, 0}, {11, 0}}));
}

TEST_F(CanvasLineClipTest, ClipAndOriginAreHonoured) {
    TCanvas& canvas = FBitmap.Canvas();
    canvas.SetOrigin(QPoint(2, 1));
    canvas.IntersectClipRect(Rect(0, 0, 4, 4));
    canvas.MoveTo(-1000000, 2);
    canvas.LineTo(1000000, 2);
    canvas.RemoveClip();
    canvas.SetOrigin(QPoint(0, 0));
    EXPECT_EQ(Black(FBitmap), (Pixels{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
}

// Thin lines on a plain image go straight into its pixels; a clip of two
// rectangles sends them through the painter instead. Both ways must give the
// same picture, dashes, gaps, origin and clip included.
TEST(CanvasLineDirectPixels, WritingPixelsDirectlyMatchesThePainterPath) {
    const auto draw = [](bool splitClip, TPenStyle style, TPenMode mode) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(90, 160, 30));
        {
            TCanvas canvas(image);
            canvas.SetOrigin(QPoint(3, -2));
            if (splitClip) canvas.SetClip(RectRegion(Rect(-1, 3, 10, 29)).united(RectRegion(Rect(10, 3, 30, 29))));
            else canvas.SetClip(RectRegion(Rect(-1, 3, 30, 29)));
            canvas.Pen().SetStyle(style);
            canvas.Pen().SetMode(mode);
            canvas.Pen().SetColor(clBlue);
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            canvas.SetGapMode(TGapMode::gmOpaque);
            canvas.SetGapColor(clRed);
            unsigned seed = 7;
            const auto next = [&seed] {
                seed = seed * 1103515245 + 12345;
                return static_cast<int>((seed >> 16) % 80) - 20;
            };
            std::vector<QPoint> points;
            for (int i = 0; i < 60; ++i) points.emplace_back(next(), next());
            canvas.Polyline(points);
            canvas.MoveTo(-100000, 100001);
            canvas.LineTo(100000, -99990);
        }
        return image;
    };
    for (const TPenStyle style : {TPenStyle::psSolid, TPenStyle::psDashDot})
        for (const TPenMode mode : {TPenMode::pmCopy, TPenMode::pmWhite, TPenMode::pmXor}) {
            const QImage direct = draw(false, style, mode);
            EXPECT_EQ(direct, draw(true, style, mode)) << static_cast<int>(style) << " " << static_cast<int>(mode);
            EXPECT_NE(direct, draw(false, TPenStyle::psClear, mode));  // something was drawn
        }
}

// A styled line that crosses itself with opaque gaps: where a gap pixel is
// visited first and a dash pixel later, the later visit wins. A 24-bit image
// sends the line through the painter, a 32-bit one has its pixels written
// directly; both must give the same picture in every pen mode, and in Xor
// mode a pixel visited as gap and as dash meets the raster operation twice.
TEST(CanvasLineDirectPixels, SelfCrossingDashesTakeTheLaterVisitOnBothPaths) {
    const QRgb background = qRgb(90, 160, 30);
    const auto draw = [&](QImage::Format format, TPenStyle style, TPenMode mode) {
        QImage image(40, 30, format);
        image.fill(background);
        {
            TCanvas canvas(image);
            canvas.Pen().SetStyle(style);
            canvas.Pen().SetMode(mode);
            canvas.Pen().SetColor(clBlue);
            canvas.SetGapMode(TGapMode::gmOpaque);
            canvas.SetGapColor(clRed);
            const std::vector<QPoint> points{{0, 0},  {39, 29}, {39, 0},  {0, 29},
                                             {20, 0}, {20, 29}, {0, 15}, {39, 15}};
            canvas.Polyline(points);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (const TPenStyle style : {TPenStyle::psDot, TPenStyle::psDashDotDot})
        for (const TPenMode mode : {TPenMode::pmCopy, TPenMode::pmWhite, TPenMode::pmXor}) {
            const std::string name = std::to_string(static_cast<int>(style)) + " " + std::to_string(static_cast<int>(mode));
            const QImage painted = draw(QImage::Format_RGB888, style, mode);
            EXPECT_EQ(draw(QImage::Format_RGB32, style, mode), painted) << name;
            if (mode != TPenMode::pmXor) continue;
            int both = 0;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x) both += painted.pixel(x, y) == (background ^ 0x00FF00FFu);
            EXPECT_GT(both, 0) << name;  // background ^ blue ^ red
        }
}

// Wide lines on a 32-bit image are mostly written straight into its pixels
// too, and must give the painter's own stroke (which a 24-bit image gets):
// short steps and long ones, runs along one column (as a dense trace draws),
// even and odd widths, far-off ends, origin and clip.
TEST(CanvasLineDirectPixels, WideLinesWrittenDirectlyMatchThePainter) {
    const auto draw = [](QImage::Format format, int width, int reach) {
        QImage image(200, 150, format);
        image.fill(qRgb(90, 160, 30));
        {
            TCanvas canvas(image);
            canvas.SetOrigin(QPoint(3, -2));
            canvas.SetClip(RectRegion(Rect(-1, 3, 190, 149)));
            canvas.Pen().SetWidth(width);
            canvas.Pen().SetColor(clBlue);
            unsigned seed = 11;
            const auto next = [&seed](int range) {
                seed = seed * 1103515245 + 12345;
                return static_cast<int>((seed >> 16) % (2 * range + 1)) - range;
            };
            std::vector<QPoint> points{{100, 75}};
            for (int i = 0; i < 400; ++i) {
                QPoint step(next(reach), next(reach));
                if (i % 7 < 3) step.setX(0);
                points.push_back(QPoint(std::clamp(points.back().x() + step.x(), -10, 205),
                                        std::clamp(points.back().y() + step.y(), -10, 155)));
            }
            canvas.Polyline(points);
            canvas.MoveTo(-100000, 100001);
            canvas.LineTo(100000, -99990);
            canvas.MoveTo(-12000, 9001);
            canvas.LineTo(10000, -4990);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    };
    for (const int width : {2, 3, 4, 5, 8, 13, 24})
        for (const int reach : {3, 40, 150}) {
            const QImage direct = draw(QImage::Format_RGB32, width, reach);
            EXPECT_EQ(direct, draw(QImage::Format_RGB888, width, reach)) << width << " " << reach;
        }
}

}  // namespace
}  // namespace qv8

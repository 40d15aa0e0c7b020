/*
 * Paints two-colour gradients as bands of solid colour, where a band lasts until the colour
 * changes and a least run, derived from steps, is reached. DrawGradientBitmap builds the picture
 * in an off-screen image with the linear, diagonal or box painter and copies it to the canvas in
 * one go. FillGradientRect hands the two plain linear directions to GradientFillRect and the
 * others to DrawGradientBitmap; PaintGradientBorder clips its result to a frame. Positions and
 * colour channels move in 16.16 fixed point, and the band painters need colours already resolved
 * to RGB.
 */
#include "qv8/widgets/panels/PbGraphics.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "qv8/platform/GradientFill.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

namespace {

// A colour walked from a first colour toward a target in fixed steps, each
// channel in 16.16 fixed point; the colour is the upper 16 bits.
class TColorRamp {
public:
    // The target is reached only after all the steps, which must not be 0: a channel going from 0
    // to 255 in 4 steps shows 0, 63, 127 and 191. The division truncates toward zero, so the walk
    // does not pass the target within these steps.
    TColorRamp(TColor first, TColor target, int steps) {
        for (std::size_t i = 0; i < 3; ++i) {
            const int from = Channel(first, i) << 16;
            const int to = Channel(target, i) << 16;
            FValue[i] = from;
            FIncrement[i] = (to - from) / steps;
        }
    }
    TColor Color() const {
        return RGB(static_cast<std::uint8_t>(FValue[0] >> 16), static_cast<std::uint8_t>(FValue[1] >> 16),
                   static_cast<std::uint8_t>(FValue[2] >> 16));
    }
    void Step() {
        for (std::size_t i = 0; i < 3; ++i) FValue[i] += FIncrement[i];
    }

private:
    // Channel 0 is the lowest byte, matching the first argument of RGB in Color.
    static int Channel(TColor color, std::size_t index) { return static_cast<int>((color >> (8 * index)) & 0xFF); }

    std::array<int, 3> FValue{};
    std::array<int, 3> FIncrement{};
};

// The least run of a band, less one.
int MinRunOf(std::uint8_t steps, int divisor) {
    // Callers paint at least one line more than the result: 8 steps give 7, so 8 lines; 64 steps
    // with divisor 255 give 3, so 4 lines. A value of 0 takes the first branch, which avoids the
    // division, and its -1 is raised to 0.
    const int run = steps <= 8 ? steps - 1 : divisor / steps;
    return std::max(run, 0);
}

// The pixel coordinate of a 16.16 position.
constexpr int Pixel(std::int64_t position) { return static_cast<int>(position >> 16); }

void FillSolid(TCanvas& dc, const TRect& rect, TColor color) {
    dc.Brush().SetColor(color);
    dc.Brush().SetStyle(TBrushStyle::bsSolid);
    dc.FillRect(rect);
}

// Sets the brush colour only. The brush style and the pen are the caller's, and the pen must be
// clear if the bands are to have no outline.
void FillPolygon(TCanvas& dc, std::array<QPoint, 4> corners, TColor color) {
    dc.Brush().SetColor(color);
    dc.Polygon(corners);
}

// Lines lo..hi of the strip, walked upward from hi: first colour at hi,
// heading for target one line beyond lo.
void PaintBandSegment(TCanvas& dc, bool rows, int thickness, int lo, int hi, TColor first, TColor target,
                      int minRun) {
    // Happens for the far half of a picture one line high; it also keeps a step count of 0 from
    // the ramp.
    if (hi < lo) return;
    TColorRamp ramp(first, target, hi - lo + 1);
    int line = hi;
    while (line >= lo) {
        const TColor band = ramp.Color();
        const int end = line;
        int taken = 0;
        do {
            ++taken;
            --line;
            ramp.Step();
        } while ((ramp.Color() == band || taken < minRun + 1) && line >= lo);
        // line already stands one before the band, and the rectangle excludes its right and bottom
        // edges, so this covers line + 1 to end.
        FillSolid(dc, rows ? Rect(0, line + 1, thickness, end + 1) : Rect(line + 1, 0, end + 1, thickness), band);
    }
}

// Bands across a strip of the given thickness: rows or columns, with stop
// at the centre line (or, without a centre, at the far end).
void PaintBands(TCanvas& dc, bool rows, int thickness, int centre, int size, TColor start, TColor stop,
                std::uint8_t steps) {
    const int minRun = MinRunOf(steps, 255);
    const int firstSegmentEnd = centre < 0 ? size - 1 : centre;
    PaintBandSegment(dc, rows, thickness, 0, firstSegmentEnd, stop, start, minRun);
    if (centre >= 0) PaintBandSegment(dc, rows, thickness, centre + 1, size - 1, start, stop, minRun);
}

}  // namespace

void FillGradientBands(TCanvas& dc, int x, int y, int size, TColor startColor, TColor stopColor, std::uint8_t steps) {
    // An x of 0 selects rows, with y as the centre line; any other x selects columns and is itself
    // the centre. A negative centre means none.
    const bool rows = x == 0;
    PaintBands(dc, rows, 8, rows ? y : x, size, startColor, stopColor, steps);
}

void FillGradientBoxQuadrant(TCanvas& dc, int width, int height, int xInset, int yInset, TColor startColor,
                             TColor stopColor, std::uint8_t steps) {
    if (startColor == stopColor || width <= 4 || height <= 4) {
        FillSolid(dc, Rect(0, 0, width + 1, height + 1), startColor);
        return;
    }
    // Last column and row of the quadrant. An odd size includes the centre line: width 101 gives
    // columns 0 to 50.
    const int hx = Div(width - 1, 2);
    const int hy = Div(height - 1, 2);
    const int x0 = std::clamp(hx - xInset, 0, hx);
    const int y0 = std::clamp(hy - yInset, 0, hy);
    // The longer way sets the step count, so both coordinates reach the edge at about the same
    // time. For 100 by 60 without insets x0 is 49, y0 is 29 and count is 50; a step moves x by
    // 0.98 and y by 0.58 pixels.
    const int count = std::max(x0, y0) + 1;
    const int minRun = MinRunOf(steps, 256);
    TColorRamp ramp(stopColor, startColor, count);
    std::int64_t x = std::int64_t{x0} << 16;
    std::int64_t y = std::int64_t{y0} << 16;
    const std::int64_t dx = (std::int64_t{x0} << 16) / count;
    const std::int64_t dy = (std::int64_t{y0} << 16) / count;
    // These bound the part already painted. Starting one beyond the quadrant makes the first ring
    // a solid block at the centre, with an empty left strip.
    int px = hx + 1;
    int py = hy + 1;
    // Every ring is painted, the last one too, so that the quadrant is
    // covered even where the colour barely changes; the step limit ends a
    // quadrant without a centre to shrink from.
    const int stepLimit = 2 * count + 2;
    int stepsTaken = 0;
    bool finished = false;
    while (!finished) {
        const TColor ring = ramp.Color();
        int taken = 0;
        do {
            ramp.Step();
            x -= dx;
            y -= dy;
            ++taken;
            ++stepsTaken;
            finished = (Pixel(x) < 0 && Pixel(y) < 0) || stepsTaken >= stepLimit;
        } while ((ramp.Color() == ring || taken < minRun + 1) && !finished);
        const int left = std::max(Pixel(x), -1);
        const int top = std::max(Pixel(y), -1);
        // A ring is an L: the upper strip includes the corner, so the left strip starts at py. A
        // strip whose edge has not moved by a whole pixel is skipped.
        if (top != py) FillSolid(dc, Rect(left, top, hx + 1, py), ring);
        if (left != px) FillSolid(dc, Rect(left, py, px, hy + 1), ring);
        px = left;
        py = top;
    }
}

void FillGradientDiagonal(TCanvas& dc, int dx, int height, TColor startColor, TColor stopColor, std::uint8_t steps) {
    const int w = std::abs(dx);
    const int h = height;
    // Past this test count is at least 2, as for 1 by 1, so half below cannot be 0.
    if (w == 0 || h <= 0) return;
    const int count = Trunc(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h)) + 1;
    const int half = Div(count, 2);
    const bool up = dx > 0;
    const int x0 = up ? 0 : w;
    const int x1 = up ? w : 0;
    // Each of the two triangles gets half of the ramp. For 30 by 40 the diagonal is 50, count is
    // 51 and half is 25, so a step moves 1.2 pixels across and 1.6 up.
    const std::int64_t xStep = ((std::int64_t{w} << 16) / half) * (up ? 1 : -1);
    const std::int64_t yStep = (std::int64_t{h} << 16) / half;
    const int minRun = MinRunOf(steps, 255);
    // The sweep starts at the lower left for up and at the lower right otherwise. The colours are
    // swapped in the second case, which puts startColor at the upper left.
    TColorRamp ramp(up ? startColor : stopColor, up ? stopColor : startColor, count);

    // Walks one band along the sweep; false once the sweep has run out.
    std::int64_t x = 0;
    std::int64_t y = 0;
    const auto advanceBand = [&](TColor band) {
        int taken = 0;
        do {
            ramp.Step();
            x += xStep;
            y -= yStep;
            ++taken;
        } while ((ramp.Color() == band || taken < minRun + 1) && Pixel(y) >= 0);
        return Pixel(y) >= 0;
    };

    // Between the near side and the bottom edge, up to the diagonal.
    x = std::int64_t{x0} << 16;
    y = std::int64_t{h} << 16;
    int xp = x0;
    int yp = h;
    for (;;) {
        const TColor band = ramp.Color();
        if (!advanceBand(band)) {
            // The last band is stretched to the full diagonal, wherever rounding has left x, so no
            // gap remains before the second triangle.
            FillPolygon(dc, {QPoint(x0, 0), QPoint(x0, yp), QPoint(xp, h), QPoint(x1, h)}, band);
            break;
        }
        const int xi = Pixel(x);
        const int yi = Pixel(y);
        if (yi < yp || xi != xp) FillPolygon(dc, {QPoint(x0, yi), QPoint(x0, yp), QPoint(xp, h), QPoint(xi, h)}, band);
        xp = xi;
        yp = yi;
    }

    // Between the top edge and the far side, on from the diagonal.
    x = std::int64_t{x0} << 16;
    // The position starts over but the ramp does not, so the colours carry on from the diagonal.
    // The same steps now move along the top edge and the far side.
    y = std::int64_t{h} << 16;
    xp = x0;
    yp = h;
    for (;;) {
        const TColor band = ramp.Color();
        if (!advanceBand(band)) {
            FillPolygon(dc, {QPoint(Pixel(x), 0), QPoint(xp, 0), QPoint(x1, yp), QPoint(x1, 0)}, band);
            break;
        }
        const int xi = Pixel(x);
        const int yi = Pixel(y);
        if (yi < yp || xi != xp) FillPolygon(dc, {QPoint(xi, 0), QPoint(xp, 0), QPoint(x1, yp), QPoint(x1, yi)}, band);
        xp = xi;
        yp = yi;
    }
}

void ReplicateBlock(TCanvas& dc, int x, int y, int totalWidth, int totalHeight, int blockWidth, int blockHeight,
                    TCopyMode rasterOp) {
    // A block of size 0 would never grow, and the loop below would not end.
    if (blockWidth <= 0 || blockHeight <= 0) return;
    int w = blockWidth;
    int h = blockHeight;
    bool downward = h < totalHeight;
    while (w < totalWidth || h < totalHeight) {
        // The filled part is copied onto its neighbour, doubling it, in alternating directions
        // until one is complete. An 8 by 8 block grows to 20 by 20 in four copies: height 16,
        // width 16, height 20, width 20. A copy is never larger than the filled part, so source
        // and target do not overlap.
        if (downward) {
            const int copy = std::min(h, totalHeight - h);
            dc.BitBlt(x, y + h, w, copy, dc, x, y, rasterOp);
            h += copy;
            downward = w >= totalWidth;
        } else {
            const int copy = std::min(w, totalWidth - w);
            dc.BitBlt(x + w, y, copy, h, dc, x, y, rasterOp);
            w += copy;
            downward = h < totalHeight;
        }
    }
}

void MirrorQuadrants(TCanvas& dc, int x, int y, int width, int height, TCopyMode rasterOp) {
    // A pixel-for-pixel mirror: the quadrant (with the centre column of an
    // odd width) into the lower left, then the left half into the right.
    const int hw = Div(width, 2);
    const int hh = Div(height, 2);
    const int quadrantWidth = width - hw;
    // The negative height flips the copy. For 101 by 61, rows 0 to 29 go to rows 60 to 31, and the
    // middle row 30 stays as painted.
    dc.StretchBlt(x, y + height - 1, quadrantWidth, -hh, dc, x, y, quadrantWidth, hh, rasterOp);
    // Takes the full height, so the lower left must have been filled by the copy above.
    dc.StretchBlt(x + width - 1, y, -hw, height, dc, x, y, hw, height, rasterOp);
}

void DrawGradientBitmap(TCanvas& canvas, TRect rect, TGradientDirection direction, TColor startColor,
                        TColor stopColor, std::uint8_t steps) {
    const int w = std::abs(rect.Right - rect.Left);
    const int h = std::abs(rect.Bottom - rect.Top);
    if (w == 0 || h == 0) return;
    // Every pixel of the picture is painted below, so it starts uncleared.
    QImage picture(w, h, QImage::Format_RGB32);
    TCanvas dc(picture);
    dc.Pen().SetWidth(1);
    // Without this the diagonal polygons would be outlined by the pen.
    dc.Pen().SetStyle(TPenStyle::psClear);
    dc.Pen().SetMode(TPenMode::pmCopy);
    dc.Brush().SetStyle(TBrushStyle::bsSolid);
    // The ramp reads the bytes of a colour as channels, so system colours have to be resolved
    // first.
    const TColor start = ColorToRGB(startColor);
    const TColor stop = ColorToRGB(stopColor);
    const TRect whole = Rect(0, 0, w, h);
    const auto box = [&](int xInset, int yInset) {
        FillSolid(dc, whole, start);
        FillGradientBoxQuadrant(dc, w, h, xInset, yInset, start, stop, steps);
        MirrorQuadrants(dc, 0, 0, w, h, TCopyMode::cmSrcCopy);
    };
    // The linear styles fill their bands across the whole picture at once:
    // one fill per band costs less here than a strip and doubling copies.
    switch (direction) {
        case TGradientDirection::gdDiagonalUp:
        case TGradientDirection::gdDiagonalDown:
            // Covers equal colours, for which no sweep is needed, and lies beneath the polygons
            // otherwise.
            FillSolid(dc, whole, start);
            if (start != stop)
                FillGradientDiagonal(dc, direction == TGradientDirection::gdDiagonalUp ? w : -w, h, start, stop, steps);
            break;
        case TGradientDirection::gdHorizontalEnd:
        case TGradientDirection::gdHorizontalCenter:
            // "Horizontal" names the bands, which are rows here; the colour changes from top to
            // bottom. A centre of -1 gives a single run.
            PaintBands(dc, true, w, direction == TGradientDirection::gdHorizontalEnd ? -1 : h / 2, h, start, stop,
                       steps);
            break;
        case TGradientDirection::gdVerticalEnd:
        case TGradientDirection::gdVerticalCenter:
            PaintBands(dc, false, h, direction == TGradientDirection::gdVerticalEnd ? -1 : w / 2, w, start, stop,
                       steps);
            break;
        case TGradientDirection::gdHorizontalBox: box(w / 4, 0); break;
        case TGradientDirection::gdVerticalBox: box(0, h / 4); break;
        case TGradientDirection::gdSquareBox: box(0, 0); break;
        case TGradientDirection::gdBigSquareBox: box(w / 4, h / 4); break;
    }
    // Ends the drawing on picture before it is read as an image.
    dc.Release();
    QPainter& target = canvas.Painter();
    target.setCompositionMode(QPainter::CompositionMode_Source);
    target.drawImage(QPoint(rect.Left, rect.Top), picture);
}

void FillGradientRect(TCanvas& canvas, TRect rect, TGradientDirection direction, TColor startColor, TColor stopColor,
                      std::uint8_t steps) {
    // The end directions name the bands and the fill modes name the way the colour runs, so
    // horizontal pairs with V and vertical with H. These two cases do not use steps.
    switch (direction) {
        case TGradientDirection::gdHorizontalEnd:
            GradientFillRect(canvas, rect, startColor, stopColor, TGradientFillMode::GRADIENT_FILL_RECT_V);
            break;
        case TGradientDirection::gdVerticalEnd:
            GradientFillRect(canvas, rect, startColor, stopColor, TGradientFillMode::GRADIENT_FILL_RECT_H);
            break;
        default: DrawGradientBitmap(canvas, rect, direction, startColor, stopColor, steps); break;
    }
}

void PaintGradientBorder(TCanvas& canvas, TRect rect, TGradientDirection direction, TColor startColor,
                         TColor stopColor) {
    if (!FullColorDisplay) return;
    QPainter& painter = canvas.Painter();
    painter.save();
    // Without clipping, clipRegion does not describe the drawable area, so the rectangle itself
    // stands in. An existing clip is kept and only narrowed.
    const QRegion allowed = painter.hasClipping() ? painter.clipRegion() : QRegion(rect.ToQRect());
    // Takes out all but a frame two pixels wide: of 100 by 20, the inner 96 by 16 stay untouched.
    // The frame shows the outer parts of one gradient over the whole rectangle.
    painter.setClipRegion(allowed.subtracted(QRegion(rect.Inflated(-2, -2).ToQRect())));
    FillGradientRect(canvas, rect, direction, startColor, stopColor, 1);
    painter.restore();
}

}  // namespace qv8

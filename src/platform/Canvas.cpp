#include "qv8/platform/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "qv8/platform/Graphic.h"
#include "qv8/platform/PaintedArea.h"
#include "qv8/platform/RoundStroke.h"
#include "qv8/platform/Rounding.h"

namespace qv8 {

namespace {

using Mode = QPainter::CompositionMode;

// Drops the painter's clip for good. Turning clipping off only disables
// the clip a painter holds: a recording (a metafile's picture) keeps it, and
// plays a later intersecting clip (the rectangle of a clipped text) against
// it, so that text or shape vanishes from the played picture while the
// window shows it.
void RemovePainterClip(QPainter& painter) { painter.setClipRegion(QRegion(), Qt::NoClip); }

Mode CompositionOf(TPenMode mode) {
    switch (mode) {
        case TPenMode::pmNot: return QPainter::RasterOp_NotDestination;
        case TPenMode::pmNotCopy: return QPainter::RasterOp_NotSource;
        case TPenMode::pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
        case TPenMode::pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
        case TPenMode::pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
        case TPenMode::pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
        case TPenMode::pmMerge: return QPainter::RasterOp_SourceOrDestination;
        case TPenMode::pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
        case TPenMode::pmMask: return QPainter::RasterOp_SourceAndDestination;
        case TPenMode::pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
        case TPenMode::pmXor: return QPainter::RasterOp_SourceXorDestination;
        case TPenMode::pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
        case TPenMode::pmBlack:
        case TPenMode::pmWhite:
        case TPenMode::pmNop:
        case TPenMode::pmCopy: break;
    }
    // Over, not Source: the gaps of a hatch must leave the pixels beneath.
    return QPainter::CompositionMode_SourceOver;
}

Mode CompositionOf(TCopyMode mode) {
    switch (mode) {
        case TCopyMode::cmMergePaint: return QPainter::RasterOp_NotSourceOrDestination;
        case TCopyMode::cmNotSrcCopy: return QPainter::RasterOp_NotSource;
        case TCopyMode::cmNotSrcErase: return QPainter::RasterOp_NotSourceAndNotDestination;
        case TCopyMode::cmSrcAnd: return QPainter::RasterOp_SourceAndDestination;
        case TCopyMode::cmSrcErase: return QPainter::RasterOp_SourceAndNotDestination;
        case TCopyMode::cmSrcInvert: return QPainter::RasterOp_SourceXorDestination;
        case TCopyMode::cmSrcPaint: return QPainter::RasterOp_SourceOrDestination;
        case TCopyMode::cmDstInvert: return QPainter::RasterOp_NotDestination;
        case TCopyMode::cmBlackness:
        case TCopyMode::cmWhiteness:
        case TCopyMode::cmSrcCopy: break;
    }
    return QPainter::CompositionMode_Source;
}

QColor PenColor(const TPen& pen) {
    if (pen.Mode() == TPenMode::pmBlack) return Qt::black;
    if (pen.Mode() == TPenMode::pmWhite) return Qt::white;
    return ToQColor(pen.Color());
}

// Dash patterns of the thin styled pens, in pixels (on, off, ...).
std::vector<int> DashPattern(TPenStyle style) {
    switch (style) {
        case TPenStyle::psDash: return {18, 6};
        case TPenStyle::psDot: return {3, 3};
        case TPenStyle::psDashDot: return {9, 6, 3, 6};
        case TPenStyle::psDashDotDot: return {9, 3, 3, 3, 3, 3};
        case TPenStyle::psAlternate: return {1, 1};
        default: return {};
    }
}

QPen MakeQPen(const TPen& pen) {
    if (pen.Style() == TPenStyle::psClear) return QPen(Qt::NoPen);
    QPen result(PenColor(pen));
    const bool thin = pen.Width() <= 1;
    result.setWidth(thin ? 0 : pen.Width());
    // Thin lines stop before their end point; wide ones get round ends and
    // corners like the classic geometric pens.
    result.setCapStyle(thin ? Qt::FlatCap : Qt::RoundCap);
    result.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
    if (thin) {
        const std::vector<int> dashes = DashPattern(pen.Style());
        if (!dashes.empty()) result.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    }
    return result;
}

Qt::BrushStyle ToQBrushStyle(TBrushStyle style) {
    switch (style) {
        case TBrushStyle::bsSolid: return Qt::SolidPattern;
        case TBrushStyle::bsClear: return Qt::NoBrush;
        case TBrushStyle::bsHorizontal: return Qt::HorPattern;
        case TBrushStyle::bsVertical: return Qt::VerPattern;
        case TBrushStyle::bsFDiagonal: return Qt::FDiagPattern;
        case TBrushStyle::bsBDiagonal: return Qt::BDiagPattern;
        case TBrushStyle::bsCross: return Qt::CrossPattern;
        case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QBrush MakeQBrush(const TBrush& brush, TPenMode mode) {
    const Qt::BrushStyle style = ToQBrushStyle(brush.Style());
    if (style == Qt::NoBrush) return QBrush(Qt::NoBrush);
    // The shape's fill follows the pen mode too; black and white modes paint
    // the fill in that colour.
    if (mode == TPenMode::pmBlack) return QBrush(Qt::black, style);
    if (mode == TPenMode::pmWhite) return QBrush(Qt::white, style);
    return QBrush(ToQColor(brush.Color()), style);
}

// The last few values made from keys, kept per thread: a shape sets a pen
// and a brush, and making them allocates, while a kept one is shared and lets
// the painter see at once that nothing changed. Keys hold resolved colours,
// so a changed system colour cannot answer a stale value.
template <typename Key, typename Value>
class TRecentValues {
public:
    template <typename Make>
    const Value& Get(const Key& key, Make&& make) {
        for (TEntry& entry : FEntries)
            if (entry.Stored == key) return entry.Made;
        TEntry& slot = FEntries[FNext];
        FNext = (FNext + 1) % FEntries.size();
        slot.Stored = key;
        slot.Made = make();
        return slot.Made;
    }

private:
    struct TEntry {
        std::optional<Key> Stored;
        Value Made;
    };
    std::array<TEntry, 8> FEntries;
    std::size_t FNext = 0;
};

const QPen& ToQPen(const TPen& pen) {
    thread_local TRecentValues<TPen, QPen> pens;
    TPen key = pen;
    key.SetColor(ColorToRGB(pen.Color()));
    return pens.Get(key, [&] { return MakeQPen(key); });
}

const QBrush& ToQBrush(const TBrush& brush, TPenMode mode) {
    struct TKey {
        TBrush Brush;
        TPenMode Mode;
        bool operator==(const TKey&) const = default;
    };
    thread_local TRecentValues<TKey, QBrush> brushes;
    TKey key{brush, mode};
    key.Brush.SetColor(ColorToRGB(brush.Color()));
    return brushes.Get(key, [&] { return MakeQBrush(key.Brush, key.Mode); });
}

// A solid brush of the colour.
const QBrush& SolidQBrush(TColor color) {
    TBrush brush;
    brush.SetColor(color);
    return ToQBrush(brush, TPenMode::pmCopy);
}

// A rectangle from two corners given in any order, right and bottom left out.
QRect Normalized(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

// The span a block transfer covers along one axis: a negative extent counts
// back from the origin, which itself stays covered.
struct Span {
    int Start;
    int Length;
    bool Mirrored;
};
Span SpanOf(int origin, int extent) {
    if (extent >= 0) return {origin, extent, false};
    return {origin + extent + 1, -extent, true};
}

// Walks a dash pattern pixel by pixel.
class DashWalker {
public:
    explicit DashWalker(std::vector<int> runs) : FRuns(std::move(runs)) {}
    bool Solid() const { return FRuns.empty(); }
    bool NextIsOn() {
        if (FRuns.empty()) return true;
        const bool on = FRun % 2 == 0;
        if (++FTaken == FRuns[FRun]) {
            FTaken = 0;
            FRun = (FRun + 1) % FRuns.size();
        }
        return on;
    }
    // Moves on as if count pixels had been walked.
    void Skip(long long count) {
        if (FRuns.empty() || count <= 0) return;
        long long period = 0;
        for (const int run : FRuns) period += run;
        for (long long i = count % period; i > 0; --i) NextIsOn();
    }

private:
    std::vector<int> FRuns;
    std::size_t FRun = 0;
    int FTaken = 0;
};

// The pixels of a thin line, the way the classic line algorithm walks them
// (every pixel but the end point), restricted to those inside visible: the walk
// starts at the first step that can reach the rectangle, the dash pattern is
// moved over the steps left out, and so a segment thousands of millions of
// pixels long (a far-off value on a logarithmic axis) costs no more than its
// visible part. Computed in 64 bits, so no coordinate difference overflows.
template <typename Visit>
void RasterizeVisibleLine(QPoint start, QPoint end, const QRect& visible, DashWalker& dashes, Visit&& visit) {
    __extension__ typedef __int128 Wide;
    const long long dx = std::llabs(static_cast<long long>(end.x()) - start.x());
    const long long dy = std::llabs(static_cast<long long>(end.y()) - start.y());
    const long long major = std::max(dx, dy);
    if (major == 0) return;
    const bool xMajor = dx >= dy;
    const long long minor = xMajor ? dy : dx;
    const long long firstError = major / 2;
    const int stepMajor = (xMajor ? end.x() >= start.x() : end.y() >= start.y()) ? 1 : -1;
    const int stepMinor = (xMajor ? end.y() >= start.y() : end.x() >= start.x()) ? 1 : -1;
    const long long startMajor = xMajor ? start.x() : start.y();
    const long long startMinor = xMajor ? start.y() : start.x();
    const long long lowMajor = xMajor ? visible.left() : visible.top();
    const long long highMajor = xMajor ? visible.right() : visible.bottom();
    const long long lowMinor = xMajor ? visible.top() : visible.left();
    const long long highMinor = xMajor ? visible.bottom() : visible.right();
    // Minor steps taken before the pixel of step i.
    const auto minorSteps = [&](long long i) {
        return static_cast<long long>((Wide(i) * minor - firstError + major - 1) / major);
    };
    long long first = 0;
    long long last = major - 1;
    if (stepMajor > 0) {
        first = std::max(first, lowMajor - startMajor);
        last = std::min(last, highMajor - startMajor);
    } else {
        first = std::max(first, startMajor - highMajor);
        last = std::min(last, startMajor - lowMajor);
    }
    // The minor coordinate moves one way only, so the steps inside its band
    // form one run, found by bisection.
    const long long fewest = stepMinor > 0 ? lowMinor - startMinor : startMinor - highMinor;
    const long long most = stepMinor > 0 ? highMinor - startMinor : startMinor - lowMinor;
    const auto firstStepWith = [&](auto reached, long long low, long long high) {
        while (low < high) {
            const long long mid = low + (high - low) / 2;
            if (reached(mid)) high = mid;
            else low = mid + 1;
        }
        return low;
    };
    // A line whose ends are both visible is visible all along (the common
    // case, and the bisection's wide divisions cost more than its pixels).
    const bool wholeLine = visible.contains(start) && visible.contains(end);
    if (!wholeLine && first <= last) {
        first = firstStepWith([&](long long i) { return minorSteps(i) >= fewest; }, first, last + 1);
        last = firstStepWith([&](long long i) { return minorSteps(i) > most; }, first, last + 1) - 1;
    }
    if (first > last) {
        dashes.Skip(major);
        return;
    }
    dashes.Skip(first);
    long long steps = first == 0 ? 0 : minorSteps(first);
    long long error = firstError - static_cast<long long>(Wide(first) * minor) + steps * major;
    long long along = startMajor + first * stepMajor;
    long long across = startMinor + steps * stepMinor;
    for (long long i = first; i <= last; ++i) {
        const QPoint pixel = xMajor ? QPoint(int(along), int(across)) : QPoint(int(across), int(along));
        visit(pixel, dashes.NextIsOn());
        along += stepMajor;
        error -= minor;
        if (error < 0) {
            across += stepMinor;
            error += major;
        }
    }
    dashes.Skip(major - 1 - last);
}

// The visible pixels of an axis-parallel line (end point left out, as the
// line walk leaves it) along one row or column: the row or column, and the
// first and last coordinate along it, empty when first > last.
struct TStraightRun {
    bool Horizontal;
    int Across;
    int First;
    int Last;
};
std::optional<TStraightRun> StraightRun(QPoint start, QPoint end, const QRect& visible) {
    const bool horizontal = start.y() == end.y();
    if (!horizontal && start.x() != end.x()) return std::nullopt;
    const int across = horizontal ? start.y() : start.x();
    const int from = horizontal ? start.x() : start.y();
    const int to = horizontal ? end.x() : end.y();
    const int low = horizontal ? visible.left() : visible.top();
    const int high = horizontal ? visible.right() : visible.bottom();
    const bool seen = horizontal ? across >= visible.top() && across <= visible.bottom()
                                 : across >= visible.left() && across <= visible.right();
    TStraightRun run{horizontal, across, 1, 0};
    if (seen && from != to) {
        run.First = std::max(to > from ? from : to + 1, low);
        run.Last = std::min(to > from ? to - 1 : from, high);
    }
    return run;
}

// A thin line on paper: the path through the centres of the pixels the
// line walk visits, drawn one point wide with flat ends. Its first point is
// moved back and its last point forward by half a step along the line, and
// the last point back by the one step the walk leaves out, so that the
// stroke covers the walk's pixels from the first one whole to the end one
// left out. Empty when the walk visits no pixel.
std::vector<QPointF> PaperLinePath(std::span<const QPoint> points) {
    const auto halfStep = [](QPoint from, QPoint to) {
        const QPointF delta = to - from;
        return delta / (2.0 * std::max(std::abs(delta.x()), std::abs(delta.y())));
    };
    const auto firstMove = std::find_if(points.begin(), points.end(), [&](QPoint p) { return p != points.front(); });
    if (firstMove == points.end()) return {};
    const auto lastMove = std::find_if(points.rbegin(), points.rend(), [&](QPoint p) { return p != points.back(); });
    const QPointF centre(0.5, 0.5);
    std::vector<QPointF> path;
    path.reserve(points.size());
    for (const QPoint& point : points) path.push_back(point + centre);
    path.front() -= halfStep(points.front(), *firstMove);
    path.back() -= halfStep(*lastMove, points.back());
    return path;
}

// The parts of a path inside bounds, each with its distance from the
// path's start, so that dashes continue across the parts left out and a
// segment reaching far beyond the page (a far-off value on a logarithmic
// axis) is given to the printer only where it shows.
struct TPathPart {
    std::vector<QPointF> Points;
    double Distance = 0;
};
std::vector<TPathPart> PathPartsInside(const std::vector<QPointF>& path, const QRectF& bounds) {
    std::vector<TPathPart> parts;
    bool open = false;
    double distance = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPointF from = path[i - 1];
        const QPointF delta = path[i] - from;
        const double length = std::hypot(delta.x(), delta.y());
        // The segment's share inside bounds, from t0 to t1 (Liang-Barsky).
        double t0 = 0;
        double t1 = 1;
        const auto clip = [&](double towards, double room) {
            if (towards == 0) return room >= 0;
            const double t = room / towards;
            if (towards < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            return true;
        };
        const bool inside = clip(-delta.x(), from.x() - bounds.left()) && clip(delta.x(), bounds.right() - from.x()) &&
                            clip(-delta.y(), from.y() - bounds.top()) && clip(delta.y(), bounds.bottom() - from.y()) &&
                            t0 <= t1;
        if (!inside) {
            open = false;
        } else {
            if (!open || t0 > 0) parts.push_back({{from + delta * t0}, distance + length * t0});
            parts.back().Points.push_back(from + delta * t1);
            open = t1 == 1;
        }
        distance += length;
    }
    return parts;
}

// Writes a run's pixels into 32-bit pixels at bits, offset mapping the
// run's coordinates to the image's.
void FillRun(uchar* bits, qsizetype bytesPerLine, QPoint offset, const TStraightRun& run, QRgb ink) {
    if (run.First > run.Last) return;
    if (run.Horizontal) {
        auto* row = reinterpret_cast<QRgb*>(bits + (run.Across + offset.y()) * bytesPerLine);
        std::fill(row + run.First + offset.x(), row + run.Last + offset.x() + 1, ink);
        return;
    }
    uchar* pixel = bits + (run.First + offset.y()) * bytesPerLine + (run.Across + offset.x()) * qsizetype(sizeof(QRgb));
    for (int y = run.First; y <= run.Last; ++y, pixel += bytesPerLine) *reinterpret_cast<QRgb*>(pixel) = ink;
}

// Where a block of a canvas's coordinates lies among the pixels of its
// image: a pixel a point from where the painter drawing on it puts the
// block's corner; on an image of a higher pixel ratio, that many pixels a
// point, wherever the painter puts the block.
QRect ImagePixels(const QPainter* painter, const QImage& image, const QRect& block) {
    if (image.devicePixelRatio() == 1)
        return {painter != nullptr ? painter->deviceTransform().map(block.topLeft()) : block.topLeft(), block.size()};
    const QTransform transform = painter != nullptr
                                     ? painter->deviceTransform()
                                     : QTransform::fromScale(image.devicePixelRatio(), image.devicePixelRatio());
    return transform.mapRect(QRectF(block)).toAlignedRect();
}

// Fills each pixel as a square of the canvas, neighbours along a row or a
// column as one rectangle, so that a line keeps its width and its pixels
// touch on a surface denser than the canvas.
void FillPixels(QPainter& painter, const QPolygon& pixels, const QColor& color) {
    std::vector<QRect> squares;
    for (const QPoint& pixel : pixels) {
        if (!squares.empty()) {
            QRect& last = squares.back();
            const bool inRow = last.height() == 1 && pixel.y() == last.top();
            const bool inColumn = last.width() == 1 && pixel.x() == last.left();
            if (inRow && pixel.x() == last.right() + 1) { last.setRight(pixel.x()); continue; }
            if (inRow && pixel.x() == last.left() - 1) { last.setLeft(pixel.x()); continue; }
            if (inColumn && pixel.y() == last.bottom() + 1) { last.setBottom(pixel.y()); continue; }
            if (inColumn && pixel.y() == last.top() - 1) { last.setTop(pixel.y()); continue; }
        }
        squares.emplace_back(pixel, QSize(1, 1));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(squares.data(), static_cast<int>(squares.size()));
}

// The pixels a shape covers at a pixel per point over area: black where
// the pen or brush given paints, gapColor in the gaps of a dashed pen that
// paints them (in the opaque background mode), white elsewhere. The
// background mode is the shape's own: the painter takes another way to the
// pixels in each. With inverting, a white pen inverts the pixels it
// visits, so that only those it visits an odd number of times come out
// black: where its segments meet, a pen that undoes itself paints nothing.
QImage ShapePixels(const QRect& area, const std::function<void(QPainter&)>& draw, const QPen& pen,
                   const QBrush& brush, Qt::BGMode backgroundMode, const QColor& gapColor, bool inverting = false) {
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (inverting) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.translate(-area.topLeft());
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.setBackgroundMode(backgroundMode);
    painter.setBackground(gapColor);
    draw(painter);
    return image;
}

// The runs of pixels of one colour, row by row, as rectangles placed at
// origin.
std::vector<QRect> RunsOf(const QImage& pixels, const QColor& color, QPoint origin) {
    const QRgb wanted = color.rgb();
    const int width = pixels.width();
    const int height = pixels.height();
    std::vector<QRect> runs;
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        const QRgb* end = row + width;
        for (const QRgb* at = std::find(row, end, wanted); at != end; at = std::find(at, end, wanted)) {
            const QRgb* after = std::find_if(at, end, [wanted](QRgb pixel) { return pixel != wanted; });
            runs.emplace_back(origin.x() + static_cast<int>(at - row), origin.y() + y, static_cast<int>(after - at), 1);
            at = after;
        }
    }
    return runs;
}

// Marks as filled the pixels of fill that its pen's mark (red) hides and
// that hiddenPenFill (the fill drawn with a pen that paints nothing) fills.
void AddFillBeneath(QImage& fill, const QImage& hiddenPenFill) {
    const QRgb filled = QColor(Qt::black).rgb();
    const QRgb hidden = QColor(Qt::red).rgb();
    for (int y = 0; y < fill.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(fill.scanLine(y));
        const auto* beneath = reinterpret_cast<const QRgb*>(hiddenPenFill.constScanLine(y));
        for (int x = 0; x < fill.width(); ++x)
            if (out[x] == hidden && beneath[x] == filled) out[x] = filled;
    }
}

// The smallest rectangle holding every point, without copying them.
QRect BoundsOf(std::span<const QPoint> points) {
    int left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPoint& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void DrawRuns(QPainter& painter, const std::vector<QRect>& runs) {
    if (!runs.empty()) painter.drawRects(runs.data(), static_cast<int>(runs.size()));
}

QImage ToMonochrome(const QImage& colour, QRgb white) {
    QImage result(colour.size(), QImage::Format_RGB32);
    for (int y = 0; y < colour.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < colour.width(); ++x)
            out[x] = (in[x] & 0xFFFFFF) == (white & 0xFFFFFF) ? 0xFFFFFFFF : 0xFF000000;
    }
    return result;
}

QImage FromMonochrome(const QImage& mono, QRgb ones, QRgb zeros) {
    QImage result(mono.size(), QImage::Format_RGB32);
    for (int y = 0; y < mono.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(mono.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < mono.width(); ++x) out[x] = (in[x] & 0xFFFFFF) != 0 ? ones : zeros;
    }
    return result;
}

}  // namespace

struct TCanvas::TSavedState {
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode;
    unsigned TextAlign;
    TBackgroundMode BackgroundMode;
    TGapMode GapMode;
    TColor GapColor;
    TPolyFillMode PolyFillMode;
    QPoint Origin;
    std::optional<QRegion> BaseClip;
    std::optional<QRegion> Clip;
};

QRegion RectRegion(const TRect& rect) { return QRegion(rect.ToQRect()); }

QRegion RoundRectRegion(const TRect& rect, int ellipseWidth, int ellipseHeight) {
    const QRect box = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (box.isEmpty()) return QRegion();
    QPainterPath path;
    path.addRoundedRect(QRectF(box), std::abs(ellipseWidth) / 2.0, std::abs(ellipseHeight) / 2.0, Qt::AbsoluteSize);
    return QRegion(path.toFillPolygon().toPolygon());
}

QRegion EllipseRegion(const TRect& rect) {
    const QRect box = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
    return box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse);
}

QRegion PolygonRegion(std::span<const QPoint> points, bool winding) {
    if (points.size() < 3) return QRegion();
    return QRegion(QPolygon(QList<QPoint>(points.begin(), points.end())), winding ? Qt::WindingFill : Qt::OddEvenFill);
}

TCanvas::TCanvas(QImage& image) : FImage(&image) {}

TCanvas::TCanvas(QPainter& painter) : FPainter(&painter) {
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FBaseTransform = painter.worldTransform();
    if (painter.hasClipping()) FBaseClip = painter.clipRegion();
}

TCanvas::~TCanvas() { Release(); }

QPainter& TCanvas::Painter() {
    if (FPainter == nullptr) {
        FOwnPainter = std::make_unique<QPainter>(FImage);
        FOwnPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter = FOwnPainter.get();
        ApplyPlacement();
    }
    return *FPainter;
}

// Puts origin and clip onto the painter; a painter opened later gets them
// when it is opened.
void TCanvas::ApplyPlacement() {
    if (FPainter == nullptr) return;
    QPainter& painter = *FPainter;
    painter.setWorldTransform(FBaseTransform);
    std::optional<QRegion> clip = FBaseClip;
    if (FClip) clip = clip ? clip->intersected(*FClip) : *FClip;
    if (clip) painter.setClipRegion(*clip);
    else RemovePainterClip(painter);
    painter.translate(FOrigin);
}

QRegion TCanvas::WholeSurface() const {
    // Larger than any surface the classic coordinates can address.
    constexpr int kLimit = 1 << 20;
    return QRegion(-kLimit, -kLimit, 2 * kLimit, 2 * kLimit);
}

void TCanvas::SetOrigin(QPoint value) {
    FOrigin = value;
    ApplyPlacement();
}

void TCanvas::SetClip(const QRegion& region) {
    FClip = ToBase(region);
    ApplyPlacement();
}

void TCanvas::IntersectClip(const QRegion& region) {
    FClip = FClip ? FClip->intersected(ToBase(region)) : ToBase(region);
    ApplyPlacement();
}

void TCanvas::UnionClip(const QRegion& region) {
    // Without an own clip the whole surface is open already.
    if (!FClip) return;
    FClip = FClip->united(ToBase(region));
    ApplyPlacement();
}

void TCanvas::ExcludeClip(const QRegion& region) {
    FClip = (FClip ? *FClip : WholeSurface()).subtracted(ToBase(region));
    ApplyPlacement();
}

void TCanvas::RemoveClip() {
    FClip.reset();
    ApplyPlacement();
}

void TCanvas::SetBaseClip(const std::optional<QRegion>& region) {
    FBaseClip = region ? std::optional<QRegion>(ToBase(*region)) : std::nullopt;
    FClip.reset();
    ApplyPlacement();
}

void TCanvas::IntersectBaseClip(const QRegion& region) {
    FBaseClip = FBaseClip ? FBaseClip->intersected(ToBase(region)) : ToBase(region);
    ApplyPlacement();
}

std::optional<QRegion> TCanvas::ClipRegion() const {
    std::optional<QRegion> clip = FBaseClip;
    if (FClip) clip = clip ? clip->intersected(*FClip) : *FClip;
    if (clip) clip = clip->translated(-FOrigin);
    return clip;
}

int TCanvas::SaveState() {
    FSavedStates.push_back({FPen, FBrush, FFont, FCopyMode, FTextAlign, FBackgroundMode, FGapMode, FGapColor,
                            FPolyFillMode, FOrigin, FBaseClip, FClip});
    return static_cast<int>(FSavedStates.size());
}

bool TCanvas::RestoreState(int saved) {
    const int depth = static_cast<int>(FSavedStates.size());
    const int index = saved < 0 ? depth + saved : saved - 1;
    if (index < 0 || index >= depth) return false;
    const TSavedState& state = FSavedStates[static_cast<std::size_t>(index)];
    FPen = state.Pen;
    FBrush = state.Brush;
    FFont = state.Font;
    FCopyMode = state.CopyMode;
    FTextAlign = state.TextAlign;
    FBackgroundMode = state.BackgroundMode;
    FGapMode = state.GapMode;
    FGapColor = state.GapColor;
    FPolyFillMode = state.PolyFillMode;
    FOrigin = state.Origin;
    FBaseClip = state.BaseClip;
    FClip = state.Clip;
    FSavedStates.resize(static_cast<std::size_t>(index));
    ApplyPlacement();
    return true;
}

void TCanvas::Release() {
    if (!FOwnPainter) return;
    FOwnPainter->end();
    FOwnPainter.reset();
    FPainter = nullptr;
    FPainterFontMeasure.reset();
}

const QImage* TCanvas::ReadableImage() const {
    if (FImage != nullptr) return FImage;
    QPaintDevice* device = FPainter != nullptr ? FPainter->device() : nullptr;
    if (device != nullptr && device->devType() == QInternal::Image) return static_cast<QImage*>(device);
    return nullptr;
}

// Sets pen, brush, mode and background for a shape; false when the pen mode
// leaves everything as it is.
bool TCanvas::PrepareShape() {
    if (FPen.Mode() == TPenMode::pmNop) return false;
    QPainter& painter = Painter();
    painter.setCompositionMode(CompositionOf(FPen.Mode()));
    if (OnPaper() && FPen.Width() <= 1 && FPen.Style() != TPenStyle::psClear) {
        QPen pen = ToQPen(FPen);
        pen.setWidth(1);
        painter.setPen(pen);
    } else {
        painter.setPen(ToQPen(FPen));
    }
    painter.setBrush(ToQBrush(FBrush, FPen.Mode()));
    ScaleBrushPatterns(painter);
    if (FBrush.Style() == TBrushStyle::bsSolid) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(SolidQBrush(FBrush.Color()));
    } else {
        painter.setBackgroundMode(Qt::TransparentMode);
    }
    return true;
}

// Whether the canvas draws on paper: a printer's page, or a drawing scaled
// by the code that draws it (a print's). A pixel of the canvas is no pixel
// of the surface there: thin pens draw one point of the drawing wide, and
// lines go to the painter as lines, not as the pixels of the line walk.
bool TCanvas::OnPaper() {
    const QPainter& painter = Painter();
    if (painter.worldTransform().type() > QTransform::TxTranslate) return true;
    const QPaintDevice* device = painter.device();
    return (device != nullptr && device->devType() == QInternal::Printer) ||
           (painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Pdf);
}

// Whether a pixel of the canvas spans several pixels of the surface: a
// surface of a higher pixel ratio. A scale the drawing code sets itself (a
// print's) does not count: that drawing is on paper (see OnPaper).
bool TCanvas::DenserSurface() {
    const QPainter& painter = Painter();
    return (painter.worldTransform().inverted() * painter.deviceTransform()).type() > QTransform::TxTranslate;
}

// A hatch is a pattern of canvas pixels: on a denser surface its lines
// widen with the surface as thin lines do. A scale the drawing code sets
// itself (a print's) keeps them one pixel of the surface wide.
void TCanvas::ScaleBrushPatterns(QPainter& painter) {
    const bool ownScale = painter.worldTransform().type() > QTransform::TxTranslate;
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns, !ownScale && DenserSurface());
}

// Draws a shape the painter was prepared for. On a denser surface the
// painter would draw a thin outline one pixel of the surface wide, and a
// fill to edges of its own; the shape is drawn at a pixel per point instead
// and its fill and outline pixels are painted as squares of the canvas, so
// that outlines keep the width of a point as thin lines do, and a fill
// meets an outline drawn with it or on its own where it meets it at a pixel
// per point. Wide pens scale with the surface as they are. Reach holds the
// shape's outline.
void TCanvas::DrawShape(const QRect& reach, const std::function<void(QPainter&)>& draw) {
    QPainter& painter = Painter();
    const bool widePen = FPen.Style() != TPenStyle::psClear && FPen.Width() > 1;
    if (widePen || !DenserSurface()) {
        draw(painter);
        return;
    }
    // The pen reaches a pixel past the outline's right and bottom edge.
    const QRect area = reach.adjusted(-1, -1, 2, 2).intersected(VisibleRect());
    if (area.isEmpty()) return;
    // Beyond this the shape is drawn as the painter draws it.
    constexpr qint64 kMostPixels = qint64(1) << 24;
    if (qint64(area.width()) * area.height() > kMostPixels) {
        draw(painter);
        return;
    }
    const TShapeMasks masks = ShapeMasks(area, draw);
    const QColor gapColor = painter.background().color();
    painter.setPen(Qt::NoPen);
    if (!masks.Fill.isNull()) DrawRuns(painter, RunsOf(masks.Fill, Qt::black, area.topLeft()));
    if (masks.Outline.isNull()) return;
    painter.setBrush(PenColor(FPen));
    DrawRuns(painter, RunsOf(masks.Outline, Qt::black, area.topLeft()));
    if (masks.OpaqueGaps) {
        painter.setBrush(gapColor);
        DrawRuns(painter, RunsOf(masks.Outline, Qt::red, area.topLeft()));
    }
}

// The shape's outline and fill pixels at a pixel per point, as the painter,
// prepared for the shape, would paint them there.
TCanvas::TShapeMasks TCanvas::ShapeMasks(const QRect& area, const std::function<void(QPainter&)>& draw) {
    const QPainter& painter = Painter();
    const Qt::BGMode backgroundMode = painter.backgroundMode();
    const TPenMode mode = FPen.Mode();
    TShapeMasks masks;
    QPen outline = painter.pen();
    if (outline.style() != Qt::NoPen) {
        // Painting twice undoes these modes; the gaps are left out then.
        const bool undoing = mode == TPenMode::pmXor || mode == TPenMode::pmNotXor || mode == TPenMode::pmNot;
        outline.setColor(undoing ? Qt::white : Qt::black);
        masks.Outline = ShapePixels(area, draw, outline, QBrush(Qt::NoBrush), backgroundMode, Qt::red, undoing);
        masks.OpaqueGaps = backgroundMode == Qt::OpaqueMode && !undoing;
    }
    if (painter.brush().style() == Qt::NoBrush) return masks;
    // The painter fills a shape a little differently with a pen, and again
    // with a pen that paints nothing: the fill is taken with the pen there,
    // painting a mark, and beneath the outline, where the mark hides it,
    // with the pen painting nothing (unless the outline covers it wholly
    // anyway). The brush keeps its pattern, whose painted gaps count as fill
    // (as do the pen's, painted over later).
    const QBrush fillMark(Qt::black, painter.brush().style());
    outline.setColor(Qt::red);
    masks.Fill = ShapePixels(area, draw, outline, fillMark, backgroundMode, Qt::black);
    const bool copying = mode == TPenMode::pmCopy || mode == TPenMode::pmBlack || mode == TPenMode::pmWhite;
    const bool outlineCovers = copying && (DashPattern(FPen.Style()).empty() || masks.OpaqueGaps);
    if (!masks.Outline.isNull() && !outlineCovers) {
        outline.setColor(Qt::transparent);
        AddFillBeneath(masks.Fill, ShapePixels(area, draw, outline, fillMark, backgroundMode, Qt::black));
    }
    return masks;
}

void TCanvas::MoveTo(int x, int y) { FPenPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
    const std::array<QPoint, 2> points = {FPenPos, QPoint(x, y)};
    DrawLines(points);
    FPenPos = points[1];
}

void TCanvas::Polyline(std::span<const QPoint> points) { DrawLines(points); }

void TCanvas::LinesBetweenPairs(std::span<const QPoint> ends) {
    if (ends.size() < 2) return;
    DrawPolylines(ends.first(ends.size() / 2 * 2), 2);
    FPenPos = ends[ends.size() / 2 * 2 - 1];
}

// The colour the gaps of a styled thin line take; none when they stay as
// they were.
std::optional<QColor> TCanvas::GapFill() const {
    switch (FGapMode) {
        case TGapMode::gmOpaque: return ToQColor(FGapColor);
        case TGapMode::gmTransparent: return std::nullopt;
        case TGapMode::gmFromBrush: break;
    }
    if (FBrush.Style() == TBrushStyle::bsSolid) return ToQColor(FBrush.Color());
    return std::nullopt;
}

// Thin lines go straight into the image's pixels where they may, as the
// painter's point drawing costs far more per pixel.
bool TCanvas::OpenDirectPixels(TDirectPixels& target) {
    const TPenMode mode = FPen.Mode();
    if (mode != TPenMode::pmCopy && mode != TPenMode::pmBlack && mode != TPenMode::pmWhite) return false;
    QPainter& painter = Painter();
    auto* image = painter.device() != nullptr && painter.device()->devType() == QInternal::Image
                      ? static_cast<QImage*>(painter.device())
                      : nullptr;
    if (image == nullptr || !image->isDetached()) return false;
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return false;
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    if (offset.x() != transform.dx() || offset.y() != transform.dy()) return false;
    QRect visible = image->rect().translated(-offset);
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1) return false;
        visible &= clip.boundingRect();
    }
    target.Bits = image->bits();
    target.BytesPerLine = image->bytesPerLine();
    target.Offset = offset;
    target.Visible = visible;
    return true;
}

void TCanvas::DrawLines(std::span<const QPoint> points) { DrawPolylines(points, points.size()); }

// Thin lines are rasterised here, so that every segment leaves out its own
// end pixel whichever way it runs and dashes advance pixel by pixel; wide
// lines mostly too (see DrawWideLines). The points are taken as polylines of
// pieceSize points one after another, each drawn as if on its own (its dash
// pattern started afresh), with the canvas prepared once for all of them.
void TCanvas::DrawPolylines(std::span<const QPoint> points, std::size_t pieceSize) {
    if (points.size() < 2 || FPen.Style() == TPenStyle::psClear || !PrepareShape()) return;
    const auto eachPiece = [&](auto&& draw) {
        for (std::size_t start = 0; start + 1 < points.size(); start += pieceSize)
            draw(points.subspan(start, std::min(pieceSize, points.size() - start)));
    };
    QPainter& painter = Painter();
    if (FPen.Width() > 1) {
        eachPiece([&](std::span<const QPoint> piece) { DrawWideLines(piece); });
        return;
    }
    const std::optional<QColor> gapFill = GapFill();
    const std::vector<int> pattern = DashPattern(FPen.Style());
    if (OnPaper()) {
        eachPiece([&](std::span<const QPoint> piece) { DrawPaperLine(piece, pattern, gapFill); });
        return;
    }
    if (TDirectPixels target; OpenDirectPixels(target)) {
        const QRgb ink = PenColor(FPen).rgb() | 0xFF000000;
        const QRgb gap = gapFill ? gapFill->rgb() | 0xFF000000 : 0;
        const auto write = [&](QPoint pixel, bool isOn) {
            if (!isOn && !gapFill) return;
            auto* row = reinterpret_cast<QRgb*>(target.Bits + (pixel.y() + target.Offset.y()) * target.BytesPerLine);
            row[pixel.x() + target.Offset.x()] = isOn ? ink : gap;
        };
        if (target.Visible.isEmpty()) return;
        eachPiece([&](std::span<const QPoint> piece) {
            DashWalker dashes(pattern);
            for (std::size_t i = 1; i < piece.size(); ++i) {
                // A solid line along a row or column needs no stepping: one run.
                const std::optional<TStraightRun> run =
                    dashes.Solid() ? StraightRun(piece[i - 1], piece[i], target.Visible) : std::nullopt;
                if (run) FillRun(target.Bits, target.BytesPerLine, target.Offset, *run, ink);
                else RasterizeVisibleLine(piece[i - 1], piece[i], target.Visible, dashes, write);
            }
        });
        return;
    }
    // The pixels go to the painter in the order the line walk visits them,
    // a run of dash or gap at a time, so that where the line crosses itself
    // a pixel takes the colour of the run that comes later, as when the
    // pixels are written directly (and every pixel meets the raster
    // operation as often as the walk visits it).
    const QRect visible = VisibleRect();
    // A point covers one pixel of the surface, however many of its pixels
    // a pixel of the canvas spans on a surface of a higher pixel ratio.
    const bool denser = DenserSurface();
    const QPen ink(PenColor(FPen), 0);
    const QPen gap(gapFill.value_or(Qt::transparent), 0);
    eachPiece([&](std::span<const QPoint> piece) {
        DashWalker dashes(pattern);
        std::vector<std::pair<bool, QPolygon>> runs;
        for (std::size_t i = 1; i < piece.size(); ++i)
            RasterizeVisibleLine(piece[i - 1], piece[i], visible, dashes, [&](QPoint pixel, bool isOn) {
                if (!isOn && !gapFill) return;
                if (runs.empty() || runs.back().first != isOn) runs.emplace_back(isOn, QPolygon());
                runs.back().second.append(pixel);
            });
        for (const auto& [isOn, pixels] : runs) {
            if (denser) {
                FillPixels(painter, pixels, isOn ? ink.color() : gap.color());
                continue;
            }
            painter.setPen(isOn ? ink : gap);
            painter.drawPoints(pixels);
        }
    });
}

// A thin line on paper (see PaperLinePath); the gaps of a dashed one, where
// painted, first as a solid line beneath it.
void TCanvas::DrawPaperLine(std::span<const QPoint> points, const std::vector<int>& pattern,
                            const std::optional<QColor>& gapFill) {
    const std::vector<QPointF> path = PaperLinePath(points);
    if (path.empty()) return;
    QPainter& painter = Painter();
    const std::vector<TPathPart> parts = PathPartsInside(path, QRectF(VisibleRect()).adjusted(-1, -1, 1, 1));
    const Qt::BGMode backgroundMode = painter.backgroundMode();
    painter.setBackgroundMode(Qt::TransparentMode);
    const auto stroke = [&](QPen pen) {
        for (const TPathPart& part : parts) {
            pen.setDashOffset(part.Distance);
            painter.setPen(pen);
            painter.drawPolyline(part.Points.data(), static_cast<int>(part.Points.size()));
        }
    };
    QPen pen(PenColor(FPen), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!pattern.empty() && gapFill) {
        QPen gap = pen;
        gap.setColor(*gapFill);
        stroke(gap);
    }
    if (!pattern.empty()) pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    stroke(pen);
    painter.setBackgroundMode(backgroundMode);
}

// Stroking a wide line costs the painter its round corners and ends at every
// vertex, many times the cost of its pixels; so the segments whose pixels are
// certain are written straight into the image, and only the others (and every
// wide line the canvas cannot write itself) go to the painter, in runs of
// consecutive segments. With round ends and corners a stroke is the union of
// its segments' strokes, so the pixels are the painter's own.
void TCanvas::DrawWideLines(std::span<const QPoint> points) {
    QPainter& painter = Painter();
    const auto stroke = [&](std::size_t first, std::size_t last) {
        painter.drawPolyline(points.data() + first, static_cast<int>(last - first + 1));
    };
    TDirectPixels target;
    const bool dotOnly = std::all_of(points.begin(), points.end(), [&](QPoint point) { return point == points[0]; });
    if (dotOnly || !OpenDirectPixels(target)) {
        stroke(0, points.size() - 1);
        return;
    }
    if (target.Visible.isEmpty()) return;
    const QRgb ink = PenColor(FPen).rgb() | 0xFF000000;
    const auto fillRow = [&](int y, int first, int last) {
        FillRun(target.Bits, target.BytesPerLine, target.Offset, {true, y, first, last}, ink);
    };
    // The painter strokes far-off segments in a way of its own (tens of
    // thousands of pixels out, a pixel or two aside); the canvas leaves them
    // to it.
    constexpr int kNearSurface = 1 << 14;
    const auto nearSurface = [&](QPoint point) {
        point += target.Offset;
        return std::abs(point.x()) <= kNearSurface && std::abs(point.y()) <= kNearSurface;
    };
    // The segments, each with its first point: consecutive ones along one
    // column (a dense trace's) cover together the column from their highest
    // to their lowest point.
    struct TSegment {
        TRoundStroke Stroke;
        std::size_t First;
    };
    std::vector<TSegment> segments;
    for (std::size_t i = 0, next = 1; next < points.size(); i = next++) {
        QPoint from = points[i];
        QPoint to = points[next];
        if (from.x() == to.x()) {
            int top = std::min(from.y(), to.y());
            int bottom = std::max(from.y(), to.y());
            for (; next + 1 < points.size() && points[next + 1].x() == from.x(); ++next) {
                top = std::min(top, points[next + 1].y());
                bottom = std::max(bottom, points[next + 1].y());
            }
            from.setY(top);
            to = QPoint(from.x(), bottom);
        }
        segments.push_back({TRoundStroke(from, to, FPen.Width()), i});
    }
    // The first point of the run of segments the painter strokes.
    std::optional<std::size_t> runStart;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const TRoundStroke& segment = segments[i].Stroke;
        const TRoundStroke* before = i > 0 ? &segments[i - 1].Stroke : nullptr;
        const TRoundStroke* after = i + 1 < segments.size() ? &segments[i + 1].Stroke : nullptr;
        const bool written = segment.Start() == segment.End() ||
                             (nearSurface(segment.Start()) && nearSurface(segment.End()) &&
                              TRoundStrokePixels(segment, before, after, target.Visible).VisitRows(fillRow));
        if (!written && !runStart) runStart = segments[i].First;
        if (written && runStart) {
            stroke(*runStart, segments[i].First);
            runStart.reset();
        }
    }
    if (runStart) stroke(*runStart, points.size() - 1);
}

// The surface and clip in the canvas's own coordinates, one pixel wider on
// every side; everything when the transform cannot be undone.
QRect TCanvas::VisibleRect() {
    constexpr int kEverything = std::numeric_limits<int>::max() / 2;
    QPainter& painter = Painter();
    std::optional<QRectF> area = PaintedArea(painter);
    if (!area && painter.device() != nullptr && painter.device()->devType() != QInternal::Widget) {
        // A recording: as far as its own size reaches.
        bool invertible = false;
        const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
        if (invertible) area = toLogical.mapRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()));
    }
    if (!area) return {-kEverything, -kEverything, 2 * kEverything, 2 * kEverything};
    if (painter.hasClipping()) area = area->intersected(painter.clipBoundingRect());
    return area->toAlignedRect().adjusted(-1, -1, 1, 1);
}

void TCanvas::Polygon(std::span<const QPoint> points) {
    if (points.size() < 2 || !PrepareShape()) return;
    const Qt::FillRule rule = FPolyFillMode == TPolyFillMode::pfWinding ? Qt::WindingFill : Qt::OddEvenFill;
    DrawShape(BoundsOf(points), [&](QPainter& painter) {
        painter.drawPolygon(points.data(), static_cast<int>(points.size()), rule);
    });
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    // The outline runs through the last column and row inside the rectangle;
    // without a pen the fill covers one column and row less, as classically.
    const QRect box = Normalized(left, top, right, bottom);
    const QRect outline(box.left(), box.top(), box.width() - 1, box.height() - 1);
    if (box.isEmpty() || !PrepareShape()) return;
    QPainter& painter = Painter();
    if (FPen.Style() == TPenStyle::psClear) {
        if (!outline.isEmpty()) painter.drawRect(outline);
        return;
    }
    if (outline.isEmpty()) {  // one column or row wide: all outline
        painter.fillRect(box, painter.pen().color());
        return;
    }
    if (FPen.Width() > 1) {
        const int inset = FPen.Style() == TPenStyle::psInsideFrame ? FPen.Width() / 2 : 0;
        painter.drawRect(outline.adjusted(inset, inset, -inset, -inset));
        return;
    }
    // Fill and outline as separate passes so that no pixel is touched twice
    // (which would undo itself in the xor modes).
    const QRect interior(box.left() + 1, box.top() + 1, box.width() - 2, box.height() - 2);
    if (!interior.isEmpty() && painter.brush().style() != Qt::NoBrush) {
        painter.setPen(Qt::NoPen);
        painter.drawRect(interior);
    }
    const int lastColumn = box.right();
    const int lastRow = box.bottom();
    const std::array<QPoint, 5> ring = {QPoint(box.left(), box.top()), QPoint(lastColumn, box.top()),
                                        QPoint(lastColumn, lastRow), QPoint(box.left(), lastRow),
                                        QPoint(box.left(), box.top())};
    DrawLines(ring);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    const QRect bounds = Normalized(left, top, right, bottom);
    const QRect box(bounds.left(), bounds.top(), bounds.width() - 1, bounds.height() - 1);
    if (box.isEmpty() || !PrepareShape()) return;
    const int inset = FPen.Style() == TPenStyle::psInsideFrame && FPen.Width() > 1 ? FPen.Width() / 2 : 0;
    DrawShape(box, [&](QPainter& painter) {
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), std::abs(ellipseWidth) / 2.0,
                                std::abs(ellipseHeight) / 2.0, Qt::AbsoluteSize);
    });
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    const QRect bounds = Normalized(left, top, right, bottom);
    const QRect box(bounds.left(), bounds.top(), bounds.width() - 1, bounds.height() - 1);
    if (box.isEmpty() || !PrepareShape()) return;
    const int inset = FPen.Style() == TPenStyle::psInsideFrame && FPen.Width() > 1 ? FPen.Width() / 2 : 0;
    DrawShape(box, [&](QPainter& painter) { painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset)); });
}

void TCanvas::FillBlock(const QRect& area, const QColor& color, QPainter::CompositionMode mode) {
    QPainter& painter = Painter();
    painter.setCompositionMode(mode);
    painter.fillRect(area, color);
}

void TCanvas::FillRect(const TRect& rect) {
    if (rect.IsEmpty() || FBrush.Style() == TBrushStyle::bsClear) return;
    QPainter& painter = Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBackgroundMode(Qt::TransparentMode);
    ScaleBrushPatterns(painter);
    painter.fillRect(rect.ToQRect(), ToQBrush(FBrush, TPenMode::pmCopy));
}

void TCanvas::FrameRect(const TRect& rect) {
    if (rect.IsEmpty() || FBrush.Style() == TBrushStyle::bsClear) return;
    const QColor color = ToQColor(FBrush.Color());
    const QRect r = rect.ToQRect();
    const auto edge = [&](int x, int y, int w, int h) { FillBlock(QRect(x, y, w, h), color, QPainter::CompositionMode_Source); };
    edge(r.left(), r.top(), r.width(), 1);
    edge(r.left(), r.bottom(), r.width(), 1);
    edge(r.left(), r.top(), 1, r.height());
    edge(r.right(), r.top(), 1, r.height());
}

void TCanvas::InvertRect(const TRect& rect) {
    if (rect.IsEmpty()) return;
    FillBlock(rect.ToQRect(), Qt::black, QPainter::RasterOp_NotDestination);
}

TColor TCanvas::Pixel(int x, int y) const {
    const QImage* image = ReadableImage();
    if (image == nullptr) return kInvalidColor;
    const QPoint at = ImagePixels(FPainter, *image, QRect(x, y, 1, 1)).topLeft();
    if (!image->valid(at)) return kInvalidColor;
    return FromQColor(QColor::fromRgb(image->pixel(at)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    FillBlock(QRect(x, y, 1, 1), ToQColor(color), QPainter::CompositionMode_Source);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect) {
    StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), source, sourceRect.Left, sourceRect.Top,
               sourceRect.Width(), sourceRect.Height(), FCopyMode);
}

// The source pixels of a transfer, already in this canvas's colour model.
QImage TCanvas::SourceBlock(const TCanvas& source, int x, int y, int width, int height) const {
    const QImage* image = source.ReadableImage();
    if (image == nullptr) return QImage();
    const QRect pixels = ImagePixels(source.FPainter, *image, QRect(x, y, width, height));
    QImage block = image->copy(pixels).convertToFormat(QImage::Format_RGB32);
    if (source.FMonochrome && !FMonochrome)
        block = FromMonochrome(block, ToQColor(FBrush.Color()).rgb(), ToQColor(FFont.Color()).rgb());
    else if (!source.FMonochrome && FMonochrome)
        block = ToMonochrome(block, ToQColor(source.FBrush.Color()).rgb());
    block.setDevicePixelRatio(image->devicePixelRatio());
    return block;
}

// The common transfer - the same size, both in colour, the block inside the
// source, from another image - needs no copy of the block: the result is the
// same pixels.
bool TCanvas::CopyDirect(const QRect& target, const TCanvas& source, int x, int y, TCopyMode rop) {
    const QImage* image = source.ReadableImage();
    if (image == nullptr || image == ReadableImage() || source.FMonochrome || FMonochrome ||
        image->format() != QImage::Format_RGB32)
        return false;
    const QRect block = ImagePixels(source.FPainter, *image, QRect(QPoint(x, y), target.size()));
    if (!image->rect().contains(block)) return false;
    QPainter& painter = Painter();
    painter.setCompositionMode(CompositionOf(rop));
    if (image->devicePixelRatio() == 1) painter.drawImage(target.topLeft(), *image, block);
    else painter.drawImage(QRectF(target), *image, QRectF(block));
    return true;
}

void TCanvas::StretchBlt(int x, int y, int width, int height, const TCanvas& source, int sourceX, int sourceY,
                         int sourceWidth, int sourceHeight, TCopyMode rop) {
    const Span across = SpanOf(x, width);
    const Span down = SpanOf(y, height);
    if (across.Length == 0 || down.Length == 0) return;
    const QRect target(across.Start, down.Start, across.Length, down.Length);
    if (rop == TCopyMode::cmBlackness || rop == TCopyMode::cmWhiteness || rop == TCopyMode::cmDstInvert) {
        const QColor fill = rop == TCopyMode::cmWhiteness ? Qt::white : Qt::black;
        FillBlock(target, fill, CompositionOf(rop));
        return;
    }
    const Span sourceAcross = SpanOf(sourceX, sourceWidth);
    const Span sourceDown = SpanOf(sourceY, sourceHeight);
    if (sourceAcross.Length == 0 || sourceDown.Length == 0) return;
    const bool sameSize = sourceAcross.Length == target.width() && sourceDown.Length == target.height();
    const bool mirrored = across.Mirrored != sourceAcross.Mirrored || down.Mirrored != sourceDown.Mirrored;
    if (sameSize && !mirrored && CopyDirect(target, source, sourceAcross.Start, sourceDown.Start, rop)) return;
    QImage block = SourceBlock(source, sourceAcross.Start, sourceDown.Start, sourceAcross.Length, sourceDown.Length);
    if (block.isNull()) return;
    // A block of another pixel ratio keeps it: it covers the target as
    // many pixels a point as its source has.
    const qreal ratio = block.devicePixelRatio();
    const QSize targetPixels = ratio == 1 ? target.size() : (QSizeF(target.size()) * ratio).toSize();
    if (block.size() != targetPixels) {
        block = block.scaled(targetPixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        block.setDevicePixelRatio(ratio);
    }
    const bool mirrorX = across.Mirrored != sourceAcross.Mirrored;
    const bool mirrorY = down.Mirrored != sourceDown.Mirrored;
    if (mirrorX || mirrorY) block = block.mirrored(mirrorX, mirrorY);
    QPainter& painter = Painter();
    painter.setCompositionMode(CompositionOf(rop));
    painter.drawImage(target.topLeft(), block);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& dest, const TGraphic& graphic) { graphic.Draw(*this, dest); }

namespace {

// The top-left corner of a text cell relative to its reference point.
QPoint CellOffset(unsigned align, int width, const TFontMeasure& measure) {
    int x = 0;
    if ((align & TA_CENTER) == TA_CENTER) x = -Div(width, 2);
    else if ((align & TA_RIGHT) != 0) x = -width;
    int y = 0;
    if ((align & TA_BASELINE) == TA_BASELINE) y = -measure.Ascent();
    else if ((align & TA_BOTTOM) != 0) y = -measure.Height();
    return QPoint(x, y);
}

}  // namespace

void TCanvas::TextOut(int x, int y, const QString& text) {
    ExtTextOut(x, y, 0, TRect(), text);
    FPenPos = QPoint(x + TextWidth(text), y);
}

bool TCanvas::OpaqueText() const {
    switch (FBackgroundMode) {
        case TBackgroundMode::bmOpaque: return true;
        case TBackgroundMode::bmTransparent: return false;
        case TBackgroundMode::bmFromBrush: break;
    }
    return FBrush.Style() == TBrushStyle::bsSolid;
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
    const unsigned opaque = OpaqueText() ? ETO_OPAQUE : 0;
    ExtTextOut(x, y, ETO_CLIPPED | opaque, rect, text);
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect& rect, const QString& text) {
    QPainter& painter = Painter();
    const std::shared_ptr<const TFontMeasure> measure = text.isEmpty() ? nullptr : TFontMeasure::Of(FFont);
    if (measure) SelectTextFont(painter, measure);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QColor background = ToQColor(FBrush.Color());
    if ((options & ETO_CLIPPED) != 0) painter.setClipRect(rect.ToQRect(), Qt::IntersectClip);
    if ((options & ETO_OPAQUE) != 0 && !rect.IsEmpty()) painter.fillRect(rect.ToQRect(), background);
    if (measure) {
        const int width = measure->Width(text);
        const QPoint cell = CellOffset(FTextAlign, width, *measure);
        painter.translate(x, y);
        if (FFont.Orientation() != 0) painter.rotate(-FFont.Orientation() / 10.0);
        if (OpaqueText()) painter.fillRect(QRect(cell, QSize(width, measure->Height())), background);
        painter.setPen(ToQColor(FFont.Color()));
        painter.drawText(QPoint(cell.x(), cell.y() + measure->Ascent()), WithoutControlCharacters(text));
    }
    painter.restore();
}

// Gives the painter the measure's font unless it still holds it. A painter
// binds every font it is given to its device in a font of its own, which
// looks its glyph engine up afresh on first use; the font kept holds the
// engine it found, so the labels of a paint share one lookup. The font stays
// on the painter after the text, as the pen and brush of shapes do.
void TCanvas::SelectTextFont(QPainter& painter, const std::shared_ptr<const TFontMeasure>& measure) {
    if (measure == FPainterFontMeasure && painter.font() == FPainterFont) return;
    painter.setFont(measure->Font());
    FPainterFontMeasure = measure;
    FPainterFont = painter.font();
}

QSize TCanvas::TextExtent(const QString& text) const { return TextExtentOf(FFont, text); }

}  // namespace qv8

// A channel's trace and markers.
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotAxisMapping.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotMarkerPlaces.h"
#include "qv8/widgets/plot/vPlotMarkerStamp.h"
#include "qv8/widgets/plot/vPlotTraceColumnValues.h"
#include "qv8/widgets/plot/vPlotTraceRun.h"

namespace qv8::plot {
namespace {

constexpr int kLegendMarkerSizeMax = 6;

// The point where the line through both ends crosses the given X (or Y).
double YAtX(double x1, double y1, double x2, double y2, double x) {
    return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

void ClampEndToY(double& x, double& y, double ox, double oy, double limit) {
    x = oy == y ? x : YAtX(y, x, oy, ox, limit);
    y = limit;
}

}  // namespace

TPenStyle PenStyleOf(TvPlotLineStyle style) {
    switch (style) {
    case iplsSolid: return TPenStyle::psSolid;
    case iplsDash: return TPenStyle::psDash;
    case iplsDot: return TPenStyle::psDot;
    case iplsDashDot: return TPenStyle::psDashDot;
    case iplsDashDotDot: return TPenStyle::psDashDotDot;
    }
    return TPenStyle::psSolid;
}

std::vector<QPoint> MarkerShapePoints(TvPlotMarkerStyle style, int x, int y, int r) {
    switch (style) {
    case ipmsDiamond: return {{x + r, y}, {x, y + r}, {x - r, y}, {x, y - r}};
    case ipmsCross: return {{x + r, y + r}, {x - r, y - r}, {x + r, y - r}, {x - r, y + r}};
    case ipmsPlus: return {{x, y + r}, {x, y - r}, {x + r, y}, {x - r, y}};
    case ipmsTriangleUp: return {{x - r, y + r}, {x, y}, {x + r, y + r}};
    case ipmsTriangleDown: return {{x - r, y - r}, {x, y}, {x + r, y - r}};
    case ipmsTriangleLeft: return {{x + r, y - r}, {x, y}, {x + r, y + r}};
    case ipmsTriangleRight: return {{x - r, y - r}, {x, y}, {x - r, y + r}};
    case ipmsVerticalLine: return {{x, y - r}, {x, y + r}};
    case ipmsHorizontalLine: return {{x - r, y}, {x + r, y}};
    case ipmsCircle:
    case ipmsSquare:
    case ipmsCharacter: break;
    }
    return {};
}

QPoint TvPlotChannelCustom::ValueToPixels(double x, double y, bool xyAxesReversed) {
    const int px = XAxis()->PositionToPixels(x);
    const int py = YAxis()->PositionToPixels(y);
    return xyAxesReversed ? QPoint(py, px) : QPoint(px, py);
}

bool TvPlotChannelCustom::ClipSegment(double& x1, double& y1, double& x2, double& y2) {
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double xMin = xAxis->Min();
    const double xMax = xAxis->Max();
    const auto inX = [&](double x) { return x >= xMin && x <= xMax; };
    if (!inX(x1) && !inX(x2) && !(x1 < xMin && x2 > xMax)) return false;
    if (FClipToAxes) {
        const double yMin = yAxis->Min();
        const double yMax = yAxis->Max();
        const auto inY = [&](double y) { return y >= yMin && y <= yMax; };
        if (!inY(y1) && !inY(y2) && !((y1 < yMin && y2 > yMax) || (y2 < yMin && y1 > yMax))) return false;
    }
    const double ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    if (x1 < xMin) {
        y1 = YAtX(ox1, oy1, ox2, oy2, xMin);
        x1 = xMin;
    }
    if (x2 > xMax) {
        y2 = YAtX(ox1, oy1, ox2, oy2, xMax);
        x2 = xMax;
    }
    if (!FClipToAxes) return true;
    const double yMin = yAxis->Min();
    const double yMax = yAxis->Max();
    const double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (y1 > yMax) ClampEndToY(x1, y1, cx2, cy2, yMax);
    else if (y1 < yMin) ClampEndToY(x1, y1, cx2, cy2, yMin);
    if (y2 > yMax) ClampEndToY(x2, y2, cx1, cy1, yMax);
    else if (y2 < yMin) ClampEndToY(x2, y2, cx1, cy1, yMin);
    return xAxis->ValueOnScale(x1) && xAxis->ValueOnScale(x2) && yAxis->ValueOnScale(y1) &&
           yAxis->ValueOnScale(y2);
}

namespace {

// The last point a trace drew, that the next segment starts from.
struct TTraceTail {
    TvPlotDataCustomList::TPoint Point;
    bool InView = false;
    int XPixels = 0, YPixels = 0;
    // The next point starts a new run (at the start, after a null point).
    bool RunStart = true;
};

// Consecutive points that are all drawn and in view, on a linear X axis
// and a linear Y axis or a log one of positive values, whose whole view
// lies on the scale, make a chain of segments that needs no
// test: their pixels go to the run as they are mapped, and a reduced
// column takes in its points by their values where it can.
class TTraceChain {
public:
    TTraceChain(const TvPlotAxisMapping& xMapping, const TvPlotAxisMapping& yMapping, const TTraceView& view,
                bool xyAxesReversed, bool clipToAxes)
        : FXMapping(xMapping), FYMapping(yMapping), FViewMapping(xMapping, yMapping, view.XMax, view.YMax),
          FColumnValues(xMapping, yMapping, view, TTraceColumnValues::TRunEnd::AnyPixel), FView(view),
          FReversed(xyAxesReversed),
          FByValues(!xyAxesReversed && yMapping.Falling()), FClipToAxes(clipToAxes), FLogY(yMapping.Log()) {}

    // Whether a chain goes on from the tail.
    static bool Continues(const TTraceTail& tail) { return tail.InView && !tail.RunStart; }
    // Joins the points from first on, up to count, to the tail while they
    // chain; gives the first point that does not.
    template <class TPoints>
    int Draw(const TPoints& points, int first, int count, TTraceRun& run, TTraceTail& tail) {
        int i = first;
        QPoint axesPixels{tail.XPixels, tail.YPixels};
        const auto next = [&](TTraceColumnState& column, QPoint& to) {
            if (FByValues && column.Reduced()) {
                const int skipped = i;
                i = FColumnValues.Skip(points, i, count, column);
                if (i != skipped) axesPixels = {column.X, column.LastY};
            }
            if (i == count) return false;
            const TvPlotDataCustomList::TPoint& point = points[i];
            QPoint pixels;
            if (!Map(point, pixels)) return false;
            axesPixels = pixels;
            to = FReversed ? pixels.transposed() : pixels;
            ++i;
            return true;
        };
        const QPoint from{tail.XPixels, tail.YPixels};
        run.AddJoined(FReversed ? from.transposed() : from, next);
        if (i != first) {
            tail.Point = points[i - 1];
            tail.XPixels = axesPixels.x();
            tail.YPixels = axesPixels.y();
        }
        return i;
    }

private:
    // Whether the point is in view, and its pixels as any point in view
    // is mapped: with no clipping, a Y beyond the view is drawn too.
    bool Map(const TvPlotDataCustomList::TPoint& point, QPoint& pixels) const {
        if (point.Empty || point.Null) return false;
        if (FLogY) {
            if (FView.XContains(point.X) && FView.YContains(point.Y)) {
                pixels = {FXMapping.LinearPixels(point.X), FColumnValues.YPixels(point.Y)};
                return true;
            }
        } else if (FViewMapping.Map(point.X, point.Y, pixels)) [[likely]] {
            return true;
        }
        if (FClipToAxes || !FView.XContains(point.X)) return false;
        pixels = {FXMapping.PixelsInRange(point.X), FYMapping.Pixels(point.Y)};
        return true;
    }

    const TvPlotAxisMapping& FXMapping;
    const TvPlotAxisMapping& FYMapping;
    const TvPlotViewMapping FViewMapping;
    TTraceColumnValues FColumnValues;
    const TTraceView& FView;
    const bool FReversed;
    const bool FByValues;
    const bool FClipToAxes;
    const bool FLogY;
};

// Points beside the view, all left of it or all right of it after the
// tail, make no segment with the tail or each other: they are passed over
// with a test of their X, the last of them left as the tail.
template <class TPoints>
int PassBesideView(const TPoints& points, int first, int count, const TTraceView& view, TTraceTail& tail) {
    if (tail.RunStart || view.XContains(tail.Point.X)) return first;
    const bool left = tail.Point.X < view.XMin;
    int i = first;
    for (; i < count; ++i) {
        const TvPlotDataCustomList::TPoint& point = points[i];
        const bool beside = left ? point.X < view.XMin : point.X > view.XMax;
        if (!(beside & !point.Empty & !point.Null)) break;
    }
    if (i != first) tail.Point = points[i - 1];
    return i;
}

}  // namespace

void TvPlotChannelCustom::DrawTrace(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) {
    if (!FTraceVisible) return;
    canvas.Pen().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The gaps of dashed and dotted traces take the plot's background
    // colour (a transparent plot leaves them), for this trace only.
    const TGapMode gapMode = canvas.GapMode();
    const TColor gapColor = canvas.GapColor();
    const auto restoreGaps = qScopeGuard([&] {
        canvas.SetGapMode(gapMode);
        canvas.SetGapColor(gapColor);
    });
    canvas.SetGapMode(backGroundColor == clNone ? TGapMode::gmTransparent : TGapMode::gmOpaque);
    canvas.SetGapColor(backGroundColor);
    canvas.Pen().SetStyle(PenStyleOf(TraceLineStyle()));
    canvas.Pen().SetWidth(TracePenWidth(TraceLineWidth()));
    if (DrawStopIndex() <= DrawStartIndex()) return;
    const TvPlotDataCustomList& list = DataList();
    const bool ownPens = list.HasPointAttributes();
    const TTracePen channelPen{list.StoredTraceLineColor(), list.StoredTraceLineStyle(), list.StoredTraceLineWidth()};
    TTraceRun run(canvas, channelPen);
    const TvPlotAxisMapping xMapping = XAxis()->Mapping();
    const TvPlotAxisMapping yMapping = YAxis()->Mapping();
    const TTraceView view{XAxis()->Min(), XAxis()->Max(), YAxis()->Min(), YAxis()->Max()};
    // A segment takes the pen of its end point, in the layout that keeps one.
    const auto addSegment = [&](QPoint from, QPoint to, int index) __attribute__((always_inline)) {
        if (ownPens) [[unlikely]]
            run.SetPen({GetDataTraceLineColor(index), GetDataTraceLineStyle(index), GetDataTraceLineWidth(index)});
        run.Add(from, to);
    };
    const auto toScreen = [xyAxesReversed](int x, int y) { return xyAxesReversed ? QPoint(y, x) : QPoint(x, y); };
    TTraceTail tail;
    const auto drawPoint = [&](const TvPlotDataCustomList::TPoint& point, int index) {
        if (point.Empty) return;
        if (point.Null) {
            tail.RunStart = true;
            return;
        }
        // Each point is mapped once; a segment between two points in
        // view needs nothing else.
        const bool xInRange = view.XContains(point.X);
        const bool yInRange = view.YContains(point.Y);
        const bool inView = xInRange && (yInRange || !FClipToAxes);
        const int xPixels = xInRange ? xMapping.PixelsInRange(point.X) : xMapping.Pixels(point.X);
        const int yPixels = yInRange ? yMapping.PixelsInRange(point.Y) : yMapping.Pixels(point.Y);
        if (tail.RunStart) {
            tail.RunStart = false;
        } else if (inView && tail.InView) {
            const bool onScale = !FClipToAxes || (xMapping.OnScale(tail.XPixels) && xMapping.OnScale(xPixels) &&
                                                  yMapping.OnScale(tail.YPixels) && yMapping.OnScale(yPixels));
            if (onScale) addSegment(toScreen(tail.XPixels, tail.YPixels), toScreen(xPixels, yPixels), index);
        } else {
            double x1 = tail.Point.X, y1 = tail.Point.Y, x2 = point.X, y2 = point.Y;
            if (ClipSegment(x1, y1, x2, y2)) {
                // The clipped segment keeps the direction of adding, so
                // joined segments stay one run.
                QPoint from = toScreen(xMapping.Pixels(x1), yMapping.Pixels(y1));
                QPoint to = toScreen(xMapping.Pixels(x2), yMapping.Pixels(y2));
                if (point.X < tail.Point.X) std::swap(from, to);
                addSegment(from, to, index);
            }
        }
        tail = {point, inView, xPixels, yPixels, false};
    };
    const bool chainable = !ownPens && view.Chainable(xMapping, yMapping, FClipToAxes);
    TTraceChain chain(xMapping, yMapping, view, xyAxesReversed, FClipToAxes);
    const auto drawBlock = [&](const auto& points, int first, int count) {
        for (int i = 0; i < count;) {
            // A chain's first point joins what came before as any point does.
            drawPoint(points[i], first + i);
            ++i;
            if (chainable && TTraceChain::Continues(tail)) i = chain.Draw(points, i, count, run, tail);
            else i = PassBesideView(points, i, count, view, tail);
        }
    };
    ForEachTraceBlock(list, DrawStartIndex(), DrawStopIndex(), drawBlock);
}

bool TvPlotChannelCustom::MarkerDrawable(int index) {
    if (!MarkersVisible() || !GetDataValid(index) || !AxesAssigned()) return false;
    if (FMarkersAllowIndividual && !GetDataMarkerVisible(index)) return false;
    if (FClipToAxes && (!XAxis()->ValueOnScale(GetXValue(index)) || !YAxis()->ValueOnScale(GetYValue(index))))
        return false;
    return true;
}

namespace {

// What a marker of the channel's own look is drawn with, or a point's own
// where markers are individual; gives its style and radius.
std::pair<TvPlotMarkerStyle, int> ApplyMarkerLook(TvPlotChannelCustom& channel, TCanvas& canvas, int index) {
    TvPlotMarkerStyle style = channel.MarkersStyle();
    int r = channel.MarkersSize();
    TPen& pen = canvas.Pen();
    TBrush& brush = canvas.Brush();
    if (index >= 0 && channel.MarkersAllowIndividual()) {
        style = channel.GetDataMarkerStyle(index);
        r = channel.GetDataMarkerSize(index);
        pen.SetWidth(channel.GetDataMarkerPenWidth(index));
        pen.SetStyle(channel.GetDataMarkerPenStyle(index));
        pen.SetColor(channel.MarkersPenUseChannelColor() ? channel.Color() : channel.GetDataMarkerPenColor(index));
        brush.SetColor(channel.MarkersBrushUseChannelColor() ? channel.Color()
                                                             : channel.GetDataMarkerBrushColor(index));
        brush.SetStyle(channel.GetDataMarkerBrushStyle(index));
    } else {
        if (index < 0) r = std::min(r, kLegendMarkerSizeMax);
        pen.SetWidth(channel.MarkersPenWidth());
        pen.SetStyle(channel.MarkersPenStyle());
        pen.SetColor(channel.MarkersPenUseChannelColor() ? channel.Color() : channel.MarkersPenColor());
        brush.SetColor(channel.MarkersBrushUseChannelColor() ? channel.Color() : channel.MarkersBrushColor());
        brush.SetStyle(channel.MarkersBrushStyle());
    }
    return {style, r};
}

void DrawMarkerShape(TvPlotChannelCustom& channel, TCanvas& canvas, TvPlotMarkerStyle style, int r, int index, int x,
                     int y) {
    const auto line = [&](QPoint from, QPoint to) {
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    };
    switch (style) {
    case ipmsCircle: canvas.Ellipse(x - r, y - r, x + r, y + r); break;
    case ipmsSquare: canvas.Rectangle(x - r, y - r, x + r, y + r); break;
    case ipmsDiamond:
    case ipmsTriangleUp:
    case ipmsTriangleDown:
    case ipmsTriangleLeft:
    case ipmsTriangleRight: canvas.Polygon(MarkerShapePoints(style, x, y, r)); break;
    case ipmsCross:
    case ipmsPlus: {
        const std::vector<QPoint> points = MarkerShapePoints(style, x, y, r);
        line(points[0], points[1]);
        line(points[2], points[3]);
        break;
    }
    case ipmsVerticalLine:
    case ipmsHorizontalLine: {
        const std::vector<QPoint> points = MarkerShapePoints(style, x, y, r);
        line(points[0], points[1]);
        break;
    }
    case ipmsCharacter: {
        if (index < 0) break;
        const char16_t character = channel.GetDataMarkerCharacter(index);
        if (character == 0) break;
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        const QString text{QChar(character)};
        const QSize size = canvas.TextExtent(text);
        canvas.TextOut(x - size.width() / 2, y - size.height() / 2, text);
        break;
    }
    }
}

// The part of the canvas that shows, in its own coordinates; false where
// the canvas scales or turns what it draws.
bool VisibleArea(TCanvas& canvas, QRect& area) {
    QPainter& painter = canvas.Painter();
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || !painter.device()) return false;
    area = transform.inverted().mapRect(QRect(0, 0, painter.device()->width(), painter.device()->height()));
    if (const std::optional<QRegion> clip = canvas.ClipRegion()) area &= clip->boundingRect();
    return true;
}

// Markers that all look alike, each place drawn once (see
// TvPlotMarkerPlaces); false, with nothing drawn, where they may not:
// markers of their own, characters, a pen that does more than paint, a
// canvas that scales, markers too large to keep track of.
bool DrawMarkersByPlace(TvPlotChannelCustom& channel, TCanvas& canvas, bool xyAxesReversed) {
    const TvPlotMarkerStyle style = channel.MarkersStyle();
    if (channel.MarkersAllowIndividual() || style == ipmsCharacter || !channel.AxesAssigned() ||
        canvas.Pen().Mode() != TPenMode::pmCopy)
        return false;
    const int radius = channel.MarkersSize();
    const int reach = std::abs(radius) + std::max(channel.MarkersPenWidth(), 1) + 1;
    QRect visible;
    if (reach > TvPlotMarkerPlaces::kMaxReach || !VisibleArea(canvas, visible)) return false;
    TvPlotMarkerPlaces places(visible, reach);
    const TvPlotAxisMapping xMapping = channel.XAxis()->Mapping();
    const TvPlotAxisMapping yMapping = channel.YAxis()->Mapping();
    const bool clip = channel.ClipToAxes();
    const auto takeFromLast = [&](const auto& points, int count) {
        for (int i = count - 1; i >= 0; --i) {
            const TvPlotDataCustomList::TPoint point = points[i];
            if (point.Null || point.Empty) continue;
            const int x = xMapping.Pixels(point.X);
            const int y = yMapping.Pixels(point.Y);
            if (clip && !(xMapping.OnScale(x) && yMapping.OnScale(y))) continue;
            places.AddFromLast(xyAxesReversed ? QPoint(y, x) : QPoint(x, y));
        }
    };
    const TvPlotDataCustomList& list = channel.DataList();
    std::array<TvPlotDataCustomList::TPoint, kTraceBlock> block;
    std::array<double, kTraceBlock> packedX;
    std::array<double, kTraceBlock> packedY;
    for (int last = channel.DrawStopIndex(); last >= channel.DrawStartIndex(); last -= kTraceBlock) {
        const int first = std::max(channel.DrawStartIndex(), last - kTraceBlock + 1);
        const int count = last - first + 1;
        const double* x = nullptr;
        const double* y = nullptr;
        if (list.PeekValues(first, count, x, y)) {
            takeFromLast(TPeekedPoints{x, y}, count);
            continue;
        }
        if (const int packed = list.PackValues(first, count, packedX.data(), packedY.data()); packed >= 0) {
            takeFromLast(TPeekedPoints{packedX.data(), packedY.data()}, packed);
            continue;
        }
        list.ReadPoints(first, count, block.data());
        takeFromLast(TReadPoints{block.data()}, count);
    }
    ApplyMarkerLook(channel, canvas, 0);
    const auto drawOne = [&](TCanvas& target, QPoint at) {
        DrawMarkerShape(channel, target, style, radius, 0, at.x(), at.y());
    };
    TvPlotMarkerStamp stamp(canvas, reach, drawOne);
    places.ForEachFirstToLast([&](QPoint at) {
        if (!stamp.Ready() || !stamp.DrawAt(at)) drawOne(canvas, at);
    });
    return true;
}

}  // namespace

void TvPlotChannelCustom::DrawMarkers(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) {
    if (!MarkersVisible()) return;
    canvas.Font() = FMarkersFont;
    if (FMarkersTurnOffLimit > 0 && std::abs(DrawStopIndex() - DrawStartIndex()) > FMarkersTurnOffLimit) return;
    if (DrawStartIndex() < 0) return;
    if (DrawMarkersByPlace(*this, canvas, xyAxesReversed)) return;
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        if (!MarkerDrawable(index)) continue;
        const QPoint at = ValueToPixels(GetXValue(index), GetYValue(index), xyAxesReversed);
        DrawMarker(canvas, index, at.x(), at.y(), backGroundColor);
    }
}

void TvPlotChannelCustom::DrawMarker(TCanvas& canvas, int index, int x, int y, TColor) {
    const auto [style, r] = ApplyMarkerLook(*this, canvas, index);
    DrawMarkerShape(*this, canvas, style, r, index, x, y);
}

}  // namespace qv8::plot

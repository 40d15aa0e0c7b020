// A channel's trace and markers.
#include <QScopeGuard>

#include <algorithm>
#include <array>

#include "platform/Canvas.h"
#include "platform/Text.h"
#include "widgets/plot/vPlotAxis.h"
#include "widgets/plot/vPlotChannel.h"

namespace qv8::plot {
namespace {

constexpr int kLegendMarkerSizeMax = 6;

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

// A width of 1 is drawn as the platform's thinnest pen.
int PenWidthOf(int width) { return width == 1 ? 0 : width; }

// The point where the line through both ends crosses the given X (or Y).
double YAtX(double x1, double y1, double x2, double y2, double x) {
    return x2 == x1 ? y1 : y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

void ClampEndToY(double& x, double& y, double ox, double oy, double limit) {
    x = oy == y ? x : YAtX(y, x, oy, ox, limit);
    y = limit;
}

}  // namespace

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

// Consecutive segments that join and share one pen go to the canvas as one
// polyline. With a thin solid pen, the points that fall into one pixel
// column are cut to four (the first, the lowest and highest in their order,
// the last): the vertical lines between them cover the same pixels, and a
// dense trace then costs its width in pixels rather than its point count.
class TTraceRun {
public:
    explicit TTraceRun(TCanvas& canvas) : FCanvas(canvas) {}
    ~TTraceRun() { Flush(); }
    void Add(QPoint from, QPoint to, TColor color, TvPlotLineStyle style, int width) {
        if (!FPoints.empty() && (FPoints.back() != from || color != FColor || style != FStyle || width != FWidth))
            Flush();
        if (FPoints.empty()) {
            FColor = color;
            FStyle = style;
            FWidth = width;
            FPoints.push_back(from);
            FColumnStart = 0;
        }
        // Many points share a pixel on a dense trace; a segment of no
        // length draws nothing.
        if (to == FPoints.back()) return;
        if (to.x() != FPoints.back().x()) FColumnStart = FPoints.size();
        FPoints.push_back(to);
        if (FStyle == iplsSolid && PenWidthOf(FWidth) <= 1 && FPoints.size() - FColumnStart > 4) CompressColumn();
    }
    void Flush() {
        if (FPoints.size() >= 2) {
            FCanvas.Pen().SetColor(FColor);
            FCanvas.Pen().SetStyle(PenStyleOf(FStyle));
            FCanvas.Pen().SetWidth(PenWidthOf(FWidth));
            FCanvas.Polyline(FPoints);
        }
        FPoints.clear();
    }

private:
    // The column's points from FColumnStart on, as first, extremes, last.
    void CompressColumn() {
        const auto begin = FPoints.begin() + static_cast<std::ptrdiff_t>(FColumnStart);
        const QPoint first = *begin;
        const QPoint last = FPoints.back();
        const auto [low, high] =
            std::minmax_element(begin, FPoints.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        const bool lowFirst = low < high;
        const QPoint a = lowFirst ? *low : *high;
        const QPoint b = lowFirst ? *high : *low;
        FPoints.erase(begin, FPoints.end());
        for (const QPoint point : {first, a, b, last})
            if (FPoints.size() <= FColumnStart || FPoints.back() != point) FPoints.push_back(point);
    }

    TCanvas& FCanvas;
    std::vector<QPoint> FPoints;
    std::size_t FColumnStart = 0;
    TColor FColor = 0;
    TvPlotLineStyle FStyle = iplsSolid;
    int FWidth = 0;
};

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
    canvas.Pen().SetWidth(PenWidthOf(TraceLineWidth()));
    if (DrawStopIndex() <= DrawStartIndex()) return;
    TTraceRun run(canvas);
    bool runStart = true;
    double previousX = 0;
    double previousY = 0;
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        const TvPlotDataCustomList::TPoint point = GetXYEmptyNull(index);
        if (point.Empty) continue;
        if (point.Null) {
            runStart = true;
            continue;
        }
        if (runStart) {
            runStart = false;
        } else {
            double x1 = previousX, y1 = previousY, x2 = point.X, y2 = point.Y;
            if (ClipSegment(x1, y1, x2, y2)) {
                // The clipped segment keeps the direction of adding, so
                // joined segments stay one run.
                QPoint from = ValueToPixels(x1, y1, xyAxesReversed);
                QPoint to = ValueToPixels(x2, y2, xyAxesReversed);
                if (point.X < previousX) std::swap(from, to);
                run.Add(from, to, GetDataTraceLineColor(index), GetDataTraceLineStyle(index),
                        GetDataTraceLineWidth(index));
            }
        }
        previousX = point.X;
        previousY = point.Y;
    }
}

bool TvPlotChannelCustom::MarkerDrawable(int index) {
    if (!MarkersVisible() || !GetDataValid(index) || !AxesAssigned()) return false;
    if (FMarkersAllowIndividual && !GetDataMarkerVisible(index)) return false;
    if (FClipToAxes && (!XAxis()->ValueOnScale(GetXValue(index)) || !YAxis()->ValueOnScale(GetYValue(index))))
        return false;
    return true;
}

void TvPlotChannelCustom::DrawMarkers(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) {
    if (!MarkersVisible()) return;
    canvas.Font() = FMarkersFont;
    if (FMarkersTurnOffLimit > 0 && std::abs(DrawStopIndex() - DrawStartIndex()) > FMarkersTurnOffLimit) return;
    if (DrawStartIndex() < 0) return;
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        if (!MarkerDrawable(index)) continue;
        const QPoint at = ValueToPixels(GetXValue(index), GetYValue(index), xyAxesReversed);
        DrawMarker(canvas, index, at.x(), at.y(), backGroundColor);
    }
}

void TvPlotChannelCustom::DrawMarker(TCanvas& canvas, int index, int x, int y, TColor backGroundColor) {
    TvPlotMarkerStyle style = MarkersStyle();
    int r = MarkersSize();
    TPen& pen = canvas.Pen();
    TBrush& brush = canvas.Brush();
    if (index >= 0 && FMarkersAllowIndividual) {
        style = GetDataMarkerStyle(index);
        r = GetDataMarkerSize(index);
        pen.SetWidth(GetDataMarkerPenWidth(index));
        pen.SetStyle(GetDataMarkerPenStyle(index));
        pen.SetColor(FMarkersPenUseChannelColor ? Color() : GetDataMarkerPenColor(index));
        brush.SetColor(FMarkersBrushUseChannelColor ? Color() : GetDataMarkerBrushColor(index));
        brush.SetStyle(GetDataMarkerBrushStyle(index));
    } else {
        if (index < 0) r = std::min(r, kLegendMarkerSizeMax);
        pen.SetWidth(MarkersPenWidth());
        pen.SetStyle(MarkersPenStyle());
        pen.SetColor(FMarkersPenUseChannelColor ? Color() : MarkersPenColor());
        brush.SetColor(FMarkersBrushUseChannelColor ? Color() : MarkersBrushColor());
        brush.SetStyle(MarkersBrushStyle());
    }
    const std::vector<QPoint> points = MarkerShapePoints(style, x, y, r);
    switch (style) {
    case ipmsCircle: canvas.Ellipse(x - r, y - r, x + r, y + r); break;
    case ipmsSquare: canvas.Rectangle(x - r, y - r, x + r, y + r); break;
    case ipmsDiamond:
    case ipmsTriangleUp:
    case ipmsTriangleDown:
    case ipmsTriangleLeft:
    case ipmsTriangleRight: canvas.Polygon(points); break;
    case ipmsCross:
    case ipmsPlus:
        canvas.MoveTo(points[0].x(), points[0].y());
        canvas.LineTo(points[1].x(), points[1].y());
        canvas.MoveTo(points[2].x(), points[2].y());
        canvas.LineTo(points[3].x(), points[3].y());
        break;
    case ipmsVerticalLine:
    case ipmsHorizontalLine:
        canvas.MoveTo(points[0].x(), points[0].y());
        canvas.LineTo(points[1].x(), points[1].y());
        break;
    case ipmsCharacter: {
        if (index < 0) break;
        const char16_t character = GetDataMarkerCharacter(index);
        if (character == 0) break;
        brush.SetStyle(TBrushStyle::bsClear);
        Q_UNUSED(backGroundColor);
        const QString text{QChar(character)};
        const QSize size = canvas.TextExtent(text);
        canvas.TextOut(x - size.width() / 2, y - size.height() / 2, text);
        break;
    }
    }
}

}  // namespace qv8::plot

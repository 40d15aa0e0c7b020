// A time-based channel's paint: area fill, bars, the trace in its styles,
// markers and price bars.
#include <QScopeGuard>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/base/vClasses.h"
#include "qv8/widgets/plot/base/vMath.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotAxisMapping.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "qv8/widgets/plot/vPlotTraceColumnValues.h"
#include "qv8/widgets/plot/vPlotTraceRun.h"

namespace qv8::plot {
namespace {

// Points read from the list at a time by the pixel-column trace.
constexpr int kPointBlock = 512;

TRect Ordered(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The pixel column of the X axis a value falls into, as the axis maps it.
// For one column at a time it also keeps a range of values that surely fall
// into it, so that the points of a column are told from the next one's by
// two comparisons instead of being mapped one by one.
class TColumnFinder {
public:
    explicit TColumnFinder(const TvPlotAxis& axis)
        : FMapping(axis.Mapping()), FMin(axis.Min()), FMax(axis.Max()) {}

    int Pixels(double x) const { return x >= FMin && x <= FMax ? FMapping.PixelsInRange(x) : FMapping.Pixels(x); }

    // Keeps the values that fall into the given column: between Min and Max
    // a linear axis maps values monotonically, so the values the mapping
    // takes to the column form one range. Where the mapping cannot say, the
    // range stays empty and the column's values are mapped one by one.
    void Bracket(int pixels) {
        FBracketed = true;
        FBracketPixels = pixels;
        FLow = std::numeric_limits<double>::infinity();
        FHigh = -FLow;
        double low = 0;
        double high = 0;
        if (!FMapping.Linear() || !FMapping.ValuesAt(pixels, low, high)) return;
        low = std::max(low, FMin);
        high = std::min(high, FMax);
        if (low <= high) {
            FLow = low;
            FHigh = high;
        }
    }
    bool Bracketed(int pixels) const { return FBracketed && FBracketPixels == pixels; }
    // How many values from the first on lie in the bracketed range.
    int RunLength(const double* xs, int count) const {
        int length = 0;
#if defined(__SSE2__)
        const __m128d low = _mm_set1_pd(FLow);
        const __m128d high = _mm_set1_pd(FHigh);
        const auto inside = [&](int at) {
            const __m128d x = _mm_loadu_pd(xs + at);
            return _mm_and_pd(_mm_cmple_pd(low, x), _mm_cmple_pd(x, high));
        };
        for (; length + 4 <= count; length += 4)
            if (_mm_movemask_pd(_mm_and_pd(inside(length), inside(length + 2))) != 3) break;
#endif
        while (length < count && xs[length] >= FLow && xs[length] <= FHigh) ++length;
        return length;
    }

private:
    TvPlotAxisMapping FMapping;
    double FMin;
    double FMax;
    bool FBracketed = false;
    int FBracketPixels = 0;
    double FLow = 0;
    double FHigh = 0;
};

// A trace's points gathered into pixel columns as they come, three columns
// at a time: when a point opens a third column, the first two are handed to
// Draw with the third (holding that one point) and the third goes on as the
// first. A point joins the first column that holds its pixel or is empty, so
// points out of order in X join the column they fall into.
template <typename Draw>
class TColumnTrace {
public:
    TColumnTrace(TColumnFinder& finder, Draw draw) : FFinder(finder), FDraw(std::move(draw)) {}

    // Points that are neither Empty nor Null, in order.
    void AddRun(const double* xs, const double* ys, int count) {
        for (int i = 0; i < count;) {
            TvPlotMinMaxPoint& column = FQ.Empty ? FP : FQ;
            if (!column.Empty && FFinder.Bracketed(column.XPixels)) {
                const int length = FFinder.RunLength(xs + i, count - i);
                if (length > 0) {
                    AddValues(column, ys + i, length);
                    i += length;
                    continue;
                }
            }
            const int pixels = Add(xs[i], ys[i]);
            ++i;
            // Two points in a row in one column: more are likely to follow.
            if (FSlowPixelsSet && pixels == FSlowPixels && !FFinder.Bracketed(pixels)) FFinder.Bracket(pixels);
            FSlowPixelsSet = true;
            FSlowPixels = pixels;
        }
    }
    // A Null point ends the trace's line.
    void Break() {
        Finish();
        FP.Clear();
        FQ.Clear();
        FR.Clear();
    }
    void Finish() { FDraw(FP, FQ, FR); }

private:
    int Add(double x, double y) {
        const int pixels = FFinder.Pixels(x);
        if (FP.Empty || pixels == FP.XPixels) {
            FP.AddData(x, y, pixels);
        } else if (FQ.Empty || pixels == FQ.XPixels) {
            FQ.AddData(x, y, pixels);
        } else {
            FR.AddData(x, y, pixels);
            FDraw(FP, FQ, FR);
            FP.AssignDown(FR);
            FQ.Clear();
            FR.Clear();
        }
        return pixels;
    }
    // Values for a column that holds points already, as AddData takes them.
    static void AddValues(TvPlotMinMaxPoint& column, const double* ys, int count) {
        const int done = AddValuesInLanes(column, ys, count);
        double high = column.YMax;
        double low = column.YMin;
        for (int i = done; i < count; ++i) {
            const double y = ys[i];
            if (y > high) high = y;
            if (!(y >= low)) low = y;
        }
        column.YMax = high;
        column.YMin = low;
        column.YLast = ys[count - 1];
    }
    // The extremes of the leading values in four lanes at once, where no
    // value is NaN (AddData's NaN rules depend on the order); returns how
    // many values were taken. The lanes give the same extremes, except that
    // of a +0 and a -0 either may be kept: both map to the same pixel.
    static int AddValuesInLanes([[maybe_unused]] TvPlotMinMaxPoint& column, [[maybe_unused]] const double* ys,
                                [[maybe_unused]] int count) {
#if defined(__SSE2__)
        constexpr int kLanes = 4;
        if (count < 2 * kLanes || std::isnan(column.YMin)) return 0;
        __m128d high0 = _mm_set1_pd(column.YMax);
        __m128d high1 = high0;
        __m128d low0 = _mm_set1_pd(column.YMin);
        __m128d low1 = low0;
        __m128d nan = _mm_setzero_pd();
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) {
            const __m128d a = _mm_loadu_pd(ys + i);
            const __m128d b = _mm_loadu_pd(ys + i + 2);
            high0 = _mm_max_pd(a, high0);
            high1 = _mm_max_pd(b, high1);
            low0 = _mm_min_pd(a, low0);
            low1 = _mm_min_pd(b, low1);
            nan = _mm_or_pd(nan, _mm_cmpunord_pd(a, b));
        }
        if (_mm_movemask_pd(nan) != 0) return 0;
        const __m128d high = _mm_max_pd(high0, high1);
        const __m128d low = _mm_min_pd(low0, low1);
        column.YMax = std::max(_mm_cvtsd_f64(high), _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
        column.YMin = std::min(_mm_cvtsd_f64(low), _mm_cvtsd_f64(_mm_unpackhi_pd(low, low)));
        return i;
#else
        return 0;
#endif
    }

    TColumnFinder& FFinder;
    Draw FDraw;
    TvPlotMinMaxPoint FP;
    TvPlotMinMaxPoint FQ;
    TvPlotMinMaxPoint FR;
    bool FSlowPixelsSet = false;
    int FSlowPixels = 0;
};

// The lines of a step trace, given in values as the channel's ValueLine
// takes them and drawn as it draws them, but together: with a solid pen as
// joined runs cut to a few vertices per pixel column (the lines of a dense
// step trace mostly lie within one column), with a styled pen, whose
// pattern starts anew with each line, as separate lines in one call.
class TStepLines {
public:
    TStepLines(TvPlotChannel& channel, TCanvas& canvas)
        : FChannel(channel), FCanvas(canvas), FXMapping(channel.XAxis()->Mapping()),
          FYMapping(channel.YAxis()->Mapping()),
          FView{channel.XAxis()->Min(), channel.XAxis()->Max(), channel.YAxis()->Min(), channel.YAxis()->Max()},
          FColumnValues(FXMapping, FYMapping, FView, TTraceColumnValues::TRunEnd::LastPixels),
          FClip(channel.ClipToAxes()),
          FReversed(channel.XYAxesReversed()) {
        if (channel.TraceLineStyle() == iplsSolid)
            FRun.emplace(canvas, TTracePen{channel.Color(), iplsSolid, channel.TraceLineWidth()}, true);
        FChainable = FRun && !FReversed && FYMapping.Falling() && FView.Chainable(FXMapping, FYMapping, FClip);
    }
    ~TStepLines() {
        FRun.reset();
        FCanvas.LinesBetweenPairs(FEnds);
    }
    TStepLines(const TStepLines&) = delete;
    TStepLines& operator=(const TStepLines&) = delete;

    void Add(double x1, double y1, double x2, double y2) {
        // A line within the axes' ranges is one the clipping leaves as it
        // is, drawn from left to right.
        const bool within =
            FView.XContains(x1) && FView.XContains(x2) && (!FClip || (FView.YContains(y1) && FView.YContains(y2)));
        if (within) {
            if (x2 < x1) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
        } else if (!FChannel.ClipSegment(x1, y1, x2, y2)) {
            return;
        }
        const QPoint from = Pixels(x1, y1);
        const QPoint to = Pixels(x2, y2);
        if (within && FClip && !(OnScale(from) && OnScale(to))) return;
        if (FRun) {
            FRun->Add(from, to);
        } else {
            FEnds.push_back(from);
            FEnds.push_back(to);
        }
    }
    // The steps to the points from first on, up to count, from the point
    // before them at (x, y), while they come in view and left to right,
    // none Null or Empty: the lines Add would draw, as a chain of joined
    // vertices whose reduced columns take in their points by their values.
    // Gives the first point not taken, (x, y) left at the last one taken.
    template <class TPoints>
    int AddChain(const TPoints& points, int first, int count, double& x, double& y) {
        if (!FChainable || !FView.XContains(x) || !FView.YContains(y)) return first;
        QPoint last{FXMapping.LinearPixels(x), FColumnValues.YPixels(y)};
        int i = first;
        // A step to another column goes across, then up or down to the
        // point: that vertex is still to come.
        bool riseDue = false;
        int riseTo = 0;
        const auto next = [&](TTraceColumnState& column, QPoint& to) {
            if (riseDue) {
                riseDue = false;
                last.ry() = riseTo;
                to = last;
                return true;
            }
            if (column.Reduced()) {
                const int skipped = i;
                i = FColumnValues.Skip(points, i, count, column);
                if (i != skipped) last.ry() = column.LastY;
            }
            if (i == count) return false;
            const TvPlotDataCustomList::TPoint point = points[i];
            if (point.Empty || point.Null || !FView.XContains(point.X) || !FView.YContains(point.Y)) return false;
            const int along = FXMapping.LinearPixels(point.X);
            if (along < last.x()) return false;
            ++i;
            const int across = FColumnValues.YPixels(point.Y);
            if (along == last.x()) {
                last.ry() = across;
            } else {
                last.rx() = along;
                riseDue = true;
                riseTo = across;
            }
            to = last;
            return true;
        };
        FRun->AddJoined(last, next);
        if (i != first) {
            x = points[i - 1].X;
            y = points[i - 1].Y;
        }
        return i;
    }

private:
    // The last value mapped on an axis and its pixel: each line of a step
    // shares an X or a Y with the line before.
    struct TMapped {
        double Value = std::numeric_limits<double>::quiet_NaN();  // equals nothing
        int Pixels = 0;
    };
    static int Map(const TvPlotAxisMapping& mapping, TMapped& last, double value) {
        if (value != last.Value) last = {value, mapping.Pixels(value)};
        return last.Pixels;
    }
    // On screen: the X axis across, or up where the axes are swapped.
    QPoint Pixels(double x, double y) {
        const int along = Map(FXMapping, FLastX, x);
        const int across = Map(FYMapping, FLastY, y);
        return FReversed ? QPoint(across, along) : QPoint(along, across);
    }
    bool OnScale(QPoint pixels) const {
        const int along = FReversed ? pixels.y() : pixels.x();
        const int across = FReversed ? pixels.x() : pixels.y();
        return FXMapping.OnScale(along) && FYMapping.OnScale(across);
    }

    TvPlotChannel& FChannel;
    TCanvas& FCanvas;
    const TvPlotAxisMapping FXMapping;
    const TvPlotAxisMapping FYMapping;
    const TTraceView FView;
    TTraceColumnValues FColumnValues;
    const bool FClip;
    const bool FReversed;
    // Steps drawn with a solid pen, on a linear X axis across the screen
    // and a Y axis the usual way up (linear, or log over positive values),
    // whose view lies on the scales where clipped, may go by AddChain.
    bool FChainable = false;
    TMapped FLastX, FLastY;
    std::optional<TTraceRun> FRun;
    std::vector<QPoint> FEnds;
};

}  // namespace

void TvPlotChannel::PrepareDraw(TCanvas&) {
    SetCanDraw(false);
    if (!AxesAssigned() || !Visible() || Count() == 0) return;
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    FXIncreasing = XIncreasingNow();
    const double first = GetXValue(0);
    const double last = GetXValue(Count() - 1);
    if (!FDrawOutOfOrderXValues) {
        const bool beside = FXIncreasing ? last < xAxis->Min() || first > xAxis->Max()
                                         : first < xAxis->Min() || last > xAxis->Max();
        if (beside) return;
    }
    CalcStartIndex();
    CalcStopIndex();
    const bool differential =
        FInterpolationStyle == ipistDifferential || FInterpolationStyle == ipistDifferentialTerminated;
    if (!differential && (DrawStartIndex() == -1 || DrawStopIndex() == -1)) return;
    FPixelsHigh = yAxis->PositionToPixels(DigitalLevel(true));
    FPixelsLow = yAxis->PositionToPixels(DigitalLevel(false));
    FPixelListStart = std::min(xAxis->MinPixels(), xAxis->MaxPixels());
    FPixelListStop = std::max(xAxis->MinPixels(), xAxis->MaxPixels());
    const std::size_t needed = static_cast<std::size_t>(FPixelListStop - FPixelListStart + 1);
    if (FPixelList.size() < needed) FPixelList.resize(needed);
    for (std::size_t i = 0; i < FPixelList.size(); ++i) {
        FPixelList[i].Null = true;
        FPixelList[i].XPixel = FPixelListStart + static_cast<int>(i);
    }
    FPixelListPrepared = true;
    SetCanDraw(true);
}

double TvPlotChannel::DigitalLevel(bool high) {
    const double level = high ? FDigitalReferenceHigh : FDigitalReferenceLow;
    if (FDigitalReferenceStyle == ipdrScale) return level;
    return YAxis()->Min() + YAxis()->Span() * level / 100;
}

void TvPlotChannel::Draw(TCanvas& canvas, TColor backGroundColor) {
    const bool reversed = XYAxesReversed();
    if (ClipToAxes()) {
        TvPlotAxis* horizontal = reversed ? YAxis() : XAxis();
        TvPlotAxis* vertical = reversed ? XAxis() : YAxis();
        canvas.IntersectClipRect(Ordered(horizontal->MinPixels(), vertical->MinPixels(), horizontal->MaxPixels(),
                                         vertical->MaxPixels()));
    }
    // A failure (interpolation through equal X values, a pixel off the
    // list) ends this channel's paint quietly; what was drawn stays.
    try {
        DrawFill(canvas);
        DrawBars(canvas, backGroundColor);
        DrawTrace(canvas, reversed, backGroundColor);
        DrawMarkers(canvas, reversed, backGroundColor);
        DrawHighLow(canvas, backGroundColor);
    } catch (const Exception&) {
    }
}

// ---- Primitives in data values ----

void TvPlotChannel::ValueLine(TCanvas& canvas, double x1, double y1, double x2, double y2) {
    if (!ClipSegment(x1, y1, x2, y2)) return;
    const QPoint from = ValueToPixels(x1, y1, XYAxesReversed());
    const QPoint to = ValueToPixels(x2, y2, XYAxesReversed());
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
}

void TvPlotChannel::FillValuePolygon(TCanvas& canvas, std::initializer_list<std::pair<double, double>> corners) {
    std::vector<QPoint> points;
    points.reserve(corners.size());
    for (const auto& [x, y] : corners) points.push_back(ValueToPixels(x, y, XYAxesReversed()));
    canvas.Polygon(points);
}

void TvPlotChannel::FillValueBox(TCanvas& canvas, double x1, double y1, double x2, double y2) {
    FillValuePolygon(canvas, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}});
}

void TvPlotChannel::SetFillBrush(TCanvas& canvas) {
    canvas.Brush().SetStyle(FFillStyle);
    canvas.Brush().SetColor(FillBrushColor());
    canvas.Pen().SetColor(FillBrushColor());
}

// A rectangle given along the X axis and across it, on screen.
TRect TvPlotChannel::AxisRect(int along1, int across1, int along2, int across2) const {
    return XYAxesReversed() ? Ordered(across1, along1, across2, along2) : Ordered(along1, across1, along2, across2);
}

// ---- Area fill and bars ----

void TvPlotChannel::DrawFill(TCanvas& canvas) {
    if (!FFillEnabled || FFillStyle == TBrushStyle::bsClear || FInterpolationStyle != ipistStraightLine ||
        FDigitalEnabled || DrawStartIndex() < 0)
        return;
    SetFillBrush(canvas);
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    bool runStarted = false;
    double previousX = 0;
    double previousY = 0;
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        const TvPlotDataCustomList::TPoint point = GetXYEmptyNull(index);
        if (point.Empty) continue;
        if (point.Null) {
            runStarted = false;
            continue;
        }
        if (runStarted)
            FillValuePolygon(canvas, {{previousX, FFillReference},
                                      {previousX, previousY},
                                      {point.X, point.Y},
                                      {point.X, FFillReference}});
        runStarted = true;
        previousX = point.X;
        previousY = point.Y;
    }
}

std::optional<TRect> TvPlotChannel::BarRect(int index) {
    TvPlotDataCustomList& list = DataList();
    if (!AxesAssigned() || !GetDataValid(index) || !list.GetBarVisible(index)) return std::nullopt;
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    const double x = GetXValue(index);
    const double halfWidth = list.GetBarWidth(index) / 2;
    int left = xAxis->PositionToPixels(x - halfWidth);
    int right = xAxis->PositionToPixels(x + halfWidth);
    if (left > right) std::swap(left, right);
    if (left == right) ++right;
    return AxisRect(left, yAxis->PositionToPixels(list.GetBarReference(index)), right,
                    yAxis->PositionToPixels(GetYValue(index)));
}

void TvPlotChannel::DrawBars(TCanvas& canvas, TColor backGroundColor) {
    if (!FBarEnabled || DrawStartIndex() < 0) return;
    TvPlotDataCustomList& list = DataList();
    canvas.SetGapColor(backGroundColor);
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        const std::optional<TRect> bar = BarRect(index);
        if (!bar) continue;
        canvas.Brush().SetColor(FBarBrushUseChannelColor ? Color() : list.GetBarBrushColor(index));
        canvas.Pen().SetColor(FBarPenUseChannelColor ? Color() : list.GetBarPenColor(index));
        canvas.Pen().SetWidth(list.GetBarPenWidth(index));
        canvas.Pen().SetStyle(list.GetBarPenStyle(index));
        canvas.Brush().SetStyle(list.GetBarBrushStyle(index));
        canvas.Rectangle(*bar);
    }
}

// ---- Trace ----

void TvPlotChannel::DrawTrace(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) {
    if (!TraceVisible()) return;
    const bool straight = FInterpolationStyle == ipistStraightLine;
    if (straight && !FDigitalEnabled && !FFastDrawEnabled) {
        TvPlotChannelCustom::DrawTrace(canvas, xyAxesReversed, backGroundColor);
        return;
    }
    canvas.Pen().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetStyle(PenStyleOf(TraceLineStyle()));
    canvas.Pen().SetWidth(TraceLineWidth() == 1 ? 0 : TraceLineWidth());
    const TGapMode gapMode = canvas.GapMode();
    const TColor gapColor = canvas.GapColor();
    const auto restoreGaps = qScopeGuard([&] {
        canvas.SetGapMode(gapMode);
        canvas.SetGapColor(gapColor);
    });
    canvas.SetGapMode(backGroundColor == clNone ? TGapMode::gmTransparent : TGapMode::gmOpaque);
    canvas.SetGapColor(backGroundColor);
    if (FDigitalEnabled) {
        DrawDigitalTrace(canvas);
        return;
    }
    switch (FInterpolationStyle) {
    case ipistStraightLine: DrawFastTrace(canvas); break;
    case ipistCubicSpline: DrawSpline(canvas); break;
    case ipistPolynomial: DrawInterpolated(canvas, false); break;
    case ipistRational: DrawInterpolated(canvas, true); break;
    case ipistDifferential:
    case ipistDifferentialTerminated: DrawDifferential(canvas); break;
    }
}

// Every pixel column costs at most its vertical span and one connector to
// the next column, however many points fall into it.
void TvPlotChannel::DrawFastTrace(TCanvas& canvas) {
    if (DrawStartIndex() < 0 || DrawStartIndex() == DrawStopIndex()) return;
    // The lines go to the canvas together, each drawn as on its own; also
    // those found before a failure ends the paint.
    const TvPlotAxisMapping xMapping = XAxis()->Mapping();
    const TvPlotAxisMapping yMapping = YAxis()->Mapping();
    const double xMin = XAxis()->Min();
    const double xMax = XAxis()->Max();
    const double yMin = YAxis()->Min();
    const double yMax = YAxis()->Max();
    const bool clip = ClipToAxes();
    const bool reversed = XYAxesReversed();
    std::vector<QPoint> ends;
    const auto drawLines = qScopeGuard([&] { canvas.LinesBetweenPairs(ends); });
    const auto addEnd = [&](int along, int across) {
        ends.push_back(reversed ? QPoint(across, along) : QPoint(along, across));
    };
    const auto line = [&](double x1, double y1, double x2, double y2) {
        const auto inRange = [](double value, double low, double high) { return value >= low && value <= high; };
        // A line inside the axes' ranges is one the clipping would leave as
        // it is (drawn from left to right).
        if (inRange(x1, xMin, xMax) && inRange(x2, xMin, xMax) &&
            (!clip || (inRange(y1, yMin, yMax) && inRange(y2, yMin, yMax)))) {
            if (x2 < x1) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const int along1 = xMapping.PixelsInRange(x1);
            const int along2 = xMapping.PixelsInRange(x2);
            const int across1 = yMapping.Pixels(y1);
            const int across2 = yMapping.Pixels(y2);
            if (clip && !(xMapping.OnScale(along1) && xMapping.OnScale(along2) && yMapping.OnScale(across1) &&
                          yMapping.OnScale(across2)))
                return;
            addEnd(along1, across1);
            addEnd(along2, across2);
            return;
        }
        if (!ClipSegment(x1, y1, x2, y2)) return;
        addEnd(xMapping.Pixels(x1), yMapping.Pixels(y1));
        addEnd(xMapping.Pixels(x2), yMapping.Pixels(y2));
    };
    const auto span = [&](const TvPlotMinMaxPoint& column) {
        if (!column.Empty && column.YMin != column.YMax) line(column.XValue, column.YMin, column.XValue, column.YMax);
    };
    const auto connect = [&](const TvPlotMinMaxPoint& from, const TvPlotMinMaxPoint& to) {
        if (!from.Empty && !to.Empty) line(from.XValue, from.YLast, to.XValue, to.YFirst);
    };
    TColumnFinder finder(*XAxis());
    TColumnTrace trace(finder, [&](const TvPlotMinMaxPoint& p, const TvPlotMinMaxPoint& q, const TvPlotMinMaxPoint& r) {
        span(p);
        span(q);
        connect(p, q);
        connect(q, r);
    });
    const TvPlotDataCustomList& list = DataList();
    std::array<TvPlotDataCustomList::TPoint, kPointBlock> points;
    std::array<double, kPointBlock> xs;
    std::array<double, kPointBlock> ys;
    for (int first = DrawStartIndex(); first <= DrawStopIndex(); first += kPointBlock) {
        const int count = std::min(kPointBlock, DrawStopIndex() - first + 1);
        // Plain points held as doubles in one run are taken where they lie.
        const double* peekedX = nullptr;
        const double* peekedY = nullptr;
        if (list.PeekValues(first, count, peekedX, peekedY)) {
            trace.AddRun(peekedX, peekedY, count);
            continue;
        }
        // Or packed, where the list leaves out the Empty points itself.
        if (const int packed = list.PackValues(first, count, xs.data(), ys.data()); packed >= 0) {
            trace.AddRun(xs.data(), ys.data(), packed);
            continue;
        }
        // Otherwise the runs between Null points; Empty points are left out.
        list.ReadPoints(first, count, points.data());
        int run = 0;
        for (const TvPlotDataCustomList::TPoint& point : std::span(points.data(), static_cast<std::size_t>(count))) {
            if (point.Empty) continue;
            if (point.Null) {
                trace.AddRun(xs.data(), ys.data(), run);
                run = 0;
                trace.Break();
                continue;
            }
            xs[static_cast<std::size_t>(run)] = point.X;
            ys[static_cast<std::size_t>(run)] = point.Y;
            ++run;
        }
        trace.AddRun(xs.data(), ys.data(), run);
    }
    trace.Finish();
}

void TvPlotChannel::DrawDigitalTrace(TCanvas& canvas) {
    if (DrawStartIndex() < 0 || DrawStartIndex() == DrawStopIndex()) return;
    TDigitalSequenceData run;
    run.Clear();
    const auto level = [this](bool high) { return DigitalLevel(high); };
    const auto fillTo = [&](double stopX) {
        if (!FFillEnabled) return;
        SetFillBrush(canvas);
        FillValueBox(canvas, run.StartXValue, FFillReference, stopX, level(run.StartYValue));
        canvas.Pen().SetColor(Color());
    };
    const auto flush = [&] {
        if (run.TransitionSet) {
            fillTo(run.TransitionXValue);
            const double from = level(run.StartYValue);
            ValueLine(canvas, run.StartXValue, from, run.TransitionXValue, from);
            ValueLine(canvas, run.TransitionXValue, from, run.TransitionXValue, level(!run.StartYValue));
        } else if (run.StartSet && run.StopSet) {
            fillTo(run.StopXValue);
            const double at = level(run.StartYValue);
            ValueLine(canvas, run.StartXValue, at, run.StopXValue, at);
        }
        run.Clear();
    };
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        const TvPlotDataCustomList::TPoint point = GetXYEmptyNull(index);
        if (point.Empty) continue;
        if (point.Null) {
            flush();
            continue;
        }
        const bool high = point.Y != 0;
        if (run.StartSet && high == run.StartYValue) {
            run.StopSet = true;
            run.StopXValue = point.X;
            continue;
        }
        if (run.StartSet) {
            run.TransitionSet = true;
            run.TransitionXValue = point.X;
            flush();
        }
        run.StartSet = true;
        run.StartXValue = point.X;
        run.StartYValue = high;
    }
    flush();
}

// The curve drawn pixel by pixel over the X axis's part of xFirst..xLast;
// each pixel's value is kept in the pixel list for the data cursor.
template <typename TCurve>
void TvPlotChannel::DrawCurve(TCanvas& canvas, double xFirst, double xLast, TCurve curve) {
    TvPlotAxis* xAxis = XAxis();
    const double low = std::min(xAxis->Min(), xAxis->Max());
    const double high = std::max(xAxis->Min(), xAxis->Max());
    const int a = xAxis->PositionToPixels(std::clamp(xFirst, low, high));
    const int b = xAxis->PositionToPixels(std::clamp(xLast, low, high));
    const int p0 = std::min(a, b);
    const int p1 = std::max(a, b);
    const bool fill = FillOn();
    const TColor brushColor = FillBrushColor();
    const auto fillDown = [&](double x, double y) {
        if (!fill) return;
        canvas.Pen().SetColor(brushColor);
        ValueLine(canvas, x, FFillReference, x, y);
        canvas.Pen().SetColor(Color());
    };
    double previousX = xAxis->PixelsToPosition(p0);
    double previousY = curve(previousX);
    fillDown(previousX, previousY);
    for (int pixels = p0; pixels <= p1; ++pixels) {
        const double x = xAxis->PixelsToPosition(pixels);
        const double y = curve(x);
        fillDown(x, y);
        ValueLine(canvas, previousX, previousY, x, y);
        TvPlotPixelPoint& entry = PixelPoint(xAxis->PositionToPixels(x));
        entry.Null = false;
        entry.YValue = y;
        previousX = x;
        previousY = y;
    }
}

void TvPlotChannel::DrawSpline(TCanvas& canvas) {
    if (Count() < 2) return;
    canvas.Brush().SetStyle(FFillStyle);
    canvas.Brush().SetColor(FillBrushColor());
    // Arrays from 1, as the spline routines take them.
    std::vector<double> xs{0};
    std::vector<double> ys{0};
    const auto drawRun = [&] {
        const int n = static_cast<int>(xs.size()) - 1;
        if (n >= 2) {
            std::vector<double> second(xs.size(), 0.0);
            SplineSecondDerivatives(xs, ys, n, second);
            DrawCurve(canvas, xs[1], xs.back(), [&](double x) { return SplineInterpolate(xs, ys, second, x, n); });
        }
        xs.resize(1);
        ys.resize(1);
    };
    for (int index = 0; index < Count(); ++index) {
        const TvPlotDataCustomList::TPoint point = GetXYEmptyNull(index);
        if (point.Empty) continue;
        if (point.Null) {
            drawRun();
            continue;
        }
        xs.push_back(point.X);
        ys.push_back(point.Y);
    }
    drawRun();
}

void TvPlotChannel::DrawInterpolated(TCanvas& canvas, bool rational) {
    const int n = Count();
    if (n < 2) return;
    canvas.Brush().SetStyle(FFillStyle);
    canvas.Brush().SetColor(FillBrushColor());
    std::vector<double> xs(static_cast<std::size_t>(n) + 1, 0.0);
    std::vector<double> ys(static_cast<std::size_t>(n) + 1, 0.0);
    for (int index = 0; index < n; ++index) {
        xs[static_cast<std::size_t>(index) + 1] = GetXValue(index);
        ys[static_cast<std::size_t>(index) + 1] = GetYValue(index);
    }
    DrawCurve(canvas, xs[1], xs.back(), [&](double x) {
        return rational ? RationalInterpolate(xs, ys, n, x).Y : PolynomialInterpolate(xs, ys, n, x).Y;
    });
}

void TvPlotChannel::DrawDifferential(TCanvas& canvas) {
    if (Count() == 0) return;
    canvas.Brush().SetStyle(FFillStyle);
    canvas.Brush().SetColor(FillBrushColor());
    bool previousSet = false;
    double previousX = 0;
    double previousY = 0;
    // Without a fill between them, the lines go to the canvas together.
    std::optional<TStepLines> lines;
    if (!FillOn()) lines.emplace(*this, canvas);
    const auto line = [&](double x1, double y1, double x2, double y2) {
        if (lines) lines->Add(x1, y1, x2, y2);
        else ValueLine(canvas, x1, y1, x2, y2);
    };
    const auto step = [&](double toX) {
        if (FillOn()) {
            SetFillBrush(canvas);
            FillValueBox(canvas, previousX, FFillReference, toX, previousY);
            canvas.Pen().SetColor(Color());
        }
        line(previousX, previousY, toX, previousY);
    };
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) {
        const int last = LastValidIndex();
        if (last >= 0) {
            previousSet = true;
            previousX = GetXValue(last);
            previousY = GetYValue(last);
        }
    } else {
        const auto addPoint = [&](const TvPlotDataCustomList::TPoint& point) {
            if (point.Empty) return;
            if (point.Null) {
                if (previousSet) step(point.X);
                previousSet = false;
                return;
            }
            if (previousSet) {
                step(point.X);
                line(point.X, previousY, point.X, point.Y);
            }
            previousSet = true;
            previousX = point.X;
            previousY = point.Y;
        };
        ForEachTraceBlock(DataList(), DrawStartIndex(), DrawStopIndex(), [&](const auto& points, int, int count) {
            for (int i = 0; i < count;) {
                if (lines && previousSet) i = lines->AddChain(points, i, count, previousX, previousY);
                if (i < count) addPoint(points[i++]);
            }
        });
    }
    lines.reset();
    if (FInterpolationStyle == ipistDifferential && previousSet) {
        canvas.Pen().SetColor(Color());
        ValueLine(canvas, previousX, previousY, XAxis()->Max(), previousY);
    }
}

// ---- Markers ----

void TvPlotChannel::DrawMarkers(TCanvas& canvas, bool xyAxesReversed, TColor backGroundColor) {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0 || !MarkersVisible()) return;
    if (!FDigitalEnabled) {
        TvPlotChannelCustom::DrawMarkers(canvas, xyAxesReversed, backGroundColor);
        return;
    }
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    canvas.Font() = MarkersFont();
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        // A point's own marker switch counts only where markers are
        // individual, as on every other channel.
        if (!GetDataValid(index) || (MarkersAllowIndividual() && !GetDataMarkerVisible(index))) continue;
        const double x = GetXValue(index);
        const double y = GetYValue(index);
        if (!xAxis->ValueOnScale(x) || !yAxis->ValueOnScale(y)) continue;
        const int along = xAxis->PositionToPixels(x);
        const int across = y != 0 ? FPixelsHigh : FPixelsLow;
        const QPoint at = xyAxesReversed ? QPoint(across, along) : QPoint(along, across);
        DrawMarker(canvas, index, at.x(), at.y(), backGroundColor);
    }
}

// ---- Price bars ----

void TvPlotChannel::DrawHighLow(TCanvas& canvas, TColor backGroundColor) {
    if (!FHighLowEnabled || DrawStartIndex() < 0) return;
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.SetGapColor(backGroundColor);
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        if (!GetDataValid(index)) continue;
        const int x = XAxis()->PositionToPixels(GetXValue(index));
        if (FHighLowStyle == iphlsOpenClose) DrawOpenClose(canvas, index, x);
        else DrawCandleStick(canvas, index, x);
    }
}

void TvPlotChannel::DrawOpenClose(TCanvas& canvas, int index, int x) {
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    TvPlotDataCustomList& list = DataList();
    const int w = xAxis->WidthToPixels(FHighLowBarWidth);
    const int h = w / 2;
    const int left = w == 0 ? x : x - h;
    const int right = w == 0 ? x + 1 : x + w - h;
    const int high = yAxis->PositionToPixels(list.GetHigh(index));
    int low = yAxis->PositionToPixels(list.GetLow(index));
    if (low == high) ++low;
    const int middle = (left + right) / 2;
    const auto tick = [&](double value, double width, double height, TColor color, bool open) {
        const int o = xAxis->WidthToPixels(width);
        const int t = yAxis->WidthToPixels(height);
        const int at = yAxis->PositionToPixels(value);
        const int top = at - t / 2;
        int bottom = at + t - t / 2 - 1;
        if (bottom == top) ++bottom;
        int from = open ? middle - o + 1 : middle;
        int to = open ? middle : middle + o - 1;
        if (o == 1) {
            from = middle;
            to = middle + 1;
        }
        canvas.Pen().SetColor(color);
        canvas.Brush().SetColor(color);
        canvas.Rectangle(AxisRect(from, top, to, bottom));
    };
    if (FHighLowOpenShow)
        tick(list.GetOpen(index), FHighLowOpenWidth, FHighLowOpenHeight, FHighLowOpenColor, true);
    if (FHighLowCloseShow)
        tick(list.GetClose(index), FHighLowCloseWidth, FHighLowCloseHeight, FHighLowCloseColor, false);
    canvas.Pen().SetColor(FHighLowBarColor);
    canvas.Brush().SetColor(FHighLowBarColor);
    canvas.Rectangle(AxisRect(left, high, right, low));
}

void TvPlotChannel::DrawCandleStick(TCanvas& canvas, int index, int x) {
    TvPlotAxis* yAxis = YAxis();
    TvPlotDataCustomList& list = DataList();
    const int high = yAxis->PositionToPixels(list.GetHigh(index));
    const int low = yAxis->PositionToPixels(list.GetLow(index));
    canvas.Pen().SetColor(FHighLowShadowColor);
    const QPoint shadowFrom = XYAxesReversed() ? QPoint(high, x) : QPoint(x, high);
    const QPoint shadowTo = XYAxesReversed() ? QPoint(low, x) : QPoint(x, low);
    canvas.MoveTo(shadowFrom.x(), shadowFrom.y());
    canvas.LineTo(shadowTo.x(), shadowTo.y());
    const int g = XAxis()->WidthToPixels(FHighLowBarWidth) / 2;
    const double open = list.GetOpen(index);
    const double close = list.GetClose(index);
    const int openPixels = yAxis->PositionToPixels(open);
    int closePixels = yAxis->PositionToPixels(close);
    if (closePixels == openPixels) ++closePixels;
    canvas.Brush().SetColor(open > close ? FHighLowBearishColor : FHighLowBullishColor);
    canvas.Rectangle(AxisRect(x - g, openPixels, x + g + 1, closePixels));
}

}  // namespace qv8::plot

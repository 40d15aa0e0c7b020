#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "qv8/widgets/plot/vPlotAxisMapping.h"
#include "qv8/widgets/plot/vPlotDataList.h"
#include "qv8/widgets/plot/vPlotTraceRun.h"

namespace qv8::plot {

// Which part of a trace the axes show: a segment whose ends both lie in it
// is drawn as it stands; any other goes through the clipping.
struct TTraceView {
    double XMin, XMax, YMin, YMax;
    bool XContains(double x) const { return x >= XMin && x <= XMax; }
    bool YContains(double y) const { return y >= YMin && y <= YMax; }
    // The whole view lies on the axes' scales, so clipping to them leaves
    // every segment in view as it is.
    bool OnScale(const TvPlotAxisMapping& x, const TvPlotAxisMapping& y) const {
        return x.OnScale(x.PixelsInRange(XMin)) && x.OnScale(x.PixelsInRange(XMax)) &&
               y.OnScale(y.PixelsInRange(YMin)) && y.OnScale(y.PixelsInRange(YMax));
    }
    // Whether a trace over this view may go by chains whose pixel columns
    // take their points by value (TTraceColumnValues): a linear X axis, a Y
    // axis linear or log over positive values, and where the trace is
    // clipped, the whole view on the scales.
    bool Chainable(const TvPlotAxisMapping& x, const TvPlotAxisMapping& y, bool clipped) const {
        const bool yChainable = y.Linear() || (y.Log() && YMin > 0);
        return x.Linear() && yChainable && (!clipped || OnScale(x, y));
    }
};

// The points of a block as ReadPoints gives them.
struct TReadPoints {
    const TvPlotDataCustomList::TPoint* Points;
    const TvPlotDataCustomList::TPoint& operator[](int i) const { return Points[i]; }
};

// The points of a block as the list holds them, none Null or Empty.
struct TPeekedPoints {
    const double* X;
    const double* Y;
    TvPlotDataCustomList::TPoint operator[](int i) const { return {X[i], Y[i], false, false}; }
};

constexpr int kTraceBlock = 512;

// The points from the logical index first to last, a block at a time:
// draw(points, firstOfBlock, count) takes each block where the list holds
// it, else packed without its Empty points (which a trace skips), or else
// as ReadPoints gives it. A packed block's points are not the list's one
// for one, and firstOfBlock is -1: only a list without points' own
// attributes packs (see PackValues). Inlined into the trace that calls it:
// compiled apart, the loop over each block's points kept less of the
// mapping in registers, and a trace of many points per column took a sixth
// longer.
template <class TDraw>
Q_ALWAYS_INLINE void ForEachTraceBlock(const TvPlotDataCustomList& list, int first, int last, TDraw&& draw) {
    std::array<TvPlotDataCustomList::TPoint, kTraceBlock> block;
    std::array<double, kTraceBlock> packedX;
    std::array<double, kTraceBlock> packedY;
    for (int start = first; start <= last; start += kTraceBlock) {
        const int count = std::min(kTraceBlock, last - start + 1);
        const double* x = nullptr;
        const double* y = nullptr;
        if (list.PeekValues(start, count, x, y)) {
            draw(TPeekedPoints{x, y}, start, count);
            continue;
        }
        if (const int packed = list.PackValues(start, count, packedX.data(), packedY.data()); packed >= 0) {
            if (packed > 0) draw(TPeekedPoints{packedX.data(), packedY.data()}, -1, packed);
            continue;
        }
        list.ReadPoints(start, count, block.data());
        draw(TReadPoints{block.data()}, start, count);
    }
}

// The pixels of a falling Log mapping for the values of a view, found by a
// search among the values at which each of the view's pixels begins: the
// very pixels the mapping gives, at the cost of a few comparisons in place
// of a logarithm. Each pixel's value is found the first time a search
// needs it.
class TLogPixelThresholds {
public:
    TLogPixelThresholds(const TvPlotAxisMapping& mapping, double min, double max) : FMapping(mapping) {
        if (!mapping.Log() || !mapping.Falling() || !(min > 0) || !(min <= max)) return;
        const int top = mapping.PixelsInRange(max);
        const int bottom = mapping.PixelsInRange(min);
        if (bottom < top || bottom - top > kMostPixels) return;
        FTop = top;
        // Above the top pixel no value of the view reaches.
        FReaching.assign(static_cast<std::size_t>(bottom - top + 2), kUnknown);
        FReaching[0] = HUGE_VAL;
    }

    // Whether the view's pixels are searched (else the mapping maps them).
    bool Searched() const { return !FReaching.empty(); }
    // The pixel of a value of the view, as the mapping gives it.
    int Pixels(double value) const {
        // The first pixel whose values begin at or below the value.
        std::size_t low = 1, high = FReaching.size() - 1;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (Reaching(middle) <= value) high = middle;
            else low = middle + 1;
        }
        return FTop - 1 + static_cast<int>(low);
    }
    // The smallest value that maps to the pixel or above it, from the pixel
    // above the view's top (HUGE_VAL) to its bottom.
    double Reaching(int pixel) const { return Reaching(static_cast<std::size_t>(pixel - FTop + 1)); }

private:
    static constexpr int kMostPixels = 1 << 16;
    static constexpr double kUnknown = -1;

    double Reaching(std::size_t index) const {
        double& value = FReaching[index];
        if (value == kUnknown) value = FMapping.LogValueReaching(FTop - 1 + static_cast<int>(index));
        return value;
    }

    const TvPlotAxisMapping& FMapping;
    int FTop = 0;
    // By pixel from the one above the top; kUnknown until needed.
    mutable std::vector<double> FReaching;
};

// A reduced pixel column takes in a run of points by their values, on a
// linear X axis and a Y axis the usual way round: the run lasts while X
// maps to the column and the point is drawn and in view, and the column
// needs from it only the pixels of its largest and smallest Y, where each
// was first (or last) reached, and its last vertex. The X values that map
// to a column are found once for each column. Whether the column's last
// pixel is covered (see TTraceColumnState) costs a look back where it is an
// extreme, and is found only for a run that ends on its last pixels.
class TTraceColumnValues {
public:
    // Where the caller's runs of a column end: only a run that ends on its
    // last pixels (a step line's) needs to know whether they are covered.
    enum class TRunEnd { AnyPixel, LastPixels };

    TTraceColumnValues(const TvPlotAxisMapping& xMapping, const TvPlotAxisMapping& yMapping, const TTraceView& view,
                       TRunEnd runEnd)
        : FXMapping(xMapping), FYMapping(yMapping), FView(view), FLogY(yMapping.Log()),
          FLastPixels(runEnd == TRunEnd::LastPixels),
          FLogPixels(yMapping, FLogY ? view.YMin : 0, FLogY ? view.YMax : 0) {}

    // Takes in the points from first on, up to count, that lie in the
    // column; gives the first one that does not.
    template <class TPoints>
    int Skip(const TPoints& points, int first, int count, TTraceColumnState& state) {
        BoundColumn(state.X);
        double top = 0, bottom = 0;
        const int end = Run(points, first, count, top, bottom);
        if (end == first) return end;
        const TTraceColumnState before = state;
        const auto pixels = [&](int i) { return YPixels(points[i].Y); };
        // Pixels fall as values grow: the largest Y gives the lowest pixel.
        const int lowY = YPixels(top);
        const int highY = YPixels(bottom);
        // A new lowest counts from the first point at its pixel, a highest
        // (new or as high as before) from the last.
        const bool newLow = lowY < state.LowY;
        const bool newHigh = highY >= state.HighY;
        int lowAt = first;
        int highAt = end - 1;
        if (FLogPixels.Searched()) {
            // By the values at which the extremes' pixels begin.
            if (newLow)
                for (const double reaching = FLogPixels.Reaching(lowY); points[lowAt].Y < reaching;) ++lowAt;
            if (newHigh)
                for (const double above = FLogPixels.Reaching(highY - 1); points[highAt].Y >= above;) --highAt;
        } else {
            // Found by their pixels; a value no further out than one whose
            // pixel is not the extreme's cannot be at it either, and is
            // passed over unmapped.
            if (newLow)
                for (double passed = -HUGE_VAL;; ++lowAt) {
                    if (points[lowAt].Y <= passed) continue;
                    if (pixels(lowAt) == lowY) break;
                    passed = points[lowAt].Y;
                }
            if (newHigh)
                for (double passed = HUGE_VAL;; --highAt) {
                    if (points[highAt].Y >= passed) continue;
                    if (pixels(highAt) == highY) break;
                    passed = points[highAt].Y;
                }
        }
        if (newHigh && (!newLow || highAt > lowAt)) state.LowFirst = true;
        else if (newLow) state.LowFirst = false;
        state.LowY = std::min(state.LowY, lowY);
        state.HighY = std::max(state.HighY, highY);
        state.LastY = pixels(end - 1);
        state.LastCovered = FLastPixels && LastCovered(points, first, end, before, state);
        return end;
    }
    // A Y in view; on a log axis (whose view holds positive values only)
    // the pixels fall or rise with the values as on a linear one.
    int YPixels(double y) const {
        if (!FLogY) return FYMapping.LinearPixels(y);
        return FLogPixels.Searched() ? FLogPixels.Pixels(y) : FYMapping.PixelsInRange(y);
    }

private:
    // The end of the run from first on, and its largest and smallest Y.
    template <class TPoints>
    int Run(const TPoints& points, int first, int count, double& top, double& bottom) const {
        int end = first;
#if defined(__SSE2__)
        // X and Y side by side: the Y extremes run in the upper half.
        const __m128d low = _mm_set_pd(FView.YMin, FXLow);
        const __m128d high = _mm_set_pd(FView.YMax, FXHigh);
        __m128d largest = _mm_set1_pd(-HUGE_VAL);
        __m128d smallest = _mm_set1_pd(HUGE_VAL);
        for (; end < count; ++end) {
            const TvPlotDataCustomList::TPoint& point = points[end];
            const __m128d value = _mm_set_pd(point.Y, point.X);
            const bool within = _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(value, low), _mm_cmple_pd(value, high))) == 3;
            if (!(within & !point.Empty & !point.Null)) break;
            largest = _mm_max_pd(largest, value);
            smallest = _mm_min_pd(smallest, value);
        }
        top = _mm_cvtsd_f64(_mm_unpackhi_pd(largest, largest));
        bottom = _mm_cvtsd_f64(_mm_unpackhi_pd(smallest, smallest));
#else
        top = -HUGE_VAL;
        bottom = HUGE_VAL;
        for (; end < count; ++end) {
            const TvPlotDataCustomList::TPoint& point = points[end];
            const bool within = (point.X >= FXLow) & (point.X <= FXHigh) & FView.YContains(point.Y);
            if (!(within & !point.Empty & !point.Null)) break;
            top = std::max(top, point.Y);
            bottom = std::min(bottom, point.Y);
        }
#endif
        return end;
    }
    // Whether the last vertex lies on the column's lines before it, as the
    // column finds it vertex by vertex: at the last vertex whose pixel
    // differs from the one before it, whether that pixel lies between the
    // extremes of the vertices before it. A pixel between the column's
    // extremes does; an extreme needs a look back.
    template <class TPoints>
    bool LastCovered(const TPoints& points, int first, int end, const TTraceColumnState& before,
                     const TTraceColumnState& after) const {
        const int last = after.LastY;
        if (after.LowY < last && last < after.HighY) return true;
        const double lastValue = points[end - 1].Y;
        int change = end - 1;
        while (change > first && (points[change - 1].Y == lastValue || YPixels(points[change - 1].Y) == last))
            --change;
        if (change == first && before.LastY == last) return before.LastCovered;
        if (change == first) return last >= before.LowY && last <= before.HighY;
        double top = -HUGE_VAL, bottom = HUGE_VAL;
        for (int i = first; i < change; ++i) {
            top = std::max(top, points[i].Y);
            bottom = std::min(bottom, points[i].Y);
        }
        return last >= std::min(before.LowY, YPixels(top)) && last <= std::max(before.HighY, YPixels(bottom));
    }
    void BoundColumn(int x) {
        if (FKnown && x == FX) return;
        FKnown = true;
        FX = x;
        double low = 0, high = 0;
        const bool found = FXMapping.ValuesAt(x, low, high);
        FXLow = found ? std::max(low, FView.XMin) : HUGE_VAL;
        FXHigh = found ? std::min(high, FView.XMax) : -HUGE_VAL;
    }

    const TvPlotAxisMapping& FXMapping;
    const TvPlotAxisMapping& FYMapping;
    const TTraceView& FView;
    const bool FLogY;
    const bool FLastPixels;
    // On a log axis, a logarithm for each point mapped cost four fifths of
    // drawing a million points.
    const TLogPixelThresholds FLogPixels;
    bool FKnown = false;
    int FX = 0;
    double FXLow = HUGE_VAL, FXHigh = -HUGE_VAL;
};

}  // namespace qv8::plot

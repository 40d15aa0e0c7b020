#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QPoint>

#include "qv8/platform/FloatClass.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/vPlotTypes.h"

namespace qv8::plot {

// An axis's value-to-pixel mapping as it stands, taken once so that a trace
// of many points maps each of them inline: the axis's PositionToPixels is
// this mapping.
class TvPlotAxisMapping {
public:
    TvPlotAxisMapping(double min, double span, TvPlotScaleType scaleType, int startPixel, int stopPixel,
                      double pixelsPerUnit, int scaleLow, int scaleHigh)
        : FMin(min), FSpan(span), FPixelsPerUnit(pixelsPerUnit), FStartPixel(startPixel), FStopPixel(stopPixel),
          FScaleLow(scaleLow), FScaleHigh(scaleHigh), FScaleType(scaleType),
          FDegenerate(startPixel == stopPixel || span <= kSmallestSpan) {
        if (scaleType != ipstLinear) SetUpLog();
    }

    int Pixels(double value) const {
        if (FDegenerate) return Middle();
        if (FScaleType != ipstLinear) return LogPixels(value);
        // Rounded at full size, then clamped, however far off the value is.
        const double p = FStartPixel - RoundHalfEven((value - FMin) * FPixelsPerUnit);
        if (IsNotANumber(p)) return Middle();
        return static_cast<int>(std::clamp(p, -double(kPixelClamp), double(kPixelClamp)));
    }
    // Pixels for a value between Min and Max, where neither the clamp nor a
    // value too large for the rounding trick can arise: the same pixel, in
    // a few instructions.
    int PixelsInRange(double value) const {
        if (!Linear()) return Pixels(value);
        return LinearPixels(value);
    }
    // PixelsInRange on a Linear mapping.
    int LinearPixels(double value) const { return FStartPixel - RoundToInt((value - FMin) * FPixelsPerUnit); }
    // Linear and not degenerate: PixelsInRange is the rounding formula alone.
    bool Linear() const { return !FDegenerate && FScaleType == ipstLinear; }
    // A log mapping, not degenerate.
    bool Log() const { return !FDegenerate && FScaleType != ipstLinear; }
    // Pixels fall as values grow (a vertical axis the usual way up).
    bool Falling() const { return FPixelsPerUnit > 0; }
    // The values that a Linear mapping takes to the pixel, both ends
    // included; false when none do, or the ends lie beyond a few steps of
    // where the rounding puts them.
    bool ValuesAt(int pixel, double& low, double& high) const;
    // On a Log mapping, the smallest positive value whose pixel is the one
    // given or lies beyond it the way larger values go (HUGE_VAL when none
    // does): where the values that map to the pixel, or further on, begin.
    // Searched among the representable values with the mapping itself, so
    // that a positive value maps to the pixel or beyond exactly when it is
    // not below this one.
    double LogValueReaching(int pixel) const;
    // The pixel lies on the scale (both ends included).
    bool OnScale(int pixels) const { return pixels >= FScaleLow && pixels <= FScaleHigh; }

    static constexpr double kSmallestSpan = 1e-300;
    static constexpr int kPixelClamp = 32000;

private:
    // std::nearbyint in the default rounding mode, without the library call
    // for the values a plot meets: adding and taking away 1.5 * 2^52 leaves
    // the nearest integer, halves to even.
    static double RoundHalfEven(double value) {
        constexpr double kLimit = 2251799813685248.0;  // 2^51: the sum keeps whole units
        constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
        if (!(std::fabs(value) < kLimit)) return std::nearbyint(value);
        return (value + kShift) - kShift;
    }
    // Halves to even, as the processor rounds by default.
    static int RoundToInt(double value) {
#if defined(__SSE2__)
        return _mm_cvtsd_si32(_mm_set_sd(value));
#else
        return static_cast<int>(std::nearbyint(value));
#endif
    }
    friend class TvPlotViewMapping;

    int Middle() const { return Div(FStartPixel + FStopPixel, 2); }
    // The logarithms of a log mapping that every value shares, taken once.
    void SetUpLog();
    int LogPixels(double value) const;

    double FMin;
    double FSpan;
    double FPixelsPerUnit;
    int FStartPixel;
    int FStopPixel;
    int FScaleLow;
    int FScaleHigh;
    TvPlotScaleType FScaleType;
    bool FDegenerate;
    // A log mapping's log10 of Min and of Max over Min (1 for a Min or span
    // that is not positive).
    double FLogMin = 0;
    double FLogSpan = 0;
};

// The view of two linear axes (both Linear) between their Min and Max: a
// point's two coordinates tested and mapped at once, each to the pixel its
// axis's PixelsInRange gives.
class TvPlotViewMapping {
public:
    TvPlotViewMapping(const TvPlotAxisMapping& x, const TvPlotAxisMapping& y, double xMax, double yMax)
        : FMin{x.FMin, y.FMin}, FMax{xMax, yMax}, FPixelsPerUnit{x.FPixelsPerUnit, y.FPixelsPerUnit},
          FStartPixel{x.FStartPixel, y.FStartPixel} {}

    // Whether the point lies in view; its pixels either way, a point out of
    // view (or NaN) taken to the nearest edge of the view.
    bool Map(double x, double y, QPoint& pixels) const {
#if defined(__SSE2__)
        const __m128d value = _mm_set_pd(y, x);
        const __m128d min = _mm_loadu_pd(FMin.data());
        const __m128d max = _mm_loadu_pd(FMax.data());
        const bool inView = _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(value, min), _mm_cmple_pd(value, max))) == 3;
        // minpd gives its second operand for a NaN.
        const __m128d held = _mm_max_pd(_mm_min_pd(value, max), min);
        const __m128i rounded = _mm_cvtpd_epi32(_mm_mul_pd(_mm_sub_pd(held, min), _mm_loadu_pd(FPixelsPerUnit.data())));
        const __m128i mapped = _mm_sub_epi32(_mm_set_epi32(0, 0, FStartPixel[1], FStartPixel[0]), rounded);
        pixels = {_mm_cvtsi128_si32(mapped), _mm_cvtsi128_si32(_mm_shuffle_epi32(mapped, 1))};
        return inView;
#else
        const bool inView = x >= FMin[0] && x <= FMax[0] && y >= FMin[1] && y <= FMax[1];
        pixels = {Axis(0, x), Axis(1, y)};
        return inView;
#endif
    }

private:
#if !defined(__SSE2__)
    int Axis(int axis, double value) const {
        const double held = std::max(FMin[axis], std::min(FMax[axis], value));
        return FStartPixel[axis] - static_cast<int>(std::nearbyint((held - FMin[axis]) * FPixelsPerUnit[axis]));
    }
#endif

    std::array<double, 2> FMin;
    std::array<double, 2> FMax;
    std::array<double, 2> FPixelsPerUnit;
    std::array<int, 2> FStartPixel;
};

}  // namespace qv8::plot

#pragma once

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Rounding.h"
#include "widgets/plot/vPlotTypes.h"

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
          FDegenerate(startPixel == stopPixel || span <= kSmallestSpan) {}

    int Pixels(double value) const {
        if (FDegenerate) return Middle();
        if (FScaleType != ipstLinear) return LogPixels(value);
        // Rounded at full size, then clamped, however far off the value is.
        const double p = FStartPixel - RoundHalfEven((value - FMin) * FPixelsPerUnit);
        if (std::isnan(p)) return Middle();
        return static_cast<int>(std::clamp(p, -double(kPixelClamp), double(kPixelClamp)));
    }
    // Pixels for a value between Min and Max, where neither the clamp nor a
    // value too large for the rounding trick can arise: the same pixel, in
    // a few instructions.
    int PixelsInRange(double value) const {
        if (FDegenerate || FScaleType != ipstLinear) return Pixels(value);
        return FStartPixel - RoundToInt((value - FMin) * FPixelsPerUnit);
    }
    // Linear and not degenerate: PixelsInRange is the rounding formula alone.
    bool Linear() const { return !FDegenerate && FScaleType == ipstLinear; }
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
    int Middle() const { return Div(FStartPixel + FStopPixel, 2); }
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
};

}  // namespace qv8::plot

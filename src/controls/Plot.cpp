#include "controls/Plot.h"

#include "protocol/Constants.h"

namespace qv8 {

namespace {

// The handle's x: the slot's grid position, in single precision as handle
// positions are compared exactly.
float HandleX(const PlotFilter& filter) { return static_cast<float>(GridPosition(filter.Freq)); }

// Every slot of every calculator starts as the same flat band: its response
// is worked out once and shared by every slot until the slot is set.
const PlotFilter& FlatStartFilter() {
    static const PlotFilter flat = [] {
        PlotFilter filter;
        filter.Set(0, 1000, 0.4, 3);
        return filter;
    }();
    return flat;
}

// sum[i] += addend[i] at every grid point. The slots never overlap the sum,
// and saying so lets the loop vectorise; each point still takes its addends
// in the same order, so the sum is unchanged to the last bit.
void AddResponse(double* __restrict sum, const double* __restrict addend) {
    for (int i = 0; i < kResponsePoints; ++i) sum[i] += addend[i];
}

}  // namespace

Plot::Plot(ICurveView& view) : View(view) {
    for (auto& filter : FFilters) filter = std::make_unique<PlotFilter>(FlatStartFilter());
}

PlotFilter* Plot::Filter(int n) { return n >= 0 && n < kSlotCount ? FFilters[n].get() : nullptr; }

const PlotFilter* Plot::Filter(int n) const { return n >= 0 && n < kSlotCount ? FFilters[n].get() : nullptr; }

void Plot::DrawHandle(int n, float y, int kind) {
    const PlotFilter* filter = Filter(n);
    if (!filter) return;
    View.DrawBlock(y, HandleX(*filter), kBandColours[static_cast<std::size_t>(n) % kBandColours.size()], n, false,
                   kind);
    View.SetBlockParameter(n, filter->Freq, filter->Gain, filter->Q, filter->Type);
}

void Plot::DrawSum(int colourIndex) {
    PlotFilter& sum = *FFilters[kSumSlot];
    sum.Response.fill(0.0);
    double* total = sum.Response.MutableData();
    for (int n = 0; n < kSumSlot; ++n) AddResponse(total, FFilters[n]->Response.data());
    const std::size_t colour = colourIndex >= 0 && colourIndex < static_cast<int>(kCurveColours.size())
                                   ? static_cast<std::size_t>(colourIndex)
                                   : 0;
    View.FFTDraw(sum.Response.data(), kResponsePoints, kSumSlot, kCurveColours[colour], TMyPlotStyle::Line);
}

void Plot::DrawCurve(int n, std::uint32_t colour) {
    const PlotFilter* filter = Filter(n);
    if (!filter) return;
    View.FFTDraw(filter->Response.data(), kResponsePoints, n, colour, TMyPlotStyle::Line);
}

void Plot::ShowSelectedBand(int mode, int n, float gain, float q, bool show) {
    if (n < 0) n = 0;
    const PlotFilter* filter = Filter(n);
    if (!filter) return;
    if (!show) {
        View.SetCurveDisplay(false);
        return;
    }
    View.DrawParam(mode, gain, HandleX(*filter), static_cast<float>(filter->Freq), q, 0x00FFFF);
    View.DrawCurveFill(mode, filter->Response.data(), kResponsePoints);
    View.SetCurveDisplay(true);
}

}  // namespace qv8

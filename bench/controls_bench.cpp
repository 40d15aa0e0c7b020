#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "controls/Plot.h"

namespace qv8 {
namespace {

// A view that takes the calculator's calls and does nothing.
class TNullView : public ICurveView {
public:
    bool FFTDraw(const double*, int, int, std::uint32_t, TMyPlotStyle) override { return true; }
    void DrawBlock(double, double, std::uint32_t, int, bool, int) override {}
    void SetBlockParameter(int, double, double, double, int) override {}
    void DrawParam(int, double, double, float, double, std::uint32_t) override {}
    void DrawCurveFill(int, const double*, int) override {}
    void SetCurveDisplay(bool) override {}
};

// One band recomputed, as a drag of a band does for every mouse move.
void BM_SetOneBand(benchmark::State& state) {
    TNullView view;
    Plot plot(view);
    const int code = static_cast<int>(state.range(0));
    double frequency = 1000;
    for (auto _ : state) {
        plot.Filter(0)->SetSection(6, frequency, 1.41, code, 1.3617f, 0.618f);
        frequency = frequency == 1000 ? 1010 : 1000;
        benchmark::DoNotOptimize(plot.Filter(0)->Response.data());
    }
}
BENCHMARK(BM_SetOneBand)->Arg(1)->Arg(3)->Arg(12)->Arg(16)->Unit(benchmark::kMicrosecond);

// Every slot recomputed and the sum drawn: a whole channel refreshed.
void BM_AllSlotsAndSum(benchmark::State& state) {
    TNullView view;
    Plot plot(view);
    for (auto _ : state) {
        for (int n = 0; n < Plot::kSlotCount; ++n) plot.Filter(n)->Set(n % 2 ? 6 : -6, 100.0 + 400 * n, 1.41, 1 + n % 5);
        plot.DrawSum(0);
        benchmark::DoNotOptimize(plot.Filter(Plot::kSumSlot)->Response.data());
    }
}
BENCHMARK(BM_AllSlotsAndSum)->Unit(benchmark::kMicrosecond);

// The sum of every band and cut alone, as each refresh draws it for every page.
void BM_DrawSum(benchmark::State& state) {
    TNullView view;
    Plot plot(view);
    for (int n = 0; n < Plot::kSumSlot; ++n) plot.Filter(n)->Set(n % 2 ? 6 : -6, 100.0 + 400 * n, 1.41, 1 + n % 5);
    for (auto _ : state) {
        plot.DrawSum(0);
        benchmark::DoNotOptimize(plot.Filter(Plot::kSumSlot)->Response.data());
    }
}
BENCHMARK(BM_DrawSum)->Unit(benchmark::kMicrosecond);

// The nine calculators the main window builds at start-up.
void BM_BuildNineCalculators(benchmark::State& state) {
    TNullView view;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Plot>> plots;
        for (int i = 0; i < 9; ++i) plots.push_back(std::make_unique<Plot>(view));
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_BuildNineCalculators)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv8

#include <benchmark/benchmark.h>

#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataList.h"
#include "SmokeRun.h"
#include "widgets/plot/FakePlotHost.h"

namespace {

using qv8::plot::CreatePlotDataList;
using qv8::plot::TvPlotDataStyle;

// A million points; 100,000 in the smoke run (SmokeRun.h), still ten times
// the ring buffer below.
const int kPoints = qv8::bench::FullOrSmoke(1'000'000, 100'000);

// Adding the points to a new list of each layout (0 standard, 1 compact, 2
// compact interval, 3 full feature); items per second is points per second.
void AddGrowing(benchmark::State& state) {
    const auto style = static_cast<TvPlotDataStyle>(state.range(0));
    for (auto _ : state) {
        auto list = CreatePlotDataList(style);
        for (int i = 0; i < kPoints; ++i) list->Add(i, i * 0.5, false, false);
        benchmark::DoNotOptimize(list->Count());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(AddGrowing)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same points through a ring buffer of 10,000 points.
void AddRing(benchmark::State& state) {
    const auto style = static_cast<TvPlotDataStyle>(state.range(0));
    for (auto _ : state) {
        auto list = CreatePlotDataList(style);
        list->SetRingBufferSize(10'000);
        for (int i = 0; i < kPoints; ++i) list->Add(i, i * 0.5, false, false);
        benchmark::DoNotOptimize(list->Count());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(AddRing)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// What a paint asks of one axis before drawing: its ticks, then its layout
// sizes (a 600-pixel linear Y axis, labels with three significant digits).
void CalculateTicksAndLayout(benchmark::State& state) {
    qv8::plot::testing::TFakePlotHost host;
    auto axis = host.MakeAxis<qv8::plot::TvPlotYAxis>("Y-Axis 1");
    axis->SetDrawRect({0, 0, 60, 600});
    double min = 0;
    qv8::TCanvas& canvas = host.MeasureCanvas();
    for (auto _ : state) {
        axis->SetMinSpan(min, 100);
        min += 0.37;
        axis->CalculateTicks(canvas);
        benchmark::DoNotOptimize(axis->GetRequiredSize(canvas));
        benchmark::DoNotOptimize(axis->GetRequiredEndMargin(canvas));
    }
}
BENCHMARK(CalculateTicksAndLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

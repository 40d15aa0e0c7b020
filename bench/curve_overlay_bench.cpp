#include <benchmark/benchmark.h>

#include <QWidget>

#include "controls/LMyFFTDraw.h"
#include "controls/LProgressBar.h"
#include "controls/Plot.h"

namespace {

// One frame of a band-handle drag on the editor's 1030 x 231 view with nine
// bands: the dragged band is set, the sum recomputed and drawn, and the
// page copied with its overlays (handles with their read-outs, the selected
// band's read-out and its fill).
void HandleDragFrame1030x231(benchmark::State& state) {
    QWidget page;
    auto* view = new qv8::LMyFFTDraw(&page);
    view->resize(1030, 231);
    view->SetXAutoScale(false);
    view->SetYAutoScale(false);
    view->SampleRate = qv8::TSampleRate::n96000;
    view->SetXYMinMax(966, 3840, -18, 18);
    view->ResizePaintPage();
    view->SetParameterDisplay(true);
    qv8::Plot plot(*view);
    for (int band = 0; band < 9; ++band) {
        plot.Filter(band)->Set(band - 4, 60.0 * (band + 1) * (band + 1), 1.41, 1);
        plot.DrawHandle(band, static_cast<float>(band - 4), 1);
    }
    int step = 0;
    for (auto _ : state) {
        const double gain = -6 + (step++ % 120) * 0.1;
        plot.Filter(4)->Set(gain, 1000, 1.41, 1);
        plot.DrawHandle(4, static_cast<float>(gain), 1);
        plot.ShowSelectedBand(0, 4, static_cast<float>(gain), 1.41f, true);
        plot.DrawSum(0);
        view->UpdateCurvePage();
        benchmark::DoNotOptimize(view->Screen().constBits());
    }
}
BENCHMARK(HandleDragFrame1030x231)->Unit(benchmark::kMillisecond);

// One level change of an editor meter (nine segments, maximum 10).
void MeterUpdate9Segments(benchmark::State& state) {
    qv8::LProgressBar meter;
    meter.SetThirdNum(7);
    meter.SetMax(10);
    meter.resize(14, 210);
    int level = 0;
    for (auto _ : state) {
        level = (level + 7) % 11;
        meter.SetPosition(level);
        benchmark::DoNotOptimize(meter.GetPosition());
    }
}
BENCHMARK(MeterUpdate9Segments)->Unit(benchmark::kMicrosecond);

}  // namespace

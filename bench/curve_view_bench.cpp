#include <benchmark/benchmark.h>

#include <QWidget>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"

namespace {

// One full redraw of an editor-sized view holding one 4096-point curve:
// grid, ticks, axis, the curve, both label pages and the titles, every page
// copied to the control.
void FullRedraw1030x231(benchmark::State& state) {
    QWidget page;  // never shown: the view's own visible flag counts
    auto* view = new qv8::LMyFFTDraw(&page);
    view->resize(1030, 231);
    view->SetXAutoScale(false);
    view->SetYAutoScale(false);
    view->SampleRate = qv8::TSampleRate::n96000;
    view->SetXYMinMax(966, 3840, -18, 18);
    view->ResizePaintPage();
    qv8::Plot plot(*view);
    plot.Filter(0)->Set(6, 1000, 1.41, 1);
    plot.Filter(1)->Set(-4, 120, 0.7, 2);
    plot.DrawSum(0);
    for (auto _ : state) {
        view->Redraw();
        benchmark::DoNotOptimize(view->Screen().constBits());
    }
}
BENCHMARK(FullRedraw1030x231)->Unit(benchmark::kMillisecond);

}  // namespace

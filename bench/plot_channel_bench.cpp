#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"
#include "SmokeRun.h"
#include "widgets/plot/FakePlotHost.h"

namespace {

using qv8::plot::TvPlotXAxis;
using qv8::plot::TvPlotYAxis;
using qv8::plot::TvXYPlotChannel;
using qv8::plot::testing::TFakePlotHost;

// A plot host whose axis events cost nothing, as a plot without handlers.
class TQuietHost : public TFakePlotHost {
public:
    void DoAxisMinChange(qv8::plot::TvPlotAxis*, double, double) override {}
    void DoAxisSpanChange(qv8::plot::TvPlotAxis*, double, double) override {}
    void DoAxisMinSpanChange(qv8::plot::TvPlotAxis*, double, double, double, double) override {}
    void DoAxisMinSpanChangeFinished(qv8::plot::TvPlotAxis*, double, double, double, double) override {}
};

// An XY channel on a 1000 x 600 data area with axes 0..100. Its change
// notices only count, as a plot's throttled repaint request would: nothing
// paints synchronously.
struct TChannelRig {
    TChannelRig() {
        XAxis = Host.MakeAxis<TvPlotXAxis>("X-Axis 1");
        XAxis->SetHorizontal(true);
        XAxis->SetMinSpan(0, 100);
        XAxis->SetDrawRect({0, 600, 1000, 640});
        XAxis->UpdateScaleRect(Host.MeasureCanvas());
        YAxis = Host.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        YAxis->SetMinSpan(0, 100);
        YAxis->SetDrawRect({0, 0, 40, 600});
        YAxis->UpdateScaleRect(Host.MeasureCanvas());
        for (qv8::plot::TvPlotAxis* axis : {static_cast<qv8::plot::TvPlotAxis*>(XAxis.get()),
                                             static_cast<qv8::plot::TvPlotAxis*>(YAxis.get())})
            axis->SetOnChange([this](QObject*) { ++Changes; });
        const auto count = [this](QObject*) { ++Changes; };
        Channel = std::make_unique<TvXYPlotChannel>(&Host, count, count, count, count);
        Channel->SetXAxisName("X-Axis 1");
        Channel->SetYAxisName("Y-Axis 1");
    }
    TQuietHost Host;
    std::unique_ptr<TvPlotXAxis> XAxis;
    std::unique_ptr<TvPlotYAxis> YAxis;
    std::unique_ptr<TvXYPlotChannel> Channel;
    long long Changes = 0;
};

// A million points (100,000 in the smoke run, SmokeRun.h: still a hundred
// to each pixel column) and a trace of 100k (10k there).
const int kAddPoints = qv8::bench::FullOrSmoke(1'000'000, 100'000);
const int kTracePoints = qv8::bench::FullOrSmoke(100'000, 10'000);

// Points per second through AddXY with both axes tracking.
void AddXYTracking(benchmark::State& state) {
    std::vector<double> ys(kAddPoints);
    for (int i = 0; i < kAddPoints; ++i) ys[i] = std::sin(i * 0.01) * 50 + 50;
    for (auto _ : state) {
        state.PauseTiming();
        TChannelRig rig;
        state.ResumeTiming();
        for (int i = 0; i < kAddPoints; ++i) rig.Channel->AddXY(i * 0.001, ys[i]);
        benchmark::DoNotOptimize(rig.Changes);
    }
    state.SetItemsProcessed(state.iterations() * kAddPoints);
}
BENCHMARK(AddXYTracking)->Unit(benchmark::kMillisecond);

// Draws channel onto a cleared 1000 x 600 page once per iteration.
void PaintEachIteration(benchmark::State& state, qv8::plot::TvPlotChannelCustom& channel) {
    QImage image(1000, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        qv8::TCanvas canvas(image);
        channel.PrepareDraw(canvas);
        channel.Draw(canvas, qv8::clBlack);
        canvas.Release();
    }
}

// Painting a 100k-point trace; with argument 1 half the points lie beyond
// the Y range (clipping off, so they are drawn past the axis).
void PaintTrace(benchmark::State& state) {
    TChannelRig rig;
    rig.Channel->SetXAxisTrackingEnabled(false);
    rig.Channel->SetYAxisTrackingEnabled(false);
    const bool halfOutside = state.range(0) == 1;
    for (int i = 0; i < kTracePoints; ++i) {
        const double y = std::sin(i * 0.01) * 50 + 50;
        rig.Channel->AddXY(i * 100.0 / kTracePoints, halfOutside && i % 2 ? y + 200 : y);
    }
    PaintEachIteration(state, *rig.Channel);
    state.SetItemsProcessed(state.iterations() * kTracePoints);
}
BENCHMARK(PaintTrace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A million points over 1000 pixel columns with a pen of width 1
// (argument 0), width 2 (1) and width 1 dashed (2): every pen costs about
// the same, its path cut to a few vertices per column first.
void PaintMillionPointTracePens(benchmark::State& state) {
    TChannelRig rig;
    rig.Channel->SetXAxisTrackingEnabled(false);
    rig.Channel->SetYAxisTrackingEnabled(false);
    if (state.range(0) == 1) rig.Channel->SetTraceLineWidth(2);
    if (state.range(0) == 2) rig.Channel->SetTraceLineStyle(qv8::plot::iplsDash);
    for (int i = 0; i < kAddPoints; ++i)
        rig.Channel->AddXY(i * 100.0 / kAddPoints, std::sin(i * 0.0005) * 40 + 50 + (i % 13));
    PaintEachIteration(state, *rig.Channel);
    state.SetItemsProcessed(state.iterations() * kAddPoints);
}
BENCHMARK(PaintMillionPointTracePens)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same million points with the X axis zoomed to a hundredth of them:
// the points beside the view cost a test of their X each.
void PaintZoomedMillionPointTrace(benchmark::State& state) {
    TChannelRig rig;
    rig.Channel->SetXAxisTrackingEnabled(false);
    rig.Channel->SetYAxisTrackingEnabled(false);
    for (int i = 0; i < kAddPoints; ++i)
        rig.Channel->AddXY(i * 100.0 / kAddPoints, std::sin(i * 0.0005) * 40 + 50 + (i % 13));
    rig.XAxis->SetMinSpan(50, 1);
    PaintEachIteration(state, *rig.Channel);
    state.SetItemsProcessed(state.iterations() * kAddPoints);
}
BENCHMARK(PaintZoomedMillionPointTrace)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <memory>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "SmokeRun.h"
#include "widgets/plot/FakePlotHost.h"

namespace {

using qv8::plot::TvPlotChannel;
using qv8::plot::TvPlotXAxis;
using qv8::plot::TvPlotYAxis;
using qv8::plot::testing::TFakePlotHost;

// A plot host whose axis events cost nothing, as a plot without handlers.
class TQuietHost : public TFakePlotHost {
public:
    void DoAxisMinChange(qv8::plot::TvPlotAxis*, double, double) override {}
    void DoAxisSpanChange(qv8::plot::TvPlotAxis*, double, double) override {}
    void DoAxisMinSpanChange(qv8::plot::TvPlotAxis*, double, double, double, double) override {}
    void DoAxisMinSpanChangeFinished(qv8::plot::TvPlotAxis*, double, double, double, double) override {}
};

// A million points; 100,000 in the smoke run (SmokeRun.h), still a hundred
// to a pixel column.
const int kPoints = qv8::bench::FullOrSmoke(1'000'000, 100'000);

// A strip chart of the points, X from 0 to 1000, on a 1000 x 600 data area;
// the X axis shows the given range.
struct TStripRig {
    TStripRig(double xMin, double xSpan) {
        XAxis = Host.MakeAxis<TvPlotXAxis>("X-Axis 1");
        XAxis->SetHorizontal(true);
        XAxis->SetMinSpan(xMin, xSpan);
        XAxis->SetDrawRect({0, 600, 1000, 640});
        XAxis->UpdateScaleRect(Host.MeasureCanvas());
        YAxis = Host.MakeAxis<TvPlotYAxis>("Y-Axis 1");
        YAxis->SetMinSpan(0, 100);
        YAxis->SetDrawRect({0, 0, 40, 600});
        YAxis->UpdateScaleRect(Host.MeasureCanvas());
        const auto ignore = [](QObject*) {};
        Channel = std::make_unique<TvPlotChannel>(&Host, ignore, ignore, ignore, ignore);
        Channel->SetXAxisName("X-Axis 1");
        Channel->SetYAxisName("Y-Axis 1");
        Channel->SetXAxisTrackingEnabled(false);
        Channel->SetYAxisTrackingEnabled(false);
        for (int i = 0; i < kPoints; ++i)
            Channel->AddXY(i * (1000.0 / kPoints), std::sin(i * 0.01) * 40 + 50 + (i % 7));
    }
    void Paint(QImage& image) {
        image.fill(Qt::black);
        qv8::TCanvas canvas(image);
        Channel->PrepareDraw(canvas);
        if (Channel->CanDraw()) Channel->Draw(canvas, qv8::clBlack);
        canvas.Release();
    }
    TQuietHost Host;
    std::unique_ptr<TvPlotXAxis> XAxis;
    std::unique_ptr<TvPlotYAxis> YAxis;
    std::unique_ptr<TvPlotChannel> Channel;
};

// The whole million points on screen: argument 1 draws by pixel columns,
// 0 segment by segment.
void PaintWholeStrip(benchmark::State& state) {
    TStripRig rig(0, 1000);
    rig.Channel->SetFastDrawEnabled(state.range(0) == 1);
    QImage image(1000, 600, QImage::Format_RGB32);
    for (auto _ : state) rig.Paint(image);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(PaintWholeStrip)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The whole million points as a step line ("Differential Terminated"):
// a thousand points to each pixel column.
void PaintStepLine(benchmark::State& state) {
    TStripRig rig(0, 1000);
    rig.Channel->SetInterpolationStyle(qv8::plot::ipistDifferentialTerminated);
    QImage image(1000, 600, QImage::Format_RGB32);
    for (auto _ : state) rig.Paint(image);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(PaintStepLine)->Unit(benchmark::kMillisecond);

// The newest 1 % on screen: argument 0 finds it by binary search, 1 scans
// every point (DrawOutOfOrderXValues).
void PaintNewestWindow(benchmark::State& state) {
    TStripRig rig(990, 10);
    rig.Channel->SetDrawOutOfOrderXValues(state.range(0) == 1);
    QImage image(1000, 600, QImage::Format_RGB32);
    for (auto _ : state) rig.Paint(image);
}
BENCHMARK(PaintNewestWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading the interpolated value under a data cursor.
void InterpolatedLookup(benchmark::State& state) {
    TStripRig rig(0, 1000);
    double x = 0;
    for (auto _ : state) {
        double y = 0;
        benchmark::DoNotOptimize(rig.Channel->GetYInterpolated(x, y));
        benchmark::DoNotOptimize(y);
        x = x > 999 ? 0.0005 : x + 0.7771;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InterpolatedLookup);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

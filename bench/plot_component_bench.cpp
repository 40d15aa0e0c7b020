#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "qv8/platform/Bitmap.h"
#include "qv8/widgets/plot/vXYPlot.h"
#include "SmokeRun.h"
#include "widgets/plot/TransferPlotSetup.h"

namespace {

using qv8::TBitmap;
using qv8::bench::FullOrSmoke;
using qv8::plot::TvXYPlot;
using qv8::plot::TvXYPlotChannel;

void PaintOnce(TvXYPlot& plot, TBitmap& page) {
    plot.vPaintTo(page.Canvas());
    benchmark::DoNotOptimize(page.Canvas());
}

// The gate window's plot: a three-point transfer curve and its operating
// point, laid out and painted whole.
void BM_GatePlotFullRepaint(benchmark::State& state) {
    TvXYPlot plot;
    qv8::plot::testing::ConfigureTransferPlot(plot, -100, 100);
    TvXYPlotChannel* curve = plot.GetChannel(0);
    curve->AddXY(-100, -140);
    curve->AddXY(-50, -50);
    curve->AddXY(0, 0);
    plot.GetChannel(1)->AddXY(-25, -25);
    TBitmap page(plot.width(), plot.height());
    for (auto _ : state) PaintOnce(plot, page);
}
BENCHMARK(BM_GatePlotFullRepaint)->Unit(benchmark::kMillisecond);

// A default 500 x 200 plot with four channels of 100k points each (10k in
// the smoke run).
void BM_FourChannelsOf100kPointsRepaint(benchmark::State& state) {
    const int points = FullOrSmoke(100'000, 10'000);
    TvXYPlot plot;
    for (int c = 1; c < 4; ++c) plot.AddChannel();
    for (int c = 0; c < 4; ++c) {
        TvXYPlotChannel* channel = plot.GetChannel(c);
        for (int i = 0; i < points; ++i) channel->AddXY(i, c * 10 + 5 * std::sin(i / 500.0));
    }
    TBitmap page(plot.width(), plot.height());
    for (auto _ : state) PaintOnce(plot, page);
}
BENCHMARK(BM_FourChannelsOf100kPointsRepaint)->Unit(benchmark::kMillisecond);

// A plot that counts the window repaints it asks for.
class TCountingPlot : public TvXYPlot {
public:
    int Requests = 0;

protected:
    void InvalidateWindow() override {
        ++Requests;
        TvXYPlot::InvalidateWindow();
    }
};

// A burst of 10k AddXY: the repaint requests reaching the window, per burst
// and per frame of the burst's duration (at most one per frame when the
// throttle coalesces them; the held change is flushed by the shared timer).
void BM_AddXYBurstRepaintRequests(benchmark::State& state) {
    TCountingPlot plot;
    plot.GetXAxis(0)->SetTrackingEnabled(false);
    plot.GetYAxis(0)->SetTrackingEnabled(false);
    TvXYPlotChannel* channel = plot.GetChannel(0);
    double requests = 0;
    double frames = 0;
    double bursts = 0;
    for (auto _ : state) {
        channel->Clear();
        QCoreApplication::processEvents();
        plot.Requests = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        for (int i = 0; i < 10000; ++i) channel->AddXY(i % 100, i % 37);
        const double milliseconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
        requests += plot.Requests;
        frames += std::ceil(milliseconds * plot.UpdateFrameRate() / 1000.0);
        bursts += 1;
    }
    state.counters["requests_per_burst"] = requests / bursts;
    state.counters["frames_per_burst"] = frames / bursts;
}
BENCHMARK(BM_AddXYBurstRepaintRequests)->Unit(benchmark::kMillisecond);

// A properties file of a plot with four channels and two axes of each
// kind, every property written, loaded into a fresh plot: the property
// lookup by name runs for each of its lines.
void BM_LoadPropertiesFile(benchmark::State& state) {
    TvXYPlot source;
    while (source.ChannelCount() < 4) source.AddChannel();
    source.AddXAxis();
    source.AddYAxis();
    const QString file = QDir::temp().filePath(QStringLiteral("plot_component_bench.txt"));
    source.SavePropertiesToFile(file);
    for (auto _ : state) {
        TvXYPlot target;
        target.LoadPropertiesFromFile(file);
        benchmark::DoNotOptimize(target.ChannelCount());
    }
    QFile::remove(file);
}
BENCHMARK(BM_LoadPropertiesFile)->Unit(benchmark::kMillisecond);

// A plot of many objects of one kind (0: limits, 1: channels): its
// properties written to lines, and those lines loaded into a fresh plot.
// Both must take time in proportion to the number of objects. The smoke run
// writes 1,000 objects.
void AddObjects(TvXYPlot& plot, int kind, int count) {
    plot.BeginUpdate();
    for (int i = 0; i < count; ++i) kind == 0 ? plot.AddLimit() : plot.AddChannel();
    plot.EndUpdate();
}

void BM_SavePropertiesOf10000Objects(benchmark::State& state) {
    TvXYPlot plot;
    AddObjects(plot, static_cast<int>(state.range(0)), FullOrSmoke(10000, 1000));
    for (auto _ : state) benchmark::DoNotOptimize(plot.PropertiesFileLines().size());
}
BENCHMARK(BM_SavePropertiesOf10000Objects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading is measured at the most objects of the kind a file may make
// (256 limits, 1024 channels): a file with more is refused.
void BM_LoadPropertiesOfTheMostObjectsAFileMayMake(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    TvXYPlot source;
    const int held = kind == 0 ? source.LimitCount() : source.ChannelCount();
    AddObjects(source, kind, (kind == 0 ? 256 : 1024) - held);
    const QStringList lines = source.PropertiesFileLines();
    for (auto _ : state) {
        TvXYPlot target;
        target.LoadPropertiesFromLines(lines);
        benchmark::DoNotOptimize(target.ChannelCount());
    }
}
BENCHMARK(BM_LoadPropertiesOfTheMostObjectsAFileMayMake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A text data file of one channel of a million points (X the index, Y
// with fifteen significant digits; 10,000 points in the smoke run), saved
// whole. "kept MiB" is what the process holds in memory after the saves
// beyond what it held before them: the save's working memory must be given
// back.
void BM_SaveDataFileOfAMillionPoints(benchmark::State& state) {
    const int points = FullOrSmoke(1'000'000, 10'000);
    TvXYPlot plot;
    TvXYPlotChannel* channel = plot.GetChannel(0);
    for (int i = 0; i < points; ++i) channel->AddXY(i, 50 + 40 * std::sin(i * 0.0007));
    const QString file = QDir::temp().filePath(QStringLiteral("plot_component_bench_data.txt"));
    const std::size_t before = ResidentBytes();
    for (auto _ : state) plot.SaveDataToFile(file);
    state.counters["kept MiB"] = (static_cast<double>(ResidentBytes()) - static_cast<double>(before)) / (1024.0 * 1024.0);
    state.counters["file MiB"] = static_cast<double>(QFile(file).size()) / (1024.0 * 1024.0);
    QFile::remove(file);
}
BENCHMARK(BM_SaveDataFileOfAMillionPoints)->Unit(benchmark::kMillisecond);

// A plot painted whole with long texts set in code: its title (0), or the
// titles of its channels shown in the legend (1), of the given length;
// with the number of channels given (1). The stored layout holds texts of
// 32,767 characters each and 1 Mi together: a title of 1 Mi characters,
// or 1024 channel titles of 4,000, show what it refuses. The smoke run
// paints the three slowest with a sixteenth of their text: a title of
// 64 Ki characters, 31 channel titles of 2,048 and 64 of 4,000.
void BM_PaintLongTexts(benchmark::State& state) {
    TvXYPlot plot;
    const QString text(static_cast<qsizetype>(state.range(2)), u'W');
    if (state.range(0) == 0) {
        plot.SetTitleText(text);
    } else {
        plot.BeginUpdate();
        while (plot.ChannelCount() < state.range(1)) plot.AddChannel();
        plot.EndUpdate();
        for (int index = 0; index < plot.ChannelCount(); ++index) plot.GetChannel(index)->SetTitleText(text);
    }
    TBitmap page(plot.width(), plot.height());
    for (auto _ : state) PaintOnce(plot, page);
}
BENCHMARK(BM_PaintLongTexts)
    ->Args({0, 1, 300})
    ->Args({0, 1, 32767})
    ->Args({0, 1, FullOrSmoke(1 << 20, 1 << 16)})
    ->Args({1, 31, FullOrSmoke(32767, 2048)})
    ->Args({1, 1024, 900})
    ->Args({1, FullOrSmoke(1024, 64), 4000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/ComponentStream.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/TextFile.h"
#include "qv8/widgets/plot/vPlotTranslation.h"
#include "qv8/widgets/plot/vXYPlot.h"
#include "SmokeRun.h"

// The plot at the sizes a hostile or merely large file or stream brings:
// each case at three or more sizes, so that its growth shows (time in
// proportion to the size is flat per item). The smoke run (SmokeRun.h)
// takes one small size of each: a file past the limit stays past it.
namespace {

using qv8::bench::Sizes;
using qv8::TBitmap;
using qv8::plot::TvPlotTranslationManager;
using qv8::plot::TvXYPlot;

void CountItems(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

QString WriteTranslationFile(const QTemporaryDir& dir, int64_t lineCount) {
    const QString path = dir.filePath("table.txt");
    QStringList lines;
    for (int64_t i = 0; i < lineCount; ++i) lines << QStringLiteral("text %1\treplacement %2").arg(i % 1000).arg(i);
    qv8::SaveTextFileLines(path, lines);
    return path;
}

// Loads the file into an empty table: the message of its refusal, or none.
std::optional<std::string> LoadTranslations(const QString& path) {
    const auto ignore = [](QObject*) {};
    TvPlotTranslationManager table(ignore, ignore);
    try {
        table.LoadFromFile(path);
    } catch (const qv8::Exception& error) {
        return error.Message().toStdString();
    }
    benchmark::DoNotOptimize(table.Count());
    return std::nullopt;
}

// A translation table file of n lines, loaded into an empty table, up to
// the largest table that loads.
void BM_LoadTranslations(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteTranslationFile(dir, state.range(0));
    for (auto _ : state)
        if (const std::optional<std::string> refusal = LoadTranslations(path)) {
            state.SkipWithError(refusal->c_str());
            break;
        }
    CountItems(state);
}
BENCHMARK(BM_LoadTranslations)
    ->ArgsProduct({Sizes({1000, 10000, TvPlotTranslationManager::kMaxCount}, {1000})})
    ->Unit(benchmark::kMillisecond);

// A file of n lines, more than a table holds, refused by the load.
void BM_RefuseTranslationsPastTheLimit(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteTranslationFile(dir, state.range(0));
    for (auto _ : state)
        if (!LoadTranslations(path)) {
            state.SkipWithError("a file past the limit loaded");
            break;
        }
    CountItems(state);
}
BENCHMARK(BM_RefuseTranslationsPastTheLimit)
    ->ArgsProduct({Sizes({TvPlotTranslationManager::kMaxCount + 1, 300000, 1000000},
                         {TvPlotTranslationManager::kMaxCount + 1})})
    ->Unit(benchmark::kMillisecond);

// A small properties file loaded over a plot of n channels: the load
// removes every channel first.
void BM_ReloadPropertiesOverChannels(benchmark::State& state) {
    TvXYPlot source;
    const QStringList file = source.PropertiesFileLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TvXYPlot>();
        for (int64_t i = 1; i < state.range(0); ++i) plot->AddChannel();
        state.ResumeTiming();
        plot->LoadPropertiesFromLines(file);
        benchmark::DoNotOptimize(plot->ChannelCount());
        state.PauseTiming();
        plot.reset();
        state.ResumeTiming();
    }
    CountItems(state);
}
BENCHMARK(BM_ReloadPropertiesOverChannels)
    ->ArgsProduct({Sizes({3000, 10000, 30000}, {300})})
    ->Unit(benchmark::kMillisecond);

// A plot of n annotations destroyed.
void BM_DestroyPlotWithAnnotations(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<TvXYPlot>();
        for (int64_t i = 0; i < state.range(0); ++i) plot->AddAnnotation();
        state.ResumeTiming();
        plot.reset();
    }
    CountItems(state);
}
BENCHMARK(BM_DestroyPlotWithAnnotations)
    ->ArgsProduct({Sizes({10000, 30000, 100000}, {1000})})
    ->Unit(benchmark::kMillisecond);

// One paint of a plot of n X axes, each with reference names that name no
// axis (the default "<None>"), so every layout looks them up again.
void BM_PaintPlotWithXAxes(benchmark::State& state) {
    TvXYPlot plot;
    plot.SetBounds(0, 0, 1000, 600);
    // Made as a properties file makes them: the layout placed once at the end.
    plot.DisableLayoutManager();
    for (int64_t i = 1; i < state.range(0); ++i) plot.AddXAxis();
    plot.EnableLayoutManager();
    TBitmap page(plot.width(), plot.height());
    for (auto _ : state) {
        plot.vPaintTo(page.Canvas());
        benchmark::DoNotOptimize(page.Canvas());
    }
    CountItems(state);
}
BENCHMARK(BM_PaintPlotWithXAxes)->ArgsProduct({Sizes({3000, 10000, 30000}, {300})})->Unit(benchmark::kMillisecond);

// A stored window layout of n channels that carry no name, read into a
// fresh plot: each takes the least used colour, which the read must find
// without counting every channel's colour again (n is at most 1024, the
// most a stored plot holds).
void BM_ReadStoredLayoutOfChannels(benchmark::State& state) {
    QByteArray stream("TPF0\x08TvXYPlot\x00\x0E" "ChannelManager\x0E", 30);
    stream += QByteArray("\x01\x00", 2).repeated(static_cast<qsizetype>(state.range(0)));
    stream += QByteArray(3, '\0');
    for (auto _ : state) {
        TvXYPlot plot;
        qv8::ReadComponentStream(stream, plot);
        benchmark::DoNotOptimize(plot.ChannelCount());
    }
    CountItems(state);
}
BENCHMARK(BM_ReadStoredLayoutOfChannels)->ArgsProduct({Sizes({256, 512, 1024}, {256})})->Unit(benchmark::kMillisecond);

}  // namespace

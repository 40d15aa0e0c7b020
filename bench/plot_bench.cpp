/*
 * Times an LED control and two picture encoders with Google Benchmark. The burst case floods one
 * LED with colour changes, then turns the event loop until no repaint is pending, and reports its
 * own averages. Two cases carry an LED's properties into a second LED, one through a file and one
 * through lines in memory, so their difference shows the cost of the disk. The export cases encode
 * the same generated picture.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "qv8/platform/Clock.h"
#include "qv8/widgets/plot/base/vComponent.h"
#include "qv8/widgets/plot/base/vImageExport.h"
#include "qv8/widgets/plot/base/vPropertiesText.h"
#include "qv8/widgets/plot/controls/vLed.h"
#include "SmokeRun.h"

namespace {

using namespace qv8;
using namespace qv8::plot;

// An LED that counts the repaints reaching its window and notes when the
// last requested state was painted.
class TCountingLed : public TvLedRectangle {
public:
    int Repaints = 0;

protected:
    // Doesn't call the base method, so a request is counted without a window being involved.
    void InvalidateWindow() override { ++Repaints; }
};

// 1,000 change requests in a burst under a 60 frames-a-second throttle:
// how many repaints reach the window, and how long the final state waits
// for the shared timer. Twenty bursts, one in the smoke run (SmokeRun.h).
void BM_ChangeBurst(benchmark::State& state) {
    TCountingLed led;
    led.SetAutoFrameRate(true);
    double repaints = 0;
    double latency = 0;
    for (auto _ : state) {
        led.Repaints = 0;
        // Neighbouring values differ, so each call after the first is a real change; the burst
        // ends at 999 and the next one starts again from 0.
        for (int i = 0; i < 1000; ++i) led.SetActiveColor(static_cast<TColor>(i));
        // The clock starts after the last request, so latency covers only the wait for the held
        // repaint.
        const double requested = MonotonicMilliseconds();
        while (led.NeedsRepaint()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        latency += MonotonicMilliseconds() - requested;
        repaints += led.Repaints;
    }
    // Sums are divided by the bursts run: 60 repaints over 20 bursts report 3.
    state.counters["repaints"] = benchmark::Counter(repaints / static_cast<double>(state.iterations()));
    state.counters["final_latency_ms"] = benchmark::Counter(latency / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ChangeBurst)->Unit(benchmark::kMillisecond)->Iterations(bench::FullOrSmoke(20, 1));

void BM_LedPropertiesSaveLoad(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("led.txt");
    TvLedRectangle led;
    led.SetActiveColor(clYellow);
    led.SetCenterLabelText("COMP");
    TvLedRectangle copy;
    for (auto _ : state) {
        led.SavePropertiesToFile(path);
        copy.LoadPropertiesFromFile(path);
    }
}
BENCHMARK(BM_LedPropertiesSaveLoad)->Unit(benchmark::kMicrosecond);

void BM_LedPropertiesToStrings(benchmark::State& state) {
    TvLedRectangle led;
    TvLedRectangle copy;
    for (auto _ : state) {
        QStringList lines = ComponentPropertyLines(led);
        LoadPropertiesFromStrings(&copy, QString(), lines);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LedPropertiesToStrings)->Unit(benchmark::kMicrosecond);

// The pattern repeats every 256 pixels; x = 300, y = 5 gives red 44, green 5, blue 41.
QImage FullHdPicture() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return image;
}

void BM_ExportPngLevel9(benchmark::State& state) {
    const QImage image = FullHdPicture();
    for (auto _ : state) benchmark::DoNotOptimize(EncodePNG(image, 9));
}
BENCHMARK(BM_ExportPngLevel9)->Unit(benchmark::kMillisecond);

void BM_ExportJpeg(benchmark::State& state) {
    const QImage image = FullHdPicture();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeJPEG(image, 85, false));
}
BENCHMARK(BM_ExportJpeg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform when constructed; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

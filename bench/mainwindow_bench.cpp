// The main window: start-up to a shown window, a full resize, and the
// resident memory after start-up.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>


#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "mainwindow/TfmMain.h"

namespace {

// Resident memory of this process in MB, from /proc.
double ResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// From nothing to the main window shown and painted once.
void StartUpToShownWindow(benchmark::State& state) {
    for (auto _ : state) {
        qv8::TfmMain window;
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// One resize from the design size to 1300 x 800: laid out, and painted by
// the event loop as on screen.
void ResizeDesignTo1300x800(benchmark::State& state) {
    qv8::TfmMain window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        window.resize(qv8::TfmMain::kDesignWidth, qv8::TfmMain::kDesignHeight);
        QApplication::processEvents();
        state.ResumeTiming();
        window.resize(1300, 800);
        QApplication::processEvents();
    }
}
BENCHMARK(ResizeDesignTo1300x800)->Unit(benchmark::kMillisecond)->Iterations(20);

// One full refresh of every page from the model, curves included, as after
// a preset file or a connect.
void RefreshAllControls(benchmark::State& state) {
    qv8::TfmMain window;
    window.show();
    QApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        flip = !flip;
        window.UnitControl().SetHighPass(0, qv8::BandSlot{0, static_cast<std::uint16_t>(flip ? 60 : 90), 0, 10});
        state.ResumeTiming();
        window.SetNoSend(true);
        window.RefreshAllControls();
        window.SetNoSend(false);
    }
}
BENCHMARK(RefreshAllControls)->Unit(benchmark::kMillisecond)->Iterations(50);

// One cut curve computed into its page's calculator, summed and drawn onto
// the curve view's page.
void CutCurveComputedAndDrawn(benchmark::State& state) {
    qv8::TfmMain window;
    auto* view = window.ControlAs<qv8::LMyFFTDraw>(QStringLiteral("fftDrawOut3"));
    int slope = 0;
    for (auto _ : state) {
        slope = slope % 10 + 1;
        window.ComputeCutCurve(0, slope, 1000.0, qv8::Plot::kLowCutSlot, 4);
        window.PlotAt(4).DrawSum(4);
        view->UpdateCurvePage();
    }
}
BENCHMARK(CutCurveComputedAndDrawn)->Unit(benchmark::kMicrosecond);

// The process's resident memory with one main window shown.
void ResidentMemoryAfterStartUp(benchmark::State& state) {
    qv8::TfmMain window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) benchmark::DoNotOptimize(window.isVisible());
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(ResidentMemoryAfterStartUp)->Iterations(1);

}  // namespace

// The application object lives in main(), so it ends before the program's
// static objects do.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

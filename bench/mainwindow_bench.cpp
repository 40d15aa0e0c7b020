// The main window: start-up to a shown window, a full resize, and the
// resident memory after start-up. The cases repeated a fixed number of
// times run once in the smoke run (SmokeRun.h), or twice where they take
// turns between two states.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <fstream>
#include <optional>

#include "controls/LMyFFTDraw.h"
#include "controls/Plot.h"
#include "mainwindow/FileDialogRunner.h"
#include "mainwindow/TfmMain.h"
#include "protocol/LUnitControl.h"
#include "protocol/PresetFiles.h"
#include "SmokeRun.h"

namespace {

using qv8::bench::FullOrSmoke;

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
BENCHMARK(StartUpToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(FullOrSmoke(10, 1));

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
BENCHMARK(ResizeDesignTo1300x800)->Unit(benchmark::kMillisecond)->Iterations(FullOrSmoke(20, 1));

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
BENCHMARK(RefreshAllControls)->Unit(benchmark::kMillisecond)->Iterations(FullOrSmoke(50, 2));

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

// Answers every file dialog at once with the path it holds.
class FixedFileDialog : public qv8::FileDialogRunner {
public:
    QString path;
    void Run(const qv8::FileDialogRequest&, Answer answer) override { answer(path); }
};

// A preset file of the default settings with a hand of edits on every page:
// bands, cut filters, levels, echo layout and bypass marks.
void WritePresetFile(const QString& path, bool variant) {
    qv8::LUnitControl model;
    const auto step = static_cast<std::uint16_t>(variant ? 40 : 0);
    for (int channel = 0; channel < 6; ++channel) {
        for (int band = 0; band < 5; ++band) {
            const auto freq = static_cast<std::uint16_t>(60 + 40 * band + step);
            model.SetPeqBand(channel, band, qv8::BandSlot{static_cast<std::uint16_t>(90 + 10 * band + step / 2), freq,
                                                          static_cast<std::uint8_t>(20 + band * 5), 0},
                             false);
        }
        model.SetGain(channel, static_cast<std::uint16_t>(30 + step / 2 + channel), 0);
    }
    model.SetHighPass(3, qv8::BandSlot{0, static_cast<std::uint16_t>(variant ? 50 : 80), 0,
                                       static_cast<std::uint8_t>(variant ? 3 : 8)});
    model.SetLowPass(4, qv8::BandSlot{0, static_cast<std::uint16_t>(variant ? 250 : 220), 0,
                                      static_cast<std::uint8_t>(variant ? 5 : 10)});
    model.SetEchoStereo(variant ? 1 : 0);
    model.SetEchoGain(variant ? 60 : 20);
    const qv8::Bytes bytes = qv8::EncodePresetFile(model);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A preset file opened from the File menu (the dialog answered at once),
// from the click to the last control repainted by the event loop. Two files
// take turns, so every open changes the pages.
void PresetFileOpenedAndRepainted(benchmark::State& state) {
    QTemporaryDir dir;
    const std::array<QString, 2> paths{dir.filePath(QStringLiteral("a.prs")), dir.filePath(QStringLiteral("b.prs"))};
    WritePresetFile(paths[0], false);
    WritePresetFile(paths[1], true);
    FixedFileDialog dialog;
    qv8::TfmMain window;
    window.SetFileDialogRunner(&dialog);
    window.show();
    QApplication::processEvents();
    auto* open = window.ControlAs<QAction>(QStringLiteral("Open"));
    int turn = 0;
    for (auto _ : state) {
        dialog.path = paths[static_cast<std::size_t>(turn++ % 2)];
        open->trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(PresetFileOpenedAndRepainted)->Unit(benchmark::kMillisecond)->Iterations(FullOrSmoke(50, 2));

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

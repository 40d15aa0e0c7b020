#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "qv8/platform/Bitmap.h"
#include "qv8/widgets/plot/editor/vPlotEditor.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace {

using qv8::TBitmap;
using qv8::plot::TvComponentEditorEdit;
using qv8::plot::TvPlotEditorArea;
using qv8::plot::TvPlotEditorForm;
using qv8::plot::TvXYPlot;

// A plot with 8 channels and 4 axes (two X, two Y), 100 points each.
void FillPlot(TvXYPlot& plot) {
    plot.resize(500, 300);
    plot.AddXAxis();
    plot.AddYAxis();
    while (plot.Master().ChannelManager()->Count() < 8) plot.AddChannel();
    for (int c = 0; c < 8; ++c)
        for (int i = 0; i < 100; ++i) plot.GetChannel(c)->AddXY(i, (i * (c + 1)) % 97);
}

void FreeEditor(TvXYPlot& plot) {
    plot.Master().FreeEditorForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A filled plot whose editor, once opened, is freed with the rig.
struct TEditedPlot {
    TEditedPlot() { FillPlot(Plot); }
    ~TEditedPlot() { FreeEditor(Plot); }
    TvPlotEditorForm& OpenEditor() {
        Plot.EditProperties();
        return *Plot.Master().EditorForm();
    }
    TvXYPlot Plot;
};

// Opening the editor: the form built, every list filled and every page
// refreshed, the general page loaded, the window shown.
void BM_OpenEditor(benchmark::State& state) {
    TvXYPlot plot;
    FillPlot(plot);
    for (auto _ : state) {
        plot.EditProperties();
        benchmark::DoNotOptimize(plot.Master().EditorForm());
        state.PauseTiming();
        FreeEditor(plot);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

// One committed change on the channel page: written into the channel, the
// pages refreshed, and the plot painted again. The title alternates, so
// every commit writes.
void BM_CommittedChangeToRepaint(benchmark::State& state) {
    TEditedPlot edited;
    TvPlotEditorForm& form = edited.OpenEditor();
    auto* title = qobject_cast<TvComponentEditorEdit*>(
        form.AreaPages(TvPlotEditorArea::Channel)->Widget(QStringLiteral("ChannelTitleTextEdit")));
    TBitmap page(edited.Plot.width(), edited.Plot.height());
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        title->SetAsString(odd ? QStringLiteral("Odd") : QStringLiteral("Even"));
        form.ChannelChange();
        edited.Plot.vPaintTo(page.Canvas());
        benchmark::DoNotOptimize(page.Canvas());
    }
}
BENCHMARK(BM_CommittedChangeToRepaint)->Unit(benchmark::kMillisecond);

// A properties file loaded while the editor is open: every object made
// anew, the lists following, and each page shown again.
void BM_LoadPropertiesWithEditorOpen(benchmark::State& state) {
    TEditedPlot edited;
    edited.Plot.SetOptionSaveAllProperties(true);
    const QStringList file = edited.Plot.PropertiesFileLines();
    TvPlotEditorForm& form = edited.OpenEditor();
    for (auto _ : state) {
        edited.Plot.LoadPropertiesFromLines(file);
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_LoadPropertiesWithEditorOpen)->Unit(benchmark::kMillisecond);

// A commit that writes nothing (an entry picked again) followed by the
// kind's list clicked: what the editor refreshes when little changed.
void BM_UnchangedCommitAndListClick(benchmark::State& state) {
    TEditedPlot edited;
    TvPlotEditorForm& form = edited.OpenEditor();
    for (auto _ : state) {
        form.ChannelChange();
        form.ListBoxClick(TvPlotEditorArea::Channel);
    }
}
BENCHMARK(BM_UnchangedCommitAndListClick)->Unit(benchmark::kMillisecond);

}  // namespace

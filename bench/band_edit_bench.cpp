// Dragging a band on a curve view: one move (panel row, model store, send)
// and the one coalesced redraw that follows a burst of moves.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "controls/LMyFFTDraw.h"
#include "controls/TMyPEQGain.h"
#include "mainwindow/TfmMain.h"
#include "protocol/Scales.h"

namespace {

using qv8::LMyFFTDraw;
using qv8::TfmMain;
using qv8::TMyPEQGain;

constexpr int kPage = 3;  // the centre page: 1030 x 231 view

struct DragRig {
    TfmMain window;
    LMyFFTDraw* view = window.ControlAs<LMyFFTDraw>(QStringLiteral("fftDrawOut2"));
    TMyPEQGain* panel = window.ControlAs<TMyPEQGain>(QStringLiteral("peqPeqOut2"));
    QPoint grab;

    DragRig() {
        window.show();
        QApplication::processEvents();
        panel->SetNowIndex(0);
        panel->SetEqParamValue(0, 1000.0, 16, 6.0, 0, false);
        view->SetParameterDisplay(true);
        grab = view->GetBlockPos(0) + QPoint(view->CurvePage().DestRect.Left, view->CurvePage().DestRect.Top);
        window.fftDrawInAMouseDown(view, qv8::TMouseButton::mbLeft, {}, grab.x(), grab.y());
    }
    ~DragRig() { window.fftDrawInAMouseUp(view, qv8::TMouseButton::mbLeft, {}, 0, 0); }
};

void DragMove(benchmark::State& state) {
    DragRig rig;
    if (rig.window.DragHandle() != 0) state.SkipWithError("the press missed the band's handle");
    int i = 0;
    for (auto _ : state) {
        ++i;
        rig.window.fftDrawInAMouseMove(rig.view, {}, rig.grab.x() + i % 200 - 100, rig.grab.y() + i % 40 - 20);
    }
    QApplication::processEvents();
}
BENCHMARK(DragMove)->Unit(benchmark::kMicrosecond);

// The timer's redraw of the dragged band: sliders, band response, handle,
// read-out and fill, sum, and the copy of the curve page to the view.
void CoalescedRedraw(benchmark::State& state) {
    DragRig rig;
    qv8::BandDragEdit edit;
    edit.page = kPage;
    edit.band = 0;
    edit.q = 1.0F;
    int i = 0;
    for (auto _ : state) {
        ++i;
        edit.hz = static_cast<float>(qv8::FreqIndexToHz(100 + i % 100));
        edit.gainDb = (i % 200 - 100) / 10.0;
        rig.window.tmMouseEqCurveTimer(edit);
    }
}
BENCHMARK(CoalescedRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Times painting of the value controls by rendering them straight into a QImage, without showing a
 * window. Set-up comes before each loop, so only the changes and painting inside it count. The
 * widgets need a QApplication first, and there is no main here, so the program must be linked with
 * one that makes it.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"
#include "qv8/widgets/gdiplus/RoundControls.h"
#include "qv8/widgets/gdiplus/TrackBarThumbPictures.h"

// The value controls' hot paths: a slider moved and repainted (all 94 move
// on a refresh of the editor), a window of rounded value boxes painted, the
// progress bar's blocks, and tick marks over a huge range.
namespace {

using namespace qv8;
using namespace qv8::gdiplus;

void BM_TrackBarSetPositionAndRepaint(benchmark::State& state) {
    TGpTrackBar bar;
    bar.SetOrientation(TTrackBarOrientation::trVertical);
    bar.resize(26, 161);
    bar.Slider().SetSize(3);
    bar.Slider().SetBorderColor(clMedGray);
    bar.TickMark().SetStyle(TTickStyle::tsNone);
    LoadStockThumbPictures(bar.Thumb(), TTrackBarOrientation::trVertical, true);
    bar.Loaded();
    bar.SetMin(-80);
    bar.SetMax(40);
    QImage image(bar.size(), QImage::Format_RGB32);
    int value = 0;
    for (auto _ : state) {
        bar.SetPosition(value);
        // Steps through -80 to 40 and wraps, so each pass asks for a position other than the last
        // one.
        value = value == 40 ? -80 : value + 1;
        // render paints at once, where an update would wait for the event loop.
        bar.render(&image);
    }
}
BENCHMARK(BM_TrackBarSetPositionAndRepaint);

void BM_RoundEditWindowPaint(benchmark::State& state) {
    QWidget window;
    window.resize(15 * 62, 7 * 30);
    // Declared after window, so the boxes are destroyed first and leave their parent; the other
    // way round, both would delete them.
    std::vector<std::unique_ptr<TRoundEdit>> boxes;
    for (int i = 0; i < 105; ++i) {
        auto box = std::make_unique<TRoundEdit>(&window);
        box->SetRounding(6);
        box->SetBorderColor(clHighlightText);
        box->SetColor(0xFFFFDF);
        box->SetAlignment(TAlignment::taCenter);
        // Fifteen columns and seven rows of 62 x 30 cells: box 104 lands in column 14, row 6, at
        // (868, 180).
        box->SetBounds((i % 15) * 62, (i / 15) * 30, 58, 24);
        box->SetText(QStringLiteral("+0.0dB"));
        boxes.push_back(std::move(box));
    }
    QImage image(window.size(), QImage::Format_RGB32);
    for (auto _ : state) window.render(&image);
}
BENCHMARK(BM_RoundEditWindowPaint)->Unit(benchmark::kMillisecond);

void BM_ProgressBarBlocks(benchmark::State& state) {
    TGaugeSettings settings;
    settings.ShowPosition = false;
    settings.Percentage = static_cast<int>(state.range(0));
    QImage image(431, 41, QImage::Format_RGB32);
    for (auto _ : state) {
        // A new canvas on the same image each pass, so its set-up is timed too.
        TCanvas canvas(image);
        RenderGauge(canvas, Rect(0, 0, 431, 41), settings);
    }
}
BENCHMARK(BM_ProgressBarBlocks)->Arg(50)->Arg(100);

// The argument turns the tick texts on (1) or off (0). With a maximum of 1000000 on a bar 400
// pixels wide, the values far outnumber the pixels.
void BM_TrackBarTicksOverAMillion(benchmark::State& state) {
    TGpTrackBar bar;
    bar.resize(400, 60);
    bar.TickMark().SetStyle(TTickStyle::tsAuto);
    bar.TickMark().SetShowText(state.range(0) != 0);
    bar.SetMax(1000000);
    bar.Loaded();
    QImage image(bar.size(), QImage::Format_RGB32);
    for (auto _ : state) bar.render(&image);
}
BENCHMARK(BM_TrackBarTicksOverAMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

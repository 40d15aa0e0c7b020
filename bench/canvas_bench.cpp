// The canvas's shapes on surfaces of pixel ratio 1 and 2: a plot's round
// markers, many small thin-pen ellipses, and a control's few large shapes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>

#include "qv8/platform/Canvas.h"

namespace {

// The surface of 800 x 600 points at the ratio (the benchmark argument in
// tenths), cleared, with a canvas on its painter.
class TDenseSurface {
public:
    explicit TDenseSurface(qreal ratio)
        : FImage(static_cast<int>(std::ceil(800 * ratio)), static_cast<int>(std::ceil(600 * ratio)),
                 QImage::Format_RGB32) {
        FImage.setDevicePixelRatio(ratio);
        FImage.fill(Qt::white);
        FPainter.begin(&FImage);
    }
    qv8::TCanvas& Canvas() { return FCanvas; }

private:
    QImage FImage;
    QPainter FPainter;
    qv8::TCanvas FCanvas{FPainter};
};

qreal RatioOf(const benchmark::State& state) { return static_cast<qreal>(state.range(0)) / 10; }

// 1000 filled markers of 9 x 9 points with a thin outline.
void ThousandRoundMarkers(benchmark::State& state) {
    TDenseSurface surface(RatioOf(state));
    qv8::TCanvas& canvas = surface.Canvas();
    canvas.Pen().SetColor(qv8::clNavy);
    canvas.Brush().SetColor(qv8::clYellow);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int x = (i * 37) % 790;
            const int y = (i * 53) % 590;
            canvas.Ellipse(x, y, x + 9, y + 9);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandRoundMarkers)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// A control's large shapes: an ellipse and a five-pointed star over most of
// the surface.
void LargeShapes(benchmark::State& state) {
    TDenseSurface surface(RatioOf(state));
    qv8::TCanvas& canvas = surface.Canvas();
    canvas.Pen().SetColor(qv8::clNavy);
    canvas.Brush().SetColor(qv8::clYellow);
    const std::array<QPoint, 5> star = {QPoint(400, 20), QPoint(640, 580), QPoint(60, 200), QPoint(740, 200),
                                        QPoint(160, 580)};
    for (auto _ : state) {
        canvas.Ellipse(10, 10, 790, 590);
        canvas.Polygon(star);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LargeShapes)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <QImage>
#include <QMetaEnum>

#include "platform/Canvas.h"
#include "widgets/panels/PbGraphics.h"

namespace {

using qv8::TGradientDirection;

// The gradient fill of a window-sized rectangle, per direction (the benchmark
// argument is the direction's value).
void GradientFill1000x700(benchmark::State& state) {
    const auto direction = static_cast<TGradientDirection>(state.range(0));
    QImage image(1000, 700, QImage::Format_RGB32);
    qv8::TCanvas canvas(image);
    for (auto _ : state) {
        qv8::FillGradientRect(canvas, qv8::Rect(0, 0, 1000, 700), direction, qv8::RGB(227, 239, 255),
                              qv8::RGB(87, 127, 191), 1);
        benchmark::ClobberMemory();
    }
    state.SetLabel(QMetaEnum::fromType<TGradientDirection>().valueToKey(static_cast<int>(direction)));
}
BENCHMARK(GradientFill1000x700)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace

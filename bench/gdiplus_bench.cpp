/*
 * Times the drawing classes of the GDI+ layer on in-memory QImage surfaces, so no window takes
 * part. Inputs that stay the same are made before the loop, while the TGPGraphics is made anew in
 * each pass and counts towards the time. The surface is kept from pass to pass without being
 * cleared, so translucent pixels blend over those of the pass before. Handing the surface's bits
 * to DoNotOptimize keeps the drawing from being dropped as unused.
 */
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "qv8/widgets/gdiplus/GdipObjects.h"

// The GDI+ layer's hot paths: decoding and drawing a picture of the
// splash's size from its PNG bytes, the software path-gradient shadow of a
// large fill, the antialiased rounded body of a rounded edit box, and a
// large picture drawn small with and without recolouring.
namespace {

using namespace qv8::gdiplus;

// Runs before the timed loop, so the encoding is not measured. The gradient runs along the
// diagonal, so the PNG holds varied pixels and not one flat colour.
QByteArray PngBytes(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(20, 40, 200, 255));
    gradient.setColorAt(1, QColor(250, 200, 30, 128));
    painter.fillRect(picture.rect(), gradient);
    // The painter must let go of the picture before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Four quarter arcs, clockwise from the top left; AddArc joins each to the last with a straight
// edge and CloseFigure adds the left one. Both w and h must be at least 2 * radius or the corner
// boxes overlap. For 57 x 23 with radius 6, d is 12 and the top right box starts at x 45.
void RoundedPath(TGPGraphicsPath& path, float x, float y, float w, float h, float radius) {
    const float d = 2 * radius;
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

void BM_DecodeAndDrawPng623x657(benchmark::State& state) {
    const QByteArray bytes = PngBytes(623, 657);
    QImage surface(623, 657, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Built inside the loop so that decoding is part of every pass; the target has the
        // picture's own size, so nothing is scaled.
        const TGPImage image(bytes);
        TGPGraphics graphics(surface);
        graphics.DrawImageRect(&image, 0, 0, 623, 657);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_DecodeAndDrawPng623x657)->Unit(benchmark::kMillisecond);

void BM_PathGradientShadow620x350(benchmark::State& state) {
    QImage surface(620, 350, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TGPGraphics graphics(surface);
        TGPGraphicsPath path;
        RoundedPath(path, 0, 0, 620, 350, 10);
        TGPPathGradientBrush brush(&path);
        const ARGB colors[] = {0x00000000u, ComposeArgb(180, 128, 128, 128), ComposeArgb(180, 128, 128, 128)};
        // Position 0 is the path's edge and 1 its centre: the colour goes from clear to grey of
        // alpha 180 over the first tenth, then stays flat.
        const float positions[] = {0.f, 0.1f, 1.f};
        brush.SetInterpolationColors(colors, positions, 3);
        graphics.FillPath(&brush, &path);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_PathGradientShadow620x350)->Unit(benchmark::kMillisecond);

void BM_AntialiasedRoundedFill58x24(benchmark::State& state) {
    QImage surface(58, 24, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TGPGraphics graphics(surface);
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPGraphicsPath path;
        // One less than the surface each way, which leaves the outline's pen room at the right and
        // bottom.
        RoundedPath(path, 0, 0, 57, 23, 6);
        const TGPSolidBrush brush(ComposeArgb(255, 255, 255, 255));
        graphics.FillPath(&brush, &path);
        const TGPPen pen(ComposeArgb(255, 128, 128, 128), 1);
        graphics.DrawPath(&pen, &path);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_AntialiasedRoundedFill58x24)->Unit(benchmark::kMicrosecond);

// A 2000 x 2000 picture drawn at 16 x 16, plainly (state.range(0) 0) and
// through a colour matrix (1): the matrix recolours only what is drawn, so
// both cost about the same.
void BM_Draw2000x2000At16x16(benchmark::State& state) {
    TGPBitmap picture(2000, 2000);
    picture.MutableImage().fill(QColor(20, 120, 220));
    ColorMatrix swap;
    // Swaps red and blue and keeps green and alpha: (20, 120, 220) becomes (220, 120, 20).
    swap.m[0][2] = swap.m[1][1] = swap.m[2][0] = swap.m[3][3] = swap.m[4][4] = 1;
    TGPImageAttributes attributes;
    if (state.range(0) != 0) attributes.SetColorMatrix(&swap);
    QImage surface(16, 16, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TGPGraphics graphics(surface);
        graphics.DrawImage(&picture, TGPRectF{0, 0, 16, 16}, 0, 0, 2000, 2000, UnitPixel, &attributes);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_Draw2000x2000At16x16)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "qv8/widgets/gdiplus/GDIPFill.h"

namespace {

void BM_Fill620x350WithShadow(benchmark::State& state) {
    QImage surface(620, 350, QImage::Format_ARGB32_Premultiplied);
    qv8::gdiplus::TGDIPFill fill;
    fill.SetColor(qv8::clWhite);
    fill.SetColorTo(0xFFCC99);
    fill.SetRounding(8);
    fill.SetBorderColor(qv8::clGray);
    fill.SetShadowOffset(5);
    for (auto _ : state) {
        // Found without its namespace because both unnamed namespaces here are one, so the using
        // directive above still holds.
        TGPGraphics graphics(surface);
        fill.Fill(&graphics, TGPRectF{0, 0, 620, 350});
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_Fill620x350WithShadow)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Paints a two-colour gradient as solid strips across the rectangle. Both end colours are resolved
 * to plain RGB first, because the interpolation works on their separate bytes.
 */
#include "qv8/platform/GradientFill.h"

#include <QPainter>

namespace qv8 {

namespace {

int Channel(TColor first, TColor second, int shift, int line, int lines) {
    const int a = static_cast<int>((first >> shift) & 0xFF);
    const int b = static_cast<int>((second >> shift) & 0xFF);
    return a + (b - a) * line / lines;
}

TColor LineColor(TColor first, TColor second, int line, int lines) {
    return RGB(static_cast<std::uint8_t>(Channel(first, second, 0, line, lines)),
               static_cast<std::uint8_t>(Channel(first, second, 8, line, lines)),
               static_cast<std::uint8_t>(Channel(first, second, 16, line, lines)));
}

}  // namespace

void GradientFillRect(TCanvas& canvas, const TRect& rect, TColor first, TColor second, TGradientFillMode mode) {
    if (rect.IsEmpty()) return;
    const TColor from = ColorToRGB(first);
    const TColor to = ColorToRGB(second);
    const bool vertical = mode == TGradientFillMode::GRADIENT_FILL_RECT_V;
    const int lines = vertical ? rect.Height() : rect.Width();
    QPainter& painter = canvas.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Neighbouring lines of one colour are filled together.
    int runStart = 0;
    TColor runColor = LineColor(from, to, 0, lines);
    for (int line = 1; line <= lines; ++line) {
        const bool end = line == lines;
        const TColor color = end ? runColor : LineColor(from, to, line, lines);
        if (!end && color == runColor) continue;
        const QRect run = vertical ? QRect(rect.Left, rect.Top + runStart, rect.Width(), line - runStart)
                                   : QRect(rect.Left + runStart, rect.Top, line - runStart, rect.Height());
        painter.fillRect(run, ToQColor(runColor));
        runStart = line;
        runColor = color;
    }
}

}  // namespace qv8

#pragma once

#include <QPainter>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

// The dotted focus rectangle: every other pixel of the outline (those whose
// x + y is even) inverted, so drawing it twice removes it.
inline void DrawFocusRect(TCanvas& canvas, const TRect& rect) {
    if (rect.IsEmpty()) return;
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A dot is a square of the canvas, so it covers a point on a denser
    // surface too.
    const auto dot = [&painter](int x, int y) {
        if (((x + y) & 1) == 0) painter.fillRect(QRect(x, y, 1, 1), Qt::white);
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        dot(x, rect.Top);
        if (rect.Bottom - 1 > rect.Top) dot(x, rect.Bottom - 1);
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        dot(rect.Left, y);
        if (rect.Right - 1 > rect.Left) dot(rect.Right - 1, y);
    }
    painter.restore();
}

}  // namespace qv8

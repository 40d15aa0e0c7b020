#pragma once

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

// Which way the two-colour fill runs: left to right, or top to bottom.
enum class TGradientFillMode { GRADIENT_FILL_RECT_H, GRADIENT_FILL_RECT_V };

// The classic two-colour linear gradient fill: the first colour lies on the
// rectangle's left (or top) edge and the second on its right (or bottom)
// edge, which is just outside the rectangle, so line i of n gets
// first + (second - first) * i / n per channel, truncated. Copies whatever
// the canvas's modes are.
void GradientFillRect(TCanvas& canvas, const TRect& rect, TColor first, TColor second, TGradientFillMode mode);

}  // namespace qv8

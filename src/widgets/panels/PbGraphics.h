#pragma once

#include <cstdint>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"
#include "qv8/platform/ParentBackground.h"
#include "qv8/platform/TransparentBitmap.h"
#include "qv8/widgets/panels/PbCommon.h"

namespace qv8 {

// Two-colour gradients. Steps sets the least number of lines one band of
// equal colour spans; the library's controls pass 1 (a new band wherever the
// colour changes). The "End" styles run from start at the top (or left) to
// stop at the bottom (or right); the "Center" and "Box" styles have stop in
// the middle and start at the edges; the diagonals run from start at the
// bottom-left (up) or top-left (down) corner to stop at the opposite one.
void FillGradientRect(TCanvas& canvas, TRect rect, TGradientDirection direction, TColor startColor, TColor stopColor,
                      std::uint8_t steps);
// The off-screen path of FillGradientRect: the gradient is composed in a
// bitmap and copied onto the canvas in one transfer.
void DrawGradientBitmap(TCanvas& canvas, TRect rect, TGradientDirection direction, TColor startColor,
                        TColor stopColor, std::uint8_t steps);

// The band painters, drawing on a bitmap's canvas from its origin.
// Bands across a strip 8 pixels wide: with x = 0 the bands are rows and y is
// the centre row (negative: no centre, start at row 0); otherwise they are
// columns and x is the centre column (negative: none).
void FillGradientBands(TCanvas& dc, int x, int y, int size, TColor startColor, TColor stopColor, std::uint8_t steps);
// The top-left quadrant of a box gradient of width x height, with a flat
// stop-coloured centre reaching xInset and yInset in from the quadrant's
// inner edges.
void FillGradientBoxQuadrant(TCanvas& dc, int width, int height, int xInset, int yInset, TColor startColor,
                             TColor stopColor, std::uint8_t steps);
// A diagonal gradient over |dx| x height: dx > 0 runs up, dx < 0 down.
void FillGradientDiagonal(TCanvas& dc, int dx, int height, TColor startColor, TColor stopColor, std::uint8_t steps);

// Copies the painted block at (x, y) next to itself, doubling, until it
// covers totalWidth x totalHeight.
void ReplicateBlock(TCanvas& dc, int x, int y, int totalWidth, int totalHeight, int blockWidth, int blockHeight,
                    TCopyMode rasterOp);
// Completes a box gradient from its top-left quadrant: mirrored downward,
// then the left half mirrored to the right.
void MirrorQuadrants(TCanvas& dc, int x, int y, int width, int height, TCopyMode rasterOp);

// A two-pixel gradient ring along the rectangle's edge; nothing on a display
// of 256 colours or fewer.
void PaintGradientBorder(TCanvas& canvas, TRect rect, TGradientDirection direction, TColor startColor,
                         TColor stopColor);

}  // namespace qv8

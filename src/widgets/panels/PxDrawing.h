#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include "qv8/platform/Color.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

class TBitmap;
class TCanvas;

// The stateless drawing routines of the image-drawn controls.

// Draws width rings of one pixel, the top and left edges in topColor and the
// bottom and right ones in bottomColor, from rect inwards, and leaves rect
// as the area inside them. A width of 0 or less draws nothing.
void DrawFrame3D(TCanvas& canvas, TRect& rect, TColor topColor, int width, TColor bottomColor);

// Covers rect with whole copies of bitmap from its top-left corner on; the
// last column and row of tiles reach past rect's right and bottom edges.
void TileBitmap(TCanvas& canvas, const TRect& rect, const TBitmap& bitmap);

// A button caption over a clear brush: enabled, one line centred both ways
// in rect in the font colour; disabled, engraved at rect's top-left (a
// highlight copy one pixel down and right under a shadow copy).
void DrawButtonText(TCanvas& canvas, const QString& text, const TRect& rect, bool enabled);

// Where an image and a text go in client, the image beside the text.
struct TPxImageTextPlacement {
    TRect TextBounds;  // the measured text, placed
    QPoint ImagePos;   // the image's top-left corner
};

// Lays out an image of imageSize and text (measured in the canvas's font) in
// client; layout 1 puts the image left of the text, 2 right, 3 above, 4
// below. A margin of -1 centres the pair (and a spacing of -1 with it spreads
// the free room evenly over margin, spacing and far side); a spacing of -1
// with a given margin centres the text in the room beyond the image.
TPxImageTextPlacement CalcImageTextLayout(const TCanvas& canvas, const TRect& client, QSize imageSize, int spacing,
                                          int margin, int layout, const QString& text);

}  // namespace qv8

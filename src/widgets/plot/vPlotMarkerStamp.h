#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>

#include <functional>
#include <vector>

#include "qv8/platform/Canvas.h"


namespace qv8::plot {

// One marker drawn once, on a transparent image of its own, and its pixels
// copied to every place: markers that all look alike cost a few stores
// each rather than a shape through the painter. Copying gives the pixels
// that drawing at each place gives, as the raster of a shape with a thin
// solid pen (or none) moves with it by whole pixels, as long as nothing of
// it is cut off: a marker that reaches beyond the view is drawn as it
// stands. Ready is false where the canvas's pixels are not at hand (a
// painter that is no image's, a transform beyond a whole-pixel shift, a clip
// of several rectangles) or copying would not be the same (a hatched brush
// whose pattern stays where the canvas puts it, a styled or wide pen, a pen
// that does more than paint), and the markers are drawn one by one.
class TvPlotMarkerStamp {
public:
    // draw draws the marker centred on the given point of the canvas it is
    // given, in the state the canvas's pen, brush and modes are now in;
    // reach is how far the marker reaches from its centre.
    TvPlotMarkerStamp(TCanvas& canvas, int reach, const std::function<void(TCanvas&, QPoint)>& draw);

    bool Ready() const { return FTarget.Bits != nullptr; }
    // Copies the marker's pixels onto the canvas, centred on place; false,
    // with nothing drawn, where the marker would reach beyond the view.
    bool DrawAt(QPoint place);

private:
    struct TPixel {
        int DX, DY;
        QRgb Color;
    };

    std::vector<TPixel> FPixels;
    // The square the marker reaches over about its centre.
    QRect FReach;
    TCanvas::TDirectPixels FTarget;
};

}  // namespace qv8::plot

#pragma once

#include <QImage>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rect.h"

namespace qv8 {

// An off-screen page with an alpha channel: it starts fully transparent,
// takes drawing through its canvas (what is drawn is opaque unless the
// painter is told otherwise), and is laid over another canvas so that only
// what was drawn covers it. Unlike TBitmap, whose pixels are always opaque.
class TArgbPage {
public:
    TArgbPage(int width, int height);
    TArgbPage(const TArgbPage&) = delete;
    TArgbPage& operator=(const TArgbPage&) = delete;

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    TCanvas& Canvas() { return FCanvas; }
    // The pixels, premultiplied ARGB; ends the canvas's painter first.
    const QImage& Image();
    // Makes every pixel transparent again.
    void Clear();
    // Lays the page over canvas with its top-left corner at (x, y).
    void DrawOn(TCanvas& canvas, int x, int y);

private:
    QImage FImage;
    TCanvas FCanvas;
};

}  // namespace qv8

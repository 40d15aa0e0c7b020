#pragma once

#include <QImage>

#include "platform/Canvas.h"

namespace qv8 {

// An off-screen picture with its own canvas. A monochrome bitmap holds only
// black (0) and white (1); block transfers to and from it follow the colour
// mapping described at TCanvas.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    bool Empty() const { return FImage.isNull(); }
    void SetWidth(int value) { SetSize(value, Height()); }
    void SetHeight(int value) { SetSize(Width(), value); }
    // Keeps what fits of the old picture; new pixels are black.
    void SetSize(int width, int height);

    bool Monochrome() const { return FCanvas.Monochrome(); }
    // Turning monochrome keeps white pixels white and makes every other black.
    void SetMonochrome(bool value);

    TCanvas& Canvas() { return FCanvas; }
    const TCanvas& Canvas() const { return FCanvas; }
    // The pixels (32-bit RGB); copy it to keep it past the next drawing call.
    const QImage& Image() const { return FImage; }

    // Takes over the other bitmap's picture and monochrome flag.
    void Assign(const TBitmap& source);

private:
    QImage FImage;
    TCanvas FCanvas;
};

}  // namespace qv8

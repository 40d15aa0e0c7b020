#pragma once

#include <QImage>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Graphic.h"

namespace qv8 {

// An off-screen picture with its own canvas. A monochrome bitmap holds only
// black (0) and white (1); block transfers to and from it follow the colour
// mapping described at TCanvas. Its file format is BMP. When Transparent, it
// is drawn without the pixels of TransparentColor: in automatic mode the
// colour of its bottom-left pixel, in fixed mode the colour set (setting
// TransparentColor switches to fixed mode).
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);

    // In points: a bitmap of a pixel ratio above 1 holds more pixels.
    int Width() const override { return Points(FImage.width()); }
    int Height() const override { return Points(FImage.height()); }
    bool Empty() const override { return FImage.isNull(); }
    void SetWidth(int value) override { SetSize(value, Height()); }
    void SetHeight(int value) override { SetSize(Width(), value); }
    // Keeps what fits of the old picture; new pixels are black.
    void SetSize(int width, int height);

    // How many pixels of the picture a point spans along a side (1 unless
    // set): a bitmap drawn for a denser screen holds its size times the
    // ratio in pixels, and its canvas draws there as the canvas draws on
    // such a screen (thin lines a point wide, text, wide pens and smoothed
    // shapes at the pixels' own fineness). Block copies take its pixels as
    // they are onto a surface of the same ratio. Setting another ratio keeps
    // the picture, resampled.
    qreal PixelRatio() const { return FPixelRatio; }
    void SetPixelRatio(qreal value);

    bool Monochrome() const { return FCanvas.Monochrome(); }
    // Turning monochrome keeps white pixels white and makes every other black.
    void SetMonochrome(bool value);

    TCanvas& Canvas() { return FCanvas; }
    const TCanvas& Canvas() const { return FCanvas; }
    // The pixels (32-bit RGB); copy it to keep it past the next drawing call.
    const QImage& Image() const { return FImage; }
    // Takes the picture (converted to 32-bit RGB, alpha dropped).
    void SetImage(const QImage& image);

    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode value);
    // In automatic mode the bottom-left pixel (black for an empty bitmap).
    TColor TransparentColor() const;
    void SetTransparentColor(TColor value);

    // Takes over the other bitmap's picture, monochrome flag and transparency.
    void Assign(const TBitmap& source);
    // A bitmap is copied; any other picture is drawn onto a bitmap of its
    // size; no source empties the bitmap.
    void Assign(const TGraphic* source) override;

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // BMP bytes; anything else ("Not a bitmap file" for another picture
    // format), and a truncated bitmap (uncompressed rows running past the end
    // of the bytes), raises Exception and leaves the bitmap as it was.
    QByteArray SaveToBytes() const override;
    void LoadFromBytes(const QByteArray& bytes) override;

private:
    [[noreturn]] static void RefuseOtherPicture(const QByteArray& bytes);
    int Points(int pixels) const;
    QImage Blank(int width, int height) const;

    QImage FImage;
    TCanvas FCanvas;
    qreal FPixelRatio = 1;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
    TColor FTransparentColor = clDefault;
};

}  // namespace qv8

#include "qv8/platform/TransparentBitmap.h"

#include <QPainter>

#include <algorithm>
#include <optional>

#include "qv8/platform/PaintedArea.h"

namespace qv8 {

namespace {

// The source rectangle stretched to the destination's size (colour) and the
// mask of its transparent pixels (1 where transparent); the colour copy has
// its transparent pixels blackened so that it can be OR'ed onto a hole.
struct TMaskedCopy {
    TBitmap Colour;
    TBitmap Mask;

    // The copies keep the bitmap's pixel ratio, so that a picture drawn for
    // a denser screen reaches it with all its pixels.
    TMaskedCopy(const TBitmap& bitmap, TRect sourceRect, int width, int height, TColor transparentColor) {
        for (TBitmap* copy : {&Colour, &Mask}) {
            copy->SetPixelRatio(bitmap.PixelRatio());
            copy->SetSize(width, height);
        }
        const TRect whole = Rect(0, 0, width, height);
        TCanvas& colour = Colour.Canvas();
        colour.CopyRect(whole, bitmap.Canvas(), sourceRect);
        Mask.SetMonochrome(true);
        colour.Brush().SetColor(transparentColor);
        Mask.Canvas().CopyRect(whole, colour, whole);
        if (ColorToRGB(transparentColor) != clBlack) {
            colour.Brush().SetColor(clBlack);
            colour.Font().SetColor(clWhite);
            colour.SetCopyMode(TCopyMode::cmSrcAnd);
            colour.CopyRect(whole, Mask.Canvas(), whole);
        }
    }

    // Punches the opaque pixels out of dest and ORs the colour copy in.
    void DrawOnto(TCanvas& canvas, const TRect& dest) const {
        const TRect whole = Rect(0, 0, Colour.Width(), Colour.Height());
        const TColor brush = canvas.Brush().Color();
        const TColor font = canvas.Font().Color();
        canvas.Brush().SetColor(clWhite);
        canvas.Font().SetColor(clBlack);
        canvas.SetCopyMode(TCopyMode::cmSrcAnd);
        canvas.CopyRect(dest, Mask.Canvas(), whole);
        canvas.SetCopyMode(TCopyMode::cmSrcPaint);
        canvas.CopyRect(dest, Colour.Canvas(), whole);
        canvas.Brush().SetColor(brush);
        canvas.Font().SetColor(font);
    }
};

// The part of a raster surface (image, pixmap, window) that the canvas can
// reach, in its own coordinates and a pixel wider all round; none for any
// other device (a recording, whose bounds grow with what is drawn).
std::optional<QRect> RasterArea(TCanvas& canvas) {
    QPainter& painter = canvas.Painter();
    std::optional<QRectF> area = PaintedArea(painter);
    if (!area) return std::nullopt;
    if (painter.hasClipping()) area = area->intersected(painter.clipBoundingRect());
    return area->toAlignedRect().adjusted(-1, -1, 1, 1);
}

// A draw at the bitmap's own size copies pixels one to one, so only the
// part that can reach the surface is masked: a large bitmap on a small
// surface costs what the surface shows. False when nothing reaches it. A
// stretched draw is kept whole, since its scaling picks from the whole
// source.
bool KeepReachablePart(TCanvas& canvas, TRect& destRect, TRect& sourceRect) {
    if (destRect.Width() != sourceRect.Width() || destRect.Height() != sourceRect.Height()) return true;
    const std::optional<QRect> area = RasterArea(canvas);
    if (!area) return true;
    const QRect kept = destRect.ToQRect() & *area;
    if (kept.isEmpty()) return false;
    sourceRect = Bounds(sourceRect.Left + kept.left() - destRect.Left, sourceRect.Top + kept.top() - destRect.Top,
                        kept.width(), kept.height());
    destRect = Bounds(kept.left(), kept.top(), kept.width(), kept.height());
    return true;
}

void DrawMasked(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TRect sourceRect, TColor transparentColor) {
    if (destRect.Width() <= 0 || destRect.Height() <= 0 || bitmap.Empty() || sourceRect.IsEmpty()) return;
    if (!KeepReachablePart(canvas, destRect, sourceRect)) return;
    const int width = destRect.Width();
    const int height = destRect.Height();
    // The canvas's copy mode is kept, so that later copies onto it are not
    // OR'ed by surprise.
    const TCopyMode copyMode = canvas.CopyMode();
    TMaskedCopy(bitmap, sourceRect, width, height, transparentColor).DrawOnto(canvas, destRect);
    canvas.SetCopyMode(copyMode);
}

}  // namespace

void CopyBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TRect sourceRect,
                           TColor transparentColor) {
    DrawMasked(canvas, bitmap, destRect, sourceRect, transparentColor);
}

void DrawBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TColor transparentColor) {
    DrawMasked(canvas, bitmap, destRect, Rect(0, 0, bitmap.Width(), bitmap.Height()), transparentColor);
}

void StretchBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TRect sourceRect,
                              TColor transparentColor) {
    DrawMasked(canvas, bitmap, destRect, sourceRect, transparentColor);
}

void TileBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TColor transparentColor) {
    const int tileWidth = bitmap.Width();
    const int tileHeight = bitmap.Height();
    // An empty bitmap would never advance the tiling.
    if (tileWidth <= 0 || tileHeight <= 0) return;
    for (int y = destRect.Top; y < destRect.Bottom; y += tileHeight) {
        const int height = std::min(tileHeight, destRect.Bottom - y);
        for (int x = destRect.Left; x < destRect.Right; x += tileWidth) {
            const int width = std::min(tileWidth, destRect.Right - x);
            CopyBitmapTransparent(canvas, bitmap, Bounds(x, y, width, height), Rect(0, 0, width, height),
                                  transparentColor);
        }
    }
}

TColor AutomaticTransparentColor(const TBitmap& bitmap) {
    if (bitmap.Empty()) return clBlack;
    return FromQColor(bitmap.Image().pixelColor(0, bitmap.Image().height() - 1));
}

}  // namespace qv8

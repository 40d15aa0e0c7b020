#pragma once

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/Canvas.h"

namespace qv8 {

// Bitmaps drawn without the pixels of transparentColor, which leave the
// canvas as it was. The source rectangle is stretched onto the destination.
void CopyBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TRect sourceRect,
                           TColor transparentColor);
void DrawBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TColor transparentColor);
void StretchBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TRect sourceRect,
                              TColor transparentColor);
// Tiles from the top-left corner; tiles at the right and bottom edges are
// cut, not scaled.
void TileBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TRect destRect, TColor transparentColor);

// The colour of the bitmap's bottom-left pixel, the automatic transparent
// colour; black for an empty bitmap.
TColor AutomaticTransparentColor(const TBitmap& bitmap);

}  // namespace qv8

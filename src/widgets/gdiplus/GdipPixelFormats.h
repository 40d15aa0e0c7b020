#pragma once

#include <QByteArray>
#include <QImage>

#include "qv8/widgets/gdiplus/GdipTypes.h"

namespace qv8::gdiplus {

// The pixel formats of images and how their pixels are held. Pixels are held
// at 8 bits a channel; a format with premultiplied alpha holds them
// premultiplied, every other format holds the colour as it was set (alpha
// apart from the channels), so that a colour set is the colour read back and
// the colour written to a file.

// Whether a bitmap in memory can be made in the format.
bool IsBitmapFormat(int format);

// The Qt image format that holds pixels of the pixel format.
QImage::Format StorageFormat(int pixelFormat);

// The colour as a pixel of the format holds it: no alpha (opaque) in a format
// without it, one bit of alpha in ARGB 1555, 5 bits a channel in the 16 bpp
// colour formats (6 for green in RGB 565), the mean of red, green and blue in
// grey scale.
ARGB HeldColor(ARGB color, int pixelFormat);

// The pixel format of a picture decoded from its file, told from the file's
// own layout where the decoder widens it: a PNG's colour type and bit depth,
// a bitmap's bit count and masks, a JPEG's number of components; other files
// by what the decoder made of them.
int DecodedPixelFormat(TGPImageFormat fileFormat, const QByteArray& bytes, const QImage& decoded);

// A pixel as straight ARGB, and a straight ARGB colour written as a pixel,
// whatever format the image holds its pixels in.
ARGB StraightPixel(const QImage& image, int x, int y);
void SetStraightPixel(QImage& image, int x, int y, ARGB color);

}  // namespace qv8::gdiplus

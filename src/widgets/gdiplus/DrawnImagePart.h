#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace qv8::gdiplus {

// The pixels of an image that one draw reads, so that recolouring them costs
// what the draw costs and not what the whole image would: the source part
// within the image whose target lands on the visible area, taken as it is
// when the draw enlarges it and sampled (nearest pixel) down to about the
// device size when the draw shrinks it. Each pixel kept is a pixel of the
// image, so a recolouring of the part equals a recolouring of the image.
struct TDrawnImagePart {
    QImage Pixels;  // premultiplied ARGB32
    QRectF Source;  // the part of Pixels to draw
    QRectF Target;  // where, in the surface's coordinates
};

// source is in image pixels, target and visible in the surface's
// coordinates, toDevice maps those to device pixels. None when nothing of
// the image lands.
std::optional<TDrawnImagePart> DrawnImagePart(const QImage& image, const QRectF& source, const QRectF& target,
                                              const QRectF& visible, const QTransform& toDevice);

}  // namespace qv8::gdiplus

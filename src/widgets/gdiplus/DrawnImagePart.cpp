/*
 * Cuts out of an image the pixels that one draw needs, and shrinks them when the device shows
 * fewer. DrawnImagePart narrows source and target together, first to the image and then to the
 * visible area, and compares the result with its size in device pixels. It then either copies the
 * part or has Sample pick pixels. Rectangles without a positive size take the separate path
 * through WholeSourcePart.
 */
#include "qv8/widgets/gdiplus/DrawnImagePart.h"

#include <algorithm>
#include <cmath>

namespace qv8::gdiplus {

namespace {

// Narrows one rectangle to the limit and the rectangle that maps onto it
// in proportion; false when nothing is left.
bool Narrow(QRectF& narrowed, QRectF& matched, const QRectF& limit) {
    const QRectF kept = narrowed & limit;
    if (kept.isEmpty()) return false;
    // Both scales must be taken before narrowed is replaced. With narrowed 0 to 100, matched 0 to
    // 50 and a limit of 20 to 60, the scale is 0.5 and matched becomes 10 to 30.
    const double scaleX = matched.width() / narrowed.width();
    const double scaleY = matched.height() / narrowed.height();
    matched = QRectF(matched.x() + (kept.x() - narrowed.x()) * scaleX, matched.y() + (kept.y() - narrowed.y()) * scaleY,
                     kept.width() * scaleX, kept.height() * scaleY);
    narrowed = kept;
    return true;
}

// Reads the scan line directly when the format already fits; other formats go through the slower
// pixel() and are premultiplied here.
QRgb PremultipliedPixel(const QImage& image, int x, int y) {
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    return qPremultiply(image.pixel(x, y));
}

// width x height pixels, each the image pixel under its centre.
QImage Sample(const QImage& image, const QRectF& source, const QRect& within, int width, int height) {
    QImage samples(width, height, QImage::Format_ARGB32_Premultiplied);
    const double stepX = source.width() / width;
    const double stepY = source.height() / height;
    for (int row = 0; row < height; ++row) {
        // Takes the pixel under the centre of each step: 8 source rows sampled to 4 give rows 1,
        // 3, 5 and 7. The clamp keeps rounding at the edges inside the part.
        const int y = std::clamp(static_cast<int>(std::floor(source.y() + (row + 0.5) * stepY)), within.top(), within.bottom());
        auto* line = reinterpret_cast<QRgb*>(samples.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const int x = std::clamp(static_cast<int>(std::floor(source.x() + (column + 0.5) * stepX)), within.left(),
                                     within.right());
            line[column] = PremultipliedPixel(image, x, y);
        }
    }
    return samples;
}

QImage Premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// A flipped rectangle (negative size) is drawn as the painter draws it:
// the whole part of the image it covers is taken.
std::optional<TDrawnImagePart> WholeSourcePart(const QImage& image, const QRectF& source, const QRectF& target) {
    const QRect aligned = (QRectF(image.rect()) & source.normalized()).toAlignedRect() & image.rect();
    if (aligned.isEmpty()) return std::nullopt;
    // Source moves by the cut-off corner, as the copy starts again at 0, 0.
    return TDrawnImagePart{Premultiplied(image.copy(aligned)), source.translated(-aligned.topLeft()), target};
}

}  // namespace

std::optional<TDrawnImagePart> DrawnImagePart(const QImage& image, const QRectF& source, const QRectF& target,
                                              const QRectF& visible, const QTransform& toDevice) {
    // Written as a negation so that a NaN size also takes this branch.
    if (!(source.width() > 0 && source.height() > 0 && target.width() > 0 && target.height() > 0))
        return WholeSourcePart(image, source, target);
    QRectF from = source;
    QRectF to = target;
    // The order matters: cutting to the image moves the target, and that moved target is then cut
    // to the visible area, which moves the source back in step.
    if (!Narrow(from, to, QRectF(image.rect())) || !Narrow(to, from, visible)) return std::nullopt;
    const QRect aligned = from.toAlignedRect() & image.rect();
    if (aligned.isEmpty()) return std::nullopt;
    const QSizeF device = toDevice.mapRect(to).size();
    // Never more pixels than the source has, never fewer than one; a size that is not finite keeps
    // them all.
    const auto pixels = [](double size, int most) {
        return std::isfinite(size) ? static_cast<int>(std::clamp(std::ceil(size), 1.0, static_cast<double>(most))) : most;
    };
    const int width = pixels(device.width(), aligned.width());
    const int height = pixels(device.height(), aligned.height());
    if (width == aligned.width() && height == aligned.height())
        return TDrawnImagePart{Premultiplied(image.copy(aligned)), from.translated(-aligned.topLeft()), to};
    return TDrawnImagePart{Sample(image, from, aligned, width, height), QRectF(0, 0, width, height), to};
}

}  // namespace qv8::gdiplus

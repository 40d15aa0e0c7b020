#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace qv8::gdiplus {

// The image encoded in the format Qt's writers name.
inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The image encoded as PNG, as a picture loaded from a stream holds it.
inline QByteArray PngBytes(const QImage& image) { return Encoded(image, "PNG"); }

// A PNG of the given size in one colour.
inline QByteArray PngBytes(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return PngBytes(image);
}

}  // namespace qv8::gdiplus

#pragma once

#include <QByteArray>
#include <QString>

namespace qv8::gdiplus {

// The size of a picture as its file header states it, read without
// decoding. Each reader stops at the end of the data and at any length or
// offset pointing outside it, answering 0 x 0 for a header that does not
// match or holds no size. Sizes are the low 16 bits, as the pictures keep
// them; a top-down bitmap (negative height) gives its absolute height.
struct TImageHeaderSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TImageHeaderSize&) const = default;
};

TImageHeaderSize JpegHeaderSize(const QByteArray& data);
TImageHeaderSize PngHeaderSize(const QByteArray& data);
TImageHeaderSize BmpHeaderSize(const QByteArray& data);
TImageHeaderSize TiffHeaderSize(const QByteArray& data);
TImageHeaderSize GifHeaderSize(const QByteArray& data);

// By the file name's extension (".JPG", ".JPEG", ".PNG", ".BMP", ".TIFF",
// ".GIF", case-blind; only the four-letter TIFF extension is known); any
// other extension gives 0 x 0.
TImageHeaderSize HeaderSizeByExtension(const QString& fileName, const QByteArray& data);

}  // namespace qv8::gdiplus

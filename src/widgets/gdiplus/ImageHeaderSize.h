#pragma once

#include <QByteArray>
#include <QString>

#include "qv8/platform/Exception.h"

namespace qv8::gdiplus {

// The size of a picture as its file header states it, read without
// decoding. Each reader stops at the end of the data and at any length or
// offset pointing outside it, answering 0 x 0 for a header that does not
// match or holds no size. Sizes are the header's own, whole (a bitmap
// 100,000 pixels wide answers 100,000); a top-down bitmap (negative height)
// gives its absolute height.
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

// A file too short for the header its reader must read whole.
class EInOutError : public Exception {
public:
    EInOutError() : Exception(QStringLiteral("Read beyond end of file")) {}
};

// By the file name's extension (".JPG", ".JPEG", ".PNG", ".BMP", ".TIFF",
// ".GIF", case-blind; only the four-letter TIFF extension is known); any
// other extension gives 0 x 0. A ".BMP" file too short for its "BM" and
// the six header values after it raises EInOutError.
TImageHeaderSize HeaderSizeByExtension(const QString& fileName, const QByteArray& data);

}  // namespace qv8::gdiplus

#pragma once

#include <QByteArray>

namespace qv8 {

// Whether the bytes are a BMP file whose header declares more pixel data
// than the bytes hold: uncompressed rows (1 to 32 bits a pixel, bit fields
// included) running past the end of the bytes, the last row's padding
// excepted. Such a file is truncated. Decoders would still allocate the
// whole declared picture (a few dozen bytes can declare millions of pixels,
// tens of megabytes) and show pixels the file does not hold, so the picture
// classes refuse it as they refuse any bitmap that does not decode.
//
// The header is read as the picture decoder reads it (any header but the
// 40-, 108- and 124-byte information headers as the 12-byte core header),
// and only what is certain counts: the pixels are taken to start at the
// file's pixel offset or right after the header, whichever comes first.
// Run-length and other compressed pixels, headers too short to hold a size
// and bytes that are not a BMP file answer false and are left to the
// decoder.
bool BitmapPixelsMissing(const QByteArray& bytes);

}  // namespace qv8

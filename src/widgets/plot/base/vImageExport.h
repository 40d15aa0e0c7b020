#pragma once

#include <QByteArray>
#include <QImage>

namespace qv8::plot {

// Encoders of the image export: JPEG through libjpeg, PNG through zlib,
// written here so that quality, progressive mode, DCT method and the zlib
// level are exactly what the caller asks. Both write 24-bit pixels.

enum class TvJPEGPerformance { BestQuality, BestSpeed };

// Raises "Compression must be in the range of 1-100" outside 1..100.
QByteArray EncodeJPEG(const QImage& image, int quality, bool progressive,
                      TvJPEGPerformance performance = TvJPEGPerformance::BestQuality);
// Raises "Compression must be in the range of 0-9" outside 0..9.
QByteArray EncodePNG(const QImage& image, int level);

void CheckJPEGCompression(int compression);
void CheckPNGCompression(int compression);

}  // namespace qv8::plot

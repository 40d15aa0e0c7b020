#include "platform/ImageList.h"

#include <algorithm>

#include "platform/Canvas.h"

namespace qv8 {
namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Pixels at least this light (0..255 luminance) stay out of the disabled
// look, so a white page or lens leaves a hollow rather than a blot.
constexpr int kDisabledLightness = 192;

}  // namespace

void TCustomImageList::SetSize(int width, int height) {
    FWidth = width;
    FHeight = height;
    FImages.clear();
}

int TCustomImageList::Add(const QImage& image) {
    FImages.push_back(image.scaled(FWidth, FHeight).convertToFormat(kFormat));
    return Count() - 1;
}

int TCustomImageList::AddMasked(const QImage& image, TColor maskColor) {
    if (image.isNull() || FWidth <= 0 || FHeight <= 0) return -1;
    const QRgb mask = ToQColor(maskColor).rgb() & 0xFFFFFF;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int first = Count();
    const int pieces = std::max(1, source.width() / FWidth);
    for (int piece = 0; piece < pieces; ++piece) {
        QImage picture(FWidth, FHeight, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < std::min(FHeight, source.height()); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < FWidth; ++x) {
                const int sx = piece * FWidth + x;
                if (sx >= source.width()) break;
                out[x] = (in[sx] & 0xFFFFFF) == mask ? 0 : in[sx];
            }
        }
        FImages.push_back(picture.convertToFormat(kFormat));
    }
    return first;
}

void TCustomImageList::Draw(QPainter& painter, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    painter.drawImage(x, y, FImages[static_cast<std::size_t>(index)]);
}

// The picture's darker opaque pixels in one colour, the rest transparent.
QImage TCustomImageList::DisabledSilhouette(int index, TColor color) const {
    const QImage& picture = FImages[static_cast<std::size_t>(index)];
    const QRgb ink = ToQColor(color).rgb() | 0xFF000000;
    QImage result(picture.size(), kFormat);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            out[x] = qAlpha(in[x]) >= 128 && qGray(in[x]) < kDisabledLightness ? ink : 0;
    }
    return result;
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
    if (index < 0 || index >= Count()) return;
    QPainter& painter = canvas.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (enabled) {
        painter.drawImage(x, y, FImages[static_cast<std::size_t>(index)]);
        return;
    }
    painter.drawImage(x + 1, y + 1, DisabledSilhouette(index, clBtnHighlight));
    painter.drawImage(x, y, DisabledSilhouette(index, clBtnShadow));
}

}  // namespace qv8

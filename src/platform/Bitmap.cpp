#include "platform/Bitmap.h"

#include <QPainter>

#include <algorithm>

namespace qv8 {

TBitmap::TBitmap() : FCanvas(FImage) {}

TBitmap::TBitmap(int width, int height) : FCanvas(FImage) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height()) return;
    FCanvas.Release();
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(Qt::black);
        if (!FImage.isNull()) {
            QPainter painter(&resized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, FImage);
        }
    }
    FImage = resized;
}

void TBitmap::SetMonochrome(bool value) {
    if (value == Monochrome()) return;
    FCanvas.SetMonochrome(value);
    if (!value || FImage.isNull()) return;
    FCanvas.Release();
    for (int y = 0; y < FImage.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(FImage.scanLine(y));
        for (int x = 0; x < FImage.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFFFF : 0xFF000000;
    }
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    FCanvas.Release();
    FImage = source.FImage.copy();
    FCanvas.SetMonochrome(source.Monochrome());
}

}  // namespace qv8

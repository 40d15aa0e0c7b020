/*
 * Keeps an image and a canvas that draws on it, and ends the canvas's painter before the pixels
 * are read, cleared or laid over another canvas.
 */
#include "qv8/platform/ArgbPage.h"

#include <QPainter>

#include <algorithm>

namespace qv8 {

// Sizes below 1 become 1, since a QImage without area is null.
TArgbPage::TArgbPage(int width, int height)
    : FImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied), FCanvas(FImage) {
    FImage.fill(Qt::transparent);
}

const QImage& TArgbPage::Image() {
    FCanvas.Release();
    return FImage;
}

void TArgbPage::Clear() {
    FCanvas.Release();
    FImage.fill(Qt::transparent);
}

void TArgbPage::DrawOn(TCanvas& canvas, int x, int y) {
    FCanvas.Release();
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(x, y, FImage);
    painter.restore();
}

}  // namespace qv8

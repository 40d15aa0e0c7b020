/*
 * Draws a list's images through the canvas painter, either as they are or greyed pixel by pixel.
 */
#include "qv8/widgets/gdiplus/GpImageList.h"

#include <QPainter>

namespace qv8::gdiplus {

TGpImageList::TGpImageList(int width, int height, QObject* parent)
    : QObject(parent), FWidth(width), FHeight(height) {}

void TGpImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
    if (index < 0 || index >= Count()) return;
    const QImage& image = FImages[static_cast<std::size_t>(index)];
    if (enabled) {
        canvas.Painter().drawImage(QPoint(x, y), image);
        return;
    }
    // Greying works on a copy so that the stored image keeps its colours, and on unpremultiplied
    // pixels so that alpha does not darken the level.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < grey.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(row));
        for (int column = 0; column < grey.width(); ++column) {
            // qGray weights the channels 11, 16 and 5 out of 32, so pure red gives 87.
            const int level = qGray(line[column]);
            line[column] = qRgba(level, level, level, qAlpha(line[column]));
        }
    }
    canvas.Painter().drawImage(QPoint(x, y), grey);
}

}  // namespace qv8::gdiplus

#include "widgets/plot/vPlotMarkerStamp.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "platform/Canvas.h"

namespace qv8::plot {

TvPlotMarkerStamp::TvPlotMarkerStamp(TCanvas& canvas, int reach,
                                     const std::function<void(TCanvas&, QPoint)>& draw) {
    const TBrushStyle brush = canvas.Brush().Style();
    const TPenStyle pen = canvas.Pen().Style();
    if ((brush != TBrushStyle::bsSolid && brush != TBrushStyle::bsClear) ||
        (pen != TPenStyle::psSolid && pen != TPenStyle::psClear) || canvas.Pen().Width() > 1 ||
        canvas.Pen().Mode() != TPenMode::pmCopy || !OpenTarget(canvas))
        return;
    FReach = QRect(-reach, -reach, 2 * reach + 1, 2 * reach + 1);
    const int side = 2 * reach + 1;
    QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    {
        TCanvas stampCanvas(stamp);
        stampCanvas.Pen() = canvas.Pen();
        stampCanvas.Brush() = canvas.Brush();
        stampCanvas.SetPolyFillMode(canvas.PolyFillMode());
        stampCanvas.SetGapMode(canvas.GapMode());
        stampCanvas.SetGapColor(canvas.GapColor());
        stampCanvas.SetBackgroundMode(canvas.BackgroundMode());
        draw(stampCanvas, {reach, reach});
        stampCanvas.Release();
    }
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(stamp.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            // Without antialiasing a pixel is painted whole or not at all.
            if (qAlpha(row[x]) == 255) FPixels.push_back({x - reach, y - reach, row[x]});
            else if (qAlpha(row[x]) != 0) FBits = nullptr;
        }
    }
}

bool TvPlotMarkerStamp::OpenTarget(TCanvas& canvas) {
    QPainter& painter = canvas.Painter();
    auto* image = painter.device() != nullptr && painter.device()->devType() == QInternal::Image
                      ? static_cast<QImage*>(painter.device())
                      : nullptr;
    if (image == nullptr || !image->isDetached()) return false;
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return false;
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    if (offset.x() != transform.dx() || offset.y() != transform.dy()) return false;
    QRect visible = image->rect().translated(-offset);
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1) return false;
        visible &= clip.boundingRect();
    }
    FBits = image->bits();
    FBytesPerLine = image->bytesPerLine();
    FOffset = offset;
    FVisible = visible;
    return true;
}

bool TvPlotMarkerStamp::DrawAt(QPoint place) {
    if (!FVisible.contains(FReach.translated(place))) return false;
    uchar* origin = FBits + static_cast<qsizetype>(place.y() + FOffset.y()) * FBytesPerLine +
                    static_cast<qsizetype>(place.x() + FOffset.x()) * 4;
    for (const TPixel& pixel : FPixels)
        *reinterpret_cast<QRgb*>(origin + static_cast<qsizetype>(pixel.DY) * FBytesPerLine + pixel.DX * 4) = pixel.Color;
    return true;
}

}  // namespace qv8::plot

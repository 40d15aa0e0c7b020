/*
 * Paints one marker into a small image and keeps its opaque pixels as offsets from the centre,
 * which DrawAt then writes straight into the canvas's memory. The constructor decides whether that
 * is possible, so Ready must be asked before DrawAt is called.
 */
#include "qv8/widgets/plot/vPlotMarkerStamp.h"

#include <QImage>

#include "qv8/platform/Canvas.h"

namespace qv8::plot {

TvPlotMarkerStamp::TvPlotMarkerStamp(TCanvas& canvas, int reach,
                                     const std::function<void(TCanvas&, QPoint)>& draw) {
    const TBrushStyle brush = canvas.Brush().Style();
    const TPenStyle pen = canvas.Pen().Style();
    // The pixels are opened last, so a refused pen or brush leaves FTarget as it was and Ready
    // false.
    if ((brush != TBrushStyle::bsSolid && brush != TBrushStyle::bsClear) ||
        (pen != TPenStyle::psSolid && pen != TPenStyle::psClear) || canvas.Pen().Width() > 1 ||
        canvas.Pen().Mode() != TPenMode::pmCopy || !canvas.OpenDirectPixels(FTarget))
        return;
    // The odd side gives the marker a true centre pixel: reach 3 makes a square of 7, from -3 to
    // 3.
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
    // Offsets are taken from the centre, so image pixel (0, 0) at reach 3 is stored as (-3, -3).
    // One half-transparent pixel gives up the whole stamp, since DrawAt overwrites and cannot
    // blend.
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(stamp.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            // Without antialiasing a pixel is painted whole or not at all.
            if (qAlpha(row[x]) == 255) FPixels.push_back({x - reach, y - reach, row[x]});
            else if (qAlpha(row[x]) != 0) FTarget.Bits = nullptr;
        }
    }
}

bool TvPlotMarkerStamp::DrawAt(QPoint place) {
    // The stores below check no bounds, so the whole square must lie in view.
    if (!FTarget.Visible.contains(FReach.translated(place))) return false;
    const qsizetype line = FTarget.BytesPerLine;
    uchar* origin = FTarget.Bits + static_cast<qsizetype>(place.y() + FTarget.Offset.y()) * line +
                    static_cast<qsizetype>(place.x() + FTarget.Offset.x()) * 4;
    for (const TPixel& pixel : FPixels)
        *reinterpret_cast<QRgb*>(origin + static_cast<qsizetype>(pixel.DY) * line + pixel.DX * 4) = pixel.Color;
    return true;
}

}  // namespace qv8::plot

#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <ostream>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"
#include "qv8/platform/Font.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qv8::test {

// A white picture with a canvas that draws black text in the fixed test font
// (DejaVu Sans, 11 pixels em) over a clear brush.
class TextPicture {
public:
    TextPicture(int width, int height) : FImage(width, height, QImage::Format_RGB32), FCanvas(FImage) {
        FImage.fill(Qt::white);
        FCanvas.Font().SetName(QStringLiteral("DejaVu Sans"));
        FCanvas.Font().SetHeight(-11);
        FCanvas.Font().SetColor(clBlack);
        FCanvas.Brush().SetStyle(TBrushStyle::bsClear);
    }

    TCanvas& Canvas() { return FCanvas; }

    // The picture as drawn so far (the canvas's painter ends first).
    const QImage& Image() {
        FCanvas.Release();
        return FImage;
    }

    TColor Pixel(int x, int y) { return FromQColor(QColor::fromRgb(Image().pixel(x, y))); }

    // The smallest rectangle holding every pixel that is not white; empty
    // when there is none.
    QRect InkBounds() { return BoundsWhere([](QRgb pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; }); }

    // The smallest rectangle holding every pixel of exactly this colour.
    QRect BoundsOf(TColor color) {
        const QRgb wanted = ToQColor(color).rgb() & 0xFFFFFF;
        return BoundsWhere([&](QRgb pixel) { return (pixel & 0xFFFFFF) == wanted; });
    }

private:
    template <typename Predicate>
    QRect BoundsWhere(Predicate matches) {
        const QImage& image = Image();
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (matches(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    QImage FImage;
    TCanvas FCanvas;
};

// The fixed test font.
inline TFont TestFont() {
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetHeight(-11);
    return font;
}

}  // namespace qv8::test

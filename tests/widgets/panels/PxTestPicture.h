#pragma once

#include <QImage>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"

namespace qv8 {

// A picture filled with one colour, with a canvas on it that draws in the
// fixed test font, black.
class TCanvasPicture {
public:
    TCanvasPicture(int width, int height, TColor fill) : FImage(width, height, QImage::Format_RGB32), FCanvas(FImage) {
        FImage.fill(ToQColor(fill));
        FCanvas.Font().SetName(QStringLiteral("DejaVu Sans"));
        FCanvas.Font().SetHeight(-11);
        FCanvas.Font().SetColor(clBlack);
    }
    TCanvas& Canvas() { return FCanvas; }
    QImage Image() {
        FCanvas.Release();
        return FImage;
    }
    TColor Pixel(int x, int y) { return FromQColor(QColor::fromRgb(Image().pixel(x, y))); }

    // The picture as rows of characters, each colour named by legend.
    std::vector<std::string> Rows(const std::vector<std::pair<TColor, char>>& legend) {
        std::vector<std::string> rows;
        const QImage image = Image();
        for (int y = 0; y < image.height(); ++y) {
            std::string row;
            for (int x = 0; x < image.width(); ++x) {
                char name = '?';
                for (const auto& [color, letter] : legend)
                    if (Pixel(x, y) == color) name = letter;
                row += name;
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    QImage FImage;
    TCanvas FCanvas;
};

}  // namespace qv8

#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Color.h"

namespace qv8 {

// A canvas-sized picture read back as rows of letters, one letter per
// colour, so that expected frames can be written out as they look.
class TLetterPicture {
public:
    TLetterPicture(int width, int height, TColor background) : FImage(width, height, QImage::Format_RGB32) {
        FImage.fill(ToQColor(background));
        Name(background, '.');
    }

    QImage& Image() { return FImage; }
    void Name(TColor color, char letter) { FLetters[ColorToRGB(color)] = letter; }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int y = 0; y < FImage.height(); ++y) {
            std::string row;
            for (int x = 0; x < FImage.width(); ++x) {
                const auto found = FLetters.find(FromQColor(FImage.pixelColor(x, y)));
                row += found != FLetters.end() ? found->second : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    QImage FImage;
    std::map<TColor, char> FLetters;
};

// A width x height picture filled with background, with what draw put on it
// through a canvas.
inline QImage PaintOn(int width, int height, TColor background, const std::function<void(TCanvas&)>& draw) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    TCanvas canvas(image);
    draw(canvas);
    canvas.Release();
    return image;
}

inline TColor PixelAt(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

}  // namespace qv8

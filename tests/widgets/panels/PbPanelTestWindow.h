#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "qv8/platform/Color.h"

namespace qv8 {

// A window that paints a picture in which neighbouring pixels differ, so a
// control that shows its parent's picture must show exactly the right pixel
// at each place.
class TPictureWindow : public QWidget {
public:
    TPictureWindow(int width, int height) : FPicture(width, height, QImage::Format_RGB32) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) FPicture.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
        resize(width, height);
    }
    const QImage& Picture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, FPicture);
    }

private:
    QImage FPicture;
};

// The window as it shows on screen, painted off screen.
inline QImage GrabImage(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline TColor PixelOf(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

}  // namespace qv8

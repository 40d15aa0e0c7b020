#pragma once

// What the screen shows of a control: the part of its window's picture (the
// backing store that partial repaints accumulate in) under the control, and
// the same after the whole control was painted afresh. A control whose
// partial repaints leave traces shows a difference between the two.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <string>
#include <utility>

namespace qv8::test {

inline void SettleEvents() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The primary screen's area less its panels.
inline QRect AvailableArea() { return QApplication::primaryScreen()->availableGeometry(); }

// "x,y wxh", for a failure message.
inline std::string RectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

inline QImage OnScreen(const QWidget& control) {
    const QPoint at = control.mapTo(control.window(), QPoint(0, 0));
    return control.screen()
        ->grabWindow(control.window()->winId(), at.x(), at.y(), control.width(), control.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The screen now, then after a repaint of the whole control.
inline std::pair<QImage, QImage> OnScreenAndFresh(QWidget& control) {
    SettleEvents();
    const QImage now = OnScreen(control);
    control.update();
    SettleEvents();
    return {now, OnScreen(control)};
}

// How many pixels two pictures of one size differ in, and where the first
// few lie, for a failure message.
inline std::string Differences(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "the sizes differ";
    std::string where;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (++count <= 8) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return std::to_string(count) + " pixels differ:" + where;
}

}  // namespace qv8::test

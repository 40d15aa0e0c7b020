/*
 * Drives a widget with made-up mouse, key and wheel events and captures what it paints. sendEvent
 * runs the handlers before it returns, so a test can check the widget's state or render it
 * straight after a call. A QApplication has to exist first.
 */
#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

#include "qv8/platform/Color.h"

namespace qv8::gdiplus {

// Names each case of a table by its Name field.
struct CaseName {
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& tested) const {
        // GoogleTest accepts only unique names made of letters, digits and underscores here.
        return tested.param.Name;
    }
};

// Synthetic input sent straight to a widget, as the window system would.
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    // On a release, buttons() no longer holds the button that went up; on a press it already holds
    // it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void SendMove(QWidget& widget, QPoint point, Qt::MouseButtons held = Qt::LeftButton) {
    // A move changes no button, hence NoButton beside held. With held empty, QApplication passes
    // the move on only to a widget with mouse tracking.
    QMouseEvent event(QEvent::MouseMove, QPointF(point), QPointF(widget.mapToGlobal(point)), Qt::NoButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void SendKey(QWidget& widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

inline void SendWheel(QWidget& widget, int angleDelta) {
    QWheelEvent event(QPointF(1, 1), QPointF(widget.mapToGlobal(QPoint(1, 1))), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The widget painted onto white, as the screen would show it over a white
// window.
inline QImage RenderOnWhite(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // DrawWindowBackground is left out, so the white fill stays wherever the widget paints nothing
    // itself.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline TColor PixelColor(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

}  // namespace qv8::gdiplus

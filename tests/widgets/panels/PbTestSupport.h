#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <string>

#include <gtest/gtest.h>

namespace qv8 {

// Names each case of a table by its Name field.
struct CaseName {
    template <typename T>
    std::string operator()(const testing::TestParamInfo<T>& tested) const {
        return tested.param.Name;
    }
};

// Shows the window and waits until it is the active one, so that focus and
// shortcuts reach its controls.
inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i) QApplication::processEvents();
}

// A test whose controls sit in a window of their own, shown and active, so
// that keys and clicks sent through the window reach them as a user's do.
class PbActiveWindowTest : public testing::Test {
protected:
    void Show() {
        FWindow.resize(240, 100);
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
        FWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return FWindow.isActiveWindow(); }));
    }

    QWidget FWindow;
};

// Synthetic input sent straight to a widget, as the window system would.

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A move with the left button held.
inline void SendMove(QWidget& widget, QPoint point) {
    QMouseEvent event(QEvent::MouseMove, QPointF(point), QPointF(widget.mapToGlobal(point)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void SendKey(QWidget& widget, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

inline void SendEnter(QWidget& widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&widget, &event);
}

inline void SendLeave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace qv8

#pragma once

// The consumer's own platform/ folder, beside the libraries' folder of the
// same name: a program's folders never meet the libraries' headers.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>

namespace consumer {

inline int failures = 0;

inline void Check(bool passed, const char* what) {
    if (passed) return;
    std::fprintf(stderr, "failed: %s\n", what);
    ++failures;
}

inline void Click(QWidget& widget) {
    const QPointF at = widget.rect().center();
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

}  // namespace consumer

/*
 * Adds a program-defined event to Qt's blocked and deactivated events, so that a control handles
 * all three through one test.
 */
#include "qv8/platform/PressEnd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace qv8 {

QEvent::Type PressEndEventType() {
    // Each registration hands out a new number, so it is done once and kept.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool EndsPress(const QEvent& event) {
    const QEvent::Type type = event.type();
    return type == QEvent::WindowBlocked || type == QEvent::WindowDeactivate || type == PressEndEventType();
}

void EndPresses(QWidget& window) {
    // A control's handler may free controls: each is checked before it is told.
    QList<QPointer<QWidget>> controls{&window};
    for (QWidget* control : window.findChildren<QWidget*>()) controls.append(control);
    for (const QPointer<QWidget>& control : controls) {
        if (control == nullptr) continue;
        // Delivery is immediate, so the event can live on the stack, a fresh one for each control.
        QEvent end(PressEndEventType());
        QCoreApplication::sendEvent(control, &end);
    }
}

}  // namespace qv8

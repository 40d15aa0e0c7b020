/*
 * Ends a hold through one event filter installed on both the window and the held button. What
 * EndsPress recognises counts from either of them, the rest from the button alone. The filter
 * takes no event for itself, so both widgets still get their input.
 */
#include "mainwindow/ButtonHoldWatch.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "qv8/platform/PressEnd.h"

namespace qv8 {

ButtonHoldWatch::ButtonHoldWatch(QWidget& window, std::function<void()> onEnd)
    : QObject(&window), FOnEnd(std::move(onEnd)) {
    window.installEventFilter(this);
}

void ButtonHoldWatch::Watch(QWidget& button) {
    Stop();
    FButton = &button;
    button.installEventFilter(this);
}

void ButtonHoldWatch::Stop() {
    if (FButton != nullptr) FButton->removeEventFilter(this);
    FButton = nullptr;
}

bool ButtonHoldWatch::eventFilter(QObject* watched, QEvent* event) {
    if (FButton != nullptr) {
        if (EndsPress(*event) || (watched == FButton.data() && EndsHold(*event))) End();
    }
    return QObject::eventFilter(watched, event);
}

bool ButtonHoldWatch::EndsHold(const QEvent& event) const {
    switch (event.type()) {
    case QEvent::MouseMove: {
        const auto& move = static_cast<const QMouseEvent&>(event);
        return !FButton->rect().contains(move.position().toPoint());
    }
    case QEvent::Hide:
    case QEvent::UngrabMouse: return true;
    case QEvent::EnabledChange: return !FButton->isEnabled();
    default: return false;
    }
}

// Stops before calling out, so the handler runs once per hold and may call Watch for another
// button without losing it afterwards.
void ButtonHoldWatch::End() {
    Stop();
    if (FOnEnd) FOnEnd();
}

}  // namespace qv8

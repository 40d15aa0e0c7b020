/*
 * Turns Qt mouse buttons and key events into the classic control events' terms, letting a key
 * handler replace the key its caller goes on with.
 */
#include "qv8/platform/ControlEvents.h"

#include <QKeyEvent>

#include "qv8/platform/EventGuard.h"

namespace qv8 {

TMouseButton MouseButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return TMouseButton::mbRight;
        case Qt::MiddleButton: return TMouseButton::mbMiddle;
        default: return TMouseButton::mbLeft;
    }
}

int FireKeyEvent(const TKeyEvent& handler, QObject* sender, const QKeyEvent& event) {
    int key = VirtualKeyFromQtKey(event.key(), event.modifiers());
    // The handler changes key in place; a sender freed meanwhile gives 0, the same answer as a
    // swallowed key.
    if (!FireSurvived(sender, handler, key, ShiftStateFrom(event.modifiers()))) return 0;
    return key;
}

// An auto-repeated press answers false, as does the final release when the key really goes up.
bool IsHeldKeyRelease(const QKeyEvent& event) { return event.type() == QEvent::KeyRelease && event.isAutoRepeat(); }

}  // namespace qv8

#include "qv8/platform/FocusRelease.h"

#include <QApplication>
#include <QWidget>

#include "qv8/platform/DeferredHandlers.h"

namespace qv8 {

void ReleaseFocusWithin(QWidget* container) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || (focused != container && !container->isAncestorOf(focused))) return;
    focused->clearFocus();
    // Focus handlers wait until the focus change is over; this one is over,
    // and the control will not be there for a later turn.
    RunDeferredHandlers();
}

}  // namespace qv8

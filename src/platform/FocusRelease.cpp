#include "platform/FocusRelease.h"

#include <QApplication>
#include <QWidget>

namespace qv8 {

void ReleaseFocusWithin(QWidget* container) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || (focused != container && !container->isAncestorOf(focused))) return;
    focused->clearFocus();
}

}  // namespace qv8

#include "qv8/widgets/panels/PbFocusEnterExit.h"

#include <QApplication>

#include "qv8/platform/EventGuard.h"

namespace qv8 {

TFocusEnterExit::TFocusEnterExit(QWidget& control, const TNotifyEvent& onEnter, const TNotifyEvent& onExit)
    : QObject(&control), FControl(control), FOnEnter(onEnter), FOnExit(onExit) {
    connect(qApp, &QApplication::focusChanged, this,
            Guarded(this, [this](QWidget* old, QWidget* now) { FocusChanged(old, now); }));
}

void TFocusEnterExit::FocusChanged(QWidget*, QWidget* now) {
    // The focus going to another window, or leaving the application, moves
    // it within none: the control keeps its state for the window's return.
    if (now == nullptr || (now->window() != FControl.window() && !Holds(now))) return;
    const bool has = Holds(now);
    if (has == FInside) return;
    FInside = has;
    if (has)
        FireAfterCrossing(&FControl, TCrossing::FocusEnter, FOnEnter);
    else
        FireAfterCrossing(&FControl, TCrossing::FocusLeave, FOnExit);
}

bool TFocusEnterExit::Holds(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == &FControl) return true;
    }
    return false;
}

}  // namespace qv8

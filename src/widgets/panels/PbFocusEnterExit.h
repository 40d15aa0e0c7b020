#pragma once

#include <QObject>
#include <QWidget>

#include "qv8/platform/ControlEvents.h"

namespace qv8 {

// Tells a control when the keyboard focus moves into it or any of its
// children (enter) and when it moves out of them all (exit), as the classic
// OnEnter and OnExit do; Qt's own focus events see only the widget that takes
// the focus. A window of the control's own (a combo box's list) counts as
// inside it; the focus going to another window or application, and coming
// back, is no exit and no enter: those concern the controls of one window.
// The handlers are the control's own, fired once the focus change is over
// (they may free the control).
class TFocusEnterExit : public QObject {
public:
    TFocusEnterExit(QWidget& control, const TNotifyEvent& onEnter, const TNotifyEvent& onExit);

private:
    void FocusChanged(QWidget* old, QWidget* now);
    bool Holds(const QWidget* widget) const;

    QWidget& FControl;
    const TNotifyEvent& FOnEnter;
    const TNotifyEvent& FOnExit;
    bool FInside = false;
};

}  // namespace qv8

#pragma once

#include <Qt>

class QWidget;

namespace qv8 {

// Gives control the keyboard focus as a program's own call, where the
// control's own focus goes: a control that holds an inner editor names it
// as its focus proxy (a rounded edit box its edit), and the editor takes
// the focus, unless it is disabled. When the call returns, the focus
// change's handlers have fired, OnExit of the control left and then OnEnter
// of the control entered, with any other deferred handler waiting. A
// program that moves the focus and then reads what an exit handler
// committed reads the committed value.
//
// Only Qt's own handling of an event defers those handlers (see
// AfterCrossing); here Qt's focus change is over before they run, so a
// handler may free its control, or the caller's. Library code that moves
// the focus in the midst of Qt's handling (a press that focuses the control
// pressed) calls Qt's setFocus and leaves them deferred.
//
// In a window that is not active Qt moves no focus events: the control
// becomes the window's focus widget and hears OnEnter once the window is
// activated.
void SetFocus(QWidget* control, Qt::FocusReason reason = Qt::OtherFocusReason);

}  // namespace qv8

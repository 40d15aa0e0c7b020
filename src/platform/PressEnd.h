#pragma once

#include <QEvent>

class QWidget;

namespace qv8 {

// A press of a mouse button or a held key on a control ends, without its
// release, when the control's window is blocked by a modal window or
// deactivated (the release then goes to another window, or nowhere), and
// when the program says so (a lost link). A control that pages, steps or
// drags while held lets go then: nothing repeats without the button held,
// and no stale press moves the control when the program shows a value.

// Whether event ends the presses of the control it is delivered to: the
// window blocked, the window deactivated (Qt passes both on to every
// control of the window), or the program's own end.
bool EndsPress(const QEvent& event);

// The program's own end of every press in window: sent to the window and
// each of its controls.
void EndPresses(QWidget& window);

// The type of the event EndPresses sends.
QEvent::Type PressEndEventType();

}  // namespace qv8

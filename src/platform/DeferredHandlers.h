#pragma once

#include <QObject>

#include <functional>

namespace qv8 {

// Handlers that Qt raises in the midst of its own handling of other widgets
// run once that handling is over. Qt goes on with the widgets of a focus
// change after their focus events (it gives the focus to the one entered
// and hands it the click that moved the focus), with the widget the pointer
// entered after its enter event (it hands it the move), and with a combo
// box's list after the list closed from a pick: a handler fired there that
// freed one of them, or its parent, would leave Qt in freed memory.
//
// Deferred handlers run before the next press, release, move or key a
// control of the libraries takes (so an edit's OnExit is done before the
// control clicked away to fires its OnMouseDown or OnClick), at the end of
// a library control's key that raised them (Tab), at the end of a focus
// call a program makes (SetFocus, which Qt's handling is not inside), and
// otherwise when the event loop next runs, in the order they were raised,
// but that of one focus change the control left hears its exit before the
// control entered hears its enter, whichever of their focus events came
// first. A handler
// whose control is gone by its turn is dropped; an error it raises is
// reported as any handler's error is.
void AfterQtHandling(QObject* control, std::function<void()> handler);

// The focus or the pointer crossing into a control or out of it (OnEnter,
// OnExit, OnMouseEnter, OnMouseLeave).
enum class TCrossing { FocusLeave, FocusEnter, PointerLeave, PointerEnter };

void AfterCrossing(QObject* control, TCrossing crossing, std::function<void()> handler);

// Runs the deferred handlers waiting: a library widget calls it where it
// takes input, outside Qt's handling of any other widget, and a focus call
// once Qt has moved the focus. Called from inside a handler it first runs
// those still waiting from before.
void RunDeferredHandlers();

}  // namespace qv8

#pragma once

#include <QObject>

#include <functional>

namespace qv8 {

// A control's focus handlers (OnEnter, OnExit) run once Qt's focus change is
// over, not from the control's focus events: Qt goes on with the widgets of
// a focus change after their events (it gives the focus to the one entered
// and hands it the click that moved the focus), so a handler that freed one
// of them, or its parent, would leave Qt in freed memory.
//
// The handlers of a focus change run before the next press, release or key
// a control of the libraries takes (so an edit's OnExit is done before the
// control clicked away to fires its OnMouseDown or OnClick), at the end of a
// library control's key that moved the focus (Tab), and otherwise when the
// event loop next runs. The control left hears its exit before the control
// entered hears its enter, whichever of their focus events came first. A
// handler whose control is gone by its turn is dropped; an error it raises
// is reported as any handler's error is.
enum class TFocusMove { Exit, Enter };

void AfterFocusChange(QObject* control, TFocusMove move, std::function<void()> handler);

// Runs the focus handlers waiting: a library widget calls it where it takes
// input, outside any focus change.
void RunWaitingFocusHandlers();

}  // namespace qv8

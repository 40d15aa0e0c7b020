#pragma once

#include <QObject>

#include <functional>

namespace qv8 {

// A control's handlers of the focus or the pointer crossing into it or out
// of it (OnEnter, OnExit, OnMouseEnter, OnMouseLeave) run once Qt's handling
// of the crossing is over, not from the control's own crossing events: Qt
// goes on with the widgets of a crossing after their events (it gives the
// focus to the one entered and hands it the click that moved the focus, or
// the move that brought the pointer), so a handler that freed one of them,
// or its parent, would leave Qt in freed memory.
//
// The handlers of a crossing run before the next press, release, move or
// key a control of the libraries takes (so an edit's OnExit is done before
// the control clicked away to fires its OnMouseDown or OnClick), at the end
// of a library control's key that moved the focus (Tab), and otherwise when
// the event loop next runs. Of one focus change, the control left hears its
// exit before the control entered hears its enter, whichever of their focus
// events came first. A handler whose control is gone by its turn is
// dropped; an error it raises is reported as any handler's error is.
enum class TCrossing { FocusLeave, FocusEnter, PointerLeave, PointerEnter };

void AfterCrossing(QObject* control, TCrossing crossing, std::function<void()> handler);

// Runs the crossing handlers waiting: a library widget calls it where it
// takes input, outside any crossing.
void RunWaitingCrossingHandlers();

}  // namespace qv8

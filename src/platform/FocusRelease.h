#pragma once

class QWidget;

namespace qv8 {

// Takes the keyboard focus away from container or the child inside it that
// has it, so that the child's focus-out handlers run now (with any other
// deferred handler waiting).
//
// A control whose child edits run handlers on focus-out (commit the typed
// text, tell the owner) calls this first in its destructor: while the
// widget base destroys a window or a child that holds the focus, the focus
// leaves the edit, whose handler would otherwise reach the control after
// its own part is gone. Released here, the handler still sees the whole
// control, and the text typed last is committed as on any other exit.
void ReleaseFocusWithin(QWidget* container);

}  // namespace qv8

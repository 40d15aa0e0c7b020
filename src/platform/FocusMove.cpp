#include "qv8/platform/FocusMove.h"

#include <QWidget>

#include "qv8/platform/DeferredHandlers.h"

namespace qv8 {
namespace {

// Handlers that move the focus to and fro from their own OnEnter would
// call each other without end: past this depth their handlers wait for the
// event loop, a turn at a time.
constexpr int kNestedFocusCallsAtMost = 16;

// Where the focus of control goes: a control that holds an inner editor
// names it as its focus proxy. Qt's own setFocus follows the proxy too, but
// asks only the control whether it can take the focus; the editor is asked
// here, so a disabled editor inside an enabled control is not focused.
QWidget* FocusTarget(QWidget* control) {
    QWidget* target = control;
    while (QWidget* proxy = target->focusProxy()) target = proxy;
    return target;
}

}  // namespace

void SetFocus(QWidget* control, Qt::FocusReason reason) {
    static int depth = 0;
    FocusTarget(control)->setFocus(reason);
    if (depth >= kNestedFocusCallsAtMost) return;
    // Counted back whichever way the handlers leave, an error included.
    struct Nesting {
        Nesting() { ++depth; }
        ~Nesting() { --depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
    } nesting;
    RunDeferredHandlers();
}

}  // namespace qv8

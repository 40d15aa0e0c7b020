#include "qv8/platform/FocusMove.h"

#include <QWidget>

#include "qv8/platform/DeferredHandlers.h"

namespace qv8 {
namespace {

// Handlers that move the focus to and fro from their own OnEnter would
// call each other without end: past this depth their handlers wait for the
// event loop, a turn at a time.
constexpr int kNestedFocusCallsAtMost = 16;

}  // namespace

void SetFocus(QWidget* control, Qt::FocusReason reason) {
    static int depth = 0;
    control->setFocus(reason);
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

#include "platform/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qv8 {

namespace {

// Whether modal keeps input from window: an application-modal window
// blocks every other window, a window-modal one its parent windows.
bool Blocks(const QWidget& modal, const QWidget& window) {
    if (&window == &modal) return false;
    if (modal.windowModality() == Qt::ApplicationModal) return true;
    for (const QWidget* parent = modal.parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (parent->window() == &window) return true;
    return false;
}

void Activate(QWidget* window) {
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
        if (window == nullptr || !window->isVisible() || window->isActiveWindow()) return;
        window->raise();
        window->activateWindow();
    });
}

}  // namespace

ModalFocusKeeper::ModalFocusKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ModalFocusKeeper::~ModalFocusKeeper() { qApp->removeEventFilter(this); }

bool ModalFocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow()) return false;
    if (type == QEvent::Hide) {
        // A modal window that closes hands the keyboard to the one beneath.
        if (widget->isModal()) QTimer::singleShot(0, this, [] {
                if (QWidget* next = QApplication::activeModalWidget()) Activate(next);
            });
        return false;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return false;
    if (type == QEvent::Show && widget == modal) Activate(modal);
    if (type == QEvent::WindowActivate && Blocks(*modal, *widget)) Activate(modal);
    return false;
}

}  // namespace qv8

#include "qv8/platform/ModalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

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

QWidget* OpenModal() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible() ? modal : nullptr;
}

// Menus, tool tips and splash screens never hold the keyboard.
bool TakesKeyboard(const QWidget& window) {
    switch (window.windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen: return false;
        default: return !window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    }
}

// A window the program showed and has hidden again; one never shown yet is
// left alone (a control of it may be driven before its window shows).
bool HiddenAgain(const QWidget& window) {
    return window.isHidden() && window.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// Where the keyboard goes from a window that is hidden: to the modal window
// that is open, else to the window the hidden one belongs to.
QWidget* Heir(const QWidget& hidden) {
    if (QWidget* modal = OpenModal(); modal != nullptr && modal != &hidden) return modal;
    QWidget* owner = hidden.parentWidget() != nullptr ? hidden.parentWidget()->window() : nullptr;
    return owner != nullptr && owner->isVisible() ? owner : nullptr;
}

void Activate(QWidget* window) {
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
        if (window == nullptr || !window->isVisible() || window->isActiveWindow()) return;
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });
}

// Qt (6.4) forgets the focus window whose native window goes, as a dialog's
// does when its OK, Cancel, Esc or close button closes it, but keeps that
// window's connection to the application's focus tracking, and makes another
// each time the window is activated again: one more for every message closed
// with the keyboard, never freed while the window lives, each one running the
// tracking once more for every focus change inside the window. The
// connection goes with the native window; the next activation makes it anew.
void CutFocusTracking(QObject& watched, const QPlatformSurfaceEvent& event) {
    if (event.surfaceEventType() != QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) return;
    auto* window = qobject_cast<QWindow*>(&watched);
    if (window == nullptr || window != QGuiApplication::focusWindow()) return;
    QObject::disconnect(window, &QWindow::focusObjectChanged, qApp, nullptr);
}

}  // namespace

ModalFocusKeeper::ModalFocusKeeper(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ModalFocusKeeper::~ModalFocusKeeper() { qApp->removeEventFilter(this); }

bool ModalFocusKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::PlatformSurface) {
        CutFocusTracking(*watched, static_cast<const QPlatformSurfaceEvent&>(*event));
        return false;
    }
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate &&
        type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride &&
        type != QEvent::InputMethod)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) {
        return HiddenAgain(*widget->window()) && RedirectKey(*widget->window(), *event);
    }
    if (!widget->isWindow()) return false;
    if (type == QEvent::Hide) {
        HandOnFrom(*widget);
        return false;
    }
    QWidget* modal = OpenModal();
    if (modal == nullptr) return false;
    if (type == QEvent::Show && widget == modal) Activate(modal);
    if (type == QEvent::WindowActivate && Blocks(*modal, *widget)) Activate(modal);
    return false;
}

// Once the hide has gone through (a modal window that closes may open the
// next one, the progress window after the name window's OK), the window that
// should have the keyboard is activated, unless the user is already at work
// in a window no modal window blocks.
void ModalFocusKeeper::HandOnFrom(QWidget& hidden) {
    if (!TakesKeyboard(hidden)) return;
    const QWindow* handle = hidden.windowHandle();
    const bool heldKeyboard = hidden.isModal() || QApplication::activeWindow() == &hidden ||
                              (handle != nullptr && handle == QGuiApplication::focusWindow());
    if (!heldKeyboard) return;
    QTimer::singleShot(0, this, [hidden = QPointer<QWidget>(&hidden)] {
        if (hidden == nullptr || hidden->isVisible()) return;
        const QWidget* active = QApplication::activeWindow();
        const QWidget* modal = OpenModal();
        if (active != nullptr && active->isVisible() && (modal == nullptr || !Blocks(*modal, *active))) return;
        if (QWidget* next = Heir(*hidden)) Activate(next);
    });
}

// The key goes to the focused control of the window that should have it,
// which is activated for the keys that follow; without such a window it is
// dropped.
bool ModalFocusKeeper::RedirectKey(QWidget& hiddenWindow, QEvent& event) {
    event.accept();
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) return true;
    QWidget* heir = Heir(hiddenWindow);
    if (heir == nullptr) return true;
    Activate(heir);
    QWidget* target = heir->focusWidget() != nullptr ? heir->focusWidget() : heir;
    const std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent&>(event).clone());
    QCoreApplication::sendEvent(target, copy.get());
    return true;
}

}  // namespace qv8

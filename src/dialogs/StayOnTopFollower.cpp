#include "dialogs/StayOnTopFollower.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace qv8 {

namespace {

bool StaysOnTop(const QWidget& window) { return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The stay-on-top window the opening one must go above: the modal one that
// holds the keyboard when there is one, else the first that shows.
QWidget* ShowingStayOnTop(const QWidget& opening) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &opening && modal->isVisible() && StaysOnTop(*modal)) return modal;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &opening && window->isVisible() && StaysOnTop(*window)) return window;
    }
    return nullptr;
}

}  // namespace

StayOnTopFollower::StayOnTopFollower(QWidget& window) : QObject(&window), FWindow(window) {
    window.installEventFilter(this);
}

void StayOnTopFollower::Follow(QWidget& window) { new StayOnTopFollower(window); }

// The show event comes before the window is mapped: the window manager sees
// the transient owner and the layer from the start. Only the native window's
// flags change; changing the widget's own would hide and re-create it.
bool StayOnTopFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FWindow && event->type() == QEvent::Show) PlaceInLayer();
    return false;
}

void StayOnTopFollower::PlaceInLayer() {
    QWindow* handle = FWindow.windowHandle();
    if (handle == nullptr) return;
    if (QWidget* above = ShowingStayOnTop(FWindow); above != nullptr && above->windowHandle() != nullptr) {
        handle->setTransientParent(above->windowHandle());
        handle->setFlags(FWindow.windowFlags() | Qt::WindowStaysOnTopHint);
        return;
    }
    handle->setFlags(FWindow.windowFlags());
    const QWidget* owner = FWindow.parentWidget();
    handle->setTransientParent(owner != nullptr ? owner->window()->windowHandle() : nullptr);
}

}  // namespace qv8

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

StayOnTopFollower::StayOnTopFollower(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

StayOnTopFollower::~StayOnTopFollower() { qApp->removeEventFilter(this); }

// The show event comes before the window is mapped: the window manager sees
// the transient owner and the layer from the start.
bool StayOnTopFollower::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && widget->windowType() == Qt::Dialog) PlaceInLayer(*widget);
    return false;
}

// Only the native window's flags change; changing the widget's own would
// hide and re-create it.
void StayOnTopFollower::PlaceInLayer(QWidget& dialog) {
    QWindow* handle = dialog.windowHandle();
    if (handle == nullptr) return;
    if (QWidget* above = ShowingStayOnTop(dialog); above != nullptr && above->windowHandle() != nullptr) {
        handle->setTransientParent(above->windowHandle());
        handle->setFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
        return;
    }
    handle->setFlags(dialog.windowFlags());
    const QWidget* owner = dialog.parentWidget();
    handle->setTransientParent(owner != nullptr ? owner->window()->windowHandle() : nullptr);
}

}  // namespace qv8

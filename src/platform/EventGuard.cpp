#include "qv8/platform/EventGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "qv8/platform/CaptionFit.h"
#include "qv8/platform/Exception.h"

namespace qv8 {
namespace {

// The window a box about source's error opens over: the visible window the
// source lies in, else the active one, else none (a window of its own).
QWidget* BoxParent(QObject* source) {
    for (QObject* object = source; object != nullptr; object = object->parent()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr) continue;
        QWidget* window = widget->window();
        // A popup menu closes when the box opens; the box goes over the window
        // the menu belongs to.
        if (window->isVisible() && !window->windowFlags().testFlag(Qt::Popup)) return window;
        object = window;
    }
    return QApplication::activeWindow();
}

bool SameBoxOpen(QWidget* parent, const QString& message) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr && box->isVisible() && box->parentWidget() == parent && box->text() == message &&
            box->property("qv8HandlerError").toBool())
            return true;
    }
    return false;
}

}  // namespace

QString HandlerErrorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return QString::fromLocal8Bit(error.what());
}

void ReportHandlerError(QObject* source, const QString& message) {
    QWidget* parent = BoxParent(source);
    if (SameBoxOpen(parent, message)) return;
    const QString title = QGuiApplication::applicationDisplayName();
    auto* box = new TMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box->setProperty("qv8HandlerError", true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// Dropped with its source: a window closed before the painting ended shows
// no box about how it was painted.
void ReportHandlerErrorAfterPaint(QObject* source, const QString& message) {
    QObject* context = source != nullptr ? source : qApp;
    QTimer::singleShot(0, context, [source, message] { ReportHandlerError(source, message); });
}

}  // namespace qv8

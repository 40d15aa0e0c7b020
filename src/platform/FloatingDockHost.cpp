#include "qv8/platform/FloatingDockHost.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/DockTree.h"
#include "qv8/platform/DragDock.h"

namespace qv8 {

namespace {

constexpr int kBorder = 1;

// The window a control taken from widget belongs to: widget's window, or,
// when that is a floating window, the window that one belongs to. A floating
// window frees itself once its control leaves, so it owns nothing else.
QWidget* LastingWindowOf(QWidget* widget) {
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    while (auto* host = qobject_cast<TFloatingDockHost*>(window))
        window = host->parentWidget() != nullptr ? host->parentWidget()->window() : nullptr;
    return window;
}

}  // namespace

// The window is owned by the one the control came from, so that the
// control is still freed with it.
TFloatingDockHost::TFloatingDockHost(QWidget& control)
    : QWidget(LastingWindowOf(control.parentWidget()), Qt::Tool | Qt::FramelessWindowHint), FControl(&control) {
    setWindowTitle(DockClientCaption(&control));
    control.setParent(this);
    control.show();
}

TFloatingDockHost* TFloatingDockHost::Float(QWidget& control, const QRect& frame) {
    TFloatingDockHost* host = HostOf(&control);
    if (host == nullptr) host = new TFloatingDockHost(control);
    host->setGeometry(frame);
    host->PlaceControl();
    host->show();
    return host;
}

TFloatingDockHost* TFloatingDockHost::HostOf(const QWidget* control) {
    auto* host = control != nullptr ? qobject_cast<TFloatingDockHost*>(control->parentWidget()) : nullptr;
    return host != nullptr && host->FControl == control ? host : nullptr;
}

QSize TFloatingDockHost::FrameSizeFor(QSize client) {
    return client + QSize(2 * kBorder, 2 * kBorder + kCaptionHeight);
}

TRect TFloatingDockHost::CaptionRect() const {
    return {kBorder, kBorder, width() - kBorder, kBorder + kCaptionHeight};
}

TRect TFloatingDockHost::CloseButtonRect() const {
    const TRect caption = CaptionRect();
    return {caption.Right - 15, caption.Top + 2, caption.Right - 2, caption.Top + 13};
}

void TFloatingDockHost::PlaceControl() {
    if (FControl) FControl->setGeometry(kBorder, kBorder + kCaptionHeight, width() - 2 * kBorder, height() - 2 * kBorder - kCaptionHeight);
}

void TFloatingDockHost::resizeEvent(QResizeEvent*) { PlaceControl(); }

void TFloatingDockHost::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Sent while the leaving control still names this window its parent.
    if (event->type() == QEvent::ChildRemoved && (FControl == nullptr || event->child() == FControl.data())) {
        FControl = nullptr;
        hide();
        FreeOnceQtIsDone();
    }
}

// Qt is still at work with this window (its control is leaving it), so it
// goes later. Qt delivers a deferred delete posted inside its handling of an
// event only once the event loops running then have been left; posted
// before the application's loop starts (a window that docks in its
// constructor), that is when the program ends. Then a call queued for when
// the loop runs frees the window too, whichever comes first.
void TFloatingDockHost::FreeOnceQtIsDone() {
    deleteLater();
    if (QThread::currentThread()->loopLevel() == 0)
        QMetaObject::invokeMethod(this, [this] { delete this; }, Qt::QueuedConnection);
}

void TFloatingDockHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect(Rect(0, 0, width(), height()));
    const TRect caption = CaptionRect();
    canvas.Brush().SetColor(clActiveCaption);
    canvas.Font().SetColor(clCaptionText);
    canvas.TextRect(caption, caption.Left + 2, caption.Top + 1, windowTitle());
    canvas.FillRect(CloseButtonRect());
    DrawDockCloseGlyph(canvas, CloseButtonRect(), clCaptionText);
}

void TFloatingDockHost::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    FClosePressed = false;
    if (event->button() != Qt::LeftButton || !CaptionRect().Contains(at.x(), at.y())) return;
    if (CloseButtonRect().Contains(at.x(), at.y())) {
        FClosePressed = true;
    } else if (FControl) {
        BeginDockDrag(*FControl, event->globalPosition().toPoint());
    }
}

void TFloatingDockHost::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool close = FClosePressed && event->button() == Qt::LeftButton && CloseButtonRect().Contains(at.x(), at.y());
    FClosePressed = false;
    if (close) this->close();
}

}  // namespace qv8

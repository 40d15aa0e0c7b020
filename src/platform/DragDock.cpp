#include "qv8/platform/DragDock.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "qv8/platform/DockTree.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FloatingDockHost.h"

namespace qv8 {

namespace {

// Where a dock drag will land: a frame drawn over the dock site's window,
// which the mouse passes through.
class TDockDropFrame : public TDockOverlay {
public:
    static constexpr int kThickness = 3;

    explicit TDockDropFrame(QWidget* window) : TDockOverlay(window) { setObjectName(QStringLiteral("dockDropFrame")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QBrush hatch(Qt::black, Qt::Dense4Pattern);
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, kThickness, hatch);
        painter.fillRect(0, h - kThickness, w, kThickness, hatch);
        painter.fillRect(0, kThickness, kThickness, h - 2 * kThickness, hatch);
        painter.fillRect(w - kThickness, kThickness, kThickness, h - 2 * kThickness, hatch);
    }
};

// The widget under a screen point, looking through the windows from the
// topmost down and passing over skipped (the window the dragged control
// floats in) and whatever the mouse passes through.
QWidget* WidgetAtScreenPoint(QPoint point, const QWidget* skipped) {
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (!(*window)->isVisible() || !(*window)->geometry().contains(point)) continue;
        for (QWidget* top : widgets) {
            if (top->windowHandle() != *window || top == skipped || !top->isVisible()) continue;
            QWidget* child = top->childAt(top->mapFromGlobal(point));
            return child != nullptr ? child : top;
        }
    }
    return nullptr;
}

// The nearest widget from widget outwards that has the drag-and-dock model.
QWidget* NearestControl(QWidget* widget) {
    while (widget != nullptr && DragDockControlOf(widget) == nullptr) widget = widget->parentWidget();
    return widget;
}

// The dock site that holds control as a docked client, or none.
QWidget* HostDockSiteOf(QWidget* control) {
    QWidget* parent = control->parentWidget();
    TDragDockControl* site = parent != nullptr ? DragDockControlOf(parent) : nullptr;
    TDockTree* tree = site != nullptr ? site->SiteDockTree() : nullptr;
    return tree != nullptr && tree->HasClient(control) ? parent : nullptr;
}

// The dock tree of site; none once it is no dock site any more (a handler
// may turn that off while a drag runs).
TDockTree* TreeOf(QWidget* site) {
    TDragDockControl* control = site != nullptr ? DragDockControlOf(site) : nullptr;
    return control != nullptr ? control->SiteDockTree() : nullptr;
}

QPoint LocalPoint(const QWidget* widget, QPoint screen) { return widget->mapFromGlobal(screen); }

// One drag, from the threshold to the drop. It holds the application's
// mouse and the Esc key while it runs.
//
// Every handler it fires may free any control the drag uses (the dragged
// control, the control or site under the pointer, a docked client) or end
// the drag itself. So it calls a copy of each handler (the handler's own
// control may be freed while it runs), holds every control it keeps through
// a guard, and looks again after each call: once the dragged control is
// gone, the drag has ended without a word; a target or site that is gone is
// one the pointer no longer is over.
class TDragSession : public QObject {
public:
    TDragSession(QWidget& source, TDragKind kind, QPoint start, int threshold)
        : FSource(&source), FKind(kind), FStart(start), FPointer(start), FThreshold(threshold), FGrabOffset(start - FrameOrigin(source)) {
        qApp->installEventFilter(this);
        // A control freed while it is dragged ends its drag without a word.
        connect(&source, &QObject::destroyed, this, [this] { Close(); });
    }
    ~TDragSession() override { delete FFrame.data(); }

    static TDragSession*& Active() {
        static TDragSession* active = nullptr;
        return active;
    }

    QWidget* Source() const { return FSource; }
    // Where the pointer was last seen.
    QPoint Pointer() const { return FPointer; }

    void Start() {
        if (FStarted || Ended()) return;
        FStarted = true;
        if (TDragDockControl* control = DragDockControlOf(FSource)) {
            const TStartDragEvent handler = FKind == TDragKind::dkDock ? control->OnStartDock() : control->OnStartDrag();
            if (handler) handler(FSource);
        }
        if (Ended()) return;
        if (FKind == TDragKind::dkDrag) ShowCursor(crNoDrop);
    }

    void MoveTo(QPoint screen) {
        FPointer = screen;
        if (Ended() || (!FStarted && (screen - FStart).manhattanLength() < FThreshold)) return;
        Start();
        if (Ended()) return;
        if (FKind == TDragKind::dkDrag)
            DragOver(screen);
        else
            DockOver(screen);
    }

    // Ends the drag (once); the session is freed afterwards.
    void Finish(bool drop, QPoint screen) {
        if (Ended()) return;
        if (drop) MoveTo(screen);
        if (Ended()) return;  // a handler of that last move ended it
        Close();
        if (!FStarted) return;
        if (FKind == TDragKind::dkDrag)
            FinishDrag(drop, screen);
        else
            FinishDock(drop, screen);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The mouse is taken where it reaches a window, before the window
        // hands it to a widget (a move without a button held reaches only
        // widgets that track the mouse); the release that drops still goes
        // on, so that the window closes its own account of the press.
        if (watched->isWidgetType()) return event->type() == QEvent::KeyPress && TakeKey(*static_cast<QKeyEvent*>(event));
        if (!watched->isWindowType()) return false;
        switch (event->type()) {
            case QEvent::MouseMove:
                RunGuarded(FSource, [&] { MoveTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()); });
                return true;
            case QEvent::MouseButtonRelease: {
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
                const QPointer<QObject> window = watched;
                RunGuarded(FSource, [&] { Finish(true, static_cast<QMouseEvent*>(event)->globalPosition().toPoint()); });
                // A window a drop handler freed takes no event.
                return window.isNull();
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: return true;
            default: return false;
        }
    }

    // Esc cancels the drag; other keys go on.
    bool TakeKey(const QKeyEvent& key) {
        if (key.key() != Qt::Key_Escape) return false;
        RunGuarded(FSource, [&] { Finish(false, FPointer); });
        return true;
    }

private:
    // Dropped, cancelled, or its control freed.
    bool Ended() const { return FClosed || !FSource; }

    void Close() {
        FClosed = true;
        qApp->removeEventFilter(this);
        if (Active() == this) Active() = nullptr;
        deleteLater();
        if (FFrame) FFrame->hide();
        if (FCursorShown) QGuiApplication::restoreOverrideCursor();
        FCursorShown = false;
    }

    // The top-left of what the pointer holds: a docked client's zone, the
    // window a control floats in, or the control itself.
    static QPoint FrameOrigin(QWidget& control) {
        if (QWidget* site = HostDockSiteOf(&control)) {
            const TRect zone = TreeOf(site)->ZoneRect(&control);
            return site->mapToGlobal(QPoint(zone.Left, zone.Top));
        }
        if (TFloatingDockHost* host = TFloatingDockHost::HostOf(&control)) return host->pos();
        return control.mapToGlobal(QPoint(0, 0));
    }

    void ShowCursor(TCursor cursor) {
        if (FClosed) return;
        if (FCursorShown)
            QGuiApplication::changeOverrideCursor(ScreenCursor(cursor));
        else
            QGuiApplication::setOverrideCursor(ScreenCursor(cursor));
        FCursorShown = true;
    }

    QWidget* WidgetUnderPointer(QPoint screen) const {
        return WidgetAtScreenPoint(screen, TFloatingDockHost::HostOf(FSource));
    }

    // ---- Drag ----

    void DragOver(QPoint screen) {
        const QPointer<QWidget> target = NearestControl(WidgetUnderPointer(screen));
        if (target != FTarget) {
            LeaveTarget(screen);
            if (Ended()) return;
            FTarget = target;
            FAccepted = AskTarget(screen, TDragState::dsDragEnter);
        } else if (FTarget) {
            FAccepted = AskTarget(screen, TDragState::dsDragMove);
        }
        if (Ended()) return;
        ShowCursor(FTarget && FAccepted ? DragDockControlOf(FSource)->DragCursor() : crNoDrop);
    }

    // Whether the target takes the dragged control; no once either is gone.
    bool AskTarget(QPoint screen, TDragState state) {
        if (!FTarget || !FSource) return false;
        const TDragOverEvent handler = DragDockControlOf(FTarget)->OnDragOver();
        if (!handler) return false;
        bool accept = true;
        const QPoint at = LocalPoint(FTarget, screen);
        handler(FTarget, FSource, at.x(), at.y(), state, accept);
        return accept && FTarget && FSource;
    }

    void LeaveTarget(QPoint screen) {
        if (FTarget) AskTarget(screen, TDragState::dsDragLeave);
        FTarget = nullptr;
        FAccepted = false;
    }

    void FinishDrag(bool drop, QPoint screen) {
        const QPointer<QWidget> target = drop && FAccepted ? FTarget : nullptr;
        LeaveTarget(screen);
        QPoint at;
        if (target && FSource) {
            at = LocalPoint(target, screen);
            if (const TDragDropEvent dropped = DragDockControlOf(target)->OnDragDrop())
                dropped(target, FSource, at.x(), at.y());
        }
        if (!FSource) return;
        if (const TEndDragEvent ended = DragDockControlOf(FSource)->OnEndDrag()) ended(FSource, target, at.x(), at.y());
    }

    // ---- Dock ----

    // The dock site under the pointer that takes the control: the nearest
    // from the widget there outwards, other than the control and what lies
    // in it, whose OnGetSiteInfo lets it dock there. None once that handler
    // has freed the site or the control.
    QWidget* DockSiteAt(QPoint screen) const {
        for (QPointer<QWidget> widget = WidgetUnderPointer(screen); widget; widget = widget->parentWidget()) {
            TDragDockControl* control = DragDockControlOf(widget);
            if (control == nullptr || control->SiteDockTree() == nullptr) continue;
            if (!control->SiteDockTree()->CanDock(FSource)) continue;
            QRect influence(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            bool canDock = true;
            if (const TGetSiteInfoEvent siteInfo = control->OnGetSiteInfo())
                siteInfo(widget, FSource, influence, screen, canDock);
            if (Ended() || !widget) return nullptr;
            if (canDock && influence.contains(screen)) return widget;
        }
        return nullptr;
    }

    void DockOver(QPoint screen) {
        const QPointer<QWidget> site = DockSiteAt(screen);
        if (Ended()) return;
        if (site != FSite) {
            if (FSite) AskSite(screen, TDragState::dsDragLeave);
            if (Ended()) return;
            FSite = site;
            FAccepted = PlaceAndAskSite(screen, TDragState::dsDragEnter);
        } else if (FSite) {
            FAccepted = PlaceAndAskSite(screen, TDragState::dsDragMove);
        }
        if (Ended()) return;
        ShowDropFrame();
    }

    // Where the control lands on the site under the pointer, and whether the
    // site takes it there.
    bool PlaceAndAskSite(QPoint screen, TDragState state) {
        TDockTree* tree = TreeOf(FSite);
        if (tree == nullptr) return false;
        FDock = tree->PositionDockRect(FSource, LocalPoint(FSite, screen));
        return AskSite(screen, state);
    }

    // Whether the site takes the control; no once either is gone.
    bool AskSite(QPoint screen, TDragState state) {
        if (!FSite || !FSource) return false;
        bool accept = true;
        const QPoint at = LocalPoint(FSite, screen);
        if (const TDockOverEvent handler = DragDockControlOf(FSite)->OnDockOver())
            handler(FSite, FDock, at.x(), at.y(), state, accept);
        return accept && FSite && FSource;
    }

    void ShowDropFrame() {
        if (!FSite || !FAccepted) {
            if (FFrame) FFrame->hide();
            return;
        }
        QWidget* window = FSite->window();
        if (!FFrame || FFrame->parentWidget() != window) {
            delete FFrame.data();
            FFrame = new TDockDropFrame(window);
        }
        FFrame->setGeometry(QRect(window->mapFromGlobal(FDock.DockRect.topLeft()), FDock.DockRect.size()));
        FFrame->show();
        FFrame->raise();
    }

    // Asks the site the control is docked in, if any, to let it go to
    // newTarget (none: to float); no once the control is gone.
    bool MayUndock(QWidget* newTarget) const {
        if (!FSource) return false;
        QWidget* site = HostDockSiteOf(FSource);
        if (site == nullptr) return true;
        bool allow = true;
        if (const TUnDockEvent handler = DragDockControlOf(site)->OnUnDock()) handler(site, FSource, newTarget, allow);
        return allow && FSource;
    }

    void FinishDock(bool drop, QPoint screen) {
        QPointer<QWidget> site = drop && FAccepted ? FSite.data() : nullptr;
        const bool overSite = !FSite.isNull();
        if (FSite) AskSite(screen, TDragState::dsDragLeave);
        QPoint at;
        if (site && FSource) {
            at = LocalPoint(site, screen);
            if (!DockInto(site, at)) site = nullptr;
        } else if (drop && !overSite && MayUndock(nullptr)) {
            Float(screen);
        }
        if (!FSource) return;
        if (TDragDockControl* control = DragDockControlOf(FSource); control != nullptr) {
            if (const TEndDragEvent ended = control->OnEndDock()) ended(FSource, site, at.x(), at.y());
        }
    }

    // Where the control lands is taken again at each step: the handlers on
    // the way may have freed the client it was to land beside, or the site.
    bool DockInto(const QPointer<QWidget>& site, QPoint at) {
        TDockTree* tree = TreeOf(site);
        if (tree == nullptr) return false;
        FDock = tree->PositionDockRect(FSource, at);
        if (FDock.DropOnControl == FSource) return true;  // dropped on its own zone: it stays
        if (!MayUndock(site)) return false;
        tree = TreeOf(site);
        if (tree == nullptr) return false;
        FDock = tree->PositionDockRect(FSource, at);
        if (QWidget* old = HostDockSiteOf(FSource); old != nullptr && old != site) TreeOf(old)->RemoveControl(FSource);
        tree->InsertControl(FSource, FDock.DropSide, FDock.DropOnControl);
        if (const TDockDropEvent handler = DragDockControlOf(site)->OnDockDrop()) handler(site, FDock, at.x(), at.y());
        return !site.isNull();
    }

    void Float(QPoint screen) {
        const QPoint origin = screen - FGrabOffset;
        if (TFloatingDockHost* host = TFloatingDockHost::HostOf(FSource)) {
            host->move(origin);
            return;
        }
        if (QWidget* site = HostDockSiteOf(FSource)) TreeOf(site)->RemoveControl(FSource);
        TFloatingDockHost::Float(*FSource, QRect(origin, TFloatingDockHost::FrameSizeFor(FSource->size())));
    }

    QPointer<QWidget> FSource;
    TDragKind FKind;
    QPoint FStart;
    QPoint FPointer;
    int FThreshold;
    QPoint FGrabOffset;
    bool FStarted = false;
    bool FClosed = false;
    bool FCursorShown = false;
    QPointer<QWidget> FTarget;  // drag: the control under the pointer
    QPointer<QWidget> FSite;    // dock: the dock site under the pointer
    bool FAccepted = false;
    TDragDockObject FDock;
    QPointer<TDockDropFrame> FFrame;
};

void StartSession(QWidget& source, TDragKind kind, QPoint start, bool immediate, int threshold) {
    if (TDragSession::Active() != nullptr) return;
    if (threshold < 0) threshold = QApplication::startDragDistance();
    TDragSession::Active() = new TDragSession(source, kind, start, threshold);
    if (immediate) TDragSession::Active()->Start();
}

}  // namespace

TDragDockControl::~TDragDockControl() = default;

void TDragDockControl::BeginDrag(bool immediate, int threshold) {
    StartSession(DragDockWidget(), FDragKind, QCursor::pos(), immediate, threshold);
}

void TDragDockControl::EndDrag(bool drop) {
    TDragSession* session = TDragSession::Active();
    if (session != nullptr && session->Source() == &DragDockWidget()) session->Finish(drop, session->Pointer());
}

bool TDragDockControl::HandleDragDockEvent(const QEvent* event) {
    if (FDragMode != TDragMode::dmAutomatic) return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || TDragSession::Active() != nullptr) return false;
    StartSession(DragDockWidget(), FDragKind, mouse->globalPosition().toPoint(), false, -1);
    return true;
}

TDragDockControl* DragDockControlOf(QWidget* widget) { return dynamic_cast<TDragDockControl*>(widget); }

void BeginDockDrag(QWidget& control, QPoint pressAt) {
    StartSession(control, TDragKind::dkDock, pressAt, false, -1);
}

bool IsDragging() { return TDragSession::Active() != nullptr; }

QWidget* DraggedControl() {
    TDragSession* session = TDragSession::Active();
    return session != nullptr ? session->Source() : nullptr;
}

}  // namespace qv8

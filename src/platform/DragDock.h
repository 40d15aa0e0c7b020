#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>

#include "qv8/platform/Cursors.h"

class QEvent;
class QWidget;

namespace qv8 {

// The drag-and-dock model every control of the libraries has: a control is
// dragged onto another control (drag) or onto a dock site, where it is laid
// out by the site's dock tree (dock). One drag runs at a time; while it runs
// it takes every mouse event and the Esc key of the application.
namespace DragDockEnums {
Q_NAMESPACE

// What dragging the control does: offer it to the control it is dropped on,
// or dock it.
enum class TDragKind : std::uint8_t { dkDrag, dkDock };
Q_ENUM_NS(TDragKind)

// Manual: only BeginDrag starts a drag. Automatic: pressing the left button
// on the control and moving it starts one; the press belongs to the drag,
// so the control itself never sees it.
enum class TDragMode : std::uint8_t { dmManual, dmAutomatic };
Q_ENUM_NS(TDragMode)

// Where the pointer is in the drag over a target.
enum class TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
Q_ENUM_NS(TDragState)

}  // namespace DragDockEnums

using namespace DragDockEnums;

// Where a docked control lands beside the docked client it is dropped on;
// Whole: it fills the empty site, or joins the site's clients as the last.
enum class TDockSide : std::uint8_t { Whole, Left, Top, Right, Bottom };

// What a dock drag carries to the dock site under the pointer.
struct TDragDockObject {
    QWidget* Control = nullptr;        // the control being docked
    QWidget* DropOnControl = nullptr;  // the docked client it lands beside
    TDockSide DropSide = TDockSide::Whole;
    QRect DockRect;  // the drop frame, in screen coordinates
};

class TDockTree;

// The drag and dock events; sender is the control that fires them. Source
// is the dragged control, target the control it was dropped on (none when it
// was dropped nowhere, refused or cancelled; for a dock drag also when the
// control floats). Positions are in the sender's coordinates. A drag always
// carries the dragged control itself, so the start events only notify: there
// is no drag object for a handler to put in its place. Any handler may free
// a control the drag uses: freeing the dragged control ends the drag there,
// without further events; a freed target or site is one the pointer is no
// longer over, and a drop on it is a drop on nothing.
using TStartDragEvent = std::function<void(QObject* sender)>;
using TDragOverEvent =
    std::function<void(QObject* sender, QObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(QObject* sender, QObject* source, int x, int y)>;
using TEndDragEvent = std::function<void(QObject* sender, QObject* target, int x, int y)>;
using TDockOverEvent =
    std::function<void(QObject* sender, const TDragDockObject& source, int x, int y, TDragState state, bool& accept)>;
using TDockDropEvent = std::function<void(QObject* sender, const TDragDockObject& source, int x, int y)>;
// A docked client leaves the site (sender) for newTarget (none: it floats).
using TUnDockEvent = std::function<void(QObject* sender, QWidget* client, QWidget* newTarget, bool& allow)>;
// A dock site is asked whether client may dock while the pointer is at
// mousePos (screen coordinates) and within which screen rectangle.
using TGetSiteInfoEvent =
    std::function<void(QObject* sender, QWidget* client, QRect& influenceRect, QPoint mousePos, bool& canDock)>;

// The drag and dock part of a control: its properties, its handlers and the
// operations that start and end a drag of it.
class TDragDockControl {
public:
    virtual ~TDragDockControl();

    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }
    // The cursor a drag shows over a control that accepts it.
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor value) { FDragCursor = value; }

    const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
    void SetOnStartDrag(TStartDragEvent value) { FOnStartDrag = std::move(value); }
    // A control without this handler refuses every drag.
    const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(TDragOverEvent value) { FOnDragOver = std::move(value); }
    const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(TDragDropEvent value) { FOnDragDrop = std::move(value); }
    const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
    void SetOnEndDrag(TEndDragEvent value) { FOnEndDrag = std::move(value); }
    const TStartDragEvent& OnStartDock() const { return FOnStartDock; }
    void SetOnStartDock(TStartDragEvent value) { FOnStartDock = std::move(value); }
    // A dock site accepts every dock drag unless this handler refuses it.
    const TDockOverEvent& OnDockOver() const { return FOnDockOver; }
    void SetOnDockOver(TDockOverEvent value) { FOnDockOver = std::move(value); }
    const TDockDropEvent& OnDockDrop() const { return FOnDockDrop; }
    void SetOnDockDrop(TDockDropEvent value) { FOnDockDrop = std::move(value); }
    const TUnDockEvent& OnUnDock() const { return FOnUnDock; }
    void SetOnUnDock(TUnDockEvent value) { FOnUnDock = std::move(value); }
    const TEndDragEvent& OnEndDock() const { return FOnEndDock; }
    void SetOnEndDock(TEndDragEvent value) { FOnEndDock = std::move(value); }
    const TGetSiteInfoEvent& OnGetSiteInfo() const { return FOnGetSiteInfo; }
    void SetOnGetSiteInfo(TGetSiteInfoEvent value) { FOnGetSiteInfo = std::move(value); }

    // Starts a drag of the control (of the kind DragKind names) at once, or
    // once the pointer has moved threshold pixels (-1: the desktop's drag
    // distance) from where it is now.
    void BeginDrag(bool immediate, int threshold = -1);
    // Ends the control's drag: dropped where the pointer is, or cancelled.
    void EndDrag(bool drop);

    // The dock tree that lays out the control's docked clients while it is a
    // dock site; none for a control that is no dock site.
    virtual TDockTree* SiteDockTree() const { return nullptr; }

    // The control as a widget.
    virtual QWidget& DragDockWidget() = 0;

protected:
    // Starts the automatic drag on a left press; true when the event
    // belongs to the drag.
    bool HandleDragDockEvent(const QEvent* event);

private:
    TDragKind FDragKind = TDragKind::dkDrag;
    TDragMode FDragMode = TDragMode::dmManual;
    TCursor FDragCursor = crDrag;
    TStartDragEvent FOnStartDrag;
    TDragOverEvent FOnDragOver;
    TDragDropEvent FOnDragDrop;
    TEndDragEvent FOnEndDrag;
    TStartDragEvent FOnStartDock;
    TDockOverEvent FOnDockOver;
    TDockDropEvent FOnDockDrop;
    TUnDockEvent FOnUnDock;
    TEndDragEvent FOnEndDock;
    TGetSiteInfoEvent FOnGetSiteInfo;
};

// A Qt widget class with the drag-and-dock model: the base of every control
// of the libraries (through their guarded event handling).
template <class Base>
class TDragDockEvents : public Base, public TDragDockControl {
public:
    using Base::Base;

    QWidget& DragDockWidget() override { return *this; }

protected:
    bool event(QEvent* event) override { return HandleDragDockEvent(event) || Base::event(event); }
};

// Publishing the model in a control class (inside its declaration, for moc):
// what every draggable control publishes, what a dockable one adds, and
// what a dock site adds to that.
#define QV8_PUBLISH_DRAG                                                                      \
    Q_PROPERTY(int DragCursor READ DragCursor WRITE SetDragCursor)                          \
    Q_CLASSINFO("default DragCursor", "-12")                                                \
    Q_PROPERTY(qv8::DragDockEnums::TDragMode DragMode READ DragMode WRITE SetDragMode)       \
    Q_CLASSINFO("default DragMode", "dmManual")                                             \
    Q_PROPERTY(qv8::TDragDropEvent OnDragDrop READ OnDragDrop WRITE SetOnDragDrop STORED false) \
    Q_PROPERTY(qv8::TDragOverEvent OnDragOver READ OnDragOver WRITE SetOnDragOver STORED false) \
    Q_PROPERTY(qv8::TEndDragEvent OnEndDrag READ OnEndDrag WRITE SetOnEndDrag STORED false)     \
    Q_PROPERTY(qv8::TStartDragEvent OnStartDrag READ OnStartDrag WRITE SetOnStartDrag STORED false)
#define QV8_PUBLISH_DOCKABLE                                                                  \
    QV8_PUBLISH_DRAG                                                                          \
    Q_PROPERTY(qv8::DragDockEnums::TDragKind DragKind READ DragKind WRITE SetDragKind)       \
    Q_CLASSINFO("default DragKind", "dkDrag")                                               \
    Q_PROPERTY(qv8::TEndDragEvent OnEndDock READ OnEndDock WRITE SetOnEndDock STORED false)     \
    Q_PROPERTY(qv8::TStartDragEvent OnStartDock READ OnStartDock WRITE SetOnStartDock STORED false)
#define QV8_PUBLISH_DOCK_SITE                                                                 \
    QV8_PUBLISH_DOCKABLE                                                                      \
    Q_PROPERTY(qv8::TDockDropEvent OnDockDrop READ OnDockDrop WRITE SetOnDockDrop STORED false) \
    Q_PROPERTY(qv8::TDockOverEvent OnDockOver READ OnDockOver WRITE SetOnDockOver STORED false) \
    Q_PROPERTY(qv8::TGetSiteInfoEvent OnGetSiteInfo READ OnGetSiteInfo WRITE SetOnGetSiteInfo STORED false) \
    Q_PROPERTY(qv8::TUnDockEvent OnUnDock READ OnUnDock WRITE SetOnUnDock STORED false)

// The drag-and-dock part of widget, or none for a widget without it.
TDragDockControl* DragDockControlOf(QWidget* widget);

// Starts a dock drag of control (any widget: a docked client need not have
// the model) from the screen point pressAt, once the pointer has moved the
// desktop's drag distance from it.
void BeginDockDrag(QWidget& control, QPoint pressAt);

// Whether a drag is running, and its dragged control.
bool IsDragging();
QWidget* DraggedControl();

}  // namespace qv8

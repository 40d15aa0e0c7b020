#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/DragDock.h"
#include "qv8/platform/Rect.h"

class QMouseEvent;

namespace qv8 {

struct TDockZone;

// The layout of a dock site's docked clients: a tree of zones, each zone
// either one client or a row (side by side) or column (one below the other)
// of zones, sharing its room by weight. Every shown client has a grabber
// strip (at its top, or at its left while GrabbersAtLeft) with a close
// cross. Through the mouse on the site: dragging a strip undocks its client
// (a dock drag), dragging the boundary between two zones resizes them (the
// split cursor shows while the pointer is on a boundary), and clicking a
// cross hides its client, whose room the others take. A boundary is a band
// at the start of the zone after it that no client covers, so it can be
// grabbed along its whole length. A client shown, hidden, freed or taken
// away lays the site out again.
class TDockTree : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultGrabberSize = 12;
    // The breadth of a boundary's band, where the pointer grabs it.
    static constexpr int kSplitterBand = 4;
    // The smallest extent a resize leaves a zone.
    static constexpr int kMinimumZoneSize = 20;

    // The tree becomes the site's Qt child and lays out what is docked in it.
    explicit TDockTree(QWidget* dockSite);
    ~TDockTree() override;

    QWidget* DockSite() const { return FSite; }
    int GrabberSize() const { return FGrabberSize; }

    // Docks control (making it a child of the site) as the last client of
    // the outermost row or column, all of whose zones then share it equally.
    // A control that cannot be docked here is refused with an Exception.
    void InsertControl(QWidget* control);
    // Docks control on side of the docked client dropOn (Whole, or no
    // dropOn: as the last client); it takes half of dropOn's room.
    void InsertControl(QWidget* control, TDockSide side, QWidget* dropOn);
    // Whether control can be docked here: not the site itself, nor a widget
    // that holds it (a window owning the site's window included), which
    // would become its own child.
    bool CanDock(const QWidget* control) const;
    // Takes control out of the tree; the site keeps it as a plain child.
    void RemoveControl(QWidget* control);
    // The docked clients that still exist, in the tree's order.
    std::vector<QWidget*> Clients() const;
    bool HasClient(const QObject* control) const;
    // Places every shown client in its zone.
    void ResetBounds();
    // The zone (strip and client) that control is laid out in, in site
    // coordinates; empty when it is not a shown client.
    TRect ZoneRect(const QWidget* control) const;

    // Where a dock drag of control lands with the pointer at point (site
    // coordinates): beside the shown client under the pointer, on the side
    // of the edge nearest to it, in half of its zone; the whole docking area
    // when no client is shown.
    TDragDockObject PositionDockRect(QWidget* control, QPoint point) const;

    // Takes the grabber strip off a zone: at the left while GrabbersAtLeft,
    // at the top otherwise.
    virtual void AdjustDockRect(const QWidget* control, TRect& rect) const;
    TRect GrabberRect(const TRect& zone) const;
    // The close cross, also the area a click closes in.
    TRect CloseButtonRect(const TRect& zone) const;
    // Draws control's grabber strip for its zone: two raised bars and the
    // close cross.
    virtual void PaintDockFrame(TCanvas& canvas, const QWidget* control, const TRect& zone);
    // Draws the strips of all shown clients.
    void PaintSite(TCanvas& canvas);

    // The client whose close cross, or whose strip, lies under point.
    QWidget* CloseGlyphAt(QPoint point) const;
    QWidget* GrabberAt(QPoint point) const;

protected:
    void SetGrabberSize(int value) { FGrabberSize = value; }
    // Grabbers stand at the left of their clients (and clients are put side
    // by side) rather than at the top (clients one below the other).
    virtual bool GrabbersAtLeft() const { return false; }
    // The area the zones share: the site's client area.
    virtual TRect DockArea() const;
    void InvalidateSite();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSplitter;
    struct TResize;
    struct TZoneBounds;

    std::vector<TZoneBounds> LayOut() const;
    std::vector<TSplitter> Splitters() const;
    std::optional<TSplitter> SplitterAt(QPoint point) const;
    static void KeepOffBoundaries(TRect& client, const std::vector<TSplitter>& splitters);
    TDockZone* FindZone(const QObject* control) const;
    void RemoveZone(TDockZone* zone);
    void PruneFreedClients();
    void Watch(QWidget* control);
    void HandleSiteEvent(QEvent* event, bool& consumed);
    bool HandlePress(const QMouseEvent& mouse);
    bool HandleMove(const QMouseEvent& mouse);
    bool HandleRelease(const QMouseEvent& mouse);
    // The split cursor over a boundary, and the site's own cursor back
    // elsewhere.
    void FollowPointer(QPoint point);
    void ShowSplitCursor(bool row);
    void RestoreSiteCursor();

    QWidget* FSite;
    const QMetaObject* FSiteClass;  // what the site was made as
    int FGrabberSize = kDefaultGrabberSize;
    std::unique_ptr<TDockZone> FRoot;
    QPointer<QWidget> FSurface;  // a child of the site, which may free it first
    QPointer<QWidget> FPressedClose;
    std::unique_ptr<TResize> FResize;
    unsigned FLayouts = 0;  // counts the site's layouts, one inside another included
    bool FSplitCursorShown = false;
    // The cursor the site had of its own while the split cursor stands in
    // for it; none where it had none.
    std::optional<QCursor> FSiteCursor;
};

// A child drawn over its parent's other children that the mouse passes
// through: the grabber strips above a site's clients, the drop frame of a
// dock drag.
class TDockOverlay : public QWidget {
public:
    explicit TDockOverlay(QWidget* parent);
};

// Draws the close cross (the classic symbol font's close glyph, 8 x 7
// pixels, strokes two pixels wide) in colour at the top-left of rect.
void DrawDockCloseGlyph(TCanvas& canvas, const TRect& rect, TColor colour);

// A docked client's caption: its "Caption" property where it has one,
// otherwise its window title.
QString DockClientCaption(const QWidget* control);

}  // namespace qv8

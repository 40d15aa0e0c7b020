#include "qv8/platform/DockTree.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <numeric>

#include "qv8/platform/Cursors.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"

namespace qv8 {

// A zone is one client (a leaf) or a row or column of zones.
enum class TZoneFlow : std::uint8_t { Row, Column };

struct TDockZone {
    QPointer<QWidget> Control;  // a leaf's client
    TZoneFlow Flow = TZoneFlow::Column;
    std::vector<std::unique_ptr<TDockZone>> Children;
    TDockZone* Parent = nullptr;
    double Weight = 1;  // share of the parent's room

    bool IsLeaf() const { return Children.empty(); }
};

struct TDockTree::TZoneBounds {
    const TDockZone* Zone;
    TRect Rect;
};

// The boundary between two neighbouring shown zones of a row or column.
struct TDockTree::TSplitter {
    TDockZone* Container;
    TDockZone* Before;
    TDockZone* After;
    TRect Band;
};

// A boundary being dragged: where the drag began and the shown zones'
// extents then.
struct TDockTree::TResize {
    TSplitter Splitter;
    int StartAt;
    std::vector<std::pair<TDockZone*, int>> Extents;
};

namespace {

// The manager's drawing surface: it lies over the whole dock site, above the
// clients, draws only the grabber strips (which no client covers) and lets
// every mouse event through to the site beneath.
class TDockFrameSurface : public TDockOverlay {
public:
    TDockFrameSurface(TDockTree& tree, QWidget* site) : TDockOverlay(site), FTree(tree) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TCanvas canvas(painter);
        FTree.PaintSite(canvas);
    }

private:
    TDockTree& FTree;
};

bool IsShownIn(const TDockZone& zone, const QWidget* site) {
    if (zone.IsLeaf()) return zone.Control && zone.Control->parentWidget() == site && !zone.Control->isHidden();
    return std::any_of(zone.Children.begin(), zone.Children.end(),
                       [site](const std::unique_ptr<TDockZone>& child) { return IsShownIn(*child, site); });
}

std::vector<TDockZone*> ShownChildren(const TDockZone& zone, const QWidget* site) {
    std::vector<TDockZone*> shown;
    for (const std::unique_ptr<TDockZone>& child : zone.Children) {
        if (IsShownIn(*child, site)) shown.push_back(child.get());
    }
    return shown;
}

int ExtentOf(const TRect& rect, TZoneFlow flow) { return flow == TZoneFlow::Row ? rect.Width() : rect.Height(); }

// The part of rect from offset from to offset to along flow.
TRect SliceOf(const TRect& rect, TZoneFlow flow, int from, int to) {
    if (flow == TZoneFlow::Row) return {rect.Left + from, rect.Top, rect.Left + to, rect.Bottom};
    return {rect.Left, rect.Top + from, rect.Right, rect.Top + to};
}

void CollectLeaves(const TDockZone& zone, std::vector<QWidget*>& leaves) {
    if (zone.IsLeaf()) {
        if (zone.Control) leaves.push_back(zone.Control);
        return;
    }
    for (const std::unique_ptr<TDockZone>& child : zone.Children) CollectLeaves(*child, leaves);
}

TDockZone* FindLeaf(TDockZone* zone, const QObject* control) {
    if (zone == nullptr) return nullptr;
    if (zone->IsLeaf()) return zone->Control == control ? zone : nullptr;
    for (const std::unique_ptr<TDockZone>& child : zone->Children) {
        if (TDockZone* found = FindLeaf(child.get(), control)) return found;
    }
    return nullptr;
}

TDockZone* FindFreedLeaf(TDockZone* zone, const QWidget* site) {
    if (zone == nullptr) return nullptr;
    if (zone->IsLeaf()) return !zone->Control || zone->Control->parentWidget() != site ? zone : nullptr;
    for (const std::unique_ptr<TDockZone>& child : zone->Children) {
        if (TDockZone* found = FindFreedLeaf(child.get(), site)) return found;
    }
    return nullptr;
}

std::unique_ptr<TDockZone> MakeLeaf(QWidget* control) {
    auto leaf = std::make_unique<TDockZone>();
    leaf->Control = control;
    return leaf;
}

TZoneFlow FlowOf(TDockSide side) {
    return side == TDockSide::Left || side == TDockSide::Right ? TZoneFlow::Row : TZoneFlow::Column;
}

// The half of zone that side names.
TRect HalfOf(const TRect& zone, TDockSide side) {
    const int midX = zone.Left + zone.Width() / 2;
    const int midY = zone.Top + zone.Height() / 2;
    switch (side) {
        case TDockSide::Left: return {zone.Left, zone.Top, midX, zone.Bottom};
        case TDockSide::Right: return {midX, zone.Top, zone.Right, zone.Bottom};
        case TDockSide::Top: return {zone.Left, zone.Top, zone.Right, midY};
        case TDockSide::Bottom: return {zone.Left, midY, zone.Right, zone.Bottom};
        case TDockSide::Whole: break;
    }
    return zone;
}

// The edge of zone nearest to point, measured against the zone's size so
// that a long thin zone is not always split across.
TDockSide NearestEdge(const TRect& zone, QPoint point) {
    const double x = double(point.x() - zone.Left) / std::max(1, zone.Width());
    const double y = double(point.y() - zone.Top) / std::max(1, zone.Height());
    const std::array<std::pair<double, TDockSide>, 4> edges{
        {{x, TDockSide::Left}, {1 - x, TDockSide::Right}, {y, TDockSide::Top}, {1 - y, TDockSide::Bottom}}};
    return std::min_element(edges.begin(), edges.end(),
                            [](const auto& a, const auto& b) { return a.first < b.first; })
        ->second;
}

// One raised bar of the plain grabber: highlight at the top and left,
// shadow at the bottom and right.
void DrawGrabberBar(TCanvas& canvas, const TRect& bar) {
    if (bar.IsEmpty()) return;
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(bar.Left, bar.Bottom - 1);
    canvas.LineTo(bar.Left, bar.Top);
    canvas.LineTo(bar.Right - 1, bar.Top);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.LineTo(bar.Right - 1, bar.Bottom - 1);
    canvas.LineTo(bar.Left - 1, bar.Bottom - 1);
}

}  // namespace

TDockOverlay::TDockOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void DrawDockCloseGlyph(TCanvas& canvas, const TRect& rect, TColor colour) {
    // Four one-pixel diagonals make the two strokes, each two pixels wide;
    // the cross stands two pixels in from the rectangle's top-left corner,
    // where the symbol font's glyph lies in its cell.
    const int x = rect.Left + 2;
    const int y = rect.Top + 2;
    struct TStroke {
        int FromX, ToX;
    };
    constexpr std::array<TStroke, 4> kStrokes{{{0, 7}, {1, 8}, {6, -1}, {7, 0}}};
    const TPen saved = canvas.Pen();
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    for (const TStroke& stroke : kStrokes) {
        canvas.MoveTo(x + stroke.FromX, y);
        canvas.LineTo(x + stroke.ToX, y + 7);
    }
    canvas.Pen() = saved;
}

QString DockClientCaption(const QWidget* control) {
    const QVariant caption = control->property("Caption");
    return caption.isValid() ? caption.toString() : control->windowTitle();
}

TDockTree::TDockTree(QWidget* dockSite) : QObject(dockSite), FSite(dockSite), FSiteClass(dockSite->metaObject()) {
    FSurface = new TDockFrameSurface(*this, FSite);
    FSurface->setGeometry(FSite->rect());
    FSurface->show();
    FSite->installEventFilter(this);
    // The pointer's moves over the site without a button show where a
    // boundary can be grabbed.
    FSite->setMouseTracking(true);
}

TDockTree::~TDockTree() {
    FSite->removeEventFilter(this);
    for (QWidget* client : Clients()) client->removeEventFilter(this);
    delete FSurface.data();
}

// ---- The tree ----

void TDockTree::InsertControl(QWidget* control) { InsertControl(control, TDockSide::Whole, nullptr); }

bool TDockTree::CanDock(const QWidget* control) const {
    for (const QWidget* holder = FSite; holder != nullptr; holder = holder->parentWidget()) {
        if (holder == control) return false;
    }
    return true;
}

void TDockTree::InsertControl(QWidget* control, TDockSide side, QWidget* dropOn) {
    if (control == nullptr || control == dropOn) return;
    if (!CanDock(control)) throw Exception(QStringLiteral("A dock site cannot dock itself or a control that holds it"));
    if (TDockZone* docked = FindZone(control)) RemoveZone(docked);
    if (control->parentWidget() != FSite) control->setParent(FSite);
    Watch(control);
    std::unique_ptr<TDockZone> leaf = MakeLeaf(control);
    TDockZone* target = side == TDockSide::Whole ? nullptr : FindZone(dropOn);
    const TZoneFlow siteFlow = GrabbersAtLeft() ? TZoneFlow::Row : TZoneFlow::Column;
    if (!FRoot) {
        FRoot = std::move(leaf);
    } else if (target == nullptr) {
        // As the last of the outermost row or column, in an equal share.
        if (FRoot->IsLeaf() || FRoot->Flow != siteFlow) {
            auto root = std::make_unique<TDockZone>();
            root->Flow = siteFlow;
            FRoot->Parent = root.get();
            root->Children.push_back(std::move(FRoot));
            FRoot = std::move(root);
        }
        leaf->Parent = FRoot.get();
        FRoot->Children.push_back(std::move(leaf));
        for (const std::unique_ptr<TDockZone>& child : FRoot->Children) child->Weight = 1;
    } else {
        const bool after = side == TDockSide::Right || side == TDockSide::Bottom;
        TDockZone* parent = target->Parent;
        if (parent == nullptr || parent->Flow != FlowOf(side)) {
            // Target becomes a row or column of two in its own place.
            std::unique_ptr<TDockZone>& slot = parent == nullptr ? FRoot : *std::find_if(
                parent->Children.begin(), parent->Children.end(),
                [target](const std::unique_ptr<TDockZone>& child) { return child.get() == target; });
            auto split = std::make_unique<TDockZone>();
            split->Flow = FlowOf(side);
            split->Weight = target->Weight;
            split->Parent = parent;
            target->Weight = 1;
            target->Parent = split.get();
            split->Children.push_back(std::move(slot));
            slot = std::move(split);
            parent = target->Parent;
        } else {
            target->Weight /= 2;
        }
        leaf->Weight = target->Weight;
        leaf->Parent = parent;
        auto at = std::find_if(parent->Children.begin(), parent->Children.end(),
                               [target](const std::unique_ptr<TDockZone>& child) { return child.get() == target; });
        parent->Children.insert(after ? at + 1 : at, std::move(leaf));
    }
    control->show();
    ResetBounds();
}

void TDockTree::RemoveControl(QWidget* control) {
    TDockZone* zone = FindZone(control);
    if (zone == nullptr) return;
    control->removeEventFilter(this);
    RemoveZone(zone);
    ResetBounds();
}

void TDockTree::RemoveZone(TDockZone* zone) {
    // A boundary being dragged may lie beside the zone; the drag ends.
    FResize.reset();
    TDockZone* parent = zone->Parent;
    if (parent == nullptr) {
        FRoot.reset();
        return;
    }
    std::erase_if(parent->Children, [zone](const std::unique_ptr<TDockZone>& child) { return child.get() == zone; });
    if (parent->Children.size() != 1) return;
    // A row or column of one is that one zone.
    std::unique_ptr<TDockZone> only = std::move(parent->Children.front());
    only->Weight = parent->Weight;
    only->Parent = parent->Parent;
    if (parent->Parent == nullptr) {
        FRoot = std::move(only);
        return;
    }
    for (std::unique_ptr<TDockZone>& sibling : parent->Parent->Children) {
        if (sibling.get() == parent) {
            sibling = std::move(only);
            return;
        }
    }
}

void TDockTree::PruneFreedClients() {
    while (TDockZone* freed = FindFreedLeaf(FRoot.get(), FSite)) {
        if (freed->Control) freed->Control->removeEventFilter(this);
        RemoveZone(freed);
    }
}

void TDockTree::Watch(QWidget* control) {
    control->removeEventFilter(this);
    control->installEventFilter(this);
}

TDockZone* TDockTree::FindZone(const QObject* control) const {
    return control == nullptr ? nullptr : FindLeaf(FRoot.get(), control);
}

std::vector<QWidget*> TDockTree::Clients() const {
    std::vector<QWidget*> clients;
    if (FRoot) CollectLeaves(*FRoot, clients);
    return clients;
}

bool TDockTree::HasClient(const QObject* control) const { return FindZone(control) != nullptr; }

// ---- Layout ----

TRect TDockTree::DockArea() const { return Rect(0, 0, FSite->width(), FSite->height()); }

std::vector<TDockTree::TZoneBounds> TDockTree::LayOut() const {
    std::vector<TZoneBounds> bounds;
    if (!FRoot || !IsShownIn(*FRoot, FSite)) return bounds;
    bounds.push_back({FRoot.get(), DockArea()});
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        const TDockZone& zone = *bounds[i].Zone;
        if (zone.IsLeaf()) continue;
        const TRect rect = bounds[i].Rect;
        const std::vector<TDockZone*> shown = ShownChildren(zone, FSite);
        const double total = std::accumulate(shown.begin(), shown.end(), 0.0,
                                             [](double sum, const TDockZone* child) { return sum + child->Weight; });
        const int extent = ExtentOf(rect, zone.Flow);
        // Weights taken from pixel extents come back as whole pixels.
        const auto offset = [extent, total](double weights) {
            return static_cast<int>(extent * weights / total + 1e-9);
        };
        double before = 0;
        for (const TDockZone* child : shown) {
            const int from = offset(before);
            before += child->Weight;
            const int to = child == shown.back() ? extent : offset(before);
            bounds.push_back({child, SliceOf(rect, zone.Flow, from, to)});
        }
    }
    return bounds;
}

TRect TDockTree::ZoneRect(const QWidget* control) const {
    for (const TZoneBounds& bounds : LayOut()) {
        if (bounds.Zone->IsLeaf() && bounds.Zone->Control == control) return bounds.Rect;
    }
    return {};
}

void TDockTree::ResetBounds() {
    // Every place is taken before any client moves: a client's resize
    // handler may free another client, and with it its zone. The site is
    // then laid out again inside, and the places taken here are stale.
    const unsigned layout = ++FLayouts;
    const std::vector<TSplitter> splitters = Splitters();
    std::vector<std::pair<QPointer<QWidget>, QRect>> places;
    for (const TZoneBounds& bounds : LayOut()) {
        if (!bounds.Zone->IsLeaf()) continue;
        TRect client = bounds.Rect;
        AdjustDockRect(bounds.Zone->Control, client);
        KeepOffBoundaries(client, splitters);
        places.emplace_back(bounds.Zone->Control, client.IsEmpty() ? QRect(client.Left, client.Top, 0, 0) : client.ToQRect());
    }
    for (const auto& [control, place] : places) {
        if (FLayouts != layout) return;
        if (control) control->setGeometry(place);
    }
    if (FSurface) {
        FSurface->setGeometry(FSite->rect());
        FSurface->raise();
    }
    InvalidateSite();
}

void TDockTree::InvalidateSite() {
    FSite->update();
    if (FSurface) FSurface->update();
}

TDragDockObject TDockTree::PositionDockRect(QWidget* control, QPoint point) const {
    TDragDockObject dock;
    dock.Control = control;
    TRect frame = DockArea();
    for (const TZoneBounds& bounds : LayOut()) {
        if (!bounds.Zone->IsLeaf() || !bounds.Rect.Contains(point.x(), point.y())) continue;
        dock.DropOnControl = bounds.Zone->Control;
        // Over its own zone a client stays where it is.
        dock.DropSide = dock.DropOnControl == control ? TDockSide::Whole : NearestEdge(bounds.Rect, point);
        frame = HalfOf(bounds.Rect, dock.DropSide);
        break;
    }
    dock.DockRect = QRect(FSite->mapToGlobal(QPoint(frame.Left, frame.Top)), QSize(frame.Width(), frame.Height()));
    return dock;
}

// ---- Grabbers ----

void TDockTree::AdjustDockRect(const QWidget*, TRect& rect) const {
    if (GrabbersAtLeft())
        rect.Left += FGrabberSize;
    else
        rect.Top += FGrabberSize;
}

TRect TDockTree::GrabberRect(const TRect& zone) const {
    if (GrabbersAtLeft()) return {zone.Left, zone.Top, zone.Left + FGrabberSize, zone.Bottom};
    return {zone.Left, zone.Top, zone.Right, zone.Top + FGrabberSize};
}

TRect TDockTree::CloseButtonRect(const TRect& zone) const {
    if (GrabbersAtLeft()) return {zone.Left + 1, zone.Top + 1, zone.Left + 12, zone.Top + 12};
    return {zone.Right - 15, zone.Top + 1, zone.Right - 2, zone.Top + 12};
}

void TDockTree::PaintDockFrame(TCanvas& canvas, const QWidget*, const TRect& zone) {
    const TRect strip = GrabberRect(zone);
    const TRect glyph = CloseButtonRect(zone);
    if (GrabbersAtLeft()) {
        DrawGrabberBar(canvas, {strip.Left + 3, glyph.Bottom + 2, strip.Left + 6, strip.Bottom - 2});
        DrawGrabberBar(canvas, {strip.Left + 7, glyph.Bottom + 2, strip.Left + 10, strip.Bottom - 2});
    } else {
        DrawGrabberBar(canvas, {strip.Left + 2, strip.Top + 3, glyph.Left - 2, strip.Top + 6});
        DrawGrabberBar(canvas, {strip.Left + 2, strip.Top + 7, glyph.Left - 2, strip.Top + 10});
    }
    DrawDockCloseGlyph(canvas, glyph, clBtnText);
}

void TDockTree::PaintSite(TCanvas& canvas) {
    for (const TZoneBounds& bounds : LayOut()) {
        if (bounds.Zone->IsLeaf()) PaintDockFrame(canvas, bounds.Zone->Control, bounds.Rect);
    }
}

QWidget* TDockTree::CloseGlyphAt(QPoint point) const {
    for (const TZoneBounds& bounds : LayOut()) {
        if (bounds.Zone->IsLeaf() && CloseButtonRect(bounds.Rect).Contains(point.x(), point.y()))
            return bounds.Zone->Control;
    }
    return nullptr;
}

QWidget* TDockTree::GrabberAt(QPoint point) const {
    for (const TZoneBounds& bounds : LayOut()) {
        if (bounds.Zone->IsLeaf() && GrabberRect(bounds.Rect).Contains(point.x(), point.y()))
            return bounds.Zone->Control;
    }
    return nullptr;
}

// ---- Splitters ----

std::vector<TDockTree::TSplitter> TDockTree::Splitters() const {
    std::vector<TSplitter> splitters;
    const std::vector<TZoneBounds> layout = LayOut();
    auto rectOf = [&layout](const TDockZone* zone) {
        return std::find_if(layout.begin(), layout.end(), [zone](const TZoneBounds& b) { return b.Zone == zone; })->Rect;
    };
    for (const TZoneBounds& bounds : layout) {
        if (bounds.Zone->IsLeaf()) continue;
        auto* container = const_cast<TDockZone*>(bounds.Zone);
        const std::vector<TDockZone*> shown = ShownChildren(*container, FSite);
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const TRect after = rectOf(shown[i]);
            const TRect band = container->Flow == TZoneFlow::Row
                                   ? TRect{after.Left, after.Top, after.Left + kSplitterBand, after.Bottom}
                                   : TRect{after.Left, after.Top, after.Right, after.Top + kSplitterBand};
            splitters.push_back({container, shown[i - 1], shown[i], band});
        }
    }
    return splitters;
}

// A boundary's band lies at the start of the zone after it; a client there
// starts past the band, so the site itself takes the mouse along the
// boundary's whole length (where the band crosses a grabber strip, the strip
// is the site's already).
void TDockTree::KeepOffBoundaries(TRect& client, const std::vector<TSplitter>& splitters) {
    for (const TSplitter& splitter : splitters) {
        const TRect& band = splitter.Band;
        const bool crosses = band.Left < client.Right && client.Left < band.Right && band.Top < client.Bottom &&
                             client.Top < band.Bottom;
        if (!crosses) continue;
        if (splitter.Container->Flow == TZoneFlow::Row)
            client.Left = std::max(client.Left, band.Right);
        else
            client.Top = std::max(client.Top, band.Bottom);
    }
}

std::optional<TDockTree::TSplitter> TDockTree::SplitterAt(QPoint point) const {
    for (const TSplitter& splitter : Splitters()) {
        if (splitter.Band.Contains(point.x(), point.y())) return splitter;
    }
    return std::nullopt;
}

// ---- Mouse on the site ----

bool TDockTree::eventFilter(QObject* watched, QEvent* event) {
    // Not while the site is being torn down: its own class's part is gone.
    if (!FSite->metaObject()->inherits(FSiteClass)) return false;
    // Guarded like the site's own events; what raises lets the event go on.
    bool consumed = false;
    RunGuarded(FSite, [&] {
        if (watched == FSite) {
            HandleSiteEvent(event, consumed);
        } else if (HasClient(watched)) {
            if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) ResetBounds();
            // A client takes the site's cursor where it has none of its own.
            if (event->type() == QEvent::Enter && !FResize) RestoreSiteCursor();
        }
    });
    return consumed;
}

void TDockTree::HandleSiteEvent(QEvent* event, bool& consumed) {
    switch (event->type()) {
        case QEvent::Resize: ResetBounds(); break;
        case QEvent::ChildRemoved:
            // Sent while a client taken away still names the site its parent.
            if (TDockZone* leaving = FindZone(static_cast<QChildEvent*>(event)->child())) {
                leaving->Control->removeEventFilter(this);
                RemoveZone(leaving);
            }
            PruneFreedClients();
            ResetBounds();
            break;
        case QEvent::MouseButtonPress: consumed = HandlePress(*static_cast<QMouseEvent*>(event)); break;
        case QEvent::MouseMove: consumed = HandleMove(*static_cast<QMouseEvent*>(event)); break;
        case QEvent::MouseButtonRelease: consumed = HandleRelease(*static_cast<QMouseEvent*>(event)); break;
        case QEvent::Leave:
            if (!FResize) RestoreSiteCursor();
            break;
        default: break;
    }
}

bool TDockTree::HandlePress(const QMouseEvent& mouse) {
    // A click in the site may move the focus: repaint so the strips follow.
    InvalidateSite();
    FPressedClose = nullptr;
    FResize.reset();
    if (mouse.button() != Qt::LeftButton) return false;
    const QPoint at = mouse.position().toPoint();
    // A boundary that crosses a close cross is grabbed there too.
    if (const std::optional<TSplitter> splitter = SplitterAt(at)) {
        const bool row = splitter->Container->Flow == TZoneFlow::Row;
        FResize = std::make_unique<TResize>(TResize{*splitter, row ? at.x() : at.y(), {}});
        for (const TZoneBounds& bounds : LayOut()) {
            if (bounds.Zone->Parent == splitter->Container)
                FResize->Extents.emplace_back(const_cast<TDockZone*>(bounds.Zone), ExtentOf(bounds.Rect, splitter->Container->Flow));
        }
        ShowSplitCursor(row);
        return true;
    }
    if (QWidget* close = CloseGlyphAt(at)) {
        FPressedClose = close;
        return true;
    }
    if (QWidget* client = GrabberAt(at)) {
        BeginDockDrag(*client, mouse.globalPosition().toPoint());
        return true;
    }
    return false;
}

bool TDockTree::HandleMove(const QMouseEvent& mouse) {
    if (!FResize) {
        // Only shown: the move still reaches the site's own handlers.
        if (mouse.buttons() == Qt::NoButton) FollowPointer(mouse.position().toPoint());
        return false;
    }
    TDockZone* container = FResize->Splitter.Container;
    const QPoint at = mouse.position().toPoint();
    const int shift = (container->Flow == TZoneFlow::Row ? at.x() : at.y()) - FResize->StartAt;
    // The two zones at the boundary trade room; the others keep theirs. The
    // shown zones' weights become their extents, scaled so that hidden
    // zones keep their share for when they are shown again.
    double weights = 0;
    int pixels = 0;
    for (const auto& [zone, extent] : FResize->Extents) {
        weights += zone->Weight;
        pixels += extent;
    }
    const auto extentOf = [this](TDockZone* zone) {
        return std::find_if(FResize->Extents.begin(), FResize->Extents.end(),
                            [zone](const auto& entry) { return entry.first == zone; })->second;
    };
    const int before = extentOf(FResize->Splitter.Before);
    const int pair = before + extentOf(FResize->Splitter.After);
    const int newBefore = std::clamp(before + shift, std::min(kMinimumZoneSize, pair / 2), std::max(pair - kMinimumZoneSize, pair / 2));
    for (const auto& [zone, extent] : FResize->Extents) {
        int size = extent;
        if (zone == FResize->Splitter.Before) size = newBefore;
        if (zone == FResize->Splitter.After) size = pair - newBefore;
        zone->Weight = pixels > 0 ? size * weights / pixels : 1;
    }
    ResetBounds();
    return true;
}

bool TDockTree::HandleRelease(const QMouseEvent& mouse) {
    if (FResize) {
        FResize.reset();
        FollowPointer(mouse.position().toPoint());
        return true;
    }
    QWidget* pressed = FPressedClose;
    FPressedClose = nullptr;
    if (pressed == nullptr || mouse.button() != Qt::LeftButton) return false;
    if (CloseGlyphAt(mouse.position().toPoint()) == pressed) pressed->close();
    return true;
}

void TDockTree::FollowPointer(QPoint point) {
    if (const std::optional<TSplitter> splitter = SplitterAt(point))
        ShowSplitCursor(splitter->Container->Flow == TZoneFlow::Row);
    else
        RestoreSiteCursor();
}

void TDockTree::ShowSplitCursor(bool row) {
    if (!FSplitCursorShown) {
        FSiteCursor = FSite->testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(FSite->cursor()) : std::nullopt;
        FSplitCursorShown = true;
    }
    FSite->setCursor(ScreenCursor(row ? crHSplit : crVSplit));
}

void TDockTree::RestoreSiteCursor() {
    if (!FSplitCursorShown) return;
    FSplitCursorShown = false;
    if (FSiteCursor) FSite->setCursor(*FSiteCursor);
    else FSite->unsetCursor();
    FSiteCursor.reset();
}

}  // namespace qv8

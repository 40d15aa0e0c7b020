/*
 * A container widget that draws its own frame, fill, grid and caption, and places its children by
 * their Align property. Whatever changes the inner area (frame, border width, size, a new child)
 * leads to Realign, which takes GetClientRect, narrows it with AdjustClientRect and lets
 * AlignChild cut one piece after another off the rest. While painting, paintEvent points
 * FPaintCanvas at a canvas on the widget, so Paint and its helpers draw through Canvas(); between
 * paints FIdleCanvas keeps the pen, brush and font. Children are handled as plain QWidgets:
 * colour, font and hint settings reach them through Qt properties and custom events, not through a
 * common base class.
 */
#include "qv8/widgets/panels/PbPanel.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QHash>
#include <QMetaProperty>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <exception>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbDockManager.h"
#include "qv8/widgets/panels/PbFocusEnterExit.h"
#include "qv8/widgets/panels/PbGraphics.h"

namespace qv8 {
namespace {

// How far a frame style moves each side it is drawn on inward.
int FrameInset(TFrameStyleEx style, int bevelWidth) {
    switch (style) {
        case TFrameStyleEx::fsNone: return 0;
        case TFrameStyleEx::fsFlat: return 1;
        case TFrameStyleEx::fsStatus:
        case TFrameStyleEx::fsPopup: return bevelWidth;
        // A style without a case of its own takes two pixels whatever the bevel width, so one that
        // needs another depth must be listed above. Layout and painted area both depend on these
        // numbers.
        default: return 2;
    }
}

// Works on a copy and moves only the sides in the set. A negative amount moves them outward, which
// FillClientArea uses. Nothing stops the sides from crossing in a small rectangle, so callers must
// cope with Left beyond Right.
TRect InsetSides(TRect rect, TSides sides, int amount) {
    if (sides.Contains(TSide::sdLeft)) rect.Left += amount;
    if (sides.Contains(TSide::sdTop)) rect.Top += amount;
    if (sides.Contains(TSide::sdRight)) rect.Right -= amount;
    if (sides.Contains(TSide::sdBottom)) rect.Bottom -= amount;
    return rect;
}

// The result is a separate list, so children added during a loop do not disturb it. Dialogs and
// other windows parented to the panel are in it too; Realign sorts those out itself.
QList<QWidget*> DirectChildWidgets(const QWidget& parent) {
    return parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// The index of a class's "Align" property, looked up once per class: panels
// with hundreds of children realign often. GUI thread only.
int AlignPropertyIndex(const QMetaObject* meta) {
    static QHash<const QMetaObject*, int> indexes;
    auto it = indexes.constFind(meta);
    // A class without the property yields -1, and that is stored as well, so the search is not
    // repeated for ordinary Qt widgets.
    if (it == indexes.constEnd()) it = indexes.insert(meta, meta->indexOfProperty("Align"));
    return *it;
}

// A declared property is read by its cached index. Only a class without one is asked for a dynamic
// property, and then only if the widget has any at all, which keeps the common case cheap.
TAlign AlignOf(const QWidget& widget) {
    const int index = AlignPropertyIndex(widget.metaObject());
    QVariant align;
    if (index >= 0)
        align = widget.metaObject()->property(index).read(&widget);
    else if (!widget.dynamicPropertyNames().isEmpty())
        align = widget.property("Align");
    // A missing property leaves the variant invalid, so such a widget counts as alNone and keeps
    // the place it was given.
    return align.canConvert<TAlign>() ? align.value<TAlign>() : TAlign::alNone;
}

// Only pen, brush and font are carried over. paintEvent calls this in both directions, so settings
// made between paints reach the widget and settings made during a paint are kept for later.
void CopyDrawingState(const TCanvas& from, TCanvas& to) {
    to.Pen() = from.Pen();
    to.Brush() = from.Brush();
    to.Font() = from.Font();
}

}  // namespace

// FIdleCanvas is built on FIdleImage, so the image must stay declared before it in the class. The
// single pixel is there only to give the canvas something to draw on outside a paint.
TPbCustomPanel::TPbCustomPanel(QWidget* parent)
    : TGuardedEvents(parent), FIdleImage(1, 1, QImage::Format_RGB32), FIdleCanvas(FIdleImage) {
    resize(185, 41);
    ApplyOpaqueAttribute();
    // These three do nothing without a parent. A panel that gets its parent later catches up
    // through ParentChange in changeEvent.
    AdoptParentColor();
    AdoptParentFont();
    AdoptParentShowHint();
    // OnMouseMove fires without a button held too.
    setMouseTracking(true);
    new TFocusEnterExit(*this, FOnEnter, FOnExit);
}

TPbCustomPanel::~TPbCustomPanel() {
    // Undoes the AddControl of SetFrameController. If the controller was freed first, the weak
    // reference is already null and there is nothing to leave.
    if (!FFrameController.isNull()) FFrameController->RemoveControl(this);
}

// ---- Properties ----

void TPbCustomPanel::SetAlign(TAlign value) {
    if (value == FAlign) return;
    FAlign = value;
    // The layout belongs to the parent, so the panel does not move itself. Under a parent of
    // another class only the value is stored.
    if (auto* container = qobject_cast<TPbCustomPanel*>(parentWidget())) container->Realign();
}

void TPbCustomPanel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    update();
}

void TPbCustomPanel::SetAlignmentVertical(TAlignmentVertical value) {
    if (value == FAlignmentVertical) return;
    FAlignmentVertical = value;
    update();
}

// A frame style changes how far the client area is set in, so the children must be laid out again.
// The same holds for sides, border width and bevel width, while the border colours need only a
// repaint.
void TPbCustomPanel::SetBorderInner(TFrameStyleEx value) {
    if (value == FBorderInner) return;
    FBorderInner = value;
    FrameChanged();
}

void TPbCustomPanel::SetBorderOuter(TFrameStyleEx value) {
    if (value == FBorderOuter) return;
    FBorderOuter = value;
    FrameChanged();
}

void TPbCustomPanel::SetBorderSides(TSides value) {
    if (value == FBorderSides) return;
    FBorderSides = value;
    FrameChanged();
}

void TPbCustomPanel::SetBorderColor(TColor value) {
    if (value == FBorderColor) return;
    FBorderColor = value;
    update();
}

void TPbCustomPanel::SetBorderHighlight(TColor value) {
    if (value == FBorderHighlight) return;
    FBorderHighlight = value;
    update();
}

void TPbCustomPanel::SetBorderShadow(TColor value) {
    if (value == FBorderShadow) return;
    FBorderShadow = value;
    update();
}

void TPbCustomPanel::SetBorderWidth(int value) {
    if (value == FBorderWidth) return;
    FBorderWidth = value;
    FrameChanged();
}

void TPbCustomPanel::SetBevelWidth(int value) {
    if (value == FBevelWidth) return;
    FBevelWidth = value;
    FrameChanged();
}

void TPbCustomPanel::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    // A colour set explicitly ends the following of the parent. AdoptParentColor therefore writes
    // FColor itself instead of calling this setter.
    FParentColor = false;
    update();
    // Children that follow this panel's colour take the new one.
    for (QWidget* child : DirectChildWidgets(*this)) {
        // A child without this property gives an invalid variant, which reads as false, so plain
        // Qt widgets are passed over and get no stray dynamic properties.
        if (!child->property("ParentColor").toBool()) continue;
        child->setProperty("Color", QVariant::fromValue(FColor));
        // Writing Color can end the child's following, just as it clears FParentColor here, so the
        // flag is set again afterwards. FColor already holds the new value by then, so a child
        // that looks it up finds the same colour.
        child->setProperty("ParentColor", true);
    }
}

// Switching this off keeps the current colour, since AdoptParentColor returns at once when the
// flag is clear.
void TPbCustomPanel::SetParentColor(bool value) {
    if (value == FParentColor) return;
    FParentColor = value;
    AdoptParentColor();
}

void TPbCustomPanel::AdoptParentColor() {
    if (!FParentColor || parentWidget() == nullptr) return;
    const QVariant color = parentWidget()->property("Color");
    if (!color.canConvert<TColor>() || color.value<TColor>() == FColor) return;
    FColor = color.value<TColor>();
    update();
}

// There is no test for an equal font, so each call repaints and notifies the children.
void TPbCustomPanel::SetFont(const TFont& value) {
    FFont = value;
    FParentFont = false;
    FontChanged();
}

void TPbCustomPanel::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    AdoptParentFont();
}

// The font travels down one level at a time: FontChanged sends an event to the children, and a
// child panel answers it by coming here and notifying its own children. It ends where ParentFont
// is off or there are no more children.
void TPbCustomPanel::AdoptParentFont() {
    if (!FParentFont || parentWidget() == nullptr) return;
    const QVariant font = parentWidget()->property("Font");
    if (!font.canConvert<TFont>()) return;
    FFont = font.value<TFont>();
    FontChanged();
}

void TPbCustomPanel::SetShowHint(bool value) {
    // Cleared before the value is compared, so an explicit value counts as the panel's own even
    // when it equals the inherited one. StoreShowHint leaves the flag alone because the inheriting
    // path uses it too.
    FParentShowHint = false;
    StoreShowHint(value);
}

void TPbCustomPanel::StoreShowHint(bool value) {
    // An unchanged value also ends the spread down the tree, so the subtree is notified only when
    // something really changed.
    if (value == FShowHint) return;
    FShowHint = value;
    // Children whose ParentShowHint is set follow.
    for (QWidget* child : DirectChildWidgets(*this)) {
        QEvent change(ParentShowHintChangeEvent());
        QCoreApplication::sendEvent(child, &change);
    }
}

void TPbCustomPanel::SetParentShowHint(bool value) {
    if (value == FParentShowHint) return;
    FParentShowHint = value;
    AdoptParentShowHint();
}

// A parent that publishes no ShowHint shows its tool tips, as Qt does.
void TPbCustomPanel::AdoptParentShowHint() {
    if (!FParentShowHint || parentWidget() == nullptr) return;
    const QVariant showHint = parentWidget()->property("ShowHint");
    StoreShowHint(!showHint.isValid() || showHint.toBool());
}

void TPbCustomPanel::SetTabStop(bool value) {
    FTabStop = value;
    // A container is never focused by a click on it, only reached by Tab.
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

void TPbCustomPanel::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    FitToChildren();
}

void TPbCustomPanel::FitToChildren() {
    // resize can come back here: it leads to Realign, which moves aligned children, and
    // eventFilter answers those moves with another fit. FFitting breaks that circle.
    if (!FAutoSize || FFitting) return;
    QRect bounds;
    for (QWidget* child : DirectChildWidgets(*this)) {
        // Aligned children take their size from the panel, so counting them would make the panel
        // follow itself.
        if (AlignOf(*child) == TAlign::alNone) bounds |= child->geometry();
    }
    // With no unaligned child of any size there is nothing to fit to, and the panel keeps its size
    // instead of collapsing.
    if (bounds.isEmpty()) return;
    TRect inner = Rect(0, 0, width(), height());
    AdjustRectForFrames(inner, true);
    FFitting = true;
    // QRect::right() is the last pixel inside, hence the + 1. A child at x 10, 100 wide, has
    // right() 109 and so needs 110; with a panel 185 wide, a border width of 2 and an fsFlat outer
    // frame on the right, inner.Right is 182, so 3 is added and the new width is 113. The left
    // inset needs no adding, as child positions are already measured from the panel's edge.
    resize(bounds.right() + 1 + width() - inner.Right, bounds.bottom() + 1 + height() - inner.Bottom);
    FFitting = false;
}

void TPbCustomPanel::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    TextChanged();
}

void TPbCustomPanel::SetFlatColor(TColor value) {
    if (value == FFlatColor) return;
    FFlatColor = value;
    update();
}

void TPbCustomPanel::SetFlatColorAdjustment(int value) {
    if (value == FFlatColorAdjustment) return;
    FFlatColorAdjustment = value;
    update();
}

void TPbCustomPanel::SetFrameController(TPbFrameController* value) {
    if (value == FFrameController) return;
    // The old controller is left before the new one is stored. Nothing is copied from the new
    // controller here; its values come in through UpdateFromFrameController.
    if (!FFrameController.isNull()) FFrameController->RemoveControl(this);
    // The weak reference clears itself when the controller is freed first.
    FFrameController = value;
    if (value != nullptr) value->AddControl(this);
}

void TPbCustomPanel::SetFullRepaint(bool value) {
    FFullRepaint = value;
    // Without full repaints only the strips along the frame's right and
    // bottom edge are redrawn on a resize; the rest of the picture stays.
    setAttribute(Qt::WA_StaticContents, !value);
}

void TPbCustomPanel::SetGradientColorStyle(TPbGradientColorStyle value) {
    if (value == FGradientColorStyle) return;
    FGradientColorStyle = value;
    update();
}

void TPbCustomPanel::SetGradientColorStart(TColor value) {
    if (value == FGradientColorStart) return;
    FGradientColorStart = value;
    update();
    InvalidateTransparentChildren(this);
}

void TPbCustomPanel::SetGradientColorStop(TColor value) {
    if (value == FGradientColorStop) return;
    FGradientColorStop = value;
    update();
    InvalidateTransparentChildren(this);
}

void TPbCustomPanel::SetGradientDirection(TGradientDirection value) {
    if (value == FGradientDirection) return;
    FGradientDirection = value;
    update();
    InvalidateTransparentChildren(this);
}

void TPbCustomPanel::SetGridColor(TColor value) {
    if (value == FGridColor) return;
    FGridColor = value;
    update();
}

void TPbCustomPanel::SetGridStyle(TPbGridStyle value) {
    if (value == FGridStyle) return;
    FGridStyle = value;
    update();
}

void TPbCustomPanel::SetGridXSize(std::uint16_t value) {
    if (value == FGridXSize) return;
    FGridXSize = value;
    update();
}

void TPbCustomPanel::SetGridYSize(std::uint16_t value) {
    if (value == FGridYSize) return;
    FGridYSize = value;
    update();
}

void TPbCustomPanel::SetGridSize(std::uint16_t xSize, std::uint16_t ySize) {
    SetGridXSize(xSize);
    SetGridYSize(ySize);
}

void TPbCustomPanel::SetPaintClientArea(bool value) {
    if (value == FPaintClientArea) return;
    FPaintClientArea = value;
    update();
}

void TPbCustomPanel::SetShowGrid(bool value) {
    if (value == FShowGrid) return;
    FShowGrid = value;
    update();
}

void TPbCustomPanel::SetTextMargin(int value) {
    if (value == FTextMargin) return;
    FTextMargin = value;
    update();
}

void TPbCustomPanel::SetTextMarginVertical(int value) {
    if (value == FTextMarginVertical) return;
    FTextMarginVertical = value;
    update();
}

void TPbCustomPanel::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    ApplyOpaqueAttribute();
    update();
    InvalidateChildren();
}

void TPbCustomPanel::ApplyOpaqueAttribute() {
    // An opaque panel erases its whole area itself, so Qt need not paint the
    // parent beneath it; a transparent one leaves the parent's picture.
    setAttribute(Qt::WA_OpaquePaintEvent, !FTransparent);
}

void TPbCustomPanel::InvalidateChildren() {
    for (QWidget* child : DirectChildWidgets(*this)) child->update();
}

void TPbCustomPanel::SetDockSite(bool value) {
    if (value == FDockSite) return;
    FDockSite = value;
    // Needed by both setters, because a manager is created only when DockSite and UseDockManager
    // are both on, in whichever order they are set.
    CreateDockManager();
    Realign();
    update();
}

void TPbCustomPanel::SetUseDockManager(bool value) {
    if (value == FUseDockManager) return;
    FUseDockManager = value;
    CreateDockManager();
}

void TPbCustomPanel::SetVisualStyle(TPbVisualStyle value) {
    if (value == FVisualStyle) return;
    FVisualStyle = value;
    update();
}

void TPbCustomPanel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    update();
}

void TPbCustomPanel::FrameChanged() {
    Realign();
    update();
}

// ---- Geometry ----

QPoint TPbCustomPanel::CursorPosition() const { return mapFromGlobal(QCursor::pos()); }

// The border width is taken off all four sides, but the two frames only off the sides in
// FBorderSides, and their insets add up. With a border width of 2, an fsFlat outer and an fsStatus
// inner frame and a bevel width of 1, a drawn side moves in by 2 + 1 + 1 = 4 and an undrawn one by
// 2.
void TPbCustomPanel::AdjustRectForFrames(TRect& rect, bool includeBorderWidth) const {
    if (includeBorderWidth) rect = rect.Inflated(-FBorderWidth, -FBorderWidth);
    rect = InsetSides(rect, FBorderSides, FrameInset(FBorderOuter, FBevelWidth));
    rect = InsetSides(rect, FBorderSides, FrameInset(FBorderInner, FBevelWidth));
}

TRect TPbCustomPanel::GetControlRect() const { return Rect(0, 0, width(), height()); }

// On a dock site the frame is left inside the client rectangle and AdjustClientRect takes it off
// instead. Both add up to the same area for the children, so the two methods must be changed
// together or the frame would count twice or not at all.
TRect TPbCustomPanel::GetClientRect() const {
    TRect rect = GetControlRect();
    if (!FDockSite) AdjustRectForFrames(rect, false);
    return rect;
}

void TPbCustomPanel::AdjustClientRect(TRect& rect) const {
    rect = rect.Inflated(-FBorderWidth, -FBorderWidth);
    if (FDockSite) AdjustRectForFrames(rect, false);
}

void TPbCustomPanel::SetBounds(int left, int top, int width, int height) {
    // A panel held to the bottom or right grows away from that edge, and the passed position is
    // overridden. At y 100 with height 40, a new height of 60 gives top 80, so the bottom stays at
    // 140.
    if (FAlign == TAlign::alBottom && height != this->height()) top = y() + this->height() - height;
    if (FAlign == TAlign::alRight && width != this->width()) left = x() + this->width() - width;
    setGeometry(left, top, width, height);
}

void TPbCustomPanel::Realign() {
    // Placing a child can resize this panel again through eventFilter and FitToChildren, and
    // resizeEvent calls this method. The flag turns such a nested call away while the list is
    // being worked through.
    if (FRealigning) return;
    FRealigning = true;
    TRect area = GetClientRect();
    AdjustClientRect(area);
    // Edges first, in the classic order, then the client fills the rest.
    static constexpr std::array kOrder{TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                                       TAlign::alClient};
    const QList<QWidget*> children = DirectChildWidgets(*this);
    QList<TAlign> aligns;
    aligns.reserve(children.size());
    // Read once before the five passes below, since reading a property through the meta-object is
    // slow. Windows parented to the panel count as alNone and are left where they are.
    for (QWidget* child : children) aligns.append(child->isWindow() ? TAlign::alNone : AlignOf(*child));
    // Within one alignment the order of the child list decides, so the first of two alTop children
    // lies above the second. In an area of 200 by 100, a top child 20 high and then a left child
    // 50 wide leave 150 by 80 for the client.
    for (const TAlign align : kOrder)
        for (qsizetype i = 0; i < children.size(); ++i)
            if (aligns[i] == align) AlignChild(*children[i], align, area);
    FRealigning = false;
}

// An edge child keeps its own thickness, is stretched along the edge, and its thickness is taken
// off area for those that follow. alClient takes nothing off, so several client children lie on
// top of each other.
void TPbCustomPanel::AlignChild(QWidget& child, TAlign align, TRect& area) {
    // Edge children may use up more than there is, which leaves area inside out. A later child
    // then gets size zero instead of a negative one.
    const int w = std::max(0, area.Width());
    const int h = std::max(0, area.Height());
    switch (align) {
        case TAlign::alTop:
            child.setGeometry(area.Left, area.Top, w, child.height());
            area.Top += child.height();
            break;
        case TAlign::alBottom:
            child.setGeometry(area.Left, area.Bottom - child.height(), w, child.height());
            area.Bottom -= child.height();
            break;
        case TAlign::alLeft:
            child.setGeometry(area.Left, area.Top, child.width(), h);
            area.Left += child.width();
            break;
        case TAlign::alRight:
            child.setGeometry(area.Right - child.width(), area.Top, child.width(), h);
            area.Right -= child.width();
            break;
        case TAlign::alClient: child.setGeometry(area.Left, area.Top, w, h); break;
        case TAlign::alNone: break;
    }
}

// ---- Colours ----

void TPbCustomPanel::GetGradientColors(TColor& start, TColor& stop) const {
    if (FGradientColorStyle == TPbGradientColorStyle::gcsCustom) {
        start = FGradientColorStart;
        stop = FGradientColorStop;
        return;
    }
    GetGroupBarColors(FGradientColorStyle, start, stop);
}

void TPbCustomPanel::GetFlatColors(TColor& flatColor, int& adjustment) const {
    // A preset gradient brings its own frame colour, which is used as it is, so the adjustment is
    // zero. FFlatColor and its adjustment stay stored and apply again with gcsCustom or another
    // visual style.
    if (FVisualStyle == TPbVisualStyle::vsGradient && FGradientColorStyle != TPbGradientColorStyle::gcsCustom) {
        flatColor = GetGroupBarFrameColor(FGradientColorStyle);
        adjustment = 0;
        return;
    }
    flatColor = FFlatColor;
    adjustment = FFlatColorAdjustment;
}

// Unlike AdoptParentColor this always gives a colour: a parent without a Color property lends its
// palette's window colour, and a panel without a parent uses its own.
TColor TPbCustomPanel::ParentColorValue() const {
    if (parentWidget() == nullptr) return FColor;
    const QVariant color = parentWidget()->property("Color");
    if (color.canConvert<TColor>()) return color.value<TColor>();
    return FromQColor(parentWidget()->palette().window().color());
}

// ---- Painting ----

TCanvas& TPbCustomPanel::Canvas() { return FPaintCanvas != nullptr ? *FPaintCanvas : FIdleCanvas; }

void TPbCustomPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    CopyDrawingState(FIdleCanvas, canvas);
    // The canvas lives only as long as this call, so the pointer must be cleared before it ends.
    // The handler below swallows standard exceptions so that the clearing and the saving of the
    // drawing state still take place.
    FPaintCanvas = &canvas;
    try {
        EraseBackground(canvas);
        Paint();
    } catch (const std::exception&) {
        // A failing paint leaves what was drawn; it must not end the program.
    }
    FPaintCanvas = nullptr;
    CopyDrawingState(canvas, FIdleCanvas);
}

void TPbCustomPanel::EraseBackground(TCanvas& canvas) {
    // A transparent panel that paints its client area shows its parent
    // there: Qt has already composed the parent beneath it.
    if (FTransparent && FPaintClientArea) return;
    // A transparent panel with PaintClientArea off gets here too and is filled with its own colour
    // like an opaque one.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FColor);
    canvas.FillRect(GetControlRect());
}

void TPbCustomPanel::Paint() {
    TRect rect = GetControlRect();
    TColor flatColor = clNone;
    int adjustment = 0;
    GetFlatColors(flatColor, adjustment);
    TFrameLayers layers;
    layers.BorderOuter = FBorderOuter;
    layers.BorderInner = FBorderInner;
    layers.BorderWidth = FBorderWidth;
    layers.BorderSides = FBorderSides;
    layers.BevelWidth = FBevelWidth;
    layers.BorderColor = FBorderColor;
    layers.BorderHighlight = FBorderHighlight;
    layers.BorderShadow = FBorderShadow;
    layers.FlatColor = flatColor;
    layers.FlatColorAdjustment = adjustment;
    layers.Color = FColor;
    layers.ParentColor = ParentColorValue();
    layers.Transparent = FTransparent;
    // The frame comes first and returns the rectangle left inside it, within which everything
    // after it is drawn. Fill, grid, caption and the OnPaint drawing follow in that order, each
    // over the one before.
    rect = DrawFrameLayers(Canvas(), rect, layers);
    if (!FTransparent && FPaintClientArea) FillClientArea(rect, flatColor, adjustment);
    if (FShowGrid) DrawGrid(rect);
    Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    DrawCaption(rect);
    // DrawCaption leaves a clear brush behind; an OnPaint handler is to start with a solid one.
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    // The user's own drawing failing is reported once the painting is over.
    if (FOnPaint) RunGuardedPainting(this, [&] { FOnPaint(this); });
}

void TPbCustomPanel::FillClientArea(const TRect& rect, TColor flatColor, int adjustment) {
    TCanvas& canvas = Canvas();
    // A rounded outer frame touches the fill only when neither an inner frame nor a border width
    // lies between them. A rounded inner frame is next to the fill in any case.
    const bool rounded = (FBorderOuter == TFrameStyleEx::fsFlatRounded && FBorderInner == TFrameStyleEx::fsNone &&
                          FBorderWidth == 0) ||
                         FBorderInner == TFrameStyleEx::fsFlatRounded;
    // The rounded frame leaves a gap of one pixel inside it: the fill covers it.
    const TRect fill = rounded ? InsetSides(rect, FBorderSides, -1) : rect;
    if (FVisualStyle == TPbVisualStyle::vsGradient) {
        TColor start = clNone;
        TColor stop = clNone;
        GetGradientColors(start, stop);
        FillGradientRect(canvas, fill, FGradientDirection, start, stop, 1);
    } else {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(FColor);
        canvas.FillRect(fill);
    }
    if (!rounded) return;
    const TColor corner = AdjustColorLightness(flatColor, adjustment);
    const bool left = FBorderSides.Contains(TSide::sdLeft);
    const bool top = FBorderSides.Contains(TSide::sdTop);
    const bool right = FBorderSides.Contains(TSide::sdRight);
    const bool bottom = FBorderSides.Contains(TSide::sdBottom);
    // Widening the fill also covers the frame's rounded corners, so their pixels are put back in
    // the frame colour, but only where two drawn sides meet. Right and Bottom lie just outside the
    // area: a fill from 1 to 101 has its last column at 100.
    if (left && top) canvas.SetPixel(fill.Left, fill.Top, corner);
    if (top && right) canvas.SetPixel(fill.Right - 1, fill.Top, corner);
    if (right && bottom) canvas.SetPixel(fill.Right - 1, fill.Bottom - 1, corner);
    if (left && bottom) canvas.SetPixel(fill.Left, fill.Bottom - 1, corner);
}

void TPbCustomPanel::DrawGrid(const TRect& rect) {
    TCanvas& canvas = Canvas();
    // A size of zero means no lines in that direction and must not reach the division.
    const int nx = FGridXSize == 0 ? 0 : Div(rect.Width(), FGridXSize);
    const int ny = FGridYSize == 0 ? 0 : Div(rect.Height(), FGridYSize);
    canvas.Pen().SetColor(FGridColor);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    // Lines lie on the last pixel of their cell. With a width of 96 and a size of 8 there are 12
    // columns, from Left + 7 to Left + 95, the last one on the area's final pixel.
    const auto columnX = [&](int i) { return rect.Left + FGridXSize * i - 1; };
    const auto rowY = [&](int j) { return rect.Top + FGridYSize * j - 1; };
    switch (FGridStyle) {
        case TPbGridStyle::gsDots:
            // Dots stand where a column and a row cross, so a zero size in one direction leaves no
            // dots at all, while the line styles still draw the other direction.
            for (int i = 1; i <= nx; ++i)
                for (int j = 1; j <= ny; ++j) canvas.SetPixel(columnX(i), rowY(j), FGridColor);
            break;
        case TPbGridStyle::gsSolidLines:
            for (int i = 1; i <= nx; ++i) {
                canvas.MoveTo(columnX(i), rect.Top);
                canvas.LineTo(columnX(i), rect.Bottom);
            }
            for (int j = 1; j <= ny; ++j) {
                canvas.MoveTo(rect.Left, rowY(j));
                canvas.LineTo(rect.Right, rowY(j));
            }
            break;
        case TPbGridStyle::gsDottedLines:
            // Each line is set pixel by pixel, every second one starting one past the edge: from
            // Top 0 to Bottom 6 that is y 1, 3 and 5.
            for (int i = 1; i <= nx; ++i)
                for (int y = rect.Top + 1; y < rect.Bottom; y += 2) canvas.SetPixel(columnX(i), y, FGridColor);
            for (int j = 1; j <= ny; ++j)
                for (int x = rect.Left + 1; x < rect.Right; x += 2) canvas.SetPixel(x, rowY(j), FGridColor);
            break;
    }
}

void TPbCustomPanel::DrawCaption(TRect rect) {
    if (FCaption.isEmpty()) return;
    TCanvas& canvas = Canvas();
    canvas.Font() = FFont;
    rect = rect.Inflated(-FTextMargin, -FTextMarginVertical);
    const unsigned flags = DT_EXPANDTABS | DT_VCENTER | WordWrapTextFlags(FWordWrap) | AlignmentTextFlags(FAlignment);
    // DT_CALCRECT draws nothing but rewrites the rectangle it is given, so it works on a copy.
    // Using the same flags for measuring and drawing keeps the height in step with the wrapping.
    TRect measured = rect;
    const int textHeight = DrawTextOnCanvas(canvas, FCaption, measured, flags | DT_CALCRECT);
    switch (FAlignmentVertical) {
        case TAlignmentVertical::avTop: rect.Bottom = std::min(rect.Bottom, rect.Top + textHeight); break;
        case TAlignmentVertical::avCenter:
            // Between 10 and 50, text 16 high gets Top (60 - 16) / 2 = 22 and Bottom 38. Text
            // higher than the area moves Top above it, while Bottom is held at the area's edge.
            rect.Top = Div(rect.Top + rect.Bottom - textHeight, 2);
            rect.Bottom = std::min(rect.Bottom, rect.Top + textHeight);
            break;
        // One pixel is kept free below the text, so with Bottom 50 and a height of 16 it starts at
        // 33. Text that is too high starts at the top of the area instead.
        case TAlignmentVertical::avBottom: rect.Top = std::max(rect.Top, rect.Bottom - textHeight - 1); break;
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // Only the canvas's font turns grey. FFont is untouched and is assigned again at the next
    // paint, so the colour returns once the panel is enabled.
    if (!isEnabled()) canvas.Font().SetColor(clGrayText);
    DrawTextOnCanvas(canvas, FCaption, rect, flags);
}

// ---- Notifications ----

void TPbCustomPanel::UpdateFromFrameController() {
    // Without a controller, or while its frame is hidden, the panel keeps the values it has.
    if (FFrameController.isNull() || !FFrameController->FrameVisible()) return;
    const TPbFrameController& controller = *FFrameController;
    const TPbFrameControllerNotifications wanted = FFrameControllerNotifications;
    // Frame style, sides and colour are taken as they are, without a new
    // layout of the children.
    if (HasNotification(wanted, fcpFrameStyle)) FBorderOuter = controller.FrameStyle();
    if (HasNotification(wanted, fcpFrameSides)) FBorderSides = controller.FrameSides();
    if (HasNotification(wanted, fcpFrameColor)) {
        FFlatColor = controller.FrameColor();
        FFlatColorAdjustment = 0;
    }
    // SetColor clears ParentColor, so the controller's ParentColor has to come second to have the
    // last word.
    if (HasNotification(wanted, fcpColor)) SetColor(controller.Color());
    if (HasNotification(wanted, fcpParentColor)) SetParentColor(controller.ParentColor());
    // Comes after both colour steps because highlight and shadow are worked out from FColor, which
    // SetParentColor may just have replaced with the parent's colour.
    if (HasNotification(wanted, fcpColor)) {
        FBorderHighlight = LighterColor(FColor, 100);
        FBorderShadow = DarkerColor(FColor, 50);
    }
    update();
}

// ---- Input and focus ----

void TPbCustomPanel::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) FClickPending = true;
    if (FOnMouseDown)
        FOnMouseDown(this, MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons()), at.x(),
                     at.y());
}

void TPbCustomPanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A click needs the press and the release on the panel; dragging off before letting go gives
    // none. It is worked out and the flag cleared before OnMouseUp runs, because that handler may
    // destroy the panel, and after a false result no member may be touched.
    const bool click = event->button() == Qt::LeftButton && FClickPending && rect().contains(at);
    if (event->button() == Qt::LeftButton) FClickPending = false;
    if (!FireSurvived(this, FOnMouseUp, MouseButtonOf(event->button()),
                      ShiftStateFrom(event->modifiers(), event->buttons()), at.x(), at.y()))
        return;
    if (click && FOnClick) FOnClick(this);
}

void TPbCustomPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The release of a double click's second press is no click.
    FClickPending = false;
    // Qt sends this event in place of the second press, so OnMouseDown is fired from here too. A
    // full double click gives down, up, click, double click, down, up.
    if (event->button() == Qt::LeftButton && !FireSurvived(this, FOnDblClick)) return;
    if (FOnMouseDown)
        FOnMouseDown(this, MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons(), true),
                     at.x(), at.y());
}

void TPbCustomPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (FOnMouseMove) FOnMouseMove(this, ShiftStateFrom(event->modifiers(), event->buttons()), at.x(), at.y());
}

void TPbCustomPanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    FireAfterCrossing(this, TCrossing::PointerEnter, FOnMouseEnter);
}

void TPbCustomPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    FireAfterCrossing(this, TCrossing::PointerLeave, FOnMouseLeave);
}

bool TPbCustomPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !FShowHint) {
        // Returning here keeps QWidget from showing the tip, and ignoring the event lets Qt offer
        // it to the parent, which decides by its own setting.
        event->ignore();
        return true;
    }
    if (event->type() == ParentFontChangeEvent()) AdoptParentFont();
    if (event->type() == ParentShowHintChangeEvent()) AdoptParentShowHint();
    return TGuardedEvents::event(event);
}

bool TPbCustomPanel::eventFilter(QObject* watched, QEvent* event) {
    return FilterGuarded(this, [&] {
        const bool childPlaced = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        // childEvent installs this filter and nothing takes it off when a child moves to another
        // parent, so the parent test keeps a former child from resizing this panel. The event
        // itself is passed on, not consumed.
        if (childPlaced && watched->parent() == this) FitToChildren();
        return QWidget::eventFilter(watched, event);
    });
}

void TPbCustomPanel::FontChanged() {
    update();
    // Children whose ParentFont is set take the new font.
    for (QWidget* child : DirectChildWidgets(*this)) {
        QEvent change(ParentFontChangeEvent());
        // sendEvent delivers at once, so the children that follow have taken the font by the time
        // this returns.
        QCoreApplication::sendEvent(child, &change);
    }
}

void TPbCustomPanel::TextChanged() { update(); }

void TPbCustomPanel::EnabledChanged() {
    // Only the panel's own Enabled counts: when an ancestor is disabled Qt
    // already shows the whole subtree disabled and restores it afterwards.
    if (!isEnabled() && testAttribute(Qt::WA_ForceDisabled)) {
        // WA_ForceDisabled is set when a widget is disabled by its own setEnabled(false), which
        // tells that case apart from a disabled ancestor.
        RememberChildrenEnabled();
    } else if (isEnabled() && FChildrenDisabled) {
        RestoreChildrenEnabled();
    }
}

void TPbCustomPanel::RememberChildrenEnabled() {
    // With the panel disabled, isEnabled() is false for every child, so the child's own attribute
    // is recorded. All are recorded before the first is disabled, because disabling sets that same
    // attribute.
    FEnabledState.clear();
    const QList<QWidget*> children = DirectChildWidgets(*this);
    for (QWidget* child : children)
        FEnabledState.emplace_back(child, !child->testAttribute(Qt::WA_ForceDisabled));
    for (QWidget* child : children) child->setEnabled(false);
    FChildrenDisabled = true;
}

void TPbCustomPanel::RestoreChildrenEnabled() {
    FChildrenDisabled = false;
    // Goes through the present children, so one that has left is not touched. A child that was
    // disabled beforehand has false in its entry and stays so; one added in the meantime has no
    // entry and is enabled.
    for (QWidget* child : DirectChildWidgets(*this)) {
        const auto entry = std::find_if(FEnabledState.begin(), FEnabledState.end(),
                                        [child](const auto& state) { return state.first == child; });
        if (entry == FEnabledState.end() || entry->second) child->setEnabled(true);
    }
}

void TPbCustomPanel::CreateDockManager() {
    // The manager makes itself the panel's Qt child.
    if (FDockManager.isNull() && FDockSite && FUseDockManager) FDockManager = new TPbPanelDockManager(this);
    // Buffering stays on once it is on. Likewise, switching DockSite or UseDockManager off keeps
    // an existing manager.
    FDoubleBuffered = FDoubleBuffered || !FDockManager.isNull();
}

TDockTree* TPbCustomPanel::SiteDockTree() const {
    // A manager can outlast DockSite, so the flag is checked first. The cast gives null both for
    // no manager and for one that is not a dock tree.
    return FDockSite ? qobject_cast<TDockTree*>(FDockManager.data()) : nullptr;
}

// The result tells whether the name was recognised, regardless of case. UseGradients set to true
// selects the gradient style and set to false changes nothing; the other two names are accepted
// and dropped.
bool TPbCustomPanel::ReadObsoleteProperty(const QString& name, const QVariant& value) {
    if (name.compare(QLatin1String("UseGradients"), Qt::CaseInsensitive) == 0) {
        if (value.toBool()) SetVisualStyle(TPbVisualStyle::vsGradient);
        return true;
    }
    return name.compare(QLatin1String("FrameSides"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("ThemeAware"), Qt::CaseInsensitive) == 0;
}

void TPbCustomPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The caption's place depends on the size, so a panel with text is redrawn whole even when
    // FullRepaint is off.
    if (FFullRepaint || !FCaption.isEmpty())
        update();
    else
        InvalidateResizeStrips(event->oldSize());
    Realign();
    // Comes last, so the handler finds the aligned children already in place.
    if (FOnResize) FOnResize(this);
}

void TPbCustomPanel::InvalidateResizeStrips(QSize oldSize) {
    // The first resize has no valid old size, and no old picture to correct either.
    if (!oldSize.isValid()) return;
    const QPoint margin = GetResizeRepaintMargin();
    // The frame's old right and bottom edges must go; where the panel
    // shrank, its new edges must be drawn where the old picture stays.
    for (const QSize size : {oldSize, this->size()}) {
        TRect frame = Rect(0, 0, size.width(), size.height());
        AdjustRectForFrames(frame, true);
        // Only a direction that changed is redrawn. Going from 100 to 120 wide with 3 pixels of
        // frame and no margin, the strips start at 97 and 117 and both reach the new right edge;
        // going back, the strip from 97 redraws the edge.
        if (oldSize.width() != width()) update(QRect(QPoint(frame.Right - margin.x(), 0), QPoint(width(), height())));
        if (oldSize.height() != height())
            update(QRect(QPoint(0, frame.Bottom - margin.y()), QPoint(width(), height())));
    }
}

void TPbCustomPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::EnabledChange:
            update();
            EnabledChanged();
            break;
        case QEvent::ParentChange:
            // Each of these acts only if its own flag is set, so explicit values survive a change
            // of parent.
            AdoptParentColor();
            AdoptParentFont();
            AdoptParentShowHint();
            break;
        case QEvent::ThemeChange:
            XPColorScheme = ReadXPColorScheme();
            update();
            break;
        default: break;
    }
}

void TPbCustomPanel::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A child given this panel in its constructor arrives while only its QWidget part exists, so
    // its own Align cannot be read yet and it is passed over. If it is a panel, its later SetAlign
    // lays it out. Installing the filter again on a returning child does not make it run twice.
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType()) {
        // An auto-sized panel follows its children as they move and resize.
        event->child()->installEventFilter(this);
        Realign();
        FitToChildren();
    }
}

}  // namespace qv8

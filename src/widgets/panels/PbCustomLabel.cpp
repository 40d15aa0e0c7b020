/*
 * Holds the state of a text label and turns each change into a new size, a repaint or both.
 * Setters whose value affects the text's extent call AdjustBounds, which descendants implement,
 * while those that only move or recolour the text just call update(). Caption and font changes
 * pass through the virtual TextChanged and FontChanged, so descendants can extend them. Painting
 * runs from paintEvent to the descendant's Paint, and CalcTextRect supplies the measurement a size
 * can be based on.
 */
#include "qv8/widgets/panels/PbCustomLabel.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>

#include <exception>

#include "qv8/platform/Text.h"

namespace qv8 {
namespace {

bool IsLightweight(const QWidget& widget) { return qobject_cast<const TCustomLabel*>(&widget) != nullptr; }

}  // namespace

// Sizing is left out because AdjustBounds is pure virtual and no descendant exists yet. For the
// same reason the ParentColorChanged call reaches this class's version, not an override.
TCustomLabel::TCustomLabel(QWidget* parent) : TGuardedEvents(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, !FTransparent);
    KeepBelowWindowedSiblings();
    ParentColorChanged();
}

void TCustomLabel::Loaded() {
    // Cleared before the call, so that an AdjustBounds that tests IsLoading() no longer holds
    // back.
    FLoading = false;
    AdjustBounds();
}

void TCustomLabel::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    TextChanged();
}

void TCustomLabel::SetFont(const TFont& value) {
    FFont = value;
    FontChanged();
}

void TCustomLabel::SetColor(TColor value) {
    // Comes before the equality test: assigning the colour the label already shows must still
    // detach it from the parent.
    FParentColor = false;
    if (value == FColor) return;
    FColor = value;
    update();
}

void TCustomLabel::SetParentColor(bool value) {
    if (value == FParentColor) return;
    FParentColor = value;
    // Switching to false changes no colour, since ParentColorChanged returns at once; switching to
    // true takes the parent's colour immediately.
    ParentColorChanged();
}

void TCustomLabel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    update();
}

void TCustomLabel::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustBounds();
}

void TCustomLabel::SetLayout(TLabelLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    update();
}

void TCustomLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) return;
    FShowAccelChar = value;
    AdjustBounds();
    // Needed besides AdjustBounds, because the text can look different while the size stays the
    // same, and then no resize triggers a repaint.
    update();
}

void TCustomLabel::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    // An opaque label paints every pixel, so what lies under it need not be.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TCustomLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustBounds();
    update();
}

void TCustomLabel::FontChanged() {
    AdjustBounds();
    update();
}

void TCustomLabel::TextChanged() {
    AdjustBounds();
    update();
}

void TCustomLabel::ParentColorChanged() {
    if (!FParentColor || parentWidget() == nullptr) return;
    // Read by name, so the parent can be any widget class with such a property; without one, the
    // label keeps its present colour.
    const QVariant color = parentWidget()->property("Color");
    if (!color.isValid() || !color.canConvert<TColor>()) return;
    const TColor parentColor = color.value<TColor>();
    if (parentColor == FColor) return;
    // Written directly, because SetColor would clear FParentColor and end the following after the
    // first change.
    FColor = parentColor;
    update();
}

unsigned TCustomLabel::PrefixFlags() const { return FShowAccelChar ? 0u : DT_NOPREFIX; }

TRect TCustomLabel::CalcTextRect(const TRect& rect, unsigned flags) const {
    QString text = GetLabelText();
    // With prefixes on, a lone "&" shows nothing, so it gets a blank as well and measures like an
    // empty caption.
    if (text.isEmpty() || (FShowAccelChar && text == QLatin1String("&"))) text += u' ';
    return LayoutText(FFont, text, rect, flags | DT_CALCRECT | PrefixFlags()).Bounds;
}

// Goes directly under the lowest windowed sibling. With children label A, button, this label, the
// new order is A, this label, button, so labels keep their order among themselves.
void TCustomLabel::KeepBelowWindowedSiblings() {
    QWidget* parent = parentWidget();
    if (parent == nullptr) return;
    // children() lists the siblings from the bottom of the stack up.
    for (QObject* child : parent->children()) {
        if (child == this) return;  // no windowed sibling lies below
        auto* sibling = qobject_cast<QWidget*>(child);
        // Child windows have their own place on the screen, and other labels set no limit, so
        // neither counts.
        if (sibling == nullptr || sibling->isWindow() || IsLightweight(*sibling)) continue;
        stackUnder(sibling);
        return;
    }
}

void TCustomLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    try {
        Paint(canvas);
    } catch (const std::exception&) {
        // A failing paint leaves what was drawn; it must not end the program.
    }
}

void TCustomLabel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    MouseEnter();
}

void TCustomLabel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TCustomLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::ParentChange:
            // A new parent brings other siblings and possibly another colour, so both constructor
            // steps are repeated.
            KeepBelowWindowedSiblings();
            ParentColorChanged();
            break;
        case QEvent::EnabledChange: update(); break;
        default: break;
    }
}

}  // namespace qv8

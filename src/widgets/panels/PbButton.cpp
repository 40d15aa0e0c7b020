/*
 * Draws and runs a push button on a Qt widget in two layers: a base that handles font, caption and
 * mouse state, and a full button that adds faces, groups and window keys. Qt events are translated
 * into classic handlers, which fire the user's event first; a completed press ends in PressButton
 * and then Click. The handlers change a few flags (shown pressed, latched, active, mouse over) and
 * ask for a repaint, and Paint works out the look from those flags alone. User handlers may
 * destroy the button, so code that runs after one checks that the object survived before touching
 * members.
 */
#include "qv8/widgets/panels/PbButton.h"

#include "qv8/widgets/panels/PbFocusEnterExit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>

#include <exception>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FontFromQt.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/platform/TabStop.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbGraphics.h"

namespace qv8 {
namespace {

// Where the move handling still counts a point as over the button: the row
// just below the client area included.
bool InsideForMove(int x, int y, int width, int height) { return x >= 0 && x < width && y >= 0 && y <= height; }

void ButtonLine(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

}  // namespace

// ---- Shared by the buttons ----

std::optional<TFont> FontFromParent(const QWidget& control, TColor fontColor) {
    // A property the parent lacks comes back as an invalid QVariant, which does not convert, so
    // such a parent falls through to the Qt font test. The library font has to be tried first
    // because it carries its own colour.
    const QWidget* parent = control.parentWidget();
    if (parent == nullptr) return std::nullopt;
    const QVariant libraryFont = parent->property("Font");
    if (libraryFont.canConvert<TFont>()) return libraryFont.value<TFont>();
    if (parent->testAttribute(Qt::WA_SetFont)) return FontFromQt(parent->font(), fontColor);
    return std::nullopt;
}

// ---- TPbCustomButton ----

TPbCustomButton::TPbCustomButton(QWidget* parent)
    : TGuardedEvents(parent), FAccelerator(*this, [this](QChar character) { return DialogChar(character); }) {
    // A size for the base only; the TPbButton constructor runs later and replaces it with 75 x 25.
    resize(115, 17);
    setFocusPolicy(Qt::StrongFocus);
    // OnMouseMove fires for moves without a button too, which Qt sends only
    // to a widget that tracks the mouse.
    setMouseTracking(true);
    // Promises Qt that each paint covers the whole widget, which holds while FTransparent is
    // false, its initial value. SetTransparent keeps the attribute opposite to the flag.
    setAttribute(Qt::WA_OpaquePaintEvent);
    AdoptParentFont();
    // FocusEntered and FocusLeft only handle the look of the button; OnEnter and OnExit are handed
    // to this helper instead.
    new TFocusEnterExit(*this, FOnEnter, FOnExit);
}

void TPbCustomButton::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    // The accelerator object needs the new text as well as FCaption, since DialogChar checks a
    // typed character against FCaption itself. Changing one without the other would leave the two
    // out of step.
    FAccelerator.SetCaption(value);
    repaint();
}

void TPbCustomButton::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    update();
}

// Clearing FParentFont is what makes the font stick: AdoptParentFont returns at once while it is
// false, so later font changes in the parent no longer replace this one.
void TPbCustomButton::SetFont(const TFont& value) {
    FFont = value;
    FParentFont = false;
    update();
}

// Switching it on takes the parent's font at once. Switching it off keeps the font last adopted,
// as AdoptParentFont then does nothing.
void TPbCustomButton::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    AdoptParentFont();
}

void TPbCustomButton::AdoptParentFont() {
    if (!FParentFont) return;
    const std::optional<TFont> font = FontFromParent(*this, FFont.Color());
    if (!font) return;
    // Written to the field directly, because SetFont would clear FParentFont and end the following
    // after the first change. When the parent offers no font, the current one stays.
    FFont = *font;
    update();
}

void TPbCustomButton::SetTabStop(bool value) {
    FTabStop = value;
    setFocusPolicy(FocusPolicyForTabStop(value));
}

void TPbCustomButton::SetAlignmentVertical(TAlignmentVertical value) {
    if (value == FAlignmentVertical) return;
    FAlignmentVertical = value;
    update();
}

void TPbCustomButton::SetHighlightColor(TColor value) {
    if (value == FHighlightColor) return;
    FHighlightColor = value;
    update();
}

void TPbCustomButton::SetHotTrack(bool value) {
    if (value == FHotTrack) return;
    FHotTrack = value;
    update();
}

void TPbCustomButton::SetLightTextStyle(bool value) {
    if (value == FLightTextStyle) return;
    FLightTextStyle = value;
    update();
}

void TPbCustomButton::SetTextHighlightColor(TColor value) {
    if (value == FTextHighlightColor) return;
    FTextHighlightColor = value;
    update();
}

void TPbCustomButton::SetTextShadowColor(TColor value) {
    if (value == FTextShadowColor) return;
    FTextShadowColor = value;
    update();
}

void TPbCustomButton::SetTextShadowDepth(int value) {
    if (value == FTextShadowDepth) return;
    FTextShadowDepth = value;
    update();
}

void TPbCustomButton::SetTextStyle(TTextStyle value) {
    if (value == FTextStyle) return;
    FTextStyle = value;
    update();
}

void TPbCustomButton::SetThemeAware(bool value) {
    if (value == FThemeAware) return;
    FThemeAware = value;
    update();
}

void TPbCustomButton::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    // Qt composes a widget that does not paint all of itself over its
    // parent, so the corners a transparent face leaves show the parent.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

// TPbButton asks this for insets and caption placement as well as for repaints on mouse crossing,
// so both conditions are evaluated anew at each call and a change of the system setting needs no
// notification here.
bool TPbCustomButton::UseThemes() const { return FThemeAware && ThemeServices().ThemesEnabled(); }

void TPbCustomButton::Click() {
    if (FOnClick) FOnClick(this);
}

// Goes straight to Click and not through PressButton, so an accelerator gives the modal result and
// fires OnClick but does not toggle the Down state of a grouped button. False means the character
// was not used. Nothing touches the object after Click, whose handler may have freed it.
bool TPbCustomButton::DialogChar(QChar character) {
    if (!IsCaptionAccelerator(character, FCaption) || !CanFocus()) return false;
    Click();
    return true;
}

// Places the caption's block vertically and keeps rect's left and right. With rect running from 5
// to 20 and a text height of 13, avTop gives 5 to 18, avCenter gives (5 + 20 - 13) / 2 = 6 to 19,
// and avBottom gives 20 - 13 - 1 = 6 to 20, one row more than the text.
TRect TPbCustomButton::CaptionTextRect(TCanvas& canvas, TRect rect) const {
    // Measuring works on a copy, so whatever DrawText does to its rectangle cannot disturb the one
    // being returned.
    TRect measured = rect;
    const int h = DrawText(canvas, FCaption, measured,
                           DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    switch (FAlignmentVertical) {
        case TAlignmentVertical::avTop: rect.Bottom = rect.Top + h; break;
        case TAlignmentVertical::avCenter:
            rect.Top = Div(rect.Top + rect.Bottom - h, 2);
            rect.Bottom = rect.Top + h;
            break;
        case TAlignmentVertical::avBottom: rect.Top = rect.Bottom - h - 1; break;
    }
    return rect;
}

// Changes the colour of the canvas font only; FFont keeps the real text colour, which DrawCaption
// puts back before the final pass.
void TPbCustomButton::DrawCaptionAt(TCanvas& canvas, TRect rect, unsigned flags, TColor color) {
    canvas.Font().SetColor(color);
    DrawText(canvas, FCaption, rect, flags);
}

// Draws the caption in up to three passes: the offset copies of the text style first, then the
// text itself on top, so the copies show only around its edges. A disabled button skips the styles
// and gets a single grey pass.
void TPbCustomButton::DrawCaption(TCanvas& canvas, TRect rect, unsigned flags) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font() = FFont;
    TRect text = CaptionTextRect(canvas, rect);
    if (layoutDirection() == Qt::RightToLeft) flags |= DT_RTLREADING;
    if (isEnabled()) {
        switch (FTextStyle) {
            // Raised puts the shadow below right and the highlight above left; recessed swaps the
            // two. The light style drops the shadow copy in both and keeps the highlight.
            case TTextStyle::tsRaised:
                if (!FLightTextStyle) DrawCaptionAt(canvas, text.Offset(1, 1), flags, FTextShadowColor);
                DrawCaptionAt(canvas, text.Offset(-1, -1), flags, FTextHighlightColor);
                break;
            case TTextStyle::tsRecessed:
                DrawCaptionAt(canvas, text.Offset(1, 1), flags, FTextHighlightColor);
                if (!FLightTextStyle) DrawCaptionAt(canvas, text.Offset(-1, -1), flags, FTextShadowColor);
                break;
            case TTextStyle::tsShadow: {
                // A right-aligned caption is itself moved left by the depth further down, so its
                // shadow needs no sideways offset. With depth 2 the shadow lands at (0, 2) and the
                // text at (-2, 0), the same distance apart as (2, 2) and (0, 0) for the other
                // alignments.
                const int dx = (flags & DT_RIGHT) != 0 ? 0 : FTextShadowDepth;
                DrawCaptionAt(canvas, text.Offset(dx, FTextShadowDepth), flags, FTextShadowColor);
                break;
            }
            case TTextStyle::tsNormal: break;
        }
        canvas.Font().SetColor(FFont.Color());
        // Keeps a right-aligned caption clear of the shadow styles' offset.
        if ((flags & DT_RIGHT) != 0) text = text.Offset(-FTextShadowDepth, 0);
    } else {
        // Grey text on a face of nearly the same grey would be unreadable, so a darker colour
        // takes its place there.
        canvas.Font().SetColor(ColorsAreSimilar(FColor, clGrayText) ? cl3DDkShadow : clGrayText);
    }
    DrawText(canvas, FCaption, text, flags);
    // The clear style was needed so the text passes would not paint a background over each other;
    // later drawing on this canvas gets a solid brush again.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void TPbCustomButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    // Points at a local of this function, so it must be reset before returning. The catch below
    // lets the reset run after a failed Paint too.
    FCanvas = &canvas;
    try {
        Paint();
    } catch (const std::exception&) {
        // A failing paint leaves what was drawn; it must not end the program.
    }
    FCanvas = nullptr;
}

// Starts a press. The user's handler runs first and may free or disable the button, so the enabled
// state is read only after it returns.
void TPbCustomButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!FireSurvived(this, FOnMouseDown, button, shift, x, y)) return;
    if (button != TMouseButton::mbLeft || !isEnabled()) return;
    setFocus(Qt::MouseFocusReason);
    // The focus can be refused or passed on by whatever reacts to it; without it the press does
    // not start, and the later move and release find FDragging false and do nothing.
    if (!hasFocus()) return;
    FShowDownVersion = true;
    RepaintButton();
    FDragging = true;
}

void TPbCustomButton::MouseMove(TShiftState shift, int x, int y) {
    if (!FireSurvived(this, FOnMouseMove, shift, x, y)) return;
    if (!FDragging) return;
    const bool inside = InsideForMove(x, y, width(), height());
    // Repaints only when the pointer crosses the edge during a press. Dragging out shows the
    // button up and dragging back in shows it down again, without ending the press.
    if (inside == FShowDownVersion) return;
    FShowDownVersion = inside;
    RepaintButton();
}

void TPbCustomButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (!FireSurvived(this, FOnMouseUp, button, shift, x, y)) return;
    if (!FDragging) return;
    // Both flags are cleared before PressButton, since the click handler may run for long or open
    // another window, and the button must not still count as held meanwhile.
    FDragging = false;
    FShowDownVersion = false;
    // PressButton reaches user code that can delete this object; the guarded pointer turns null
    // then and the repaint is skipped.
    const QPointer<TPbCustomButton> alive(this);
    if (ClientRect().Contains(x, y)) PressButton();
    if (alive) RepaintButton();
}

// A handler that frees the button leaves no key to handle.
void TPbCustomButton::KeyDown(int& key, TShiftState shift) {
    // Zero also tells keyPressEvent that the object may be gone: it tests the key before it reads
    // any member.
    if (!FireSurvived(this, FOnKeyDown, key, shift)) key = 0;
}

void TPbCustomButton::KeyUp(int& key, TShiftState shift) {
    if (!FireSurvived(this, FOnKeyUp, key, shift)) key = 0;
}

void TPbCustomButton::FocusEntered() { repaint(); }

void TPbCustomButton::FocusLeft() { repaint(); }

void TPbCustomButton::EnabledChanged() { update(); }

// The pointer changes the look only for a hot-tracking or themed button, so others are spared a
// repaint at every crossing.
void TPbCustomButton::InvalidateForHotTrack() {
    if (FHotTrack || UseThemes()) update(HotTrackInvalidationRect().ToQRect());
}

void TPbCustomButton::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TPbCustomButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The classic control takes a double click as a second press.
    mousePressEvent(event);
}

void TPbCustomButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TPbCustomButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseUp(MouseButtonOf(event->button()), ShiftStateFrom(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TPbCustomButton::keyPressEvent(QKeyEvent* event) {
    int key = VirtualKeyFromQtKey(event->key(), event->modifiers());
    KeyDown(key, ShiftStateFrom(event->modifiers()));
    // The order of the tests matters: KeyDown leaves zero when its handler freed the button, and
    // FOnKeyPress must not be read then. A handler that sets the key to zero suppresses OnKeyPress
    // in the same way.
    if (key != 0 && FOnKeyPress && !event->text().isEmpty()) {
        QChar character = event->text().front();
        FOnKeyPress(this, character);
    }
    // Enter and Escape go on to the window, where the default and cancel
    // buttons take them.
    event->ignore();
}

void TPbCustomButton::keyReleaseEvent(QKeyEvent* event) {
    // Qt reports a key held down as repeated release and press pairs. TPbButton clicks when the
    // space bar comes up, so a release from such a pair must not reach KeyUp.
    if (IsHeldKeyRelease(*event)) return;
    int key = VirtualKeyFromQtKey(event->key(), event->modifiers());
    KeyUp(key, ShiftStateFrom(event->modifiers()));
    event->ignore();
}

void TPbCustomButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FocusEntered();
}

void TPbCustomButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FocusLeft();
}

void TPbCustomButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Set before the handler and the repaint request, as PaintHotTrackGlow chooses its colours by
    // this flag.
    FMouseOverButton = true;
    FireAfterCrossing(this, TCrossing::PointerEnter, FOnMouseEnter);
    InvalidateForHotTrack();
}

void TPbCustomButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    FMouseOverButton = false;
    FireAfterCrossing(this, TCrossing::PointerLeave, FOnMouseLeave);
    InvalidateForHotTrack();
}

void TPbCustomButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt moves the focus away from a control that becomes disabled.
    if (event->type() == QEvent::EnabledChange) EnabledChanged();
    // Qt tells of a parent's new Qt font with FontChange.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) AdoptParentFont();
}

// A library panel tells its children of its new font with its own event.
bool TPbCustomButton::event(QEvent* event) {
    if (event->type() == ParentFontChangeEvent()) AdoptParentFont();
    return TGuardedEvents::event(event);
}

// ---- TPbButton ----

TPbButton::TPbButton(QWidget* parent) : TPbCustomButton(parent) {
    resize(75, 25);
    // The signal covers the whole application, so only focus changes within this button's own
    // window count. When the application loses the focus, now is null and the active state stays
    // as it was.
    connect(qApp, &QApplication::focusChanged, this, Guarded(this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == window()) FocusChangedInForm(now);
    }));
    WatchWindowKeys();
    FActive = FDefault;
}

void TPbButton::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    update();
}

// Passed on even when the value is unchanged; the other members of the group copy it in
// GroupButtonPressed, so the setting belongs to the group rather than to one button.
void TPbButton::SetAllowAllUp(bool value) {
    FAllowAllUp = value;
    BroadcastGroupChange();
}

// The broadcast goes to the new group. A button that is down when it joins releases the one
// already down there, and the members take over its AllowAllUp.
void TPbButton::SetGroupIndex(int value) {
    FGroupIndex = value;
    BroadcastGroupChange();
}

void TPbButton::SetDefault(bool value) {
    FDefault = value;
    ReevaluateDefaultButtons();
}

// Latches or releases a grouped button; outside a group the value is forced to false. With A and B
// in group 1 and A down, B.SetDown(true) latches B, and the broadcast then releases A.
void TPbButton::SetDown(bool value) {
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    // Reaching this with FDown set means a request to release. Without AllowAllUp it is refused,
    // so pressing the latched button again leaves it down; only another member going down releases
    // it, through GroupButtonPressed.
    if (FDown && !FAllowAllUp && FGroupIndex != 0) return;
    FDown = value;
    FState = value ? TButtonState::bsExclusive : TButtonState::bsUp;
    update();
    // Must come after FDown is stored, because the receivers ask the sender for its Down state.
    if (value) BroadcastGroupChange();
}

void TPbButton::SetFrameColor(TColor value) {
    if (value == FFrameColor) return;
    FFrameColor = value;
    update();
}

void TPbButton::SetShowDownPattern(bool value) {
    if (value == FShowDownPattern) return;
    FShowDownPattern = value;
    update();
}

void TPbButton::SetShowFocusRect(bool value) {
    if (value == FShowFocusRect) return;
    FShowFocusRect = value;
    update();
}

void TPbButton::SetHotTrack(bool value) {
    if (value == HotTrack()) return;
    TPbCustomButton::SetHotTrack(value);
    // PaintHotTrackFace leaves pixels at each corner unpainted, such as (0, 0), (1, 0) and (0, 1)
    // at the top left, so the widget may no longer claim to be opaque.
    SetTransparent(value);
}

void TPbButton::RepaintButton() { update(); }

void TPbButton::Click() {
    // Setting the modal result and firing OnClick are separate steps; if the first destroys the
    // button, the second is skipped.
    const QPointer<TPbButton> alive(this);
    SetFormModalResult(this, FModalResult);
    if (alive) TPbCustomButton::Click();
}

// The common end of a mouse press and a space press. A grouped button toggles first, so OnClick
// sees the new Down state, and the click follows even when SetDown refused the change.
void TPbButton::PressButton() {
    if (FGroupIndex != 0)
        SetDown(!FDown);
    else
        RepaintButton();
    // Declared before the scope guard, which holds a reference to it: locals are destroyed in
    // reverse order, so the pointer is still there when the guard runs.
    const QPointer<TPbButton> alive(this);
    // While this is set, PaintClassicFace keeps the dark outer frame, so the button stays marked
    // for as long as its handler runs.
    FClicking = true;
    // Ended however the click ends: its handler may fail.
    const auto clicked = qScopeGuard([&alive] {
        if (alive) alive->FClicking = false;
    });
    Click();
}

// Only direct children of the same parent are reached, so equal group indexes under different
// parents form separate groups. The sender is among the children and skips itself in
// GroupButtonPressed.
void TPbButton::BroadcastGroupChange() {
    if (FGroupIndex == 0 || parentWidget() == nullptr) return;
    for (QObject* child : parentWidget()->children()) {
        if (auto* button = qobject_cast<TPbButton*>(child)) button->GroupButtonPressed(FGroupIndex, this);
    }
}

void TPbButton::GroupButtonPressed(int groupIndex, const TPbButton* sender) {
    if (groupIndex != FGroupIndex || sender == this) return;
    if (sender->Down() && FDown) {
        // Written directly, since SetDown would refuse to release a latched button when AllowAllUp
        // is off.
        FDown = false;
        FState = TButtonState::bsUp;
        update();
    }
    // A plain field write: SetAllowAllUp would broadcast again, and the members would keep calling
    // each other.
    FAllowAllUp = sender->AllowAllUp();
}

// The space bar only arms the click here; KeyUp carries it out. The button's own state is changed
// before the base fires OnKeyDown, because that handler may free the button.
void TPbButton::KeyDown(int& key, TShiftState shift) {
    if (key == VK_SPACE && !shift.Contains(TShiftStateItem::ssAlt)) {
        FKeyToggle = true;
        SetShowDownVersion(true);
        RepaintButton();
    }
    TPbCustomButton::KeyDown(key, shift);
}

// For a space press the click comes before OnKeyUp, the reverse of the mouse path, where OnMouseUp
// fires first. The click may destroy the button, hence the check before the repaint and the base
// call.
void TPbButton::KeyUp(int& key, TShiftState shift) {
    const QPointer<TPbButton> alive(this);
    if (key == VK_SPACE) {
        SetShowDownVersion(false);
        // Cleared at every release: a later release of a space pressed
        // elsewhere must not click this button again.
        const bool toggled = FKeyToggle;
        FKeyToggle = false;
        if (toggled) PressButton();
        if (!alive) return;
        RepaintButton();
    }
    TPbCustomButton::KeyUp(key, shift);
}

// The release of a space bar still held will go to another control, so the armed click is dropped
// and the pressed look removed.
void TPbButton::FocusLeft() {
    TPbCustomButton::FocusLeft();
    FKeyToggle = false;
    SetShowDownVersion(false);
    RepaintButton();
}

// Enter needs the active button, while Escape needs only Cancel, wherever the focus is. Any of
// Shift, Ctrl or Alt leaves the key alone, as does a hidden or disabled button. Like DialogChar it
// calls Click directly, so a grouped button is not toggled.
bool TPbButton::DialogKey(int key, TShiftState shift) {
    const bool isDialogKey = (key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel);
    const bool plain = !shift.Contains(TShiftStateItem::ssShift) && !shift.Contains(TShiftStateItem::ssCtrl) &&
                       !shift.Contains(TShiftStateItem::ssAlt);
    if (!isDialogKey || !plain || !CanFocus()) return false;
    const QPointer<TPbButton> alive(this);
    FKeyWasPressed = !FDropDownOnEnter;
    Click();
    if (alive) FKeyWasPressed = false;
    return true;
}

bool TPbButton::ReadObsoleteProperty(const QString& name, const QVariant& value) {
    if (name.compare(QLatin1String("FrameFlat"), Qt::CaseInsensitive) != 0) return false;
    SetHotTrack(value.toBool());
    return true;
}

// Decides which button Enter clicks. With a default button and the focus in an edit field, the
// default is active; once the focus moves to another TPbButton, that one becomes active and the
// default does not. A focused QPushButton also takes the role away, leaving no TPbButton active. A
// null focus counts as a non-button.
void TPbButton::FocusChangedInForm(QWidget* focused) {
    const bool isButton = qobject_cast<TPbButton*>(focused) != nullptr || qobject_cast<QPushButton*>(focused) != nullptr;
    const bool active = isButton ? focused == this : FDefault;
    if (active == FActive) return;
    FActive = active;
    repaint();
}

void TPbButton::ReevaluateDefaultButtons() {
    QWidget* form = window();
    QWidget* focused = form->focusWidget();
    for (TPbButton* button : form->findChildren<TPbButton*>()) button->FocusChangedInForm(focused);
    // findChildren does not include the object it is called on, so a button that is itself the
    // window has to be handled separately.
    if (form == this) FocusChangedInForm(focused);
}

// Moves the key filter to the window the button now belongs to. It returns early when nothing
// changed, so it can be called at every show or parent change without installing twice. A button
// that is its own window watches nothing.
void TPbButton::WatchWindowKeys() {
    QWidget* form = window();
    if (form == FWatchedWindow) return;
    if (FWatchedWindow != nullptr) FWatchedWindow->removeEventFilter(this);
    FWatchedWindow = form != this ? form : nullptr;
    if (FWatchedWindow != nullptr) FWatchedWindow->installEventFilter(this);
}

// Key presses come here when the focused control leaves them ignored and Qt passes them up to the
// window; this class ignores its own for that reason. Returning true ends the delivery, so one key
// clicks one button even if several watch the same window.
bool TPbButton::eventFilter(QObject* watched, QEvent* event) {
    return FilterGuarded(this, [&] {
        if (watched == FWatchedWindow && event->type() == QEvent::KeyPress) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            const int key = VirtualKeyFromQtKey(keyEvent->key(), keyEvent->modifiers());
            if ((key == VK_RETURN || key == VK_ESCAPE) && DialogKey(key, ShiftStateFrom(keyEvent->modifiers()))) {
                keyEvent->accept();
                return true;
            }
        }
        return TPbCustomButton::eventFilter(watched, event);
    });
}

void TPbButton::changeEvent(QEvent* event) {
    TPbCustomButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange) WatchWindowKeys();
}

void TPbButton::showEvent(QShowEvent* event) {
    TPbCustomButton::showEvent(event);
    // An ancestor may have moved to another window since.
    WatchWindowKeys();
}

// ---- Painting ----

bool TPbButton::PressedLook() const {
    // Joins the lasting latch with the momentary press, so a grouped button looks the same while
    // held as when latched.
    return FState == TButtonState::bsDown || FState == TButtonState::bsExclusive || ShowDownVersion();
}

bool TPbButton::FocusedOrActive() const { return FActive || hasFocus(); }

// For a 75 x 25 button this gives (5, 5, 70, 20), and (6, 6, 71, 21) while pressed in the classic
// look, where the caption moves with the face. Hot-track and themed buttons show the press without
// moving it.
TRect TPbButton::GetCaptionRect() const {
    TRect rect = ClientRect().Inflated(-5, -5);
    const bool groupPressed =
        FGroupIndex != 0 && (FState == TButtonState::bsDown || FState == TButtonState::bsExclusive);
    if (!HotTrack() && !UseThemes() && (ShowDownVersion() || groupPressed)) rect = rect.Offset(1, 1);
    return rect;
}

void TPbButton::DrawButtonCaption() {
    TAlignment alignment = FAlignment;
    // Left and right swap in a right-to-left layout before the flags are chosen, so DrawCaption
    // sees the side actually used when it places shadows.
    if (layoutDirection() == Qt::RightToLeft && alignment != TAlignment::taCenter)
        alignment = alignment == TAlignment::taLeftJustify ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
    unsigned flags = DT_WORDBREAK | DT_EXPANDTABS;
    switch (alignment) {
        case TAlignment::taLeftJustify: flags |= DT_LEFT; break;
        case TAlignment::taRightJustify: flags |= DT_RIGHT; break;
        case TAlignment::taCenter: flags |= DT_CENTER; break;
    }
    DrawCaption(*Canvas(), GetCaptionRect(), flags);
}

// Paints from the outside in. The face painters take bounds by reference and shrink it to the area
// inside their frames, so the down pattern fills only the face; the caption and the focus
// rectangle follow so that they stay on top.
void TPbButton::Paint() {
    TCanvas& canvas = *Canvas();
    const bool hotLook = HotTrack() || UseThemes();
    // The dotted rectangle is measured from the client area and not from the shrunken bounds: (4,
    // 4, 71, 21) in a classic 75 x 25 button, one pixel further out with hot tracking or themes.
    TRect focusRect = ClientRect().Inflated(hotLook ? -3 : -4, hotLook ? -3 : -4);
    if (FGroupIndex != 0 && PressedLook()) focusRect = focusRect.Offset(1, 1);
    TRect bounds = ClientRect();
    // Without visual-style services the themed look falls back to the classic
    // one.
    if (HotTrack())
        PaintHotTrackFace(canvas, bounds);
    else
        PaintClassicFace(canvas, bounds);
    if (FGroupIndex != 0 && FState == TButtonState::bsExclusive && FShowDownPattern) PaintDownPattern(canvas, bounds);
    canvas.Font() = Font();
    canvas.Brush().SetColor(Color());
    DrawButtonCaption();
    if (hasFocus() && FShowFocusRect) DrawDottedRect(canvas, focusRect);
}

void TPbButton::PaintClassicFace(TCanvas& canvas, TRect& bounds) {
    const bool grouped = FGroupIndex != 0;
    // An ungrouped button that Enter would click gets an extra dark line around it, which takes up
    // room, so the frame drawn next starts further in. The line goes away while the button is held
    // and is back during the click itself.
    if ((!grouped && FocusedOrActive() && !PressedLook()) || FClicking)
        bounds = DrawSideLines(canvas, bounds, clWindowFrame, clWindowFrame, TSides::All());
    // The standard face colour uses the stock frames; any other colour needs frames tinted to
    // match it. In both cases a grouped button follows its latch, an ungrouped one only the
    // current press.
    if (Color() == clBtnFace) {
        if (grouped)
            bounds = DrawFrameStyle(canvas, bounds, PressedLook() ? TFrameStyle::fsLowered : TFrameStyle::fsButtonUp);
        else
            bounds = DrawPushFrame(canvas, bounds, ShowDownVersion());
    } else if (!grouped) {
        bounds = DrawTintedPushFrame(canvas, bounds, Color(), ShowDownVersion());
    } else if (PressedLook()) {
        bounds = DrawTintedFrameStyle(canvas, bounds, Color(), TFrameStyleEx::fsLowered);
    } else {
        bounds = DrawTintedPushFrame(canvas, bounds, Color(), false);
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(bounds);
}

void TPbButton::PaintHotTrackFace(TCanvas& canvas, TRect& bounds) {
    // The outer rim is shaded from the parent's colour, so the button seems sunk into its
    // surroundings. A parent without a usable Color property counts as clBtnFace.
    const QVariant parentColor = parentWidget() != nullptr ? parentWidget()->property("Color") : QVariant();
    const TColor outer = parentColor.canConvert<TColor>() ? parentColor.value<TColor>() : clBtnFace;
    // When disabled, both shades equal the parent's colour and the rim disappears into it.
    const TColor dark = isEnabled() ? DarkerColor(outer, 20) : outer;
    const TColor light = isEnabled() ? LighterColor(outer, 20) : outer;
    {
        const auto [l, t, r, b] = bounds;
        canvas.Pen().SetColor(dark);
        ButtonLine(canvas, l, t + 2, l, b - 2);
        ButtonLine(canvas, l + 2, t, r - 2, t);
        canvas.Pen().SetColor(light);
        ButtonLine(canvas, r - 1, t + 2, r - 1, b - 2);
        ButtonLine(canvas, l + 2, b - 1, r - 2, b - 1);
        canvas.SetPixel(l + 1, t + 1, dark);
        canvas.SetPixel(r - 2, t + 1, dark);
        canvas.SetPixel(l + 1, b - 2, dark);
        canvas.SetPixel(r - 2, b - 2, light);
    }
    bounds = bounds.Inflated(-1, -1);
    {
        TColor ring = FFrameColor;
        // The ring of a disabled button is derived from the face colour, so a custom FrameColor
        // does not show then.
        if (!isEnabled()) ring = Color() == clBtnFace ? LighterColor(clBtnShadow, 30) : DarkerColor(Color(), 80);
        const auto [l, t, r, b] = bounds;
        canvas.Pen().SetColor(ring);
        ButtonLine(canvas, l, t + 1, l, b - 1);
        ButtonLine(canvas, l + 1, t, r - 1, t);
        ButtonLine(canvas, r - 1, t + 1, r - 1, b - 1);
        ButtonLine(canvas, l + 1, b - 1, r - 1, b - 1);
    }
    bounds = bounds.Inflated(-1, -1);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    if (!isEnabled()) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(bounds);
        // Leaves before the gradient and the glow, so a disabled button does not react to the
        // pointer.
        return;
    }
    if (PressedLook()) {
        canvas.Brush().SetColor(DarkerColor(Color(), 10));
        canvas.FillRect(bounds);
    } else {
        // Two darker lines along the bottom give the face its depth, and the rest is filled above
        // them. For a 75 x 25 button bounds is (2, 2, 73, 23) here: the lines lie at rows 21 and
        // 22, and Bottom drops to 21 so the fill stops short of them.
        TRect face = bounds;
        canvas.Pen().SetColor(DarkerColor(Color(), 20));
        ButtonLine(canvas, face.Left, face.Bottom - 2, face.Right, face.Bottom - 2);
        canvas.Pen().SetColor(DarkerColor(Color(), 30));
        ButtonLine(canvas, face.Left, face.Bottom - 1, face.Right, face.Bottom - 1);
        face.Bottom -= 2;
        if (FullColorDisplay) {
            FillGradientRect(canvas, face, TGradientDirection::gdHorizontalEnd, LighterColor(Color(), 30),
                             DarkerColor(Color(), 10), 1);
        } else {
            canvas.Brush().SetColor(Color());
            canvas.FillRect(face);
        }
    }
    // Comes last because it draws its border over the face just filled.
    PaintHotTrackGlow(canvas, bounds);
}

// The pointer takes precedence over the focus. An ungrouped button without the pointer glows in
// the highlight colour when it is focused or active; a grouped one glows only under the pointer.
// The clNone values are never drawn, as each branch sets both colours or returns.
void TPbButton::PaintHotTrackGlow(TCanvas& canvas, TRect bounds) {
    TColor start = clNone;
    TColor stop = clNone;
    if (MouseOverButton()) {
        if (HotTrackColorType() == TPbHotTrackColorType::htctActual) {
            stop = HotTrackColor();
            start = BlendColors(clWhite, HotTrackColor(), 190);
        } else {
            start = ComplementColor(HotTrackColor(), 180);
            stop = DarkerColor(start, 30);
        }
    } else if (FGroupIndex == 0 && FocusedOrActive()) {
        const TColor face = LighterColor(Color(), 30);
        // A highlight close to the standard face colour would hardly stand out, so it is darkened
        // first.
        const TColor highlight =
            ColorsAreSimilar(HighlightColor(), clBtnFace) ? DarkerColor(HighlightColor(), 30) : HighlightColor();
        start = BlendColors(highlight, face, 60);
        stop = BlendColors(highlight, face, 160);
    } else {
        return;
    }
    PaintGradientBorder(canvas, bounds, TGradientDirection::gdHorizontalEnd, start, stop);
}

QImage MakeDownPattern(TColor faceColor) {
    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(ToQColor(faceColor));
    const QColor dots = ToQColor(ColorToRGB(faceColor) == clSilver ? clGray : clSilver);
    // Odd rows start at 1, so row 0 sets pixels 0, 2, 4, 6 and row 1 sets 1, 3, 5, 7. The even
    // size lets copies join without a seam.
    for (int y = 0; y < 8; ++y)
        for (int x = y % 2; x < 8; x += 2) pattern.setPixelColor(x, y, dots);
    return pattern;
}

void TPbButton::PaintDownPattern(TCanvas& canvas, TRect bounds) const {
    // The brush is aligned to the control's origin, as a pattern brush is.
    QPainter& painter = canvas.Painter();
    // The brush origin would otherwise stay changed for the caption and everything else drawn
    // later with this painter.
    painter.save();
    painter.setBrushOrigin(0, 0);
    painter.fillRect(bounds.ToQRect(), QBrush(MakeDownPattern(Color())));
    painter.restore();
}

}  // namespace qv8

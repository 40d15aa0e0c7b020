/*
 * Implements two owner-drawn push buttons on a shared base: one with a tiled bitmap and hover
 * fonts, and one with a lamp that toggles on each completed press. The base wraps the user's
 * handlers so that callers learn whether the button survived them, and handles focus on press and
 * caption accelerators. Mouse and key events change a few state flags, UpdateControl is then
 * called, and Paint derives the picture from the flags. A click comes from a press that ends while
 * the button still looks pressed, or from the accelerator. Handlers may delete the button, so the
 * code after them relies on the returned result or on a QPointer.
 */
#include "qv8/widgets/panels/PbFocusEnterExit.h"
#include "qv8/widgets/panels/PxButtons.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FontFromQt.h"
#include "qv8/platform/PressEnd.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PxDrawing.h"

namespace qv8 {
namespace {

TRect ClientRect(const QWidget& widget) { return Rect(0, 0, widget.width(), widget.height()); }

// Qt reports fractional positions; toPoint rounds to the nearest pixel, so 10.6 becomes 11.
QPoint PointOf(const QMouseEvent& event) { return event.position().toPoint(); }

// On a release, Qt's buttons() no longer contains the button that went up, which is why
// FireMouseUp passes event.button() separately.
TShiftState ShiftOf(const QMouseEvent& event, bool doubleClick = false) {
    return ShiftStateFrom(event.modifiers(), event.buttons(), doubleClick);
}

TFont ArialBold12(TColor color) {
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(12);
    font.SetColor(color);
    font.SetStyle(TFontStyle::fsBold);
    return font;
}

}  // namespace

// ---- TPxButtonControl ----

TPxButtonControl::TPxButtonControl(QWidget* parent)
    : TPxCustomImageControl(parent), FAccelerator(*this, [this](QChar character) { return DialogChar(character); }) {
    // Tells Qt not to erase the background first, so a subclass must cover its whole area; both
    // Paint methods begin by clearing the bitmap canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    new TFocusEnterExit(*this, FOnEnter, FOnExit);
}

void TPxButtonControl::SetTabStop(bool value) {
    FTabStop = value;
    // Qt's own click focus stays off: a press focuses the button itself,
    // and only when it is in the Tab order (TakeFocusOnPress).
    setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

// The handler may delete the button. Callers therefore make this their last step or check a
// QPointer before they touch the object again.
void TPxButtonControl::Click() {
    if (FOnClick) FOnClick(this);
}

// Ends a press that can no longer finish normally, before the base class handles the event.
// EndPress resets the flags without a click.
bool TPxButtonControl::event(QEvent* event) {
    if (EndsPress(*event)) EndPress();
    return TPxCustomImageControl::event(event);
}

bool TPxButtonControl::IsAccelerator(QChar character) const { return IsCaptionAccelerator(character, Caption()); }

void TPxButtonControl::TakeFocusOnPress() {
    if (FTabStop) setFocus(Qt::MouseFocusReason);
}

// Returns false when the button did not survive its handler; the caller must then leave without
// touching a member. The move and release variants follow the same rule.
bool TPxButtonControl::FireMouseDown(const QMouseEvent& event) {
    const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
    return FireSurvived(this, FOnMouseDown, event.button(), ShiftOf(event, doubleClick), PointOf(event).x(),
                        PointOf(event).y());
}

bool TPxButtonControl::FireMouseMove(const QMouseEvent& event) {
    return FireSurvived(this, FOnMouseMove, ShiftOf(event), PointOf(event).x(), PointOf(event).y());
}

bool TPxButtonControl::FireMouseUp(const QMouseEvent& event) {
    return FireSurvived(this, FOnMouseUp, event.button(), ShiftOf(event), PointOf(event).x(), PointOf(event).y());
}

// FireKeyEvent answers 0 when the handler freed the button.
int TPxButtonControl::FireKeyDown(const QKeyEvent& event) {
    // The key-press handler runs only if the key-down handler left a nonzero key and the event
    // carries text. A result of 0 tells the caller to do nothing more, either because the key was
    // consumed or because the button is gone.
    const int key = FireKeyEvent(FOnKeyDown, this, event);
    if (key != 0 && !event.text().isEmpty()) {
        QChar character = event.text().front();
        if (!FireSurvived(this, FOnKeyPress, character)) return 0;
    }
    return key;
}

int TPxButtonControl::FireKeyUp(const QKeyEvent& event) { return FireKeyEvent(FOnKeyUp, this, event); }

void TPxButtonControl::TextChanged() {
    TPxCustomImageControl::TextChanged();
    // Keeps the registered accelerator in step with the caption; overrides must call this method
    // or the shortcut would stay that of the old text.
    FAccelerator.SetCaption(Caption());
}

// ---- TPxDemoButton ----

TPxDemoButton::TPxDemoButton(QWidget* parent)
    : TPxButtonControl(parent), FFontEnter(ArialBold12(clRed)), FFontLeave(ArialBold12(clBlack)),
      FFont3D(new TPxFont3D(this)) {
    resize(150, 25);
    // Changes made directly on the 3D font object also have to repaint the button, as they pass
    // through none of its setters.
    FFont3D->SetOnChange([this](QObject*) { UpdateControl(); });
}

// Setting an equal value costs no repaint. The font and bitmap setters below skip this comparison
// and call UpdateControl each time.
template <typename T>
void TPxDemoButton::Store(T& field, T value) {
    if (field == value) return;
    field = value;
    UpdateControl();
}

void TPxDemoButton::SetFontEnter(const TFont& value) {
    FFontEnter = value;
    UpdateControl();
}

void TPxDemoButton::SetFontLeave(const TFont& value) {
    FFontLeave = value;
    UpdateControl();
}

void TPxDemoButton::SetBitmap(const TBitmap& value) {
    FBitmap.Assign(value);
    UpdateControl();
}

void TPxDemoButton::SetBitmapObject(TBitmap* value) {
    // The button's own bitmap needs no copy onto itself. A null pointer clears the picture by
    // assigning an empty bitmap.
    if (value == &FBitmap) return;
    if (value != nullptr) return SetBitmap(*value);
    const TBitmap empty;
    SetBitmap(empty);
}

void TPxDemoButton::SetBevelWidth(TPxByteInt value) { Store(FBevelWidth, value); }
void TPxDemoButton::SetOutlineWidth(int value) { Store(FOutlineWidth, value); }
void TPxDemoButton::SetOutlineColor(TColor value) { Store(FOutlineColor, value); }
void TPxDemoButton::SetShadowColor(TColor value) { Store(FShadowColor, value); }
void TPxDemoButton::SetHighlightColor(TColor value) { Store(FHighlightColor, value); }
void TPxDemoButton::SetFocusColor(TColor value) { Store(FFocusColor, value); }
void TPxDemoButton::SetTextAlignment(TPxTextAlignment value) { Store(FTextAlignment, value); }
void TPxDemoButton::SetDisabledTextColor(TColor value) { Store(FDisabledTextColor, value); }
void TPxDemoButton::SetFlat(bool value) { Store(FFlat, value); }

void TPxDemoButton::SetFont3D(const TPxFont3D* value) {
    if (value != nullptr) FFont3D->Assign(*value);
}

// Maps the nine positions to DrawText flags. In Win32, DT_LEFT and DT_TOP are zero, so cases that
// omit them still align left or top, and vertical centring or bottom alignment takes effect only
// together with DT_SINGLELINE.
unsigned TPxDemoButton::TextFormat(TPxTextAlignment alignment) {
    switch (alignment) {
        case TPxTextAlignment::vtaLeft: return DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        case TPxTextAlignment::vtaCenter: return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
        case TPxTextAlignment::vtaRight: return DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
        case TPxTextAlignment::vtaTopLeft: return DT_SINGLELINE | DT_TOP | DT_LEFT;
        case TPxTextAlignment::vtaTop: return DT_SINGLELINE | DT_CENTER;
        case TPxTextAlignment::vtaTopRight: return DT_SINGLELINE | DT_RIGHT;
        case TPxTextAlignment::vtaBottomLeft: return DT_SINGLELINE | DT_BOTTOM;
        case TPxTextAlignment::vtaBottom: return DT_SINGLELINE | DT_BOTTOM | DT_CENTER;
        case TPxTextAlignment::vtaBottomRight: return DT_SINGLELINE | DT_BOTTOM | DT_RIGHT;
    }
    return DT_SINGLELINE;
}

// Each step draws over the one before, so the caption must follow the face; the base class paints
// last, when the bitmap canvas is complete.
void TPxDemoButton::Paint() {
    ClearBitmapCanvas();
    PaintFace();
    PaintCaption();
    TPxButtonControl::Paint();
}

void TPxDemoButton::PaintFace() {
    TCanvas& canvas = GetBitmapCanvas();
    const int shift = FDownState ? 1 : 0;
    // The tiles move one pixel right and down with the caption while the button is down, which
    // makes the face seem to sink.
    if (!FBitmap.Empty()) TileBitmap(canvas, ClientRect(*this).Offset(shift, shift), FBitmap);

    TRect rect = ClientRect(*this);
    const TColor frame = FFocused ? FFocusColor : FOutlineColor;
    DrawFrame3D(canvas, rect, frame, FOutlineWidth, frame);
    // Swapping the two bevel colours makes the button look sunken. A flat button that is up gets a
    // bevel only under the mouse.
    if (FDownState)
        DrawFrame3D(canvas, rect, FShadowColor, FBevelWidth, FHighlightColor);
    else if (!FFlat || FHasMouse)
        DrawFrame3D(canvas, rect, FHighlightColor, FBevelWidth, FShadowColor);
}

void TPxDemoButton::PaintCaption() {
    TCanvas& canvas = GetBitmapCanvas();
    // The caption lies inside the outline and the bevel, drawn or not.
    const int inset = FOutlineWidth + FBevelWidth;
    const int shift = FDownState ? 1 : 0;
    // With an outline of 1 and a bevel of 2 the inset is 3, so a 150 by 25 button gives (3, 3,
    // 147, 22), and (4, 4, 148, 23) while down.
    const TRect rect = ClientRect(*this).Inflated(-inset, -inset).Offset(shift, shift);

    // The hover font applies only to an enabled button. A disabled one takes the leave font, and
    // its colour must be replaced before FFont3D->Paint, which reads the canvas font colour for
    // the top copy of the text.
    canvas.Font() = FHasMouse && isEnabled() ? FFontEnter : FFontLeave;
    if (!isEnabled()) canvas.Font().SetColor(FDisabledTextColor);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    FFont3D->Paint(canvas, rect, TextFormat(FTextAlignment), Caption());
}

// Changes only the look. FPressed stays set, so a press dragged off the button can come back and
// still click.
void TPxDemoButton::SetDown(bool value) {
    if (value == FDownState) return;
    FDownState = value;
    UpdateControl();
}

void TPxDemoButton::SetFocused(bool value) {
    if (value == FFocused) return;
    FFocused = value;
    UpdateControl();
}

// Starts a press for both mouse and keyboard; a point outside the button is ignored. FPressed says
// that a press is under way, FDownState that the button is drawn down.
void TPxDemoButton::Press(QPoint point) {
    if (!ClientRect(*this).Contains(point.x(), point.y())) return;
    FPressed = true;
    FDownState = true;
    TakeFocusOnPress();
    UpdateControl();
}

void TPxDemoButton::Release() {
    // Both flags are needed: after a press is dragged outside, FPressed is still true but
    // FDownState is false, so the release does not click.
    const bool clicked = FPressed && FDownState;
    FPressed = false;
    if (clicked) {
        // The up state is stored before Click, because the handler may delete the button and no
        // member may be used after it.
        FDownState = false;
        UpdateControl();
        Click();
    }
}

// Abandons the press without a click, and repaints only if the button was drawn down.
void TPxDemoButton::EndPress() {
    FPressed = false;
    if (!FDownState) return;
    FDownState = false;
    UpdateControl();
}

// Clicks directly, without showing a press. The result is false whether or not the character
// matched.
bool TPxDemoButton::DialogChar(QChar character) {
    if (isEnabled() && IsAccelerator(character)) Click();
    return false;
}

void TPxDemoButton::DoMouseEnter() {
    TPxButtonControl::DoMouseEnter();
    // Besides choosing the caption font, this flag brings out the bevel of a flat button.
    FHasMouse = true;
    UpdateControl();
}

void TPxDemoButton::DoMouseLeave() {
    TPxButtonControl::DoMouseLeave();
    FHasMouse = false;
    UpdateControl();
}

void TPxDemoButton::mousePressEvent(QMouseEvent* event) {
    // The handler runs before the press begins, so a button deleted there is never pressed.
    // Buttons other than the left one only fire the handler.
    if (!FireMouseDown(*event)) return;
    if (event->button() == Qt::LeftButton) Press(PointOf(*event));
}

// Without double-click events, the second press of a double click is a
// press like the first.
void TPxDemoButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TPxDemoButton::mouseMoveEvent(QMouseEvent* event) {
    if (!FireMouseMove(*event)) return;
    const QPoint point = PointOf(*event);
    // Follows the pointer only during a press; SetDown repaints just when the pointer crosses the
    // edge.
    if (FPressed) SetDown(ClientRect(*this).Contains(point.x(), point.y()));
}

void TPxDemoButton::mouseReleaseEvent(QMouseEvent* event) {
    // Release may click and so delete the button, hence the check before the mouse-up handler,
    // which here runs after the click.
    const QPointer<TPxDemoButton> alive(this);
    if (event->button() == Qt::LeftButton) Release();
    if (alive) FireMouseUp(*event);
}

void TPxDemoButton::keyPressEvent(QKeyEvent* event) {
    const int key = FireKeyDown(*event);
    if (key == VK_SPACE) {
        // Auto-repeat sends further key presses while Space is held; the test keeps them from
        // starting the press again. The point (0, 0) stands for a position inside the button.
        if (!FDownState) Press(QPoint(0, 0));
    } else if (key != 0) {
        // Return and the other keys go on to the window (its default button).
        event->ignore();
    }
}

void TPxDemoButton::keyReleaseEvent(QKeyEvent* event) {
    // Releases of a key that is still held must stop here, or Release would click before the user
    // lets go.
    if (IsHeldKeyRelease(*event)) return;
    const int key = FireKeyUp(*event);
    if (key == VK_SPACE) {
        Release();
    } else if (key != 0) {
        // An ignored key event is passed on by Qt to the parent widget. A key of 0 is not passed
        // on, and the button may no longer exist then.
        event->ignore();
    }
}

void TPxDemoButton::focusInEvent(QFocusEvent* event) {
    SetFocused(true);
    TPxButtonControl::focusInEvent(event);
}

void TPxDemoButton::focusOutEvent(QFocusEvent* event) {
    SetFocused(false);
    TPxButtonControl::focusOutEvent(event);
}

void TPxDemoButton::changeEvent(QEvent* event) {
    TPxButtonControl::changeEvent(event);
    // The caption's font and colour depend on isEnabled(), so the change has to be drawn.
    if (event->type() == QEvent::EnabledChange) UpdateControl();
}

void TPxDemoButton::TextChanged() {
    TPxButtonControl::TextChanged();
    UpdateControl();
}

// ---- TPxPowerButton ----

TPxPowerButton::TPxPowerButton(QWidget* parent) : TPxButtonControl(parent), FPalette(new TPxPalette(this)) {
    resize(125, 25);
    // Edits to a palette entry can change the lamp colour without any setter of the button being
    // called.
    FPalette->SetOnChange([this](QObject*) { UpdateControl(); });
    AdoptParentFont();
}

template <typename T>
void TPxPowerButton::Store(T& field, T value) {
    if (field == value) return;
    field = value;
    UpdateControl();
}

// For values that move the lamp or the caption: the stored rectangles are computed anew before the
// repaint, as Paint only reads them.
template <typename T>
void TPxPowerButton::StoreAndLayout(T& field, T value) {
    if (field == value) return;
    field = value;
    CalcLayout(true);
}

void TPxPowerButton::SetActive(bool value) { Store(FActive, value); }
void TPxPowerButton::SetLedWidth(TPxMaxInt value) { StoreAndLayout(FLedWidth, value); }
void TPxPowerButton::SetLedHeight(TPxMaxInt value) { StoreAndLayout(FLedHeight, value); }
void TPxPowerButton::SetLayout(TPxImageTextLayout value) { StoreAndLayout(FLayout, value); }
void TPxPowerButton::SetMargin(int value) { StoreAndLayout(FMargin, value); }
void TPxPowerButton::SetSpacing(int value) { StoreAndLayout(FSpacing, value); }
void TPxPowerButton::SetFocusColor(TColor value) { Store(FFocusColor, value); }
void TPxPowerButton::SetOutlineColor(TColor value) { Store(FOutlineColor, value); }
void TPxPowerButton::SetOutlineWidth(TPxByteInt value) { Store(FOutlineWidth, value); }
void TPxPowerButton::SetHighlightColor(TColor value) { Store(FHighlightColor, value); }
void TPxPowerButton::SetShadowColor(TColor value) { Store(FShadowColor, value); }
void TPxPowerButton::SetBevelWidth(TPxByteInt value) { Store(FBevelWidth, value); }

void TPxPowerButton::SetPalette(const TPxPalette* value) {
    if (value != nullptr) FPalette->Assign(*value);
}

void TPxPowerButton::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    // Turning the flag on takes the parent's font at once; turning it off keeps the font the
    // button has now.
    AdoptParentFont();
}

// A parent of this family lends its font; another parent only a font that
// was set on it, so that the default font stays where none was chosen.
void TPxPowerButton::AdoptParentFont() {
    if (!FParentFont || parentWidget() == nullptr) return;
    TFont font;
    // A QFont carries no colour, so a font taken from a plain Qt parent is combined with the
    // button's present font colour.
    if (const auto* parent = qobject_cast<const TPxCustomControl*>(parentWidget()))
        font = parent->Font();
    else if (parentWidget()->testAttribute(Qt::WA_SetFont))
        font = FontFromQt(parentWidget()->font(), Font().Color());
    else
        return;
    // FontChanged reads this flag. Without it, the borrowed font would count as one chosen for the
    // button and would clear FParentFont, and later changes of the parent's font would be missed.
    FAdoptingFont = true;
    SetFont(font);
    FAdoptingFont = false;
}

// Computes FTextBounds and FImageRect for Paint. The canvas font is set first because the caption
// is measured with it; pass false when a repaint will follow anyway.
void TPxPowerButton::CalcLayout(bool repaint) {
    Canvas().Font() = Font();
    const int inset = FBevelWidth + FOutlineWidth;
    const TRect client = ClientRect(*this).Inflated(-inset, -inset);
    // The layout function receives the enum value plus one, so value 0 is passed as 1.
    const int layoutCode = static_cast<int>(FLayout) + 1;
    const TPxImageTextPlacement placement = CalcImageTextLayout(Canvas(), client, QSize(FLedWidth, FLedHeight),
                                                                FSpacing, FMargin, layoutCode, Caption());
    FTextBounds = placement.TextBounds;
    // The placement supplies only the lamp's top left corner; its size comes from the two LED
    // fields.
    FImageRect = Bounds(placement.ImagePos.x(), placement.ImagePos.y(), FLedWidth, FLedHeight);
    if (repaint) UpdateControl();
}

// The palette's entry 1 is the lit colour and entry 0 the unlit one. When disabled, the lamp takes
// the control's own colour and so shows neither state.
TColor TPxPowerButton::LampColor() const {
    if (!isEnabled()) return Color();
    return FPalette->GetColor(FActive ? 1 : 0);
}

void TPxPowerButton::Paint() {
    ClearBitmapCanvas();
    TCanvas& canvas = GetBitmapCanvas();

    TRect rect = ClientRect(*this);
    const TColor frame = FFocused ? FFocusColor : FOutlineColor;
    DrawFrame3D(canvas, rect, frame, FOutlineWidth, frame);
    if (FPressed) {
        // Starts again from the full client area, so the pressed outline is drawn over the focus
        // or outline frame from above.
        rect = ClientRect(*this);
        DrawFrame3D(canvas, rect, FOutlineColor, FOutlineWidth, FHighlightColor);
        DrawFrame3D(canvas, rect, FShadowColor, FBevelWidth, FOutlineColor);
    } else {
        DrawFrame3D(canvas, rect, FHighlightColor, FBevelWidth, FShadowColor);
    }

    // The frames work on a copy, so FImageRect keeps the place that CalcLayout gave it for the
    // next paint.
    TRect lamp = FImageRect;
    DrawFrame3D(canvas, lamp, FShadowColor, 1, FHighlightColor);
    DrawFrame3D(canvas, lamp, clBlack, 1, clBlack);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(LampColor());
    canvas.FillRect(lamp);

    // Must be the font that CalcLayout measured with, or the caption would not fit FTextBounds.
    canvas.Font() = Font();
    DrawButtonText(canvas, Caption(), FTextBounds, isEnabled());
    TPxButtonControl::Paint();
}

// Repaints even when the value is unchanged; callers that want to avoid that compare first.
void TPxPowerButton::SetPressed(bool value) {
    FPressed = value;
    UpdateControl();
}

void TPxPowerButton::SetFocused(bool value) {
    if (value == FFocused) return;
    FFocused = value;
    UpdateControl();
}

// Begins a mouse press. FDown lasts until the release wherever the pointer goes, while FPressed
// follows the pointer and decides whether the release toggles.
void TPxPowerButton::Press() {
    FDown = true;
    SetPressed(true);
    TakeFocusOnPress();
}

// Drops a mouse press and a Space press alike, leaving FActive unchanged and firing no click.
void TPxPowerButton::EndPress() {
    FDown = false;
    FKeyDown = false;
    if (FPressed) SetPressed(false);
}

bool TPxPowerButton::DialogChar(QChar character) {
    if (isEnabled() && IsAccelerator(character)) Click();
    return false;
}

void TPxPowerButton::DoMouseEnter() {
    if (FDown) FPressed = true;
    UpdateControl();
    TPxButtonControl::DoMouseEnter();
}

void TPxPowerButton::DoMouseLeave() {
    if (FDown) FPressed = false;
    UpdateControl();
    TPxButtonControl::DoMouseLeave();
}

void TPxPowerButton::FontChanged() {
    TPxButtonControl::FontChanged();
    // A font set by anyone but AdoptParentFont becomes the button's own and ends the link to the
    // parent.
    if (!FAdoptingFont) FParentFont = false;
    CalcLayout(true);
}

void TPxPowerButton::TextChanged() {
    TPxButtonControl::TextChanged();
    // Before the native window exists the layout can wait: Qt delivers a resize event before the
    // widget is first shown, and resizeEvent computes it.
    if (testAttribute(Qt::WA_WState_Created)) CalcLayout(true);
}

void TPxPowerButton::resizeEvent(QResizeEvent* event) {
    TPxButtonControl::resizeEvent(event);
    // Qt sends a paint event after a resize, so only the rectangles need updating.
    CalcLayout(false);
}

void TPxPowerButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Press();
    // Comes last, so nothing here touches the button if the handler deletes it; the handler
    // already finds it pressed.
    FireMouseDown(*event);
}

// Without double-click events, the second press of a double click is a
// press like the first.
void TPxPowerButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// While the press holds the mouse, Qt reports leaving and re-entering the
// button as moves: the pressed look follows them as it follows leave and
// enter.
void TPxPowerButton::mouseMoveEvent(QMouseEvent* event) {
    if (!FireMouseMove(*event)) return;
    if (!FDown) return;
    const QPoint point = PointOf(*event);
    const bool inside = ClientRect(*this).Contains(point.x(), point.y());
    // Compared first, so that moves within the button cause no repaint.
    if (inside != FPressed) SetPressed(inside);
}

void TPxPowerButton::mouseReleaseEvent(QMouseEvent* event) {
    FDown = false;
    const bool toggled = FPressed;
    const QPointer<TPxPowerButton> alive(this);
    if (toggled) {
        // Set directly, because SetActive always receives the opposite value here and so always
        // repaints, which shows the raised look and the new lamp colour together.
        FPressed = false;
        SetActive(!FActive);
    }
    // The order is toggle, mouse-up handler, click. Both handlers see the new Active value, and a
    // button deleted in the first one gets no click.
    if (!alive || !FireMouseUp(*event)) return;
    if (toggled) Click();
}

void TPxPowerButton::keyPressEvent(QKeyEvent* event) {
    const int key = FireKeyDown(*event);
    if (key != VK_SPACE) {
        // Only Space toggles; Return and the other keys go on to the window
        // (its default button).
        if (key != 0) event->ignore();
        return;
    }
    // Repeated presses of a held Space only set the same state again; the toggle waits for the
    // release.
    FKeyDown = true;
    SetPressed(true);
}

void TPxPowerButton::keyReleaseEvent(QKeyEvent* event) {
    if (IsHeldKeyRelease(*event)) return;
    const int key = FireKeyUp(*event);
    if (key != VK_SPACE && key != 0) event->ignore();
    // A Space release toggles only if its press began here and is still alive; EndPress and a loss
    // of focus clear FKeyDown.
    if (key != VK_SPACE || !FKeyDown) return;
    FKeyDown = false;
    FPressed = false;
    const QPointer<TPxPowerButton> alive(this);
    SetActive(!FActive);
    if (alive) Click();
}

void TPxPowerButton::focusInEvent(QFocusEvent* event) {
    SetFocused(true);
    TPxButtonControl::focusInEvent(event);
}

// The key's release will go to another control: the press it began ends
// here, without a toggle.
void TPxPowerButton::focusOutEvent(QFocusEvent* event) {
    SetFocused(false);
    if (FKeyDown) {
        FKeyDown = false;
        // If the mouse is also holding the button, FDown is true and the pressed look stays.
        SetPressed(FDown);
    }
    TPxButtonControl::focusOutEvent(event);
}

void TPxPowerButton::changeEvent(QEvent* event) {
    TPxButtonControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) UpdateControl();
    // A new parent or a changed Qt font may mean another font to borrow; AdoptParentFont does
    // nothing when FParentFont is off.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) AdoptParentFont();
}

}  // namespace qv8

/*
 * Paints a rounded panel, places small picture buttons beside or inside its body, and builds a
 * one-line edit box on top of that. A change to a button travels through its collection to
 * UpdateControls, which adds up the widths, sets the body's indents and moves the inner edit.
 * Painting, hit tests and popup menus take their places from ControlPositions, so they agree with
 * one another. In the edit box the inner edit holds the text and the focus, while a key hook and
 * an event filter pass its events to the box's handlers. Key handlers may free the box, so the
 * code after them checks that it still exists.
 */
#include "qv8/widgets/gdiplus/RoundControls.h"

#include <QEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/FocusMove.h"
#include "qv8/platform/FocusRelease.h"
#include "qv8/platform/FontFromQt.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/gdiplus/GDIPFill.h"
#include "qv8/widgets/gdiplus/GdipObjects.h"

namespace qv8::gdiplus {

namespace {

constexpr int kAntiAlias = 4;  // SmoothingModeAntiAlias
// The inner edit's top and height are fixed, as the edit box itself has the fixed height kHeight.
constexpr int kInnerTop = 5;
constexpr int kInnerHeight = 18;

}  // namespace

// ---- Round panel ----

TRoundPanel::TRoundPanel(QWidget* parent) : TGuardedEvents(parent) { resize(200, 100); }

void TRoundPanel::SetRounding(int value) {
    if (value == FRounding) return;
    FRounding = value;
    RoundingChanged();
}

void TRoundPanel::SetBorderColor(TColor value) {
    if (value == FBorderColor) return;
    FBorderColor = value;
    update();
}

void TRoundPanel::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    ColorChanged();
}

// Repaints at once instead of queuing an update. TRoundEdit's version calls this one and then
// gives the inner edit the same background.
void TRoundPanel::ColorChanged() { repaint(); }

void TRoundPanel::PaintBody(TCanvas& canvas) {
    TGDIPFill fill;
    const TColor body = ColorToRGB(FColor);
    fill.SetBorderColor(ColorToRGB(FBorderColor));
    // All four colours of the fill are the same, so the gradient comes out as one flat colour.
    fill.SetColor(body);
    fill.SetColorTo(body);
    fill.SetColorMirror(body);
    fill.SetColorMirrorTo(body);
    fill.SetRounding(FRounding);
    fill.SetRoundingType(rtBoth);
    TGPGraphics graphics(canvas);
    graphics.SetSmoothingMode(kAntiAlias);
    const float left = static_cast<float>(FIndentLeft);
    const float w = static_cast<float>(width());
    // The body lies between the indents, which leaves the outer buttons beside it. With a width of
    // 200 and indents of 20 and 30 it starts at 20 and is 149 wide; the 1 taken off keeps the
    // border's far edge inside the widget.
    fill.Fill(&graphics, TGPRectF{left, 0, w - static_cast<float>(FIndentRight) - left - 1,
                                  static_cast<float>(height() - 1)});
    TGPPen shadow(OpaqueArgbFromColor(FShadowColor), 1);
    const float rounding = static_cast<float>(FRounding);
    const float right = static_cast<float>(FIndentRight);
    // The shadow runs one pixel below the top edge, between the rounded corners, and the arc after
    // it carries the line round the top right corner: from -90 degrees, straight up, a quarter
    // turn clockwise.
    graphics.DrawLine(&shadow, rounding + left, 1, w - rounding - right, 1);
    graphics.DrawArc(&shadow, w - rounding - right - 3, 1, rounding, rounding, -90, 90);
}

void TRoundPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    PaintBody(canvas);
}

// ---- Buttons ----

TRoundControl::TRoundControl()
    : FPicture(std::make_unique<TGpGDIPPicture>()),
      FPictureHover(std::make_unique<TGpGDIPPicture>()),
      FPictureDown(std::make_unique<TGpGDIPPicture>()) {
    // A picture loaded later can change the button's width, so each picture reports its changes as
    // the setters do. The pictures belong to the button, so the captured pointer stays valid as
    // long as they can call it.
    for (TGpGDIPPicture* picture : {FPicture.get(), FPictureHover.get(), FPictureDown.get()}) {
        picture->SetOnChange([this](TGraphic&) { ReportChange(); });
    }
}

TRoundControl::~TRoundControl() = default;

void TRoundControl::ReportChange() {
    if (Collection() == nullptr) return;
    // The empty pair makes the collection announce a change. Within an outer BeginUpdate the
    // notice waits for the outer EndUpdate, so many changes lead to one new layout. A button
    // outside a collection has nobody to tell.
    Collection()->BeginUpdate();
    Collection()->EndUpdate();
}

void TRoundControl::SetImageIndex(int value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    ReportChange();
}

void TRoundControl::SetDropDown(bool value) {
    if (value == FDropDown) return;
    FDropDown = value;
    ReportChange();
}

void TRoundControl::SetPosition(TControlPosition value) {
    if (value == FPosition) return;
    FPosition = value;
    ReportChange();
}

void TRoundControl::Assign(const TCollectionItem& source) {
    const auto* other = dynamic_cast<const TRoundControl*>(&source);
    if (other == nullptr) return;
    FHint = other->FHint;
    FImageIndex = other->FImageIndex;
    FImageIndexHover = other->FImageIndexHover;
    FImageIndexDown = other->FImageIndexDown;
    FPosition = other->FPosition;
    FDropDown = other->FDropDown;
}

// The normal picture alone decides the size, so a button keeps its place when its hover or pressed
// picture shows. Without a picture the image list's size counts: 16 x 16 images make a button 18
// wide, or 23 with a drop-down arrow.
QSize TRoundControls::ControlSize(const TRoundControl& control) const {
    QSize size = control.Picture().Empty() ? QSize(FImageListImageWidth + 2, FImageListImageHeight)
                                           : QSize(control.Picture().Width() + 2, control.Picture().Height());
    if (control.DropDown()) size.rwidth() += 5;
    return size;
}

void TRoundControls::UpdateSizes() {
    FLeftSize = 0;
    FRightSize = 0;
    FLeftControlSize = 0;
    // Starts at 2, not 0, which leaves a small gap before the rounded right end even when no
    // button stands there. Two inside buttons of 18 each make it 38.
    FRightControlSize = 2;
    for (int i = 0; i < Count(); ++i) {
        const TRoundControl& control = *Items(i);
        const int width = ControlSize(control).width();
        switch (control.Position()) {
        case TControlPosition::cpLeft: FLeftSize += width; break;
        case TControlPosition::cpLeftInControl: FLeftControlSize += width; break;
        case TControlPosition::cpRight: FRightSize += width; break;
        case TControlPosition::cpRightInControl: FRightControlSize += width; break;
        }
    }
}

void TRoundControls::Update(TCollectionItem* item) {
    TCollection::Update(item);
    if (OnChange) OnChange(*this);
}

// ---- Round control panel ----

TRoundControlPanel::TRoundControlPanel(QWidget* parent)
    : TRoundPanel(parent), FRoundControls(std::make_unique<TRoundControls>(this)) {
    // Without tracking, Qt sends move events only while a mouse button is held, and the hover
    // state would not follow the pointer.
    setMouseTracking(true);
    FRoundControls->OnChange = [this](TRoundControls&) { UpdateControls(); };
    // A call made during this constructor cannot reach a derived class's UpdateInnerBounds, so
    // TRoundEdit calls its own once its edit exists.
    UpdateControls();
}

TRoundControlPanel::~TRoundControlPanel() = default;

void TRoundControlPanel::SetImages(TGpImageList* value) {
    FImages = value;
    if (value != nullptr) {
        FRoundControls->SetImageListImageSize(value->Width(), value->Height());
        connect(value, &QObject::destroyed, this, [this] { SetImages(nullptr); });
    } else {
        FRoundControls->SetImageListImageSize(0, 0);
    }
    // Comes after the image size is stored, as the widths of buttons without a picture of their
    // own depend on it.
    UpdateControls();
}

void TRoundControlPanel::UpdateControls() {
    // Must come first: the indents and the inner bounds below are read from the sums it makes.
    FRoundControls->UpdateSizes();
    FIndentLeft = FRoundControls->LeftSize();
    FIndentRight = FRoundControls->RightSize();
    UpdateInnerBounds();
    update();
}

// Keeps one running x for each of the four places. A button takes the x of its place and moves it
// on by its own width, so buttons of one place stand from left to right in collection order. The
// result has one entry for each button, by index.
std::vector<QPoint> TRoundControlPanel::ControlPositions() const {
    const TRoundControls& controls = *FRoundControls;
    int left = 0;
    int leftIn = controls.LeftSize() + Div(Rounding(), 2);
    // Width 200, rounding 10 and one 18-wide button at each right place: the sums are 18 outside
    // and 20 inside, so the inside button starts at 200 - 18 - 20 - 5 = 157 and the outside one at
    // 184.
    int rightIn = width() - controls.RightSize() - controls.RightControlSize() - Div(Rounding(), 2);
    int right = width() - controls.RightSize() + 2;
    std::vector<QPoint> positions;
    for (int i = 0; i < controls.Count(); ++i) {
        const TRoundControl& control = *controls.Items(i);
        const QSize size = controls.ControlSize(control);
        int* running = &left;
        switch (control.Position()) {
        case TControlPosition::cpLeft: running = &left; break;
        case TControlPosition::cpLeftInControl: running = &leftIn; break;
        case TControlPosition::cpRightInControl: running = &rightIn; break;
        case TControlPosition::cpRight: running = &right; break;
        }
        // Centred vertically: a 16-high button in a 28-high panel starts at 6.
        positions.emplace_back(*running, Div(height() - size.height(), 2));
        *running += size.width();
    }
    return positions;
}

// Only x counts, so a button answers over the panel's full height. Both edges are left out: a
// button at 0 that is 18 wide is hit from 1 to 17. If two overlap, the later one wins, which is
// also the one painted on top. Gives -1 when there is none.
int TRoundControlPanel::ControlAtPos(int x) const {
    const std::vector<QPoint> positions = ControlPositions();
    int hit = -1;
    for (int i = 0; i < FRoundControls->Count(); ++i) {
        const int width = FRoundControls->ControlSize(*FRoundControls->Items(i)).width();
        const int left = positions[static_cast<std::size_t>(i)].x();
        if (left < x && x < left + width) hit = i;
    }
    return hit;
}

void TRoundControlPanel::DoControlClick(int index) {
    if (OnControlClick) OnControlClick(this, index);
}

void TRoundControlPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    PaintBody(canvas);
    PaintControls(canvas);
}

void TRoundControlPanel::PaintControls(TCanvas& canvas) {
    const std::vector<QPoint> positions = ControlPositions();
    for (int i = 0; i < FRoundControls->Count(); ++i) {
        const TRoundControl& control = *FRoundControls->Items(i);
        const QPoint at = positions[static_cast<std::size_t>(i)];
        // The width of the image alone, without the button's margin; the drop-down arrow starts
        // there.
        int drawn = 0;
        if (control.Picture().Empty()) {
            int index = control.ImageIndex();
            // A hover or pressed index below zero means the button has no such image, and the
            // normal one stays.
            if (control.State() == TControlState::csHover && control.ImageIndexHover() >= 0) {
                index = control.ImageIndexHover();
            }
            if (control.State() == TControlState::csDown && control.ImageIndexDown() >= 0) {
                index = control.ImageIndexDown();
            }
            if (FImages) {
                // Set even when no image is drawn, so the arrow keeps its distance from the
                // button's left edge.
                drawn = FImages->Width();
                if (index >= 0) FImages->Draw(canvas, at.x(), at.y(), index);
            }
        } else {
            TGpGDIPPicture* picture = &control.Picture();
            if (control.State() == TControlState::csHover && !control.PictureHover().Empty()) {
                picture = &control.PictureHover();
            }
            if (control.State() == TControlState::csDown && !control.PictureDown().Empty()) {
                picture = &control.PictureDown();
            }
            TGPGraphics graphics(canvas);
            picture->GDIPDraw(graphics, Bounds(at.x(), at.y(), picture->Width(), picture->Height()));
            drawn = picture->Width();
        }
        if (control.DropDown()) {
            TGPGraphics graphics(canvas);
            graphics.SetSmoothingMode(2);  // SmoothingModeHighQuality
            TGPSolidBrush black(ComposeArgb(255, 0, 0, 0));
            const float x = static_cast<float>(at.x() + drawn);
            const float y = static_cast<float>(at.y());
            // A triangle pointing down, 6 wide and 4 high. For a button at (10, 6) with a 16-wide
            // image the corners are (26, 11), (32, 11) and (29, 15).
            const TGPPointF arrow[] = {{x, y + 5}, {x + 6, y + 5}, {x + 3, y + 9}};
            graphics.FillPolygon(&black, arrow, 3);
        }
    }
}

void TRoundControlPanel::mousePressEvent(QMouseEvent* event) {
    TRoundPanel::mousePressEvent(event);
    const int hit = ControlAtPos(event->position().toPoint().x());
    if (hit < 0) return;
    TRoundControl& control = *FRoundControls->Items(hit);
    control.SetState(TControlState::csDown);
    update();
    if (control.DropDown() && control.PopupMenu() != nullptr) {
        // The menu opens under its button, overlapping the panel's lowest three pixels. The call
        // returns without waiting for a choice.
        control.PopupMenu()->popup(mapToGlobal(QPoint(ControlPositions()[static_cast<std::size_t>(hit)].x(), height() - 3)));
    }
}

void TRoundControlPanel::mouseMoveEvent(QMouseEvent* event) {
    TRoundPanel::mouseMoveEvent(event);
    const int hit = ControlAtPos(event->position().toPoint().x());
    if (hit < 0) return;
    bool changed = false;
    for (int i = 0; i < FRoundControls->Count(); ++i) {
        TRoundControl& control = *FRoundControls->Items(i);
        // Only the hover state is taken away. A pressed button the pointer was dragged off stays
        // pressed until the release.
        if (i != hit && control.State() == TControlState::csHover) {
            control.SetState(TControlState::csNormal);
            changed = true;
        }
    }
    TRoundControl& control = *FRoundControls->Items(hit);
    // A pressed button stays pressed under a moving pointer; only a normal one turns to hover.
    if (control.State() == TControlState::csNormal) {
        control.SetState(TControlState::csHover);
        changed = true;
    }
    if (changed) update();
}

void TRoundControlPanel::mouseReleaseEvent(QMouseEvent* event) {
    TRoundPanel::mouseReleaseEvent(event);
    const int hit = ControlAtPos(event->position().toPoint().x());
    // A button pressed here and released elsewhere is no longer pressed;
    // the click still goes only to the button under the pointer.
    bool changed = false;
    for (int i = 0; i < FRoundControls->Count(); ++i) {
        TRoundControl& control = *FRoundControls->Items(i);
        if (i != hit && control.State() == TControlState::csDown) {
            control.SetState(TControlState::csNormal);
            changed = true;
        }
    }
    if (hit < 0) {
        if (changed) update();
        return;
    }
    DoControlClick(hit);
    // The click handler may have removed buttons, so the index is checked again. The button looks
    // pressed while the handler runs and goes to normal after it; the next mouse move gives it the
    // hover look.
    if (hit < FRoundControls->Count()) FRoundControls->Items(hit)->SetState(TControlState::csNormal);
    update();
}

void TRoundControlPanel::leaveEvent(QEvent* event) {
    TRoundPanel::leaveEvent(event);
    bool changed = false;
    for (int i = 0; i < FRoundControls->Count(); ++i) {
        TRoundControl& control = *FRoundControls->Items(i);
        // Pressed buttons are left as they are: Qt sends the release to the widget that took the
        // press, even when the pointer has left it, and mouseReleaseEvent resets them.
        if (control.State() == TControlState::csHover) {
            control.SetState(TControlState::csNormal);
            changed = true;
        }
    }
    if (changed) update();
}

bool TRoundControlPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int hit = ControlAtPos(help->pos().x());
        // With no button or an empty hint the event goes on to the base class, which can show the
        // panel's own tool tip.
        if (hit >= 0 && !FRoundControls->Items(hit)->Hint().isEmpty()) {
            QToolTip::showText(help->globalPos(), FRoundControls->Items(hit)->Hint(), this);
            return true;
        }
    }
    return TRoundPanel::event(event);
}

// ---- Inner edit ----

namespace {

// The digit a number-only edit takes for c: itself, or the ASCII digit of
// a full-width one; none for any other character.
QChar AsciiDigit(QChar c) {
    constexpr char16_t kFullWidthZero = 0xFF10;
    if (c >= u'0' && c <= u'9') return c;
    // U+FF15 lies 5 above the full-width zero and so gives '5'. Other characters give a null
    // QChar, which Admitted drops.
    if (c.unicode() >= kFullWidthZero && c.unicode() <= kFullWidthZero + 9)
        return QChar(static_cast<char16_t>(u'0' + (c.unicode() - kFullWidthZero)));
    return {};
}

bool ComesByKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

TEmptyEdit::TEmptyEdit(QWidget* parent) : TGuardedEvents(parent) {}

// What remains of typed text under the number-only rule: "a1-2" gives "12", and signs and
// separators go as letters do. Without the rule the text comes back unchanged, which callers use
// to tell whether anything has to be replaced.
QString TEmptyEdit::Admitted(const QString& typed) const {
    if (!FNumbersOnly) return typed;
    QString digits;
    for (const QChar c : typed) {
        const QChar digit = AsciiDigit(c);
        if (!digit.isNull()) digits += digit;
    }
    return digits;
}

void TEmptyEdit::InsertTyped(const QString& typed) {
    // Read-only stops the user's editing but not Qt's insert call, so it is tested here.
    if (isReadOnly()) return;
    const QString admitted = Admitted(typed);
    if (!admitted.isEmpty()) insert(admitted);
}

void TEmptyEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || FEmptyText.isEmpty()) return;
    QPainter painter(this);
    TCanvas canvas(painter);
    // A clear brush leaves the edit's background showing behind the hint's letters. The hint is
    // drawn after Qt's own painting, which would otherwise cover it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(0x808080);
    canvas.TextOut(3, 0, FEmptyText);
}

void TEmptyEdit::keyPressEvent(QKeyEvent* event) {
    // The box's key handlers may free the box and this edit with it.
    const QPointer<TEmptyEdit> alive(this);
    if (OnKeyPressed && (!OnKeyPressed(*event) || !alive)) return;
    // A shortcut (Ctrl+V and the like) is no typed character, whatever text
    // the keyboard gives it.
    const QString typed = event->text();
    const bool shortcut = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    // Backspace, Enter and other keys whose text is a control character are not filtered, or a
    // number-only edit could not be corrected.
    const bool character = !shortcut && !typed.isEmpty() && typed.at(0).isPrint();
    const QString admitted = character && !isReadOnly() ? Admitted(typed) : typed;
    if (admitted == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (admitted.isEmpty()) return;
    // The key is sent on with its text replaced, so Qt still handles it as typing: a full-width 5
    // arrives as "5" and raises textEdited, which setText would not.
    QKeyEvent asAdmitted(event->type(), event->key(), event->modifiers(), admitted, event->isAutoRepeat(),
                         static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&asAdmitted);
}

// An input method commits text without a key: it is filtered as typed text.
void TEmptyEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString admitted = Admitted(event->commitString());
    if (admitted == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The text still being composed passes unfiltered; only the committed text is cut down, in the
    // same replacement range.
    QInputMethodEvent asAdmitted(event->preeditString(), event->attributes());
    asAdmitted.setCommitString(admitted, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&asAdmitted);
}

void TEmptyEdit::dropEvent(QDropEvent* event) {
    const QMimeData* dragged = event->mimeData();
    if (!FNumbersOnly || dragged == nullptr || !dragged->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The edit receives a second drop event that carries only the digits. Both live on the stack,
    // which suffices as the base class handles the drop before it returns.
    QMimeData digits;
    digits.setText(Admitted(dragged->text()));
    QDropEvent asAdmitted(event->position(), event->possibleActions(), &digits, event->buttons(), event->modifiers(),
                          event->type());
    asAdmitted.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&asAdmitted);
    // The outcome goes back to the real event, from which the drag's source learns whether the
    // drop was taken and by which action.
    event->setDropAction(asAdmitted.dropAction());
    event->setAccepted(asAdmitted.isAccepted());
}

void TEmptyEdit::SetHideSelection(bool value) {
    FHideSelection = value;
    // With the focus in the edit nothing changes on view; the new setting then counts when the
    // focus next leaves.
    if (hasFocus()) return;
    if (value)
        deselect();
    else
        ShowKeptSelection();
}

// The selection kept as the focus left, while the text is still the one it
// selected; otherwise none.
void TEmptyEdit::ShowKeptSelection() {
    if (FKeptLength <= 0 || text() != FKeptText) {
        if (hasSelectedText()) deselect();
        return;
    }
    // A negative length selects backward and leaves the caret at the front. Start 2 and length 3
    // become setSelection(5, -3): the same three characters, with the caret at 2.
    if (FKeptCursorAtStart)
        setSelection(FKeptStart + FKeptLength, -FKeptLength);
    else
        setSelection(FKeptStart, FKeptLength);
}

void TEmptyEdit::focusInEvent(QFocusEvent* event) {
    // A selection made while the edit was without the focus (keys sent to
    // it, or a selection left on view) is the one it comes back with.
    if (hasSelectedText()) KeepSelection();
    QLineEdit::focusInEvent(event);
    // By the keyboard Qt selects the whole text (or keeps a selection on
    // view); otherwise, and without AutoSelect, the kept selection shows.
    // A closed context menu gives back an edit that kept its selection.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && (!FAutoSelect || !ComesByKeyboard(reason))) ShowKeptSelection();
    if (text().isEmpty() && !FEmptyText.isEmpty()) update();
}

void TEmptyEdit::KeepSelection() {
    FKeptStart = selectionStart();
    // Qt gives a start of -1 when nothing is selected; a length of 0 then tells ShowKeptSelection
    // that there is nothing to restore.
    FKeptLength = FKeptStart < 0 ? 0 : selectionLength();
    FKeptCursorAtStart = cursorPosition() == FKeptStart;
    FKeptText = text();
}

void TEmptyEdit::focusOutEvent(QFocusEvent* event) {
    // A context menu takes the focus only for a while, so the selection stays on view for its
    // commands. focusInEvent makes the matching exception on the way back.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // Stored before Qt's handler runs, as that may drop the selection.
    KeepSelection();
    QLineEdit::focusOutEvent(event);
    if (FHideSelection)
        deselect();
    else
        ShowKeptSelection();
    if (text().isEmpty() && !FEmptyText.isEmpty()) update();
}

// ---- Rounded edit box ----

TRoundEdit::TRoundEdit(QWidget* parent) : TRoundControlPanel(parent), FEdit(new TEmptyEdit(this)) {
    FEdit->setFrame(false);
    FEdit->setFocusPolicy(FocusPolicyForTabStop(false));
    // The box never holds the focus itself: a focus call on the box, the
    // program's or Qt's, lands in the edit.
    setFocusProxy(FEdit);
    FEdit->installEventFilter(this);
    FEdit->OnKeyPressed = [this](QKeyEvent& event) { return ForwardKeyPress(event); };
    // A typed key changes the text in the middle of the edit's key handling.
    connect(FEdit, &QLineEdit::textChanged, this,
            Guarded(this, [this] { FEdit->AfterEvent([this] { Fire(OnChange); }); }));
    // Qt raises textEdited for the user's edits only, so the setText inside does not come back
    // here. It does move the caret to the end, which is why the position is saved and set again.
    connect(FEdit, &QLineEdit::textEdited, this, Guarded(this, [this](const QString& text) {
        if (FCharCase == TEditCharCase::ecNormal) return;
        const QString cased = FCharCase == TEditCharCase::ecUpperCase ? text.toUpper() : text.toLower();
        if (cased == text) return;
        const int cursor = FEdit->cursorPosition();
        FEdit->setText(cased);
        FEdit->setCursorPosition(cursor);
    }));
    FFont.SetOnChange([this] { ApplyFont(); });
    AdoptParentFont();
    // AdoptParentFont does nothing without a parent, so the starting font is applied here in any
    // case.
    ApplyFont();
    setFixedHeight(kHeight);
    resize(100, kHeight);
    ColorChanged();
    UpdateInnerBounds();
}

TRoundEdit::~TRoundEdit() {
    // A focused box is left now, its exit handler seeing the box whole; the
    // inner edit outlives this part of the box while the widget base
    // deletes its children: nothing may reach the box's handlers then.
    ReleaseFocusWithin(this);
    FEdit->removeEventFilter(this);
    FEdit->OnKeyPressed = nullptr;
    FEdit->disconnect(this);
}

// Text set by code shows from its start, the caret before it, as in any
// edit box; Qt's edit would put the caret at the end and show the tail.
void TRoundEdit::SetText(const QString& value) {
    if (value == FEdit->text()) return;
    FEdit->setText(value);
    FEdit->setCursorPosition(0);
}

// The inner edit's own limit holds for every way text comes in: typing, a
// paste or a drop (cut to what fits), and text set in code.
void TRoundEdit::SetMaxLength(int value) {
    FMaxLength = value < 0 ? 0 : value;
    // Zero stands for no limit here, while Qt's edit would take it literally and admit nothing.
    FEdit->setMaxLength(FMaxLength > 0 ? FMaxLength : kUnlimitedLength);
}

void TRoundEdit::SetAlignment(TAlignment value) {
    FAlignment = value;
    const Qt::Alignment horizontal = value == TAlignment::taCenter        ? Qt::AlignHCenter
                                     : value == TAlignment::taRightJustify ? Qt::AlignRight
                                                                           : Qt::AlignLeft;
    FEdit->setAlignment(horizontal | Qt::AlignVCenter);
}

void TRoundEdit::SetCharCase(TEditCharCase value) {
    FCharCase = value;
    if (value == TEditCharCase::ecUpperCase) FEdit->setText(FEdit->text().toUpper());
    if (value == TEditCharCase::ecLowerCase) FEdit->setText(FEdit->text().toLower());
}

void TRoundEdit::SetPasswordChar(QChar value) {
    FPasswordChar = value;
    FEdit->setEchoMode(value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TRoundEdit::SetFont(const TFont& value) {
    FFont = value;
    // From here on AdoptParentFont returns early, so changes of the parent's font no longer reach
    // the box.
    FParentFont = false;
}

void TRoundEdit::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    AdoptParentFont();
}

void TRoundEdit::AdoptParentFont() {
    if (!FParentFont || parentWidget() == nullptr) return;
    // Everything but the colour follows the parent; the box keeps its own.
    FFont = FontFromQt(parentWidget()->font(), FFont.Color());
}

void TRoundEdit::changeEvent(QEvent* event) {
    TRoundControlPanel::changeEvent(event);
    // A new parent brings another font to follow, and Qt passes a parent's font change down to its
    // children as FontChange.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) AdoptParentFont();
}

void TRoundEdit::ApplyFont() {
    FEdit->setFont(ToQFont(FFont));
    QPalette palette = FEdit->palette();
    // The font colour is the enabled text's; a disabled box greys its text
    // like every disabled edit, while its body keeps its colour.
    palette.setColor(QPalette::Active, QPalette::Text, ToQColor(FFont.Color()));
    palette.setColor(QPalette::Inactive, QPalette::Text, ToQColor(FFont.Color()));
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
    FEdit->setPalette(palette);
}

void TRoundEdit::ColorChanged() {
    TRoundControlPanel::ColorChanged();
    QPalette palette = FEdit->palette();
    // Base is the colour a line edit fills its background with; matching the body makes the edit
    // blend into the panel.
    palette.setColor(QPalette::Base, ToQColor(Color()));
    FEdit->setPalette(palette);
}

void TRoundEdit::SetFocus() { qv8::SetFocus(this); }

// The height passed in is ignored, as the box is always kHeight high.
void TRoundEdit::SetBounds(int left, int top, int width, int) {
    setGeometry(left, top, width, kHeight);
    UpdateInnerBounds();
}

void TRoundEdit::showEvent(QShowEvent* event) {
    TRoundControlPanel::showEvent(event);
    UpdateInnerBounds();
}

void TRoundEdit::UpdateInnerBounds() {
    if (FEdit == nullptr) return;
    const TRoundControls& controls = Controls();
    const int sides = controls.RightSize() + controls.RightControlSize() + controls.LeftSize() +
                      controls.LeftControlSize();
    // The edit gets what the buttons and the two rounded ends leave. With a width of 100, a
    // rounding of 10 and no buttons it starts at 10 and is 100 - 20 - 2 = 78 wide; an 18-wide
    // outer left button makes that 28 and 60.
    FEdit->setGeometry(controls.LeftSize() + Rounding() + controls.LeftControlSize(), kInnerTop,
                       width() - 2 * Rounding() - sides, kInnerHeight);
}

void TRoundEdit::resizeEvent(QResizeEvent* event) {
    TRoundControlPanel::resizeEvent(event);
    UpdateInnerBounds();
}

// False when the key is swallowed, or a handler freed the box.
bool TRoundEdit::ForwardKeyPress(QKeyEvent& event) {
    const QPointer<TRoundEdit> alive(this);
    if (OnKeyDown) {
        // A key without a virtual-key number reaches the handler as 0; only
        // a handler that clears a real key swallows it.
        const int key = VirtualKeyFromQtKey(event.key(), event.modifiers());
        if (FireKeyEvent(OnKeyDown, this, event) == 0 && key != 0) return false;
        if (!alive) return false;
    }
    const QString typed = event.text();
    // Keys that type nothing printable skip OnKeyPress and go on to the edit.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return true;
    if (OnKeyPress) {
        QChar key = typed.at(0);
        OnKeyPress(this, key);
        if (!alive || key.isNull()) return false;
        // The handler chose another character: it is inserted here, still under the number-only
        // rule, and the false keeps Qt from adding the typed one too. A character set to null is
        // swallowed above.
        if (key != typed.at(0)) {
            FEdit->InsertTyped(QString(key));
            return false;
        }
    }
    return true;
}

bool TRoundEdit::eventFilter(QObject* watched, QEvent* event) {
    return FilterGuarded(this, [&] {
        if (watched != FEdit) return TRoundControlPanel::eventFilter(watched, event);
        // A handler that freed the box freed the edit: the event ends here.
        const QPointer<QObject> edit(watched);
        switch (event->type()) {
        case QEvent::FocusIn: FireAfterCrossing(this, TCrossing::FocusEnter, OnEnter); break;
        case QEvent::FocusOut: FireAfterCrossing(this, TCrossing::FocusLeave, OnExit); break;
        case QEvent::Enter: FireAfterCrossing(this, TCrossing::PointerEnter, OnMouseEnter); break;
        case QEvent::Leave: FireAfterCrossing(this, TCrossing::PointerLeave, OnMouseLeave); break;
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (!IsHeldKeyRelease(key)) FireKeyEvent(OnKeyUp, this, key);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            // The position is relative to the inner edit, not to the box, and the mouse handlers
            // receive it so.
            const QPoint point = mouse.position().toPoint();
            const TShiftState shift = ShiftStateFrom(mouse.modifiers(), mouse.buttons());
            const TMouseButton button = MouseButtonOf(mouse.button());
            if (event->type() == QEvent::MouseMove) {
                if (OnMouseMove) OnMouseMove(this, shift, point.x(), point.y());
            } else if (event->type() == QEvent::MouseButtonPress) {
                if (OnMouseDown) OnMouseDown(this, button, shift, point.x(), point.y());
            } else if (event->type() == QEvent::MouseButtonDblClick) {
                Fire(OnDblClick);
            } else {
                // OnClick comes before OnMouseUp, and only for the left button. When FireSurvived
                // answers false, OnMouseUp is skipped.
                if (button == TMouseButton::mbLeft && !FireSurvived(this, OnClick)) break;
                if (OnMouseUp) OnMouseUp(this, button, shift, point.x(), point.y());
            }
            break;
        }
        default: break;
        }
        // False lets the edit go on to handle the event itself, so the handlers above only look
        // on; true ends it when the edit is gone.
        return edit.isNull();
    });
}

}  // namespace qv8::gdiplus

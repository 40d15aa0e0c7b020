/*
 * A push button that shows a picture for each look, a caption, or both, and can latch down within
 * a group of siblings. Mouse and key events set FState and FDragging, and CompletePress turns a
 * finished press into a change of Down and a Click. Painting goes from FState through the border,
 * the latched fill and the choice of picture to LayoutButtonFace, which places picture and
 * caption. The bitmaps live in a child object that reports its changes back, and all buttons share
 * one pattern for the latched look.
 */
#include "qv8/widgets/panels/PbBmpBtn.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

#include <array>
#include <exception>
#include <memory>

#include "qv8/platform/FocusRect.h"
#include "qv8/platform/PressEnd.h"
#include "qv8/platform/TabStop.h"
#include "qv8/platform/Text.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/panels/PbGraphics.h"

namespace qv8 {

// ---- TPbButtonBitmaps ----

TPbButtonBitmaps::TPbButtonBitmaps(QObject* parent) : QObject(parent) {}

void TPbButtonBitmaps::SetTransparentColor(TColor value) {
    if (value == FTransparentColor) return;
    FTransparentColor = value;
    Changed();
}

// There is no comparison with the old bitmap, so every assignment reports a change.
void TPbButtonBitmaps::AssignBitmap(TBitmap& target, const TBitmap& value) {
    target.Assign(value);
    Changed();
}

// A null image passes through as an empty picture and so clears the target.
void TPbButtonBitmaps::AssignImage(TBitmap& target, const QImage& value) {
    TBitmap picture;
    if (value.format() == QImage::Format_RGB32) {
        picture.SetImage(value);  // already the bitmap's own format: shared, not redrawn
    } else if (!value.isNull()) {
        picture.SetSize(value.width(), value.height());
        QPainter& painter = picture.Canvas().Painter();
        // Source mode replaces the pixels, alpha included, where the default mode would blend a
        // translucent image with what the new bitmap holds.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, value);
        picture.Canvas().Release();
    }
    AssignBitmap(target, picture);
}

void TPbButtonBitmaps::Changed() {
    if (FOnChange) FOnChange(this);
}

// ---- Face layout and the disabled picture ----

TButtonFaceLayout LayoutButtonFace(TRect paintRect, QSize glyphSize, TRect textBounds, TButtonLayout layout,
                                   int margin, int spacing) {
    // Positions are worked out relative to the paint rectangle's corner and moved to its place
    // only at the end.
    const QPoint client(paintRect.Width(), paintRect.Height());
    const QPoint glyph(glyphSize.width(), glyphSize.height());
    const QPoint text(textBounds.Width(), textBounds.Height());
    const bool across = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    // The axis along which picture and caption follow each other: x for left and right layouts, y
    // for top and bottom. The other axis is simply centred.
    const auto onAxis = [across](QPoint point) { return across ? point.x() : point.y(); };

    QPoint glyphPos;
    QPoint textPos;
    if (across) {
        // The halves are rounded one by one: a client 30 high and a glyph 17 high give 15 - 8 = 7,
        // where halving the difference would give 6.
        glyphPos.setY(client.y() / 2 - glyph.y() / 2);
        textPos.setY(client.y() / 2 - text.y() / 2);
    } else {
        glyphPos.setX(client.x() / 2 - glyph.x() / 2);
        textPos.setX(client.x() / 2 - text.x() / 2);
    }

    // With only one part there is no gap to keep. This also turns an automatic spacing of -1 into
    // 0, so the lone part is centred when the margin is automatic too.
    if (text.x() == 0 || glyph.x() == 0) spacing = 0;
    if (margin == -1) {
        if (spacing == -1) {
            // Both automatic: the free space is split into three equal gaps. A client of 100 with
            // a glyph of 16 and text of 39 leaves 45, so margin and spacing are 15 each.
            margin = (onAxis(client) - (onAxis(glyph) + onAxis(text))) / 3;
            spacing = margin;
        } else {
            // Fixed spacing: glyph, gap and text are centred as one block. In a client of 80, a
            // glyph of 16, a gap of 4 and text of 40 give 40 - 30 = 10.
            margin = onAxis(client) / 2 - (onAxis(glyph) + spacing + onAxis(text)) / 2;
        }
    } else if (spacing == -1) {
        // Fixed margin: the text is centred in what the glyph leaves over. A client of 80, margin
        // 4, glyph 16 and text 40 give 30 - 20 = 10, with another 10 beyond the text.
        spacing = (onAxis(client) - (margin + onAxis(glyph))) / 2 - onAxis(text) / 2;
    }

    switch (layout) {
        case TButtonLayout::blGlyphLeft:
            glyphPos.setX(margin);
            textPos.setX(glyphPos.x() + glyph.x() + spacing);
            break;
        case TButtonLayout::blGlyphRight:
            // For right and bottom layouts the margin counts from the far edge and the caption is
            // placed back from the glyph.
            glyphPos.setX(client.x() - margin - glyph.x());
            textPos.setX(glyphPos.x() - spacing - text.x());
            break;
        case TButtonLayout::blGlyphTop:
            glyphPos.setY(margin);
            textPos.setY(glyphPos.y() + glyph.y() + spacing);
            break;
        case TButtonLayout::blGlyphBottom:
            glyphPos.setY(client.y() - margin - glyph.y());
            textPos.setY(glyphPos.y() - spacing - text.y());
            break;
    }

    TButtonFaceLayout result;
    result.CaptionRect = textBounds.Offset(paintRect.Left + textPos.x(), paintRect.Top + textPos.y());
    // Without a glyph size the whole paint rectangle is returned. Paint relies on this for the
    // modes that fit the picture to the button, for which it passes a size of zero.
    result.GlyphRect = glyph.x() != 0 && glyph.y() != 0
                           ? Bounds(paintRect.Left + glyphPos.x(), paintRect.Top + glyphPos.y(), glyph.x(), glyph.y())
                           : paintRect;
    return result;
}

// Builds an embossed picture: the shape in clBtnShadow over a white copy of itself one pixel to
// the right and down, on a clBtnFace ground. Only the outline of the shape survives, not its
// colours.
void MakeDisabledBitmap(const TBitmap& up, TBitmap& result) {
    const int width = up.Width();
    const int height = up.Height();
    const TRect whole = Rect(0, 0, width, height);
    result.SetMonochrome(false);
    result.SetSize(width, height);
    TCanvas& face = result.Canvas();
    face.Brush().SetStyle(TBrushStyle::bsSolid);
    face.Brush().SetColor(clBtnFace);
    face.FillRect(whole);

    // Set bits of the mask mark the shape: the picture's black pixels, or
    // the white ones of a monochrome picture.
    TBitmap source;
    // Works on a copy, because the brush colour set next belongs to the bitmap's canvas and the
    // caller's picture must stay as it is. That colour decides which pixels become set bits in the
    // mask.
    source.Assign(up);
    source.Canvas().Brush().SetColor(up.Monochrome() ? clWhite : clBlack);
    TBitmap mask(width, height);
    mask.SetMonochrome(true);
    mask.Canvas().CopyRect(whole, source.Canvas(), whole);

    // A monochrome source paints its set bits in the brush colour and its
    // clear bits in the font colour.
    face.Brush().SetColor(clBlack);
    face.Font().SetColor(clWhite);
    // Merge paint ORs the inverted source into the face. The black shape inverts to white and
    // whitens its pixels; the white surroundings invert to black and change nothing.
    face.SetCopyMode(TCopyMode::cmMergePaint);
    face.CopyRect(whole.Offset(1, 1), mask.Canvas(), whole);
    // AND with black clears the shape at its true place, and AND with white keeps the rest.
    // Without this the shadow colour would be ORed into the face colour and lost in it.
    face.SetCopyMode(TCopyMode::cmSrcAnd);
    face.CopyRect(whole, mask.Canvas(), whole);
    face.Brush().SetColor(clBtnShadow);
    face.Font().SetColor(clBlack);
    // OR puts the shadow colour into the cleared shape; the black surroundings leave the face and
    // the white edge alone.
    face.SetCopyMode(TCopyMode::cmSrcPaint);
    face.CopyRect(whole, mask.Canvas(), whole);
    // The canvas belongs to the caller's bitmap, so plain copying is restored for whoever draws
    // with it next.
    face.SetCopyMode(TCopyMode::cmSrcCopy);
}

namespace {

// Every current desktop draws its controls with the flat bevel, so the
// automatic button style is the new one.
constexpr bool kNewStyleControls = true;

// The latched look's 8 x 8 pattern, shared by all buttons: made on first
// need, freed with the last button.
int gButtonCount = 0;
std::unique_ptr<TBitmap> gDownPattern;

const TBitmap& DownPattern() {
    // Tested on each call, because the last button's destructor frees the pattern and a later
    // button needs it again.
    if (gDownPattern == nullptr) {
        gDownPattern = std::make_unique<TBitmap>(8, 8);
        TCanvas& canvas = gDownPattern->Canvas();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clBtnFace);
        canvas.FillRect(Rect(0, 0, 8, 8));
        // Starting at y % 2 gives a checkerboard: row 0 whitens x = 0, 2, 4, 6 and row 1 whitens
        // 1, 3, 5, 7, so half of the pixels stay clBtnFace.
        for (int y = 0; y < 8; ++y)
            for (int x = y % 2; x < 8; x += 2) canvas.SetPixel(x, y, clWhite);
        canvas.Release();
    }
    return *gDownPattern;
}

// Fills with the pattern aligned to the canvas origin, as a pattern brush
// is.
void FillWithDownPattern(TCanvas& canvas, const TRect& area) {
    if (area.IsEmpty()) return;
    QPainter& painter = canvas.Painter();
    // The mode and brush origin changed below must not reach the drawing that follows on the same
    // painter.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setBrushOrigin(0, 0);
    painter.fillRect(area.ToQRect(), QBrush(DownPattern().Image()));
    painter.restore();
}

// A raised (or, when down, sunken) button face filled with clBtnFace.
// Returns the rectangle inside it: in by 1 at the left and top and by 2 at
// the right and bottom, moved by (1, 1) when down.
TRect DrawButtonFace(TCanvas& canvas, const TRect& client, int bevelWidth, bool newStyle, bool rounded, bool down,
                     bool focused) {
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clBtnFace);
    if (newStyle) {
        canvas.FillRect(client);
        DrawPushFrame(canvas, client, down);
    } else {
        canvas.Pen().SetColor(clWindowFrame);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Rectangle(client);
        // Putting the face colour over the frame's four corner pixels makes the corners look
        // rounded.
        if (rounded) {
            canvas.SetPixel(client.Left, client.Top, clBtnFace);
            canvas.SetPixel(client.Left, client.Bottom - 1, clBtnFace);
            canvas.SetPixel(client.Right - 1, client.Top, clBtnFace);
            canvas.SetPixel(client.Right - 1, client.Bottom - 1, clBtnFace);
        }
        TRect inner = client;
        // Focus adds a second frame inside the first. The clear brush keeps its interior unfilled,
        // and the bevel then starts two pixels in instead of one.
        if (focused) {
            inner = inner.Inflated(-1, -1);
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            canvas.Rectangle(inner);
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        }
        inner = inner.Inflated(-1, -1);
        if (down) {
            canvas.Pen().SetColor(clBtnShadow);
            // A pressed face has a single shadow line, from the bottom left up and along the top,
            // in place of the bevel rings.
            const std::array<QPoint, 3> shadow{QPoint(inner.Left, inner.Bottom - 1), QPoint(inner.Left, inner.Top),
                                               QPoint(inner.Right, inner.Top)};
            canvas.Polyline(shadow);
        } else {
            DrawBevelRings(canvas, inner, clBtnHighlight, clBtnShadow, bevelWidth, TSides::All());
        }
    }
    // A client of 80 x 30 gives (1, 1, 78, 28), or (2, 2, 79, 29) when down. The shift moves
    // picture and caption along with the press.
    const TRect face = Rect(client.Left + 1, client.Top + 1, client.Right - 2, client.Bottom - 2);
    return down ? face.Offset(1, 1) : face;
}

bool IsPressedLook(TButtonState state) { return state == TButtonState::bsDown || state == TButtonState::bsExclusive; }

}  // namespace

// ---- TPbBmpButton ----

TPbBmpButton::TPbBmpButton(QWidget* parent)
    : TGuardedEvents(parent), FBitmaps(new TPbButtonBitmaps(this)), FAccelerator(*this, [this](QChar) {
          // The key counts as handled even when the button is disabled; it just does not click.
          if (isEnabled()) Click();
          return true;
      }) {
    ++gButtonCount;
    resize(80, 30);
    setFocusPolicy(FocusPolicyForTabStop(true));
    // Without tracking, Qt sends moves only while a mouse button is held, and FOnMouseMove would
    // miss the rest.
    setMouseTracking(true);
    FBitmaps->SetOnChange([this](QObject*) { BitmapsChanged(); });
    AdoptParentFont();
}

TPbBmpButton::~TPbBmpButton() {
    // The count pairs with the constructor's increment, so the pattern goes with the last button
    // instead of living on until the static objects are destroyed.
    if (--gButtonCount == 0) gDownPattern.reset();
}

void TPbBmpButton::SetAllowAllUp(bool value) {
    if (value == FAllowAllUp) return;
    FAllowAllUp = value;
    // Passes the new value on to the group's other buttons.
    NotifyGroup();
}

void TPbBmpButton::SetCaptionDownOffset(int value) {
    if (value == FCaptionDownOffset) return;
    FCaptionDownOffset = value;
    update();
}

void TPbBmpButton::SetGroupIndex(int value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    NotifyGroup();
}

void TPbBmpButton::SetDown(bool value) {
    // A button outside a group cannot latch.
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    // A group button is released by another one going down, not by code.
    if (FDown && !FAllowAllUp) return;
    FDown = value;
    FState = value ? TButtonState::bsExclusive : TButtonState::bsUp;
    update();
    // Siblings read this button's FDown, so it must be set before they are told. With A down and B
    // set down, A sees B.FDown true and releases itself. Going up concerns no sibling, so nothing
    // is sent.
    if (value) NotifyGroup();
}

void TPbBmpButton::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    update();
}

void TPbBmpButton::SetButtonBorder(TButtonBorder value) {
    if (value == FButtonBorder) return;
    FButtonBorder = value;
    // The border's width is part of the fitted size, so the button may have to change size as well
    // as look.
    FitToBitmap();
    update();
}

void TPbBmpButton::SetShowDownPattern(bool value) {
    if (value == FShowDownPattern) return;
    FShowDownPattern = value;
    update();
}

void TPbBmpButton::SetShowFocus(bool value) {
    if (value == FShowFocus) return;
    FShowFocus = value;
    update();
}

void TPbBmpButton::SetButtonSize(TBtnSize value) {
    if (value == FButtonSize) return;
    FButtonSize = value;
    FitToBitmap();
    update();
}

void TPbBmpButton::SetButtonStyle(TButtonStyle value) {
    if (value == FButtonStyle) return;
    FButtonStyle = value;
    FitToBitmap();
    update();
}

void TPbBmpButton::SetLayout(TButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    update();
}

void TPbBmpButton::SetMargin(int value) {
    // -1 stands for an automatic margin; anything lower is ignored.
    if (value == FMargin || value < -1) return;
    FMargin = value;
    update();
}

void TPbBmpButton::SetSpacing(int value) {
    if (value == FSpacing) return;
    FSpacing = value;
    update();
}

void TPbBmpButton::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    FAccelerator.SetCaption(FCaption);
    update();
}

void TPbBmpButton::SetFont(const TFont& value) {
    FFont = value;
    // A font of its own cuts the link, so later changes of the parent's font no longer reach the
    // button.
    FParentFont = false;
    update();
}

void TPbBmpButton::SetParentFont(bool value) {
    if (value == FParentFont) return;
    FParentFont = value;
    // Switching on takes the parent's font at once; switching off returns early there and keeps
    // the font last adopted.
    AdoptParentFont();
}

void TPbBmpButton::AdoptParentFont() {
    if (!FParentFont || parentWidget() == nullptr) return;
    // The font is looked up by property name, so any parent type can supply it. A parent without a
    // convertible "Font" property leaves the button's font unchanged.
    const QVariant font = parentWidget()->property("Font");
    if (!font.canConvert<TFont>()) return;
    FFont = font.value<TFont>();
    update();
}

void TPbBmpButton::SetAlign(TAlign value) {
    if (value == FAlign) return;
    FAlign = value;
    // Only a panel parent lays out its children by Align; under any other parent the value is
    // merely stored.
    if (auto* container = qobject_cast<TPbCustomPanel*>(parentWidget())) container->Realign();
}

void TPbBmpButton::SetTabStop(bool value) {
    FTabStop = value;
    setFocusPolicy(FocusPolicyForTabStop(value));
}

void TPbBmpButton::Click() {
    // The form's result is set before the handler runs. The handler comes last, and the methods
    // here that call Click touch no member after it.
    SetFormModalResult(this, FModalResult);
    if (FOnClick) FOnClick(this);
}

// Until this is called FitToBitmap does nothing, so setting properties in any order does not
// resize the button.
void TPbBmpButton::Loaded() {
    FLoading = false;
    FitToBitmap();
}

bool TPbBmpButton::IsNewStyle() const {
    return FButtonStyle == TButtonStyle::bsNew || (FButtonStyle == TButtonStyle::bsAutoDetect && kNewStyleControls);
}

// The row just below the button counts as inside, the column just right of
// it does not.
bool TPbBmpButton::IsInside(int x, int y) const { return x >= 0 && x < width() && y >= 0 && y <= height(); }

// ---- Groups ----

void TPbBmpButton::NotifyGroup() {
    // For an ungrouped button this only resets the look to up, which is how mouseReleaseEvent ends
    // an ordinary press.
    if (FGroupIndex == 0 || parentWidget() == nullptr) {
        FState = TButtonState::bsUp;
        return;
    }
    // A group is the direct children of one parent that share an index, so equal indexes under
    // different parents do not affect each other. The search also finds this button, which
    // GroupButtonPressed skips.
    const auto siblings = parentWidget()->findChildren<TPbBmpButton*>(Qt::FindDirectChildrenOnly);
    for (TPbBmpButton* sibling : siblings) sibling->GroupButtonPressed(FGroupIndex, *this);
}

void TPbBmpButton::GroupButtonPressed(int groupIndex, const TPbBmpButton& sender) {
    if (groupIndex != FGroupIndex || &sender == this) return;
    // Only a sender that is itself down releases this button; a notice from one that is up just
    // carries AllowAllUp.
    if (sender.FDown && FDown) {
        FDown = false;
        FState = TButtonState::bsUp;
        update();
    }
    // All buttons of a group share one AllowAllUp.
    FAllowAllUp = sender.FAllowAllUp;
}

// ---- Size ----

void TPbBmpButton::FitToBitmap() {
    const TBitmap& up = FBitmaps->Up();
    if (FLoading || FButtonSize == TBtnSize::bszNeither || up.Empty()) return;
    if (FButtonSize == TBtnSize::bszButtonToBitmap) {
        // A 16 x 16 up picture makes the button 16 x 16 without a border, 18 x 18 with a single
        // one, and 20 x 20 or 22 x 22 with a new or old style button border.
        int border = 0;
        if (FButtonBorder == TButtonBorder::bbSingle) border = 1;
        if (FButtonBorder == TButtonBorder::bbButton) border = IsNewStyle() ? 2 : 3;
        resize(up.Width() + 2 * border, up.Height() + 2 * border);
    }
    update();
}

void TPbBmpButton::BitmapsChanged() {
    if (FButtonSize == TBtnSize::bszButtonToBitmap) FitToBitmap();
    update();
}

void TPbBmpButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Undoes a size given from outside when the button follows its bitmap. The resize inside
    // raises this event again, but the second pass asks for the size the button already has, and
    // Qt then does nothing.
    FitToBitmap();
}

// ---- Mouse and keys ----

bool TPbBmpButton::StartPress(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // When FireSurvived answers false the method leaves without touching a member, and the false
    // result makes mouseDoubleClickEvent stop too.
    if (!FireSurvived(this, FOnMouseDown, MouseButtonOf(event->button()),
                      ShiftStateFrom(event->modifiers(), event->buttons(), doubleClick), at.x(), at.y()))
        return false;
    // The focus within the window counts: a window that is not active yet
    // hands it over when it becomes active.
    const auto focused = [this] { return hasFocus() || window()->focusWidget() == this; };
    // The focus is asked for before the press starts, because a press goes on only if the button
    // really has it.
    if (isEnabled() && !focused() && window()->isVisible()) setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !isEnabled() || !focused()) return true;
    // A latched button keeps its look while pressed; the press itself is recorded in FDragging all
    // the same.
    if (!FDown) {
        FState = TButtonState::bsDown;
        // Repaints at once instead of queueing, so that even a very short press shows.
        repaint();
    }
    // Marks a press in progress for both mouse and keyboard; moves, releases and EndPress do
    // nothing without it.
    FDragging = true;
    return true;
}

void TPbBmpButton::mousePressEvent(QMouseEvent* event) { StartPress(event); }

void TPbBmpButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like the first; only a
    // button that is down reports the double click.
    if (StartPress(event) && FDown && FOnDblClick) FOnDblClick(this);
}

void TPbBmpButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!FireSurvived(this, FOnMouseMove, ShiftStateFrom(event->modifiers(), event->buttons()), at.x(), at.y()))
        return;
    if (!FDragging) return;
    // While the press lasts the look follows the pointer: up when it leaves the button, down when
    // it returns. A latched button stays latched throughout.
    TButtonState state = TButtonState::bsUp;
    if (FDown) state = TButtonState::bsExclusive;
    else if (IsInside(at.x(), at.y())) state = TButtonState::bsDown;
    // Saves an immediate repaint on every move that does not cross the edge.
    if (state == FState) return;
    FState = state;
    repaint();
}

void TPbBmpButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!FireSurvived(this, FOnMouseUp, MouseButtonOf(event->button()),
                      ShiftStateFrom(event->modifiers(), event->buttons()), at.x(), at.y()))
        return;
    if (!FDragging) return;
    FDragging = false;
    const bool inside = IsInside(at.x(), at.y());
    // Must come before CompletePress, which for an ungrouped button only repaints and relies on
    // FState being up again by now.
    NotifyGroup();
    CompletePress(inside);
}

void TPbBmpButton::CompletePress(bool pressed) {
    if (FGroupIndex == 0) {
        repaint();
    } else if (pressed) {
        // SetDown refuses to release a latched button when AllowAllUp is off, so pressing it again
        // leaves it down; the click below still happens.
        SetDown(!FDown);
    } else {
        // Released outside: the group button goes back to the look that Down calls for, and no
        // click follows.
        FState = FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
        repaint();
    }
    // Comes after Down has changed, so the click handler reads the new value.
    if (pressed) Click();
}

// Drops a press that an event has cut short: the look goes back to what Down calls for, without a
// click or any change of Down.
void TPbBmpButton::EndPress() {
    if (!FDragging) return;
    FDragging = false;
    FState = FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
    update();
}

void TPbBmpButton::keyPressEvent(QKeyEvent* event) {
    const int key = FireKeyEvent(FOnKeyDown, this, *event);
    if (key == VK_ESCAPE) {
        // Esc is the window's (a dialog's Cancel), not the focused button's.
        event->ignore();
    } else if (key == VK_RETURN) {
        // Return clicks as soon as it goes down, while Space shows the pressed look and clicks on
        // release.
        Click();
    } else if (key == VK_SPACE && isEnabled()) {
        if (!FDown) {
            FState = TButtonState::bsDown;
            repaint();
        }
        // Shares the mouse's flag, so keyReleaseEvent can finish the press and EndPress can cancel
        // it.
        FDragging = true;
    }
}

void TPbBmpButton::keyReleaseEvent(QKeyEvent* event) {
    // Qt's auto-repeat sends releases while the key is still held; without this exit the first of
    // them would complete the press.
    if (IsHeldKeyRelease(*event)) return;
    int key = VirtualKeyFromQtKey(event->key(), event->modifiers());
    if (!FireSurvived(this, FOnKeyUp, key, ShiftStateFrom(event->modifiers()))) return;
    if (!FDragging) return;
    FDragging = false;
    // The look follows Down, also when a latched group button refuses to be
    // released.
    FState = FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
    CompletePress(true);
}

// ---- Notifications ----

void TPbBmpButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FireAfterCrossing(this, TCrossing::FocusEnter, FOnEnter);
    // Focus changes the frame, the focus rectangle and possibly the picture, so a repaint is
    // needed either way.
    update();
}

void TPbBmpButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    FireAfterCrossing(this, TCrossing::FocusLeave, FOnExit);
    update();
}

void TPbBmpButton::enterEvent(QEnterEvent* event) {
    FMouseOverButton = true;
    QWidget::enterEvent(event);
    FireAfterCrossing(this, TCrossing::PointerEnter, FOnMouseEnter);
    // Only the hot picture depends on the pointer, so without one there is nothing to redraw.
    if (!FBitmaps->Hot().Empty()) update();
}

void TPbBmpButton::leaveEvent(QEvent* event) {
    FMouseOverButton = false;
    QWidget::leaveEvent(event);
    FireAfterCrossing(this, TCrossing::PointerLeave, FOnMouseLeave);
    if (!FBitmaps->Hot().Empty()) update();
}

void TPbBmpButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled button leaves its accelerator to the window.
        FAccelerator.SetEnabled(isEnabled());
        update();
    }
    // A new parent may have another font, so it is read again when the button moves.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::FontChange) AdoptParentFont();
}

bool TPbBmpButton::event(QEvent* event) {
    if (event->type() == ParentFontChangeEvent()) AdoptParentFont();
    // The press is ended before the event is passed on, so its own handler already finds the
    // button released.
    if (EndsPress(*event)) EndPress();
    return TGuardedEvents::event(event);
}

// ---- Painting ----

void TPbBmpButton::paintEvent(QPaintEvent*) {
    // Qt composes the window off screen and shows it in one step, so the
    // face is drawn straight onto the window without flicker; beneath a
    // borderless button Qt has already painted the parent.
    QPainter painter(this);
    TCanvas canvas(painter);
    try {
        Paint(canvas);
    } catch (const std::exception&) {
        // A failing paint leaves what was drawn; it must not end the program.
    }
}

void TPbBmpButton::Paint(TCanvas& canvas) {
    // Comes first, because border, picture and caption all choose their look by FState.
    NormaliseState();
    const TRect paintRect = PaintBorder(canvas);
    if (FState == TButtonState::bsExclusive) PaintLatchedLook(canvas, paintRect);

    // Holds the picture FaceImage may have to make. It has to live as long as the pointer, which
    // can point to it until PaintImage is done.
    TBitmap disabledImage;
    const TBitmap* image = FaceImage(disabledImage);
    QSize glyphSize(0, 0);
    // Only an unfitted picture takes part in the layout. In the other modes the size stays zero,
    // so the picture gets the whole area and the caption is laid out as if alone.
    if (image != nullptr && FButtonSize == TBtnSize::bszNeither) glyphSize = QSize(image->Width(), image->Height());
    TRect textBounds;
    if (!FCaption.isEmpty())
        textBounds = LayoutText(FFont, FCaption, Rect(0, 0, paintRect.Width(), 0), DT_CALCRECT).Bounds;
    const TButtonFaceLayout face = LayoutButtonFace(paintRect, glyphSize, textBounds, FLayout, FMargin, FSpacing);

    if (image != nullptr) PaintImage(canvas, *image, face.GlyphRect);
    if (!FCaption.isEmpty()) PaintCaption(canvas, face.CaptionRect);
}

void TPbBmpButton::NormaliseState() {
    // The disabled state is taken on here, at paint time, so between a change of isEnabled and the
    // next paint FState still holds the old look. A press under way is dropped with it.
    if (!isEnabled()) {
        FState = TButtonState::bsDisabled;
        FDragging = false;
    } else if (FState == TButtonState::bsDisabled) {
        FState = FDown ? TButtonState::bsDown : TButtonState::bsUp;
    }
}

// Draws the border and returns the area inside it.
TRect TPbBmpButton::PaintBorder(TCanvas& canvas) {
    const TRect client = Rect(0, 0, width(), height());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FColor);
    switch (FButtonBorder) {
        case TButtonBorder::bbNone:
            // Qt has painted the parent beneath already. The classic paint
            // also paused the GUI thread for 10 ms here, to let the parent's
            // own painting settle before the face went over it; Qt composes
            // the window before showing it, so there is nothing to wait
            // for, and the pause would only stall every repaint of the
            // editor's borderless buttons (ten of them cost 0.1 s).
            return client;
        case TButtonBorder::bbSingle:
            canvas.FillRect(client);
            // FrameRect draws with the brush, so it is black for the frame only and then set back
            // to the button's colour.
            canvas.Brush().SetColor(clBlack);
            canvas.FrameRect(client);
            canvas.Brush().SetColor(FColor);
            return client.Inflated(-1, -1);
        case TButtonBorder::bbButton: {
            const bool newStyle = IsNewStyle();
            const TRect face = DrawButtonFace(canvas, client, BevelWidth(), newStyle, !newStyle,
                                              IsPressedLook(FState), ShowsFocus());
            // For an 80 x 30 button this gives (2, 2, 77, 27), or (3, 3, 78, 28) when pressed.
            return face.Inflated(-1, -1);
        }
    }
    return client;
}

void TPbBmpButton::PaintLatchedLook(TCanvas& canvas, TRect paintRect) {
    if (FButtonBorder == TButtonBorder::bbNone) return;
    // Takes back the shift of the pressed face before growing by the bevel. In the new style (3,
    // 3, 78, 28) becomes (3, 3, 76, 26), and with a bevel of 1 the filled area is (2, 2, 77, 27).
    const int pull = IsNewStyle() ? 2 : 1;
    paintRect.Right -= pull;
    paintRect.Bottom -= pull;
    const TRect area = paintRect.Inflated(BevelWidth(), BevelWidth());
    if (FShowDownPattern) {
        FillWithDownPattern(canvas, area);
        return;
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // DrawButtonFace fills with clBtnFace, so under a button border this fill is where the
    // button's own colour shows.
    canvas.Brush().SetColor(FColor);
    canvas.FillRect(area);
}

// The picture of the current look, or none (a caption alone) when there is
// no up picture to fall back on.
const TBitmap* TPbBmpButton::FaceImage(TBitmap& disabledImage) const {
    const TPbButtonBitmaps& bitmaps = *FBitmaps;
    const auto present = [](const TBitmap& bitmap) { return !bitmap.Empty(); };
    const bool disabled = FState == TButtonState::bsDisabled;
    // A disabled button can do with its disabled picture alone; every other look needs the up
    // picture as its last resort.
    if (!present(bitmaps.Up()) && !(disabled && present(bitmaps.Disabled()))) return nullptr;
    switch (FState) {
        case TButtonState::bsUp:
            // The hot picture wins over the focused one when the pointer is on a button that has
            // the focus.
            if (FMouseOverButton && present(bitmaps.Hot())) return &bitmaps.Hot();
            if (ShowsFocus() && present(bitmaps.UpAndFocused())) return &bitmaps.UpAndFocused();
            return &bitmaps.Up();
        case TButtonState::bsDisabled:
            if (present(bitmaps.Disabled())) return &bitmaps.Disabled();
            // Made anew from the up picture on each paint, so it cannot go stale when that picture
            // changes.
            MakeDisabledBitmap(bitmaps.Up(), disabledImage);
            return &disabledImage;
        case TButtonState::bsDown: return present(bitmaps.Down()) ? &bitmaps.Down() : &bitmaps.Up();
        case TButtonState::bsExclusive:
            // A latched button falls back first to the down picture and then to the up one.
            if (present(bitmaps.StayDown())) return &bitmaps.StayDown();
            return present(bitmaps.Down()) ? &bitmaps.Down() : &bitmaps.Up();
    }
    return &bitmaps.Up();
}

void TPbBmpButton::PaintImage(TCanvas& canvas, const TBitmap& image, TRect glyphRect) {
    const TColor transparent = FBitmaps->TransparentColor();
    const TRect whole = Rect(0, 0, image.Width(), image.Height());
    switch (FButtonSize) {
        case TBtnSize::bszNeither: CopyBitmapTransparent(canvas, image, glyphRect, whole, transparent); break;
        // The area inside the border need not match the picture exactly, so the picture is
        // stretched into it instead of copied.
        case TBtnSize::bszButtonToBitmap: StretchBitmapTransparent(canvas, image, glyphRect, whole, transparent); break;
        case TBtnSize::bszStretchToButton: DrawBitmapTransparent(canvas, image, glyphRect, transparent); break;
        case TBtnSize::bszTileToButton: TileBitmapTransparent(canvas, image, glyphRect, transparent); break;
    }
}

void TPbBmpButton::PaintCaption(TCanvas& canvas, TRect captionRect) {
    canvas.Font() = FFont;
    // Keeps the text from filling a box over the picture behind it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    if (FState == TButtonState::bsDisabled) {
        // Disabled text is embossed: white one pixel to the right and down, then grey on top. The
        // other order would let the white cover parts of the grey.
        canvas.Font().SetColor(clWhite);
        DrawCenteredText(canvas, FCaption, captionRect.Offset(1, 1));
        canvas.Font().SetColor(clGray);
        DrawCenteredText(canvas, FCaption, captionRect);
    } else {
        // Adds to the (1, 1) shift a pressed button border has already given the whole area.
        if (IsPressedLook(FState)) captionRect = captionRect.Offset(FCaptionDownOffset, FCaptionDownOffset);
        DrawCenteredText(canvas, FCaption, captionRect);
    }
    // Surrounds the caption where it was drawn, shifted or not. Paint skips this method when the
    // caption is empty, so a button with only a picture gets no focus rectangle.
    if (ShowsFocus()) DrawFocusRect(canvas, captionRect.Inflated(2, 2));
}

}  // namespace qv8

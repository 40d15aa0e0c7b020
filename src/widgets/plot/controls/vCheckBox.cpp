/*
 * Draws a check box, sizes it to its caption and turns mouse and Space input into changes of one
 * stored state. Press handlers only set flags and ask for a repaint; the matching release goes
 * through ToggleAsUser to SetChecked, the one place that writes FChecked. From there DoChange runs
 * the handlers, and since a handler may destroy the control, code that continues afterwards tests
 * a QPointer first.
 */
#include "qv8/widgets/plot/controls/vCheckBox.h"

#include <QPointer>

#include "qv8/platform/Bitmap.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {

TvCheckBox::TvCheckBox(QWidget* parent) : TvCustomComponent(parent) {
    resize(97, 17);
    SetTabStop(true);
    FFont.SetOnChange([this] {
        DoAutoSize();
        InvalidateChange();
    });
}

void TvCheckBox::SetCaption(const QString& value) {
    if (FCaption == value) return;
    FCaption = value;
    DoAutoSize();
    InvalidateChange();
}

void TvCheckBox::SetChecked(bool value) {
    if (FChecked == value) return;
    if (!RequestEdit(QStringLiteral("Checked"))) return;
    FChecked = value;
    InvalidateChange();
    const QPointer<TvCheckBox> alive(this);
    DoChange();
    if (alive) OPCOutputData(QStringLiteral("Checked"), QVariant(value));
}

void TvCheckBox::SetAlignment(TLeftRight value) {
    if (FAlignment == value) return;
    FAlignment = value;
    InvalidateChange();
}

void TvCheckBox::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    DoAutoSize();
    InvalidateChange();
}

void TvCheckBox::DoChange() {
    if (IsLoading()) return;
    ChangeProtected(QStringLiteral("Checked"));
    if (!FireSurvived(this, FOnChange)) return;
    if (FUserGenerated && FOnChangeUser) FOnChangeUser(this);
}

void TvCheckBox::DoAutoSize() {
    // FDoingAutoSize stops a nested call, should SetBounds lead back here.
    if (!FAutoSize || IsLoading() || FDoingAutoSize) return;
    FDoingAutoSize = true;
    TBitmap scratch(1, 1);
    scratch.Canvas().Font() = FFont;
    const int textWidth = scratch.Canvas().TextWidth(FCaption);
    const int textHeight = scratch.Canvas().TextHeight(FCaption);
    // The extra 20 covers the caption's offset of 18 in vPaintTo plus 2 spare pixels: 40 pixels of
    // text give a width of 60.
    const int newWidth = textWidth + 20;
    // A box on the right keeps its right edge where it was.
    const int newLeft = FAlignment == taLeftJustify && newWidth != width() ? x() + width() - newWidth : x();
    // With x 100, width 97 and a new width of 60, taLeftJustify gives newLeft 137, so the right
    // edge stays at 197.
    SetBounds(newLeft, y(), newWidth, textHeight + 4);
    FDoingAutoSize = false;
}

// Marks the change as the user's for the length of SetChecked, so that DoChange also runs
// FOnChangeUser. The flag has to be cleared on the exception path too, or later changes from code
// would count as user input.
void TvCheckBox::ToggleAsUser() {
    FUserGenerated = true;
    const QPointer<TvCheckBox> alive(this);
    try {
        SetChecked(!FChecked);
    } catch (...) {
        if (alive) FUserGenerated = false;
        throw;
    }
    if (alive) FUserGenerated = false;
}

void TvCheckBox::vDoSetFocus() {
    TvCustomComponent::vDoSetFocus();
    RepaintNow();
}

void TvCheckBox::vDoKillFocus() {
    // Dropping both flags cancels a press in progress: a release that arrives later no longer
    // toggles.
    FMouseDown = false;
    FKeyDown = false;
    InvalidateChange();
    TvCustomComponent::vDoKillFocus();
}

void TvCheckBox::vKeyDown(int& key, TShiftState) {
    if (key != VK_SPACE) return;
    FKeyDown = true;
    // Space takes over from a held mouse button, whose release then does nothing.
    FMouseDown = false;
    InvalidateChange();
}

void TvCheckBox::vKeyUp(int& key, TShiftState) {
    // Read before the flag is cleared. Releasing another key while Space is held also clears it
    // and so cancels the toggle.
    const bool toggle = key == VK_SPACE && FKeyDown;
    FKeyDown = false;
    if (!toggle) return;
    InvalidateChange();
    ToggleAsUser();
}

void TvCheckBox::vMouseDown(TMouseButton button, TShiftState, int, int) {
    if (button != TMouseButton::mbLeft) return;
    setFocus(Qt::MouseFocusReason);
    FMouseDown = true;
    InvalidateChange();
}

void TvCheckBox::vMouseUp(TMouseButton button, TShiftState, int x, int y) {
    if (button != TMouseButton::mbLeft || !FMouseDown) return;
    InvalidateChange();
    FMouseDown = false;
    if (TRect{0, 0, width(), height()}.Contains(x, y)) ToggleAsUser();
}

void TvCheckBox::vPaintTo(TCanvas& canvas) {
    SetTransparent(true);
    PaintBackGround(canvas, BackGroundColor());
    canvas.Font() = FFont;
    const int w = canvas.TextWidth(FCaption);
    const int h = canvas.TextHeight(FCaption);
    const int hc = height() / 2;
    // Height 17 gives hc 8 and a box from 1 to 14; a 13-pixel caption gets top 1 and bottom 14,
    // level with the box.
    const int top = hc - h / 2 - 1;
    TRect box;
    TRect text;
    if (FAlignment == taLeftJustify) {
        box = {width() - 13, hc - 7, width(), hc + 6};
        text = {1, top, w + 1, top + h};
    } else {
        box = {0, hc - 7, 13, hc + 6};
        text = {18, top, w + 18, top + h};
    }
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FMouseDown || FKeyDown || !isEnabled() ? BackGroundColor() : clWhite);
    canvas.FillRect(box);
    DrawBevelBorder(canvas, box, 0);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect caption = text;
    DrawTextWithFlags(canvas, FCaption, caption, BackGroundColor(), isEnabled(), TextFlags::VCenter | TextFlags::Left);
    if (FChecked) {
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetWidth(1);
        // Three copies of the stroke, each one pixel higher, make it thick. With box.Left 0 and hc
        // 8 the first runs through (3,8), (5,10) and (10,5).
        for (const int y : {hc, hc - 1, hc - 2}) {
            const QPoint mark[] = {{box.Left + 3, y}, {box.Left + 5, y + 2}, {box.Left + 10, y - 3}};
            canvas.Polyline(mark);
        }
    }
    if (HasFocus()) {
        // Clamped to stay inside the control when the text nearly fills it.
        TRect focus{std::max(text.Left - 1, 0), std::max(text.Top - 1, 0), std::min(text.Right + 1, width() - 1),
                    std::min(text.Bottom + 2, height() - 1)};
        canvas.Font().SetColor(clWhite);
        canvas.Brush().SetColor(clBlack);
        DrawFocusRectangle(canvas, focus);
    }
}

}  // namespace qv8::plot

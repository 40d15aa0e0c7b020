/*
 * Implements an on/off lamp and its rectangular form. Setters ignore an equal value, otherwise
 * store it and invalidate the background; SetActive also asks for permission first and reports the
 * change afterwards. The rectangular lamp's vPaintTo fills the area with the colour LampColor
 * picks from the current state, adds bevel and reflection, and leaves a non-blank label to
 * PaintLabel.
 */
#include "qv8/widgets/plot/controls/vLed.h"

#include "qv8/widgets/plot/base/vGeneral.h"

namespace qv8::plot {

// ---- TvLed ----

TvLed::TvLed(QWidget* parent) : TvCustomComponent(parent) { resize(20, 20); }

void TvLed::SetActive(bool value) {
    if (FActive == value) return;
    if (!RequestEdit(QStringLiteral("Active"))) return;
    // Stored before either handler runs, so a handler that writes the same value again returns at
    // the first test instead of recursing.
    FActive = value;
    InvalidateBackGround();
    ChangeProtected(QStringLiteral("Active"));
    if (FOnChange) FOnChange(this);
}

// Moves the handler out for one SetActive call and puts it back on both the normal and the
// exception path. RequestEdit and ChangeProtected still run, so only FOnChange is silenced.
void TvLed::SetActiveNoEvent(bool value) {
    TNotifyEvent detached = std::move(FOnChange);
    // A moved-from handler is not guaranteed to be empty, and SetActive tests it before calling.
    FOnChange = nullptr;
    try {
        SetActive(value);
    } catch (...) {
        FOnChange = std::move(detached);
        throw;
    }
    FOnChange = std::move(detached);
}

void TvLed::SetActiveColor(TColor value) {
    if (FActiveColor == value) return;
    FActiveColor = value;
    InvalidateBackGround();
}

void TvLed::SetAutoInactiveColor(bool value) {
    if (FAutoInactiveColor == value) return;
    FAutoInactiveColor = value;
    InvalidateBackGround();
}

void TvLed::SetInactiveColor(TColor value) {
    if (FInactiveColor == value) return;
    FInactiveColor = value;
    InvalidateBackGround();
}

void TvLed::SetBevelStyle(TvBevelStyle value) {
    if (FBevelStyle == value) return;
    FBevelStyle = value;
    InvalidateBackGround();
}

TColor TvLed::LampColor() const {
    if (FActive) return FActiveColor;
    // With the default lime, 255 / 3 gives green 85, the same as the default inactive colour.
    return FAutoInactiveColor ? ScaleColor(FActiveColor, 3) : FInactiveColor;
}

// ---- TvLedRectangle ----

TvLedRectangle::TvLedRectangle(QWidget* parent) : TvLed(parent) {
    FCenterLabelFont.SetOnChange([this] { InvalidateBackGround(); });
}

void TvLedRectangle::SetCenterLabelText(const QString& value) { Store(FCenterLabelText, value); }
void TvLedRectangle::SetCenterLabelFontActiveColor(TColor value) { Store(FCenterLabelFontActiveColor, value); }
void TvLedRectangle::SetCenterLabelFontInactiveColor(TColor value) { Store(FCenterLabelFontInactiveColor, value); }
void TvLedRectangle::SetCenterLabelWordWrap(bool value) { Store(FCenterLabelWordWrap, value); }
void TvLedRectangle::SetCenterLabelEndsMargin(int value) { Store(FCenterLabelEndsMargin, value); }
void TvLedRectangle::SetCenterLabelAlignment(TvAlignmentHorizontal value) { Store(FCenterLabelAlignment, value); }
void TvLedRectangle::SetShowReflection(bool value) { Store(FShowReflection, value); }

void TvLedRectangle::vPaintTo(TCanvas& canvas) {
    const TRect r{0, 0, width(), height()};
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(LampColor());
    canvas.FillRect(r);
    DrawBevelBorder(canvas, r, BevelStyle());
    if (FShowReflection) {
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(clWhite);
        canvas.MoveTo(r.Left + 3, r.Top + 3);
        canvas.LineTo(r.Left + 5, r.Top + 3);
    }
    if (!FCenterLabelText.trimmed().isEmpty()) PaintLabel(canvas, r);
}

void TvLedRectangle::PaintLabel(TCanvas& canvas, const TRect& r) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TFont font = FCenterLabelFont;
    // The colour goes on a copy, so painting leaves the stored font unchanged.
    font.SetColor(Active() ? FCenterLabelFontActiveColor : FCenterLabelFontInactiveColor);
    canvas.Font() = font;
    std::uint16_t flags = TextFlags::VCenter | TextFlags::NoClip;
    if (FCenterLabelWordWrap) flags |= TextFlags::WordBreak;
    flags |= FCenterLabelAlignment == iahLeft    ? TextFlags::Left
             : FCenterLabelAlignment == iahRight ? TextFlags::Right
                                                 : TextFlags::HCenter;
    // At width 20 and margin 5 the label runs from 7 to 13.
    const int left = r.Left + FCenterLabelEndsMargin + 2;
    const int right = r.Right - FCenterLabelEndsMargin - 2;
    // The first pass only measures: wrapped text can take several lines, so its height must be
    // known before the block can be centred. Both passes need the same left and right, or the
    // lines could break differently.
    TRect measure{left, r.Top + 2, right, r.Bottom - 2};
    const int h = DrawTextWithFlags(canvas, FCenterLabelText, measure, BackGroundColor(), true,
                                    static_cast<std::uint16_t>(flags | TextFlags::CalcRect));
    const int cy = GetCenterPoint().y();
    // A height of 13 around cy 10 gives 4 to 16.
    TRect text{left, cy - h / 2, right, cy + h / 2};
    DrawTextWithFlags(canvas, FCenterLabelText, text, BackGroundColor(), true, flags);
}

}  // namespace qv8::plot

/*
 * Draws a captioned group frame over the panel base and sets the client area and caption
 * accelerator to match. Painting loads the caption font, measures the caption, fills the
 * background or clips the caption out of it, then draws the frame and last the text, which must
 * lie on top. The same group style picks the caption cell, the frame and the client inset, so a
 * change to one style usually touches all three switches. The custom style hands its painting to
 * the panel. Caption changes re-register the accelerator, which moves the focus into the group.
 */
#include "qv8/widgets/panels/PbGroupBox.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

#include "qv8/platform/Rounding.h"
#include "qv8/platform/SystemServices.h"
#include "qv8/platform/Text.h"
#include "qv8/widgets/panels/PbGraphics.h"

namespace qv8 {
namespace {

// The height of a line of text in the font: the cell height.
int LineHeight(const TFont& font) { return TextMetricsOf(font).Height; }

}  // namespace

TPbCustomGroupBox::TPbCustomGroupBox(QWidget* parent) : TPbCustomPanel(parent) {
    SetBorderOuter(TFrameStyleEx::fsNone);
    SetBorderInner(TFrameStyleEx::fsNone);
    SetAlignment(TAlignment::taLeftJustify);
    SetAlignmentVertical(TAlignmentVertical::avTop);
    resize(width(), 105);
    // While the base constructor runs, virtual calls do not reach this class's FontChanged, so the
    // first copy of Font is taken here.
    FCaptionFont = Font();
    FCaptionFontChanged = false;
}

TPbCustomGroupBox::~TPbCustomGroupBox() = default;

void TPbCustomGroupBox::SetBannerHeight(int value) {
    // Zero is a valid height: it makes CaptionRect and AdjustClientRect derive the banner from the
    // text height instead.
    if (value == FBannerHeight) return;
    FBannerHeight = value;
    FrameChanged();
}

void TPbCustomGroupBox::SetGroupStyle(TPbGroupBoxStyle value) {
    if (value == FGroupStyle) return;
    FGroupStyle = value;
    FrameChanged();
}

// Even a font equal to the current one sets the flag, which cuts the link to Font and makes the
// property stored. A repaint is enough because AdjustClientRect measures Font, not the caption
// font.
void TPbCustomGroupBox::SetCaptionFont(const TFont& value) {
    FCaptionFont = value;
    FCaptionFontChanged = true;
    update();
}

void TPbCustomGroupBox::FontChanged() {
    TPbCustomPanel::FontChanged();
    if (!FCaptionFontChanged) FCaptionFont = Font();
    Realign();
    update();
}

void TPbCustomGroupBox::TextChanged() {
    TPbCustomPanel::TextChanged();
    // The accelerator comes from the caption text, so the old one has to be replaced. The realign
    // that follows matters in gsCustom, where the top inset depends on whether there is a caption.
    UpdateMnemonic();
    Realign();
}

void TPbCustomGroupBox::ChangeScale(int multiplier, int divisor) {
    setGeometry(MulDiv(x(), multiplier, divisor), MulDiv(y(), multiplier, divisor),
                MulDiv(width(), multiplier, divisor), MulDiv(height(), multiplier, divisor));
    // A font that follows the parent's is scaled with the parent.
    if (!ParentFont()) {
        TFont font = Font();
        font.SetHeight(MulDiv(font.Height(), multiplier, divisor));
        SetFont(font);
    }
    // Only a caption font of its own is scaled here; one that follows Font gets its size through
    // FontChanged. The field is written directly, as the flag is already set.
    if (FCaptionFontChanged) FCaptionFont.SetSize(MulDiv(FCaptionFont.Size(), multiplier, divisor));
    update();
}

// The frame controller's settings reach the panel only in gsCustom, and only while the controller
// shows its frame; the other styles ignore the update.
void TPbCustomGroupBox::UpdateFromFrameController() {
    if (FrameController() == nullptr || !FrameController()->FrameVisible()) return;
    if (FGroupStyle == TPbGroupBoxStyle::gsCustom) TPbCustomPanel::UpdateFromFrameController();
}

void TPbCustomGroupBox::AdjustClientRect(TRect& rect) const {
    TPbCustomPanel::AdjustClientRect(rect);
    // Every style but gsCustom reserves the caption's space even when the caption is empty.
    const int h = LineHeight(Font());
    switch (FGroupStyle) {
        case TPbGroupBoxStyle::gsStandard:
        case TPbGroupBoxStyle::gsFlat: {
            const int half = Div(h, 2) - 1;
            // With h = 16, half is 7: a BorderWidth of 0 adds 16 to the top, while one of 10 adds
            // only 7. The inset afterwards keeps children off the frame line, two pixels for
            // gsStandard and one for gsFlat.
            rect.Top += half < BorderWidth() ? half : h - BorderWidth();
            const int inset = FGroupStyle == TPbGroupBoxStyle::gsStandard ? 2 : 1;
            rect = rect.Inflated(-inset, -inset);
            break;
        }
        case TPbGroupBoxStyle::gsCustom:
            if (!Caption().isEmpty()) rect.Top += h;
            rect = rect.Inflated(-2, -2);
            break;
        case TPbGroupBoxStyle::gsTopLine: rect.Top += h; break;
        // For text 16 pixels high an automatic banner is 22 tall in CaptionRect while 24 is added
        // here, which leaves two pixels below it. In gsUnderline the line lies on row 18 and 20 is
        // added.
        case TPbGroupBoxStyle::gsBanner: rect.Top += FBannerHeight != 0 ? FBannerHeight : h + 8; break;
        case TPbGroupBoxStyle::gsUnderline: rect.Top += h + 4; break;
    }
}

// ---- Painting ----

TRect TPbCustomGroupBox::CaptionRect() {
    if (Caption().isEmpty() || FGroupStyle == TPbGroupBoxStyle::gsCustom) return Rect(0, 0, 0, 0);
    // Measures with whatever font the canvas holds, so the caption font must be selected first.
    // The hotkey marker is stripped because it takes no width: "&File" is measured as "File".
    const QSize extent = Canvas().TextExtent(StripHotkeyPrefix(Caption()));
    const int cx = extent.width();
    const int cy = extent.height();
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (FGroupStyle) {
        case TPbGroupBoxStyle::gsStandard:
        case TPbGroupBoxStyle::gsFlat:
            // A caption 40 wide and 16 high in a box 200 wide gives (8, 0, 48, 16), or (152, 0,
            // 192, 16) from right to left. The cell is exactly as wide as the text, so Alignment
            // shows its effect mainly in the banner and underline styles, whose cells span the
            // whole width.
            return rightToLeft ? Rect(width() - cx - 8, 0, width() - 8, cy) : Rect(8, 0, cx + 8, cy);
        case TPbGroupBoxStyle::gsTopLine:
            return rightToLeft ? Rect(width() - cx - 4, 0, width() - 4, cy) : Rect(0, 0, cx + 4, cy);
        case TPbGroupBoxStyle::gsBanner: return Rect(0, 0, width(), FBannerHeight != 0 ? FBannerHeight : cy + 6);
        case TPbGroupBoxStyle::gsUnderline: return Rect(0, 0, width(), cy + 2);
        case TPbGroupBoxStyle::gsCustom: break;
    }
    return Rect(0, 0, 0, 0);
}

// Without visual styles on this platform the themed group box element does
// not exist, so every style takes the classic path.
void TPbCustomGroupBox::Paint() {
    TCanvas& canvas = Canvas();
    if (FGroupStyle == TPbGroupBoxStyle::gsCustom) {
        TPbCustomPanel::Paint();
        canvas.Font() = Font();
        return;
    }
    // Must come before TextHeight and CaptionRect, since both measure with the canvas font.
    canvas.Font() = FCaptionFont;
    // Puts the frame's top edge through the middle of the caption: a text height of 16 gives row
    // 7. The fixed sample text keeps that row the same whatever the caption says.
    const int hh = Div(canvas.TextHeight(QStringLiteral("Pp")), 2) - 1;
    const TRect caption = CaptionRect();
    if (!Transparent()) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(GetControlRect());
    } else if (FGroupStyle != TPbGroupBoxStyle::gsBanner && !caption.IsEmpty()) {
        // The frame must not cross the caption, which shows the parent.
        canvas.Painter().setClipRegion(QRegion(rect()).subtracted(QRegion(CaptionClearance(caption).ToQRect())));
    }
    // An opaque box lets the frame run through the caption cell, and DrawGroupCaption then fills
    // over it; a transparent one relies on the clip set above. The frame must therefore be drawn
    // before the caption.
    DrawGroupFrame(Rect(0, hh, width(), height()), caption);
    if (!Caption().isEmpty()) DrawGroupCaption(caption);
    canvas.Painter().setClipping(false);
    canvas.Font() = Font();
}

void TPbCustomGroupBox::DrawGroupFrame(const TRect& frame, const TRect& caption) {
    TCanvas& canvas = Canvas();
    const TColor flat = AdjustColorLightness(FlatColor(), FlatColorAdjustment());
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(flat);
    const auto line = [&canvas](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    switch (FGroupStyle) {
        case TPbGroupBoxStyle::gsStandard:
            switch (BorderOuter()) {
                // fsNone, which the constructor sets, stands for the classic groove here rather
                // than for no frame.
                case TFrameStyleEx::fsNone: DrawFrameStyleSides(canvas, frame, TFrameStyleEx::fsGroove, TSides::All()); break;
                case TFrameStyleEx::fsFlat: DrawRectOutline(canvas, frame, flat); break;
                case TFrameStyleEx::fsFlatBold: DrawBevelRings(canvas, frame, flat, flat, 2, TSides::All()); break;
                // The rounded flat frame in the flat colour, like its family.
                case TFrameStyleEx::fsFlatRounded: DrawRoundedSides(canvas, frame, flat, TSides::All()); break;
                default: DrawFrameStyleSides(canvas, frame, BorderOuter(), TSides::All()); break;
            }
            break;
        case TPbGroupBoxStyle::gsTopLine:
            switch (BorderOuter()) {
                case TFrameStyleEx::fsNone: DrawFrameStyleSides(canvas, frame, TFrameStyleEx::fsGroove, TSide::sdTop); break;
                case TFrameStyleEx::fsFlatBold:
                    // The bold line is two pixels thick: this draws the lower row, and the
                    // fall-through adds the upper one.
                    line(frame.Left + 2, frame.Top + 1, frame.Right - 2, frame.Top + 1);
                    [[fallthrough]];
                // A single top line has no corners to round.
                case TFrameStyleEx::fsFlat:
                case TFrameStyleEx::fsFlatRounded: line(frame.Left + 2, frame.Top, frame.Right - 2, frame.Top); break;
                default: DrawFrameStyleSides(canvas, frame, BorderOuter(), TSide::sdTop); break;
            }
            break;
        case TPbGroupBoxStyle::gsFlat:
            // Rounded corners: the sides stop two pixels short of each corner and one pixel on the
            // diagonal joins them. For a frame (0, 7, 200, 100) the top line starts at (2, 7), the
            // left one at (0, 9), and (1, 8) links them.
            line(frame.Left, frame.Top + 2, frame.Left, frame.Bottom - 2);
            line(frame.Left + 2, frame.Top, frame.Right - 2, frame.Top);
            line(frame.Right - 1, frame.Top + 2, frame.Right - 1, frame.Bottom - 2);
            line(frame.Left + 2, frame.Bottom - 1, frame.Right - 2, frame.Bottom - 1);
            canvas.SetPixel(frame.Left + 1, frame.Top + 1, flat);
            canvas.SetPixel(frame.Right - 2, frame.Top + 1, flat);
            canvas.SetPixel(frame.Right - 2, frame.Bottom - 2, flat);
            canvas.SetPixel(frame.Left + 1, frame.Bottom - 2, flat);
            break;
        // The banner and the underline follow the caption cell and ignore the frame rectangle.
        case TPbGroupBoxStyle::gsBanner: DrawBanner(caption); break;
        case TPbGroupBoxStyle::gsUnderline: line(caption.Left, caption.Bottom, caption.Right, caption.Bottom); break;
        case TPbGroupBoxStyle::gsCustom: break;
    }
}

// Relies on DrawGroupFrame having set a solid pen one pixel wide; only the pen's colour is set
// here.
void TPbCustomGroupBox::DrawBanner(const TRect& caption) {
    TCanvas& canvas = Canvas();
    TColor start = GradientColorStart();
    TColor stop = GradientColorStop();
    TColor frame = AdjustColorLightness(FlatColor(), FlatColorAdjustment());
    // The panel's own gradient colours and the flat frame colour stand only for gcsCustom; for
    // other styles all three variables are passed on to be looked up.
    if (GradientColorStyle() != TPbGradientColorStyle::gcsCustom)
        GetGroupBarCaptionColors(GradientColorStyle(), start, stop, frame);
    canvas.Pen().SetColor(frame);
    const auto line = [&canvas](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    // The four lines leave out the corner pixels, which rounds the banner slightly. The gradient
    // fills the inside, so (0, 0, 200, 22) is filled over (1, 1, 199, 21), and it runs
    // horizontally whatever GradientDirection says.
    line(caption.Left, caption.Top + 1, caption.Left, caption.Bottom - 1);
    line(caption.Left + 1, caption.Top, caption.Right - 1, caption.Top);
    line(caption.Right - 1, caption.Top + 1, caption.Right - 1, caption.Bottom - 1);
    line(caption.Left + 1, caption.Bottom - 1, caption.Right - 1, caption.Bottom - 1);
    FillGradientRect(canvas, caption.Inflated(-1, -1), TGradientDirection::gdHorizontalEnd, start, stop, 1);
}

// Serves both the clip of a transparent box and the fill of an opaque one, so the gap is the same
// in both. A cell from 8 to 48 is cleared from 6 to 50.
TRect TPbCustomGroupBox::CaptionClearance(const TRect& caption) const {
    const bool framed = FGroupStyle == TPbGroupBoxStyle::gsStandard || FGroupStyle == TPbGroupBoxStyle::gsFlat;
    return framed ? caption.Inflated(kCaptionGap, 0) : caption;
}

void TPbCustomGroupBox::DrawGroupCaption(TRect caption) {
    TCanvas& canvas = Canvas();
    // Erases the frame line behind the text. A banner is left out because the fill would cover its
    // gradient.
    if (!Transparent() && FGroupStyle != TPbGroupBoxStyle::gsBanner) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(CaptionClearance(caption));
    }
    if (FGroupStyle == TPbGroupBoxStyle::gsBanner) caption = caption.Inflated(-4, -1);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // Disabled grey comes first, then the theme's colour, and only then the caption font's own.
    // The change is made on the canvas font, which Paint sets again on its next run.
    if (!isEnabled())
        canvas.Font().SetColor(clGrayText);
    else if (VisualStyle() == TPbVisualStyle::vsWinXP && ThemeServices().ThemesEnabled())
        canvas.Font().SetColor(GetXPThemeColor(TXPThemeColorKind::xtcGroupBoxText));
    // Paint's clip excludes the very area the text goes into, so it has to be lifted before
    // drawing.
    canvas.Painter().setClipping(false);
    DrawTextOnCanvas(canvas, Caption(), caption, AlignmentTextFlags(Alignment()) | DT_VCENTER | DT_SINGLELINE);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

// ---- The caption's accelerator ----

void TPbCustomGroupBox::UpdateMnemonic() {
    // The old key is released first, or it would go on triggering this box after the caption
    // changed. "&File" yields Alt+F; a caption without a marker yields an empty sequence and
    // leaves the id at 0, meaning none.
    if (FMnemonicId != 0) releaseShortcut(FMnemonicId);
    FMnemonicId = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(Caption());
    if (!mnemonic.isEmpty()) FMnemonicId = grabShortcut(mnemonic);
}

bool TPbCustomGroupBox::event(QEvent* event) {
    // The type test must stay first, as the cast is valid only for shortcut events. Shortcuts with
    // another id go on to the panel.
    if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->shortcutId() != FMnemonicId)
        return TPbCustomPanel::event(event);
    if (!isVisible() || !isEnabled()) return false;
    // The focus goes to the first child in tab order.
    for (QWidget* next = nextInFocusChain(); next != this && next != nullptr; next = next->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so widgets outside the box are
        // skipped and the walk ends on coming back to this one. Nested descendants count too, and
        // the shortcut is reported as handled even if none can take the focus.
        if (isAncestorOf(next) && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::ShortcutFocusReason);
            break;
        }
    }
    return true;
}

}  // namespace qv8

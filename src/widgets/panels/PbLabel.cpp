/*
 * Draws a text label inside bevelled frames, with the text straight, turned as a block or set
 * character by character along an arc. Property setters store a value and then either repaint or,
 * where the drawn size depends on it, go through DrawnSizeChanged to AdjustBounds first. Painting
 * draws the frames, fills the inside unless transparent, and hands the text to one of three
 * painters; each draws a list of offset, coloured copies, bottom first, to get shadow and 3D
 * effects. The painted colour is FTextColor, which the font, hovering and blinking all feed, so
 * FFontColor keeps the colour to return to when a blink ends.
 */
#include "qv8/widgets/panels/PbLabel.h"

#include <cmath>
#include <numbers>

#include "qv8/platform/Rounding.h"
#include "qv8/platform/Text.h"

namespace qv8 {
namespace {

constexpr double kPi = std::numbers::pi;

// Any angle, negative ones too, as 0..359 degrees.
int NormalisedAngle(int value) { return ((value % 360) + 360) % 360; }

// Moves or grows the sides in sides by amount: a positive amount moves the
// edges in.
TRect ShrinkSides(TRect rect, TSides sides, int amount) {
    if (sides.Contains(TSide::sdLeft)) rect.Left += amount;
    if (sides.Contains(TSide::sdTop)) rect.Top += amount;
    if (sides.Contains(TSide::sdRight)) rect.Right -= amount;
    if (sides.Contains(TSide::sdBottom)) rect.Bottom -= amount;
    return rect;
}

// Grows a size held as a rect at the origin. Left and top amounts go to Right and Bottom too,
// because the origin must stay at 0,0: with all four sides and an amount of 2, a 50 x 10 size
// becomes 54 x 14.
void GrowSize(TRect& size, TSides sides, int amount) {
    if (sides.Contains(TSide::sdLeft)) size.Right += amount;
    if (sides.Contains(TSide::sdRight)) size.Right += amount;
    if (sides.Contains(TSide::sdTop)) size.Bottom += amount;
    if (sides.Contains(TSide::sdBottom)) size.Bottom += amount;
}

}  // namespace

std::vector<TTextCopy> TextCopies(const TTextCopyStyle& style) {
    // A disabled text is one grey copy at its plain place: style, shadow and MainOffset are all
    // left out.
    if (!style.Enabled) return {{0, 0, clGrayText}};
    std::vector<TTextCopy> copies;
    const bool raised = style.Style == TTextStyle::tsRaised;
    const bool recessed = style.Style == TTextStyle::tsRecessed;
    if (raised || recessed) {
        // Light comes from the upper left, so a raised text has its highlight at -1,-1 and its
        // shadow at 1,1, and a recessed one has the two swapped.
        const TColor lower = raised ? style.ShadowColor : style.HighlightColor;
        const TColor upper = raised ? style.HighlightColor : style.ShadowColor;
        // The light style keeps just the highlight copy: for a recessed text that is the lower
        // one, added here, and for a raised text the upper one, added by the next line.
        if (recessed || !style.LightTextStyle) copies.push_back({1, 1, lower});
        if (raised || !style.LightTextStyle) copies.push_back({-1, -1, upper});
    }
    if (style.Style == TTextStyle::tsShadow)
        copies.push_back({style.ShadowOffset, style.ShadowOffset, style.ShadowColor});
    // The main text goes last so that it covers the other copies; CurvedTextCopies also relies on
    // finding it at the back. With both offsets at 2 the shadow lies at 2,2 and the text at -2,-2,
    // which centres the pair on the anchor.
    copies.push_back({-style.MainOffset, -style.MainOffset, style.TextColor});
    return copies;
}

std::vector<TTextCopy> CurvedTextCopies(const TTextCopyStyle& style) {
    TTextCopyStyle enabled = style;
    // Enabled is forced on so that TextCopies builds the 3D and shadow copies instead of its
    // single grey one.
    enabled.Enabled = true;
    std::vector<TTextCopy> copies = TextCopies(enabled);
    if (style.Enabled) return copies;
    // For a disabled label the main copy gives way to two: a highlight at 1,1 and the shadow
    // colour over it at 0,0. The list has at least one entry here, since TextCopies adds the main
    // text in every case.
    copies.back() = {1, 1, clBtnHighlight};
    copies.push_back({0, 0, clBtnShadow});
    return copies;
}

// Finds the point and alignment for drawing a turned text. The four right angles follow the
// label's alignment; any other angle centres the text. Expects an angle in 0..359, as SetAngle
// stores it: 360 or -90 would miss its case and land in the default branch.
TRotatedTextAnchor RotatedTextAnchor(const TRotatedTextMetrics& m, int angle) {
    // Theta points a quarter turn on from the writing direction. The baseline is set a quarter
    // line below the centre as the turned text sees it: with a line height of 16, the anchor is 4
    // right of CenterX at 90 degrees and 4 left of it at 270.
    const double theta = angle * kPi / 180 + kPi / 2;
    const double quarterLine = m.LineHeight * 0.25;
    const int e = m.ShadowShift;
    const int cellHeight = m.LineHeight + e;
    const int extent = m.TextWidth + e;
    const bool centred = (m.Flags & DT_CENTER) != 0;
    const bool right = (m.Flags & DT_RIGHT) != 0;
    const TRect& t = m.TextRect;
    const int baselineX = m.CenterX - Round(std::cos(theta) * quarterLine);
    switch (angle) {
        case 0: {
            const int y = m.CenterY - Div(cellHeight, 2);
            if (centred) return {m.CenterX, y, TA_CENTER | TA_TOP};
            return {right ? t.Right - m.TextWidth - 2 * e : t.Left + e, y, TA_LEFT | TA_TOP};
        }
        case 90: {
            // At 90 degrees the text runs upwards from its anchor, so left-aligned text starts at
            // the bottom edge and right-aligned text starts far enough down to end near the top.
            int y = t.Bottom - e;
            if (centred) y = t.Bottom - Div(t.Bottom - extent, 2);
            else if (right) y = t.Top + extent + e;
            return {baselineX, y, TA_LEFT | TA_BASELINE};
        }
        case 180: {
            // Upside-down text runs leftwards from its anchor, so left-aligned text starts at the
            // right edge. Its baseline lies above the centre for the same reason.
            int x = t.Right - e;
            if (centred) x = t.Right - Div(t.Right - extent, 2);
            else if (right) x = t.Left + extent;
            return {x, m.CenterY - Div(cellHeight, 4), TA_LEFT | TA_BASELINE};
        }
        case 270: {
            int y = t.Top + e;
            if (centred) y = Div(t.Bottom - extent, 2);
            else if (right) y = t.Bottom - extent - e;
            return {baselineX, y, TA_LEFT | TA_BASELINE};
        }
        default:
            // At 45 degrees with a line height of 16, cosine and sine of 135 degrees give about
            // -0.71 and 0.71, so the anchor moves 3 right and 3 down from the centre.
            return {baselineX, m.CenterY + Round(std::sin(theta) * quarterLine), TA_CENTER | TA_BASELINE};
    }
}

// ---- TPbLabel ----

TPbLabel::TPbLabel(QWidget* parent) : TCustomLabel(parent) { AddBlinkingControl(this); }

// Takes the label out of both lists that notify it, so that neither calls a destroyed label.
// FFrameController is a QPointer and reads as null if the controller went first.
TPbLabel::~TPbLabel() {
    if (FFrameController) FFrameController->RemoveControl(this);
    RemoveBlinkingControl(this);
}

void TPbLabel::Loaded() {
    TCustomLabel::Loaded();
    if (FAngle != 0 && FRotation == TRotation::roNone) FRotation = TRotation::roFlat;
    // SetAngle and SetRotation leave the font alone while loading, and FontChanged returns early,
    // so both jobs are made up for here. The font is settled before its colour is taken.
    if (FRotation != TRotation::roNone) EnsureRotatableFont();
    TakeFontColor();
}

bool TPbLabel::ReadObsoleteProperty(const QString& name, const QVariant&) {
    // Older versions stored the sides of the frame under this name; the
    // value no longer means anything.
    return name.compare(QLatin1String("FrameSides"), Qt::CaseInsensitive) == 0;
}

void TPbLabel::UpdateFromFrameController() {
    // With no controller, or with its frame hidden, the label keeps the values it has.
    if (!FFrameController || !FFrameController->FrameVisible()) return;
    const TPbFrameController& controller = *FFrameController;
    const auto has = [this](TPbFrameControllerProperty index) {
        return HasNotification(FFrameControllerNotifications, index);
    };
    if (has(fcpFrameStyle)) FBorderOuter = controller.FrameStyle();
    if (has(fcpFrameSides)) FBorderSides = controller.FrameSides();
    if (has(fcpFrameColor)) {
        FFlatColor = controller.FrameColor();
        FFlatColorAdjustment = 0;
    }
    if (has(fcpColor)) SetColor(controller.Color());
    if (has(fcpParentColor)) SetParentColor(controller.ParentColor());
    // Comes after both SetColor and SetParentColor because it reads Color() back: the bevel
    // colours must derive from the colour finally in effect.
    if (has(fcpColor)) {
        FBorderHighlight = LighterColor(Color(), 100);
        FBorderShadow = DarkerColor(Color(), 50);
    }
    update();
}

void TPbLabel::SetBlinkState(bool on) {
    // Records the label's own phase, which is the reverse of the list's: BlinkStateChanged passes
    // true for the list's bsOff. FFontColor is left alone, so the off phase can bring the font's
    // colour back.
    FBlinkState = on ? TBlinkState::bsOn : TBlinkState::bsOff;
    FTextColor = on ? FBlinkColor : FFontColor;
    // Paints at once instead of queueing an update, so the colour change shows in step with the
    // blink.
    repaint();
}

void TPbLabel::BlinkStateChanged(TBlinkState listState) {
    // The list's bsOff phase is the one that shows the blink colour.
    if (FBlinking) SetBlinkState(listState != TBlinkState::bsOn);
}

// Thickness of one frame on one side, in pixels. BevelWidth counts only for fsStatus and fsPopup;
// other styles have a fixed thickness.
int TPbLabel::FrameWidth(TFrameStyleEx style) const {
    switch (style) {
        case TFrameStyleEx::fsNone: return 0;
        case TFrameStyleEx::fsFlat: return 1;
        case TFrameStyleEx::fsStatus:
        case TFrameStyleEx::fsPopup: return FBevelWidth;
        default: return 2;
    }
}

// The border band comes off all four sides, the two frames only off those in FBorderSides. With a
// band of 3, an outer frame of 2, an inner one of 1 and only the left side set, the left edge
// moves in by 6 and the others by 3.
void TPbLabel::AdjustRectForFrames(TRect& rect, bool includeBorderWidth) const {
    if (includeBorderWidth) rect = rect.Inflated(-FBorderWidth, -FBorderWidth);
    rect = ShrinkSides(rect, FBorderSides, FrameWidth(FBorderOuter));
    rect = ShrinkSides(rect, FBorderSides, FrameWidth(FBorderInner));
}

void TPbLabel::GrowRectForFrames(TRect& size) const {
    GrowSize(size, FBorderSides, FrameWidth(FBorderOuter));
    GrowSize(size, FBorderSides, FBorderWidth);
    size.Right += 2 * FTextMargin;
    size.Bottom += 2 * FTextMargin;
    GrowSize(size, FBorderSides, FrameWidth(FBorderInner));
    const bool shadow = FTextStyle == TTextStyle::tsShadow;
    if (FRotation == TRotation::roNone && shadow) {
        size.Right += FShadowDepth;
        size.Bottom += FShadowDepth;
    }
    // Straight and curved text and half turns keep the size as it stands; only a flat text at
    // another angle needs the turned box below.
    if (FRotation != TRotation::roFlat || FAngle == 0 || FAngle == 180) return;
    if (shadow) {
        size.Right += Div(FShadowDepth, 2);
        size.Bottom += Div(FShadowDepth, 2);
    }
    // The box of the turned text: in each quarter of the turn the sides
    // take the cosine and sine of the angle as they stand, not of the angle
    // within its quarter (a label at 100 degrees stands like one at 80).
    const double width = size.Right;
    // Both measures are copied first, since each new side is computed from the old width and the
    // old height.
    const double height = size.Bottom;
    const double phi = FAngle * kPi / 180;
    const double cosine = std::abs(std::cos(phi));
    const double sine = std::abs(std::sin(phi));
    // A 100 x 20 text becomes 20 x 100 at 90 degrees and 85 x 85 at 45.
    size.Right = Round(width * cosine + height * sine);
    size.Bottom = Round(width * sine + height * cosine);
}

void TPbLabel::AdjustBounds() {
    // While loading, later properties can still change the size, so no bounds are set from a
    // half-read label.
    if (!AutoSize() || IsLoading()) return;
    // The text is measured within the label's present inner width, which is what a word-wrapped
    // caption breaks against. The frames are taken off before measuring and added back by
    // GrowRectForFrames.
    TRect area = Rect(0, 0, width(), height());
    AdjustRectForFrames(area, true);
    area = area.Offset(-area.Left, -area.Top);
    TRect size = CalcTextRect(area, DT_EXPANDTABS | WordWrapTextFlags(WordWrap()) | CondenseFlags());
    size = size.Offset(-size.Left, -size.Top);
    GrowRectForFrames(size);
    int left = x();
    // Keeps the right edge in place: a label at x 50 that shrinks from 100 to 80 wide moves to x
    // 70, and its right edge stays at 150.
    if (Alignment() == TAlignment::taRightJustify) left += width() - size.Right;
    setGeometry(left, y(), size.Right, size.Bottom);
}

// ---- Painting ----

TFrameLayers TPbLabel::FrameLayers() const {
    TFrameLayers layers;
    layers.BorderOuter = FBorderOuter;
    layers.BorderInner = FBorderInner;
    layers.BorderWidth = FBorderWidth;
    layers.BorderSides = FBorderSides;
    layers.BevelWidth = FBevelWidth;
    layers.BorderColor = FBorderColor;
    layers.BorderHighlight = FBorderHighlight;
    layers.BorderShadow = FBorderShadow;
    layers.FlatColor = FFlatColor;
    layers.FlatColorAdjustment = FFlatColorAdjustment;
    layers.Color = Color();
    // The label's own colour stands in when there is no parent, or when the parent has no Color
    // property that converts to TColor.
    layers.ParentColor = Color();
    if (parentWidget() != nullptr) {
        const QVariant parentColor = parentWidget()->property("Color");
        if (parentColor.isValid() && parentColor.canConvert<TColor>()) layers.ParentColor = parentColor.value<TColor>();
    }
    layers.Transparent = Transparent();
    return layers;
}

void TPbLabel::Paint(TCanvas& canvas) {
    TRect inner = DrawFrameLayers(canvas, Rect(0, 0, width(), height()), FrameLayers());
    if (!Transparent()) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(inner);
    }
    // The text copies overlap, so text must be drawn without a background that would cover the
    // copies beneath.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    switch (FRotation) {
        case TRotation::roNone: PaintStraightText(canvas); break;
        case TRotation::roFlat: PaintRotatedText(canvas); break;
        case TRotation::roCurve: PaintCurvedText(canvas); break;
    }
}

// Leaves out the condensing flags, which callers add where they apply; turned text takes only the
// alignment bits from here.
unsigned TPbLabel::TextFlags() const {
    return AlignmentTextFlags(Alignment()) | DT_EXPANDTABS | WordWrapTextFlags(WordWrap()) | PrefixFlags();
}

unsigned TPbLabel::CondenseFlags() const {
    switch (FCondenseCaption) {
        case TPbCondenseCaption::ccNone: return 0;
        case TPbCondenseCaption::ccAtEnd: return DT_END_ELLIPSIS;
        case TPbCondenseCaption::ccWithinPath: return DT_PATH_ELLIPSIS;
    }
    return 0;
}

TRect TPbLabel::TextRect() const {
    TRect rect = Rect(0, 0, width(), height());
    AdjustRectForFrames(rect, true);
    return rect.Inflated(-FTextMargin, -FTextMargin);
}

// The centre of the arc for curved text. Edges are inset by the border width alone, not by the
// frames.
QPoint TPbLabel::CenterOf(TCenterPoint point) const {
    const int b = FBorderWidth;
    const int w = width();
    const int h = height();
    switch (point) {
        case TCenterPoint::cpUpperLeft: return {b, b};
        case TCenterPoint::cpUpperCenter: return {Div(w, 2), b};
        case TCenterPoint::cpUpperRight: return {w - b, b};
        case TCenterPoint::cpLeftCenter: return {b, Div(h, 2)};
        case TCenterPoint::cpCenter: return {Div(w, 2), Div(h, 2)};
        case TCenterPoint::cpRightCenter: return {w - b, Div(h, 2)};
        case TCenterPoint::cpLowerLeft: return {b, h - b};
        case TCenterPoint::cpLowerCenter: return {Div(w, 2), h - b};
        case TCenterPoint::cpLowerRight: return {w - b, h - b};
    }
    return {Div(w, 2), Div(h, 2)};
}

// Places the text vertically by measuring it and moving the whole rect down. In a rect 40 high, a
// text 16 high moves by 12 when centred and by 24 at the bottom; a text taller than the rect gives
// a negative shift.
TRect TPbLabel::LayoutRect(TRect rect, unsigned flags) const {
    if (Layout() != TLabelLayout::tlTop) {
        const int textHeight = CalcTextRect(rect, flags | CondenseFlags()).Height();
        int shift = rect.Height() - textHeight;
        if (Layout() == TLabelLayout::tlCenter) shift = Div(shift, 2);
        rect = rect.Offset(0, shift);
    }
    // The shadow falls right of and below the text, so text aligned to the right or bottom edge
    // backs off by the depth to leave it room.
    if (FTextStyle == TTextStyle::tsShadow) {
        if ((flags & DT_RIGHT) != 0) rect = rect.Offset(-FShadowDepth, 0);
        if (Layout() == TLabelLayout::tlBottom) rect = rect.Offset(0, -FShadowDepth);
    }
    return rect;
}

TTextCopyStyle TPbLabel::CopyStyle(int shadowOffset, int mainOffset) const {
    TTextCopyStyle style;
    style.Style = FTextStyle;
    style.Enabled = isEnabled();
    style.LightTextStyle = FLightTextStyle;
    style.HighlightColor = FHighlightColor;
    style.ShadowColor = FShadowColor;
    style.ShadowOffset = shadowOffset;
    style.MainOffset = mainOffset;
    style.TextColor = FTextColor;
    return style;
}

void TPbLabel::PaintStraightText(TCanvas& canvas) const {
    const unsigned flags = TextFlags();
    const TRect rect = LayoutRect(TextRect(), flags);
    const QString text = GetLabelText();
    canvas.Font() = Font();
    for (const TTextCopy& copy : TextCopies(CopyStyle(FShadowDepth, 0))) {
        canvas.Font().SetColor(copy.Color);
        // A fresh rect for each copy, so nothing done to it while drawing carries over to the next
        // copy.
        TRect target = rect.Offset(copy.DX, copy.DY);
        DrawTextOnCanvas(canvas, text, target, flags | CondenseFlags());
    }
}

void TPbLabel::PaintRotatedText(TCanvas& canvas) const {
    const QString text = GetLabelText();
    TRotatedTextMetrics metrics;
    metrics.TextRect = TextRect();
    metrics.CenterX = Div(width(), 2);
    metrics.CenterY = Div(height(), 2);
    canvas.Font() = Font();
    // Line height and width are measured with the upright font, before the turned one replaces it
    // below. The fixed sample text keeps the height independent of the caption.
    metrics.LineHeight = canvas.TextHeight(QStringLiteral("Pp"));
    metrics.TextWidth = canvas.TextWidth(text);
    // The depth is split between shadow and text: a depth of 4 gives a shift of 2, the shadow
    // going to +2 and the text to -2. Other styles get 0, so their main text stays on the anchor.
    metrics.ShadowShift = FTextStyle == TTextStyle::tsShadow ? Div(FShadowDepth, 2) : 0;
    metrics.Flags = TextFlags();
    const TRotatedTextAnchor anchor = RotatedTextAnchor(metrics, FAngle);
    canvas.SetTextAlign(anchor.TextAlign);
    canvas.Font() = CreateRotatedFont(Font(), FAngle);
    const int e = metrics.ShadowShift;
    for (const TTextCopy& copy : TextCopies(CopyStyle(e, e))) {
        canvas.Font().SetColor(copy.Color);
        canvas.TextRect(metrics.TextRect, anchor.X + copy.DX, anchor.Y + copy.DY, text);
    }
}

// Writes each character upright to an arc around CenterOf. A centre on an edge or in the middle
// halves the radius in the directions where the arc reaches both ways; a corner uses the full
// width and height. At 200 x 100 with a border of 5, cpCenter gives radii 90 and 40, a corner 190
// and 90.
void TPbLabel::PaintCurvedText(TCanvas& canvas) const {
    const QPoint center = CenterOf(FCenterPoint);
    const int a = 2 * FBorderWidth;
    const int w = width();
    const int h = height();
    int rx = w - a;
    int ry = h - a;
    switch (FCenterPoint) {
        case TCenterPoint::cpUpperCenter:
        case TCenterPoint::cpLowerCenter: rx = Div(w, 2) - a; break;
        case TCenterPoint::cpLeftCenter:
        case TCenterPoint::cpRightCenter: ry = Div(h, 2) - a; break;
        case TCenterPoint::cpCenter:
            rx = Div(w, 2) - a;
            ry = Div(h, 2) - a;
            break;
        default: break;
    }
    // No arc to write along: the angular step divides by the radius.
    if (rx <= 0 || ry <= 0) return;

    canvas.Font() = Font();
    canvas.SetTextAlign(TA_BASELINE | TA_CENTER);
    const int lineHeight = canvas.TextHeight(QStringLiteral("Yy"));
    // Every character advances by the same angle, in radians, whatever its own width: with a "w"
    // 10 wide and a horizontal radius of 100 that is 0.12, or about 7 degrees.
    const double step = (canvas.TextWidth(QStringLiteral("w")) + 2) / static_cast<double>(rx);
    const std::vector<TTextCopy> copies = CurvedTextCopies(CopyStyle(FShadowDepth, 0));
    double theta = FAngle * kPi / 180;
    for (const QChar character : GetLabelText()) {
        // Theta 0 lies straight above the centre and 90 degrees to its left. Theta falls with each
        // character, so the text runs clockwise.
        const int x = center.x() - Round((rx - lineHeight) * std::sin(theta));
        const int y = center.y() - Round((ry - lineHeight) * std::cos(theta));
        // Font orientation is in tenths of a degree, hence 1800 for half a turn.
        canvas.Font().SetOrientation(Round(theta * 1800 / kPi));
        for (const TTextCopy& copy : copies) {
            canvas.Font().SetColor(copy.Color);
            canvas.TextOut(x + copy.DX, y + copy.DY, QString(character));
        }
        theta -= step;
    }
}

// ---- Notifications ----

void TPbLabel::TakeFontColor() {
    // Sets both colours, so it also ends any blink colour being shown; FontChanged therefore skips
    // it while the label blinks.
    FFontColor = Font().Color();
    FTextColor = FFontColor;
}

void TPbLabel::EnsureRotatableFont() {
    if (IsTrueTypeFont(Font())) return;
    // Only the face name changes; size, style and colour come along in the copy.
    TFont font = Font();
    font.SetName(QStringLiteral("Verdana"));
    SetFont(font);
}

void TPbLabel::FontChanged() {
    TCustomLabel::FontChanged();
    if (IsLoading()) return;
    if (!FBlinking) TakeFontColor();
    // A font that cannot be turned wins over the angle when it is set later, whereas SetAngle and
    // SetRotation replace the font instead.
    if (FAngle != 0 && !IsTrueTypeFont(Font())) SetAngle(0);
}

void TPbLabel::MouseEnter() {
    // The hover colour is put into the font itself, so the font's own colour is saved first for
    // RestoreFlyBySavedColor.
    if (!FFlyByEnabled) return;
    FFlyBySavedColor = Font().Color();
    FFlyByShown = true;
    TFont font = Font();
    font.SetColor(FFlyByColor);
    SetFont(font);
}

void TPbLabel::MouseLeave() {
    if (FFlyByEnabled) RestoreFlyBySavedColor();
}

void TPbLabel::RestoreFlyBySavedColor() {
    // Without this check, switching hovering off on a label the mouse never entered would
    // overwrite the font colour with the unset saved one.
    if (!FFlyByShown) return;
    FFlyByShown = false;
    TFont font = Font();
    font.SetColor(FFlyBySavedColor);
    SetFont(font);
}

// ---- Property setters ----

// Frames, margin, text style, shadow depth and turn decide how much the
// label draws: an auto-sized label takes its new size at once.
void TPbLabel::DrawnSizeChanged() {
    // Does nothing for a label that is not auto-sized or is still loading, so the repaint is
    // requested separately.
    AdjustBounds();
    update();
}

void TPbLabel::SetAngle(int value) {
    if (value == FAngle) return;
    // Stored as 0..359: -90 becomes 270 and 450 becomes 90. A full turn of 360 ends as 0.
    FAngle = NormalisedAngle(value);
    if (!IsLoading() && FAngle != 0) EnsureRotatableFont();
    // An angle needs a turning mode, so a straight label becomes flat. Going back to 0 leaves the
    // mode as it is.
    if (FAngle != 0 && FRotation == TRotation::roNone) FRotation = TRotation::roFlat;
    DrawnSizeChanged();
}

// Turning straight or flat resets the angle to 0, so an angle meant for flat text has to be set
// after the mode. Switching to a curve keeps the angle, which is where the arc starts.
void TPbLabel::SetRotation(TRotation value) {
    if (value == FRotation) return;
    if (!IsLoading() && value != TRotation::roNone) EnsureRotatableFont();
    FRotation = value;
    if (value == TRotation::roNone) SetAngle(0);
    if (value == TRotation::roFlat) {
        SetAngle(0);
        SetCenterPoint(TCenterPoint::cpCenter);
    }
    DrawnSizeChanged();
}

void TPbLabel::SetBlinking(bool value) {
    if (value == FBlinking) return;
    FBlinking = value;
    // Switching on changes nothing yet: the next phase from the blink list does. Switching off
    // must restore the font colour here, since BlinkStateChanged then ignores the list.
    if (value) return;
    FBlinkState = TBlinkState::bsOff;
    FTextColor = FFontColor;
    update();
}

void TPbLabel::SetBlinkColor(TColor value) {
    if (value == FBlinkColor) return;
    // FTextColor is not touched, so the new colour appears the next time SetBlinkState turns it
    // on.
    FBlinkColor = value;
    update();
}

std::uint16_t TPbLabel::BlinkIntervalOff() const { return BlinkingControlsList()->IntervalOff(); }

void TPbLabel::SetBlinkIntervalOff(std::uint16_t value) { BlinkingControlsList()->SetIntervalOff(value); }

std::uint16_t TPbLabel::BlinkIntervalOn() const { return BlinkingControlsList()->IntervalOn(); }

void TPbLabel::SetBlinkIntervalOn(std::uint16_t value) { BlinkingControlsList()->SetIntervalOn(value); }

namespace {

// Stores value; true when it changed.
template <typename T>
bool Store(T& field, T value) {
    // A false result lets the setters return before any layout or repaint.
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void TPbLabel::SetBevelWidth(int value) {
    if (!Store(FBevelWidth, value)) return;
    DrawnSizeChanged();
}

void TPbLabel::SetBorderColor(TColor value) {
    // Colours have no part in the label's size, so a repaint is enough here and in the other
    // colour setters.
    if (Store(FBorderColor, value)) update();
}

void TPbLabel::SetBorderInner(TFrameStyleEx value) {
    if (!Store(FBorderInner, value)) return;
    DrawnSizeChanged();
}

void TPbLabel::SetBorderOuter(TFrameStyleEx value) {
    if (!Store(FBorderOuter, value)) return;
    DrawnSizeChanged();
}

void TPbLabel::SetBorderSides(TSides value) {
    if (!Store(FBorderSides, value)) return;
    DrawnSizeChanged();
}

void TPbLabel::SetBorderHighlight(TColor value) {
    if (Store(FBorderHighlight, value)) update();
}

void TPbLabel::SetBorderShadow(TColor value) {
    if (Store(FBorderShadow, value)) update();
}

void TPbLabel::SetBorderWidth(int value) {
    if (!Store(FBorderWidth, value)) return;
    DrawnSizeChanged();
}

void TPbLabel::SetCondenseCaption(TPbCondenseCaption value) {
    if (!Store(FCondenseCaption, value)) return;
    // A condensed caption fits the label's width, so the width must not
    // follow the caption.
    if (value != TPbCondenseCaption::ccNone) SetAutoSize(false);
    update();
}

void TPbLabel::SetFlatColor(TColor value) {
    if (Store(FFlatColor, value)) update();
}

void TPbLabel::SetFlatColorAdjustment(int value) {
    if (Store(FFlatColorAdjustment, value)) update();
}

void TPbLabel::SetFrameController(TPbFrameController* value) {
    if (value == FFrameController) return;
    // Leaves the old controller before the pointer is replaced; otherwise it would go on notifying
    // a label that no longer refers to it. Passing null only detaches, and the label keeps the
    // frame values it last took.
    if (FFrameController) FFrameController->RemoveControl(this);
    FFrameController = value;
    if (value != nullptr) value->AddControl(this);
}

void TPbLabel::SetCenterPoint(TCenterPoint value) {
    // Only the curved painter reads the centre, and no size is computed from it, so the bounds
    // stay.
    if (Store(FCenterPoint, value)) update();
}

void TPbLabel::SetFlyByColor(TColor value) {
    if (Store(FFlyByColor, value)) update();
}

void TPbLabel::SetFlyByEnabled(bool value) {
    if (!Store(FFlyByEnabled, value)) return;
    // Switching off in mid-hover has to restore the colour here, because MouseLeave does nothing
    // once the flag is false.
    if (!value) RestoreFlyBySavedColor();
    update();
}

void TPbLabel::SetLightTextStyle(bool value) {
    if (Store(FLightTextStyle, value)) update();
}

void TPbLabel::SetTextMargin(int value) {
    if (Store(FTextMargin, value)) DrawnSizeChanged();
}

void TPbLabel::SetTextStyle(TTextStyle value) {
    // The style affects the size because only tsShadow makes GrowRectForFrames add room for the
    // shadow.
    if (Store(FTextStyle, value)) DrawnSizeChanged();
}

void TPbLabel::SetHighlightColor(TColor value) {
    if (Store(FHighlightColor, value)) update();
}

void TPbLabel::SetShadowColor(TColor value) {
    if (Store(FShadowColor, value)) update();
}

void TPbLabel::SetShadowDepth(int value) {
    if (Store(FShadowDepth, value)) DrawnSizeChanged();
}

}  // namespace qv8

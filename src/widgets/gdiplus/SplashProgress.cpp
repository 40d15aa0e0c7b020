/*
 * Paints a progress bar with shaded gradients and an optional value text, and runs the widget that
 * shows it. The widget owns a description object and copies its settings across whenever that
 * object reports a change. A position given to the widget becomes a target, approached tick by
 * tick while the progress animation is on and taken at once while it is off. Painting, text
 * placement and glow share one calculation of the filled rectangle, so they agree on where the
 * fill ends. Bounds must be set before the position, which is clamped to the range in force at
 * that moment.
 */
#include "qv8/widgets/gdiplus/SplashProgress.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "qv8/platform/EventGuard.h"
#include "qv8/platform/SafeFormat.h"

namespace qv8::gdiplus {

namespace {

constexpr int kShadeWidth = 10;

// Fills band with a two-colour gradient. The brush rectangle is one unit larger on each side than
// the band, because a GDI+ gradient repeats outside its rectangle and the repeat could show as a
// line at the edge. A band 10 wide thus gets a gradient 12 wide. Empty or negative bands are
// skipped, so callers may pass computed sizes unchecked.
void GradientBand(TGPGraphics& g, const TGPRectF& band, ARGB from, ARGB to, LinearGradientMode mode) {
    if (band.Width <= 0 || band.Height <= 0) return;
    const TGPLinearGradientBrush brush(TGPRectF{band.X - 1, band.Y - 1, band.Width + 2, band.Height + 2}, from, to,
                                       mode);
    g.FillRectangle(&brush, band);
}

// Darkens both ends: black at alpha 30 on the outer edge fades to nothing 10 units further in. The
// right strip swaps the two colours to mirror the left one.
void EdgeShading(TGPGraphics& g, const TGPRectF& r) {
    GradientBand(g, {r.X, r.Y, kShadeWidth, r.Height}, ComposeArgb(30, 0, 0, 0), ComposeArgb(0, 0, 0, 0),
                 LinearGradientModeHorizontal);
    GradientBand(g, {r.X + r.Width - kShadeWidth, r.Y, kShadeWidth, r.Height}, ComposeArgb(0, 0, 0, 0),
                 ComposeArgb(30, 0, 0, 0), LinearGradientModeHorizontal);
}

}  // namespace

TGDIPSplashProgress::TGDIPSplashProgress(QObject* parent)
    : QObject(parent), FBackGroundFill(std::make_unique<TGDIPFill>()), FProgressFill(std::make_unique<TGDIPFill>()) {
    // The fills and fonts can be edited directly through their accessors, so their own callbacks
    // are routed to NotifyChange; without this such edits would not reach the listener.
    FBackGroundFill->SetOnChange([this](QObject*) { NotifyChange(); });
    FProgressFill->SetOnChange([this](QObject*) { NotifyChange(); });
    FFont.SetOnChange([this] { NotifyChange(); });
    FProgressFont.SetOnChange([this] { NotifyChange(); });
}

// Copies the contents into the fill already owned, so pointers handed out by BackGroundFill() stay
// valid. Passing that same fill back is a no-op.
void TGDIPSplashProgress::SetBackGroundFill(const TGDIPFill* value) {
    if (value != FBackGroundFill.get()) FBackGroundFill->Assign(value);
}

void TGDIPSplashProgress::SetProgressFill(const TGDIPFill* value) {
    if (value != FProgressFill.get()) FProgressFill->Assign(value);
}

void TGDIPSplashProgress::SetMinimum(double value) {
    if (FMinimum == value) return;
    FMinimum = value;
    // The position is pulled along before the notification, so a listener sees a consistent pair:
    // raising the minimum from 0 to 20 with the position at 5 reports 20 for both.
    FPosition = std::max(FPosition, FMinimum);
    NotifyChange();
}

void TGDIPSplashProgress::SetMaximum(double value) {
    if (FMaximum == value) return;
    FMaximum = value;
    FPosition = std::min(FPosition, FMaximum);
    NotifyChange();
}

// Copies everything except OnChange, which stays with this object. A null source, one of another
// type, or the object itself is ignored without a notification.
void TGDIPSplashProgress::Assign(const QObject* source) {
    const auto* other = qobject_cast<const TGDIPSplashProgress*>(source);
    if (other == nullptr || other == this) return;
    // With the callback taken out, the changes to fills and fonts below stay silent and the
    // listener hears one notification at the end, once all fields fit together. It comes even when
    // nothing differed.
    const std::function<void(QObject*)> onChange = std::move(OnChange);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    OnChange = nullptr;
    FBackGroundFill->Assign(other->FBackGroundFill.get());
    FProgressFill->Assign(other->FProgressFill.get());
    FValueFormat = other->FValueFormat;
    FValueType = other->FValueType;
    FValuePositionTop = other->FValuePositionTop;
    FValuePositionLeft = other->FValuePositionLeft;
    FValuePosition = other->FValuePosition;
    FValueVisible = other->FValueVisible;
    FFont = other->FFont;
    FProgressFont = other->FProgressFont;
    FVisible = other->FVisible;
    FHeight = other->FHeight;
    FWidth = other->FWidth;
    FLeft = other->FLeft;
    FTop = other->FTop;
    FStep = other->FStep;
    FMinimum = other->FMinimum;
    FMaximum = other->FMaximum;
    FPosition = other->FPosition;
    FGlowAnimation = other->FGlowAnimation;
    FProgressAnimation = other->FProgressAnimation;
    OnChange = onChange;
    NotifyChange();
}

// The area within the background's border. One unit comes off the right and bottom to match the
// rectangle that Draw fills, then half the border width, rounded up, comes off each side. A 300 by
// 17 bar with a border of 1 goes from 0,0,299,16 to 1,1,298,15, which is 297 by 14.
TRect TGDIPSplashProgress::InsideRect(const TRect& r) const {
    TRect inside{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
    if (FBackGroundFill->BorderColor() != clNone) {
        const int width = FBackGroundFill->BorderWidth();
        const int shrink = width == 1 ? 1 : (width + 1) / 2;
        inside = inside.Inflated(-shrink, -shrink);
    }
    return inside;
}

TGPRectF TGDIPSplashProgress::GetInsideRectF(const TRect& r) const {
    const TRect inside = InsideRect(r);
    return {static_cast<float>(inside.Left), static_cast<float>(inside.Top), static_cast<float>(inside.Width()),
            static_cast<float>(inside.Height())};
}

// Scales the position into the width available inside. With 297 units, no progress border and a
// range of 0 to 100, position 50 gives 148.5. Positions outside the range give an empty or a full
// bar, and an empty or reversed range gives width 0 instead of a division by zero.
TGPRectF TGDIPSplashProgress::CalculateProgressRectangle(const TRect& r, double min, double max, double pos) const {
    const TRect inside = InsideRect(r);
    const bool border = FProgressFill->BorderColor() != clNone && FProgressFill->BorderWidth() != 0;
    // A progress border takes its width off the usable length and shifts the rectangle by half of
    // it, leaving room for a stroke centred on the edge. A border of 1 turns 297 into 296,
    // starting 0.5 further in.
    const double b = border ? FProgressFill->BorderWidth() : 0;
    const double full = inside.Width() - b;
    const double filled = max - min > 0 ? std::min(full, (pos - min) / (max - min) * full) : 0;
    const float w = static_cast<float>(std::max(0.0, filled));
    if (!border) return {static_cast<float>(inside.Left), static_cast<float>(inside.Top), w,
                         static_cast<float>(inside.Height())};
    return {static_cast<float>(inside.Left + b / 2), static_cast<float>(inside.Top + b / 2), w,
            static_cast<float>(inside.Bottom - b - inside.Top)};
}

// Paints from back to front: background, fill, edge shading, text, then the two highlights, which
// therefore lie over the text as well. Range and position are arguments, so a caller can paint an
// in-between position without changing the stored one.
void TGDIPSplashProgress::Draw(TGPGraphics& g, const TRect& r, double min, double max, double position) {
    FBackGroundFill->Fill(&g, TGPRectF{static_cast<float>(r.Left), static_cast<float>(r.Top),
                                       static_cast<float>(r.Width() - 1), static_cast<float>(r.Height() - 1)});
    const TGPRectF progress = CalculateProgressRectangle(r, min, max, position);
    FProgressFill->Fill(&g, progress);
    // The shading strips have a fixed width, so they would be painted even for an empty fill; the
    // test prevents that.
    if (progress.Width > 0) EdgeShading(g, progress);
    const TGPRectF inside = GetInsideRectF(r);
    EdgeShading(g, inside);
    if (FValueVisible) DrawValue(g, r, min, max, position);
    // The upper gloss covers 40 percent of the inside height and fades downward; the lower one
    // covers the last fifth and grows toward the bottom edge. For a height of 14 they are 5.6 and
    // 2.8 high.
    GradientBand(g, {inside.X, inside.Y, inside.Width, static_cast<float>(inside.Height / 2.5)},
                 ComposeArgb(180, 255, 255, 255), ComposeArgb(0, 255, 255, 255), LinearGradientModeVertical);
    GradientBand(g, {inside.X, inside.Y + inside.Height - inside.Height / 5, inside.Width, inside.Height / 5},
                 ComposeArgb(0, 255, 255, 255), ComposeArgb(255, 255, 255, 255), LinearGradientModeVertical);
}

QString TGDIPSplashProgress::ValueText(double min, double max, double position) const {
    // std::clamp requires its low bound not to exceed its high bound, so the two are sorted first
    // in case the range is reversed.
    position = std::clamp(position, std::min(min, max), std::max(min, max));
    double value = position;
    // In a range of 50 to 150, position 75 gives 25 as a percentage and 75 as an absolute value.
    // When the range is empty or reversed there is no percentage to compute, and max is used
    // instead.
    if (FValueType == vtPercentage) value = max > min ? (position - min) / (max - min) * 100 : max;
    return SafeFormat(FValueFormat, value);
}

// Measures the text, places it according to FValuePosition, then picks one font for the whole of
// it. The size comes from FFont even if FProgressFont draws the text, so fonts of different sizes
// shift it off its place.
void TGDIPSplashProgress::DrawValue(TGPGraphics& g, const TRect& r, double min, double max, double position) {
    const QString text = ValueText(min, max, position);
    const TGPRectF inside = GetInsideRectF(r);
    const TGPRectF progress = CalculateProgressRectangle(r, min, max, position);
    const std::unique_ptr<TGPFont> measureFont = TGPGraphics::MakeFont(FFont);
    TGPRectF size;
    g.MeasureString(text, -1, measureFont.get(), inside, nullptr, size);
    const float tw = size.Width;
    const float th = size.Height;
    float y = static_cast<float>(r.Top) + (inside.Height - th) / 2;
    float x = inside.X;
    switch (FValuePosition) {
    // The two positions tied to the fill start at the inside's left edge while the fill is
    // narrower than the text, so a short fill does not push the text out on the left.
    case vpProgressCenter: x = progress.Width >= tw ? inside.X + (progress.Width - tw) / 2 : inside.X; break;
    case vpProgressRight: x = progress.Width >= tw ? inside.X + progress.Width - tw : inside.X; break;
    case vpCenter: x = static_cast<float>(r.Left) + (inside.Width - tw) / 2; break;
    case vpLeft: x = inside.X; break;
    case vpRight: x = static_cast<float>(r.Left) + inside.Width - tw; break;
    case vpCustom:
        // The custom offsets count from the outer rectangle, not from the area within the border,
        // and replace the vertical centring too.
        x = static_cast<float>(r.Left + FValuePositionLeft);
        y = static_cast<float>(r.Top + FValuePositionTop);
        break;
    }
    // The text takes the progress font once the fill reaches past its middle. Centred text 30 wide
    // in an inside of 297 has its middle at 148.5; a fill starting at 1 ends at 149.5 for 50
    // percent and at about 146.5 for 49 percent, so the font changes between them.
    const TFont& font = progress.X + progress.Width > x + tw / 2 ? FProgressFont : FFont;
    const std::unique_ptr<TGPFont> gpFont = TGPGraphics::MakeFont(font);
    const TGPSolidBrush brush(OpaqueArgbFromColor(font.Color()));
    g.DrawString(text, -1, gpFont.get(), TGPPointF{x, y}, &brush);
}

// From 0 toward 10 with step 4 the values are 4, 8 and 10, each answered with true; the next call
// finds the target reached and answers false. The move is cut short at the target, so it cannot
// overshoot. The tolerance must be positive, since with 0 the arrival test never succeeds.
bool StepTowards(double& value, double target, double tolerance, double step) {
    if (value > target - tolerance && value < target + tolerance) {
        value = target;
        return false;
    }
    const double move = std::max(step, tolerance);
    value = value < target ? std::min(target, value + move) : std::max(target, value - move);
    return true;
}

TGpSplashProgressBar::TGpSplashProgressBar(QWidget* parent)
    : TGuardedEvents(parent), FAppearance(std::make_unique<TGDIPSplashProgress>()) {
    resize(150, 17);
    // From the first notification on, the description decides geometry and visibility too,
    // replacing the size set above.
    FAppearance->OnChange = [this](QObject*) { ApplyAppearance(); };
    FAnimationTimer.setInterval(10);
    connect(&FAnimationTimer, &QTimer::timeout, this, Guarded(this, [this] { AnimationTick(); }));
}

TGpSplashProgressBar::~TGpSplashProgressBar() = default;

void TGpSplashProgressBar::FirePositionChanged() {
    if (OnPositionChanged) OnPositionChanged(this, FPosition);
}

// The timer runs only while there is something to animate.
void TGpSplashProgressBar::UpdateTimer() {
    // The exact comparison works because AnimationTick assigns the target itself on arrival. A
    // glow keeps the timer running at rest for as long as the bar stands above its minimum.
    const bool needed =
        (ProgressAnimating() && FPositionTemp != FPositionTo) || (GlowAnimating() && FPosition > FMinimum);
    // Starting a running QTimer begins its interval anew, so frequent position changes would keep
    // delaying the tick without the check.
    if (needed && !FAnimationTimer.isActive()) FAnimationTimer.start();
    if (!needed && FAnimationTimer.isActive()) FAnimationTimer.stop();
}

// With the animation on, this sets the target and leaves FPositionTemp where it is; the next tick
// carries on from there and overwrites FPosition with the value on the way. With it off, the
// position applies at once and OnPositionChanged fires even if the value is the same.
void TGpSplashProgressBar::SetPosition(double value) {
    // The upper bound is applied last, so it wins if the minimum exceeds the maximum.
    FPosition = std::min(FMaximum, std::max(value, FMinimum));
    FPositionTo = FPosition;
    if (!ProgressAnimating()) {
        FPositionTemp = FPosition;
        FirePositionChanged();
        update();
    }
    UpdateTimer();
}

void TGpSplashProgressBar::SetMaximum(double value) {
    if (FMaximum == value) return;
    FMaximum = value;
    // A position left beyond the new maximum gets the maximum as its target: it glides there when
    // animated and jumps otherwise. The jump does not fire OnPositionChanged. SetMinimum mirrors
    // this.
    if (FMaximum < FPosition) {
        FPositionTo = FMaximum;
        if (!ProgressAnimating()) FPosition = FPositionTemp = FMaximum;
    }
    UpdateTimer();
    update();
}

void TGpSplashProgressBar::SetMinimum(double value) {
    if (FMinimum == value) return;
    FMinimum = value;
    if (FMinimum > FPosition) {
        FPositionTo = FMinimum;
        if (!ProgressAnimating()) FPosition = FPositionTemp = FMinimum;
    }
    UpdateTimer();
    update();
}

void TGpSplashProgressBar::SetStep(double value) {
    if (FStep == value) return;
    FStep = value;
    update();
}

void TGpSplashProgressBar::SetGlowAnimation(bool value) {
    if (FGlowAnimation == value) return;
    FGlowAnimation = value;
    UpdateTimer();
    update();
}

void TGpSplashProgressBar::SetProgressAnimation(bool value) {
    if (FProgressAnimation != value) {
        FProgressAnimation = value;
        update();
    }
    // Switching the animation off ends a running approach by jumping to its target. This runs even
    // if it was off already, so OnPositionChanged fires then too.
    if (!FProgressAnimation) SetPosition(FPositionTo);
}

bool TGpSplashProgressBar::AnimationInProgress() const {
    // This limit is wider than the one in AnimationTick, so the answer turns false while the last
    // tiny steps still run.
    return ProgressAnimating() && std::abs(FPositionTemp - FPositionTo) >= 0.001;
}

// The bounds go in before the position, or the position would be clamped to the old range: 150 in
// a new range up to 200 would stop at an old maximum of 100. The animation flag follows the
// position, so the first position applied to a fresh bar appears at once and later ones glide.
void TGpSplashProgressBar::ApplyAppearance() {
    setGeometry(FAppearance->Left(), FAppearance->Top(), FAppearance->Width(), FAppearance->Height());
    setVisible(FAppearance->Visible());
    SetStep(FAppearance->Step());
    SetMinimum(FAppearance->Minimum());
    SetMaximum(FAppearance->Maximum());
    SetPosition(FAppearance->Position());
    SetGlowAnimation(FAppearance->GlowAnimation());
    SetProgressAnimation(FAppearance->ProgressAnimation());
    update();
}

void TGpSplashProgressBar::AnimationTick() {
    if (ProgressAnimating() && FPositionTemp != FPositionTo) {
        // Each tick covers a fifteenth of the remaining distance, so the approach slows down: from
        // 0 to 100 it goes to 6.67, then 12.89. The tolerance serves as the smallest step and lets
        // the approach end.
        const double step = std::abs(FPositionTo - FPositionTemp) / 15;
        if (StepTowards(FPositionTemp, FPositionTo, 0.000001, step)) {
            FPosition = FPositionTemp;
        } else {
            // Arrived: told once, not on every tick while resting.
            FPosition = FPositionTemp = FPositionTo;
        }
        FirePositionChanged();
        update();
    }
    if (FPosition > FMinimum && GlowAnimating()) {
        // The glow waits until the counter reaches 1500, which at 10 per tick is 150 ticks or
        // about 1.5 seconds, then moves 3 units per tick. Once past the end of the fill it goes
        // back to -60, out of sight on the left, and the wait starts again.
        if (FGlowCount >= 1500) FGlowPos += 3;
        const TGPRectF filled = FAppearance->CalculateProgressRectangle(FRect, FMinimum, FMaximum, FPosition);
        if (filled.Width >= FGlowPos) {
            FGlowCount += 10;
        } else {
            FGlowCount = 0;
            FGlowPos = -60;
        }
        update();
    }
    UpdateTimer();
}

void TGpSplashProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TGPGraphics g(painter);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    // Kept for AnimationTick, which measures the fill against the rectangle last painted.
    FRect = Rect(0, 0, width(), height());
    FAppearance->Draw(g, FRect, FMinimum, FMaximum, FPosition);
    if (!GlowAnimating() || FPosition <= 0) return;
    const TGPRectF filled = FAppearance->CalculateProgressRectangle(FRect, FMinimum, FMaximum, FPosition);
    const TGPRectF inside = FAppearance->GetInsideRectF(FRect);
    // The clip keeps the glow on the filled part. Its two halves, each 30 wide, meet at FGlowPos,
    // where the white is strongest.
    g.SetClip(filled);
    const float pos = static_cast<float>(FGlowPos);
    GradientBand(g, {pos - 30, inside.Y, 30, inside.Height}, ComposeArgb(0, 255, 255, 255),
                 ComposeArgb(120, 255, 255, 255), LinearGradientModeHorizontal);
    GradientBand(g, {pos, inside.Y, 30, inside.Height}, ComposeArgb(120, 255, 255, 255), ComposeArgb(0, 255, 255, 255),
                 LinearGradientModeHorizontal);
    g.ResetClip();
}

void TGpSplashProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void TGpSplashProgressBar::SetComponentStyle(TStylePreset style) {
    struct TColors {
        TColor Back, BackTo, BackBorder, Progress, ProgressTo, Mirror, MirrorTo, ProgressBorder;
    };
    // Indexed by the preset's value, so the rows must keep the order of the enumeration; the empty
    // row holds the place of tsCustom. The table is built on the first call, and its SystemColor
    // entries keep the value they had then.
    static const TColors kStyles[] = {
        {0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFCE1CB, 0xE0A57D, clNone, clNone, 0x962D00},        // Office2003Blue
        {0xE6D8D8, 0xE6D8D8, 0xC0C0C0, 0xECE2E1, 0xB39698, clNone, clNone, 0x947C7C},        // Office2003Silver
        {0xCFF0EA, 0xCFF0EA, 0xC0C0C0, 0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x588060},        // Office2003Olive
        {0xF2F2F2, 0xF2F2F2, 0xC0C0C0, 0xFFFFFF, 0xC9D1D5, clNone, clNone, 0x808080},        // Office2003Classic
        {0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFFEFE3, 0xFFDDC4, 0xFFD1AD, 0xFFDBC0, 0xFFD1AD},    // Office2007Luna
        {0x5C534C, 0x5C534C, 0xC0C0C0, 0xF9F8F8, 0xE4E2DF, 0xD1CBC7, 0xE2DEDB, 0x000000},    // Office2007Obsidian
        {0xB6B6B6, 0xB6B6B6, 0xC0C0C0, 0xFFFFFF, SystemColor(15), clNone, clNone, 0x000000}, // WindowsXP
        {0xF5F9FA, 0xF5F9FA, 0xC0C0C0, 0xF5F9FA, 0xA8C0C0, clNone, clNone, 0x962D00},        // Whidbey
        {},                                                                                  // Custom
        {0xCAC1BA, 0xCAC1BA, 0xC0C0C0, 0xFAEEEB, 0xE5DBD7, 0xE2D8D4, 0xD1C7C5, 0x000000},    // Office2007Silver
        {0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFEF9F0, 0xFDF0D7, clNone, clNone, 0xFEDF9A},        // WindowsVista
        {0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D},        // Windows7
        {SystemColor(15), SystemColor(15), 0x808080, 0xFFFFFF, 0xFFFFFF, clNone, clNone, 0x808080},  // Terminal
        {0xFDF6EF, 0xF0DAC7, 0xC7B29F, 0xEDDBCD, clNone, clNone, clNone, 0x5B391E},          // Office2010Blue
        {0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xEDE9E5, clNone, clNone, clNone, 0x7C6D66},          // Office2010Silver
        {0xBFBFBF, 0x919191, 0xD7D7D6, 0x828282, clNone, clNone, clNone, 0x6D6D6D},          // Office2010Black
    };
    // Leaves the colours alone for tsCustom and keeps values outside the table from being used as
    // an index.
    if (style == tsCustom || style < 0 || style > tsOffice2010Black) return;
    const TColors& c = kStyles[style];
    TGDIPFill* back = FAppearance->BackGroundFill();
    back->SetColor(c.Back);
    back->SetColorTo(c.BackTo);
    back->SetBorderColor(c.BackBorder);
    TGDIPFill* progress = FAppearance->ProgressFill();
    progress->SetColor(c.Progress);
    progress->SetColorTo(c.ProgressTo);
    progress->SetColorMirror(c.Mirror);
    progress->SetColorMirrorTo(c.MirrorTo);
    progress->SetBorderColor(c.ProgressBorder);
    if (style != tsTerminal) progress->SetGradientMirrorType(gtVertical);
}

}  // namespace qv8::gdiplus

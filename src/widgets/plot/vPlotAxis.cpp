/*
 * Keeps an axis's minimum and span and converts between values and pixels on linear and base-10
 * log scales. The range setters bound what they are given, store it, run RangeChanged and then
 * tell the owner, unless events are held back. UpdateScaleRect turns the drawing rectangle into
 * the scale rectangle, the start and stop pixels and the pixels per unit, and Mapping hands these
 * with the range to a TvPlotAxisMapping that does the forward conversion. PixelsToPosition goes
 * back from the scale rectangle itself. Pixel results therefore belong to the last layout, which
 * has to run again after the drawing rectangle or the fonts change.
 */
#include "qv8/widgets/plot/vPlotAxis.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rounding.h"

// The axis's scale: range, kind, direction, layout of the scale and the
// mapping between values and pixels.

namespace qv8::plot {
namespace {

constexpr double kSmallestSpan = TvPlotAxisMapping::kSmallestSpan;

// Text turned this way runs up or down, so its width and height swap roles in LabelExtentAlong.
bool IsQuarterTurn(TvRotationAngle rotation) { return rotation == ira090 || rotation == ira270; }

}  // namespace

// The kind comes in as an argument because the pure virtual IsXAxis cannot be asked while the base
// is being built. A null owner is accepted here and leaves the axis without owner events.
TvPlotAxis::TvPlotAxis(IvPlotHost* owner, bool xAxis, TNotifyEvent onChange, TNotifyEvent onInsert,
                       TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      FOwnerEvents(owner ? owner->AxisRangeEvents() : nullptr),
      FOfXAxes(xAxis) {
    FLabelsFont.SetColor(clWhite);
    FTitleFont.SetName(QStringLiteral("Arial"));
    FTitleFont.SetSize(10);
    FTitleFont.SetStyle(TFontStyle::fsBold);
    FTitleFont.SetColor(clWhite);
    // Connected after the font defaults are set, so that setting them does not call DoChange
    // during construction.
    FLabelsFont.SetOnChange([this] { DoChange(); });
    FTitleFont.SetOnChange([this] { DoChange(); });
}

TvPlotAxis::~TvPlotAxis() {
    // The callbacks capture this, and the fonts outlive the destructor body; cleared, they cannot
    // call DoChange on an axis that is being torn down.
    FLabelsFont.SetOnChange({});
    FTitleFont.SetOnChange({});
}

TvPlotXAxis::TvPlotXAxis(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TvPlotAxis(owner, true, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)) {
    // Needs an owner, as the plot's kind picks the style. Replaces the declared tracking defaults
    // without a change notice.
    SetInitialTracking(Owner()->IsStripChart() ? iptsScrollSmooth : iptsScaleMinMax, ipafsAuto);
}

TvPlotYAxis::TvPlotYAxis(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TvPlotAxis(owner, false, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)) {
    SetInitialTracking(iptsScaleMinMax, ipafsNone);
}

// ---- Range ----

void TvPlotAxis::SetMin(double value) {
    // Bounded before the comparison, so asking twice for 2e300 stores 1e300 once and the second
    // call changes nothing.
    value = AllowedMin(value);
    if (value == FMin) return;
    const double old = FMin;
    FMin = value;
    RangeChanged();
    // Comes after RangeChanged, so the axis updates itself even while SetMinSpan or a caller holds
    // the events back.
    if (FMinSpanEventBlock || FEventsBlocked || !Owner()) return;
    Owner()->DoAxisMinChange(this, old, FMin);
    Owner()->DoAxisMinSpanChange(this, old, FSpan, FMin, FSpan);
}

void TvPlotAxis::SetSpan(double value) {
    value = AllowedSpan(value);
    if (value == FSpan) return;
    const double old = FSpan;
    FSpan = value;
    RangeChanged();
    if (FMinSpanEventBlock || FEventsBlocked || !Owner()) return;
    Owner()->DoAxisSpanChange(this, old, FSpan);
    Owner()->DoAxisMinSpanChange(this, FMin, old, FMin, FSpan);
}

// Moves both ends as one change: the setters run with their own events held, then the events fire
// against the range on entry. Going from 0 and 100 to 10 and 100 fires the min and min-span events
// but no span event.
void TvPlotAxis::SetMinSpan(double newMin, double newSpan) {
    if (FScaleType == ipstLog10) {
        // The negated test also catches a value that is not a number.
        if (!(newMin > 0)) newMin = 1;
        if (!(newSpan > 0)) newSpan = 1;
    }
    if (newMin == FMin && newSpan == FSpan) return;
    const double oldMin = FMin;
    const double oldSpan = FSpan;
    FMinSpanEventBlock = true;
    // Tracking moves one of the two at nearly every added point.
    if (newMin != FMin) SetMin(newMin);
    if (newSpan != FSpan) SetSpan(newSpan);
    FMinSpanEventBlock = false;
    // Compared again because the setters may bound a request back to what was there, and then
    // there is nothing to report.
    if (FEventsBlocked || !Owner() || (FMin == oldMin && FSpan == oldSpan)) return;
    if (!OwnerHearsRangeChanges()) return;
    if (FMin != oldMin) Owner()->DoAxisMinChange(this, oldMin, FMin);
    if (FSpan != oldSpan) Owner()->DoAxisSpanChange(this, oldSpan, FSpan);
    Owner()->DoAxisMinSpanChange(this, oldMin, oldSpan, FMin, FSpan);
}

void TvPlotAxis::SetScaleType(TvPlotScaleType value) {
    if (value == FScaleType) return;
    FScaleType = value;
    // A log scale has no place for zero or less. The span is kept, so a range of 0 to 100 becomes
    // 1 to 101; only DoChange reports it, not the range events.
    if (value == ipstLog10 && !(FMin > 0)) FMin = 1;
    // FPlainTracking depends on the scale type and must be right before DoChange lets others run.
    RefreshPlainTracking();
    DoChange();
}

void TvPlotAxis::SetReverseScale(bool value) { SetBooleanProperty(FReverseScale, value); }
void TvPlotAxis::SetCursorScaler(double value) { SetDoubleProperty(FCursorScaler, value); }
void TvPlotAxis::SetStackingEndsMargin(double value) { SetCharactersProperty(FStackingEndsMargin, value); }
void TvPlotAxis::SetCartesianStyle(TvPlotCartesianStyle value) { SetProperty(FCartesianStyle, value); }
void TvPlotAxis::SetCartesianChildRefValue(double value) { SetDoubleProperty(FCartesianChildRefValue, value); }

void TvPlotAxis::SetCartesianChildRefAxisName(const QString& value) {
    // The cached axis belongs to the old name; dropping it makes the next call look up the new
    // one.
    if (SetStringProperty(FCartesianChildRefAxisName, value)) FCartesianChildRefAxis = nullptr;
}

void TvPlotAxis::SetAlignRefAxisName(const QString& value) {
    if (SetStringProperty(FAlignRefAxisName, value)) FAlignRefAxis = nullptr;
}

TvPlotAxis* TvPlotAxis::CartesianChildRefAxis() {
    // A name that finds no axis leaves the cache null, so the search is repeated at the next call
    // and an axis added later is still found.
    if (!FCartesianChildRefAxis && Owner()) FCartesianChildRefAxis = Owner()->FindAxis(FCartesianChildRefAxisName, !IsXAxis());
    return FCartesianChildRefAxis;
}

TvPlotAxis* TvPlotAxis::AlignRefAxis() {
    if (!FAlignRefAxis && Owner()) FAlignRefAxis = Owner()->FindAxis(FAlignRefAxisName, IsXAxis());
    return FAlignRefAxis;
}

void TvPlotAxis::NotificationRemove(TvPlotObject* sender) {
    // The cached pointers do not own their axes; they are dropped before they could dangle, and
    // the names stay for a later lookup.
    if (sender == FCartesianChildRefAxis) FCartesianChildRefAxis = nullptr;
    if (sender == FAlignRefAxis) FAlignRefAxis = nullptr;
}

void TvPlotAxis::NotificationRename(TvPlotObject* sender) {
    if (sender && sender == FCartesianChildRefAxis) FCartesianChildRefAxisName = sender->Name();
}

bool TvPlotAxis::ReadDefinedProperty(const QString& name, const QVariant& value) {
    if (name.compare(QLatin1String("Span_2"), Qt::CaseInsensitive) != 0) return false;
    FSpan = value.toDouble();
    return true;
}

// ---- Scale layout ----

int TvPlotAxis::LabelExtentAlong(TCanvas& canvas) {
    // Pixels one label takes along the axis: the widest label's width where the text runs with the
    // axis, the text height where it runs across.
    const bool quarterTurn = IsQuarterTurn(FLabelsRotation);
    if (IsHorz()) {
        if (!FLabelsVisible) return 0;
        return quarterTurn ? canvas.TextHeight(GetLabelText(FMin)) : WidestLabel(canvas);
    }
    return quarterTurn ? WidestLabel(canvas) : canvas.TextHeight(GetLabelText(FMin));
}

void TvPlotAxis::UpdateScaleRect(TCanvas& canvas) {
    canvas.Font() = FLabelsFont;
    if (IsCartesian()) FQuadSide = IsHorz() ? 3 : 2;
    else if (IsHorz()) FQuadSide = ReverseSide() ? 1 : 3;
    else FQuadSide = ReverseSide() ? 2 : 0;

    const TRect draw = DrawRect();
    const int c = LabelExtentAlong(canvas);
    // Set again so that the "0" below is measured in the labels' font, whatever the label
    // measuring left on the canvas.
    canvas.Font() = FLabelsFont;
    if (IsHorz()) {
        const int b = canvas.TextWidth(QStringLiteral("0"));
        // Room for half a label plus the margin. A 40 pixel label, an 8 pixel "0" and a margin of
        // 0.5 give 20 + 4 = 24, so a drawing rectangle from 0 to 400 stacked at both ends leaves a
        // scale from 24 to 376.
        const int d = IsCartesian() ? 0 : Round(c / 2.0) + Round(b * FStackingEndsMargin);
        FScaleRect = {StartStacked() ? draw.Left + d : draw.Left, draw.Top,
                      StopStacked() ? draw.Right - d : draw.Right, draw.Bottom};
        // Widened by the margin at both ends, stacked or not, so at an unstacked end the mouse
        // area reaches past the drawing rectangle.
        FFocusRect = {FScaleRect.Left - d, draw.Top + 2, FScaleRect.Right + d, draw.Bottom - 2};
        FStartPixel = FReverseScale ? FScaleRect.Right : FScaleRect.Left;
        FStopPixel = FReverseScale ? FScaleRect.Left : FScaleRect.Right;
    } else {
        const int b = canvas.TextHeight(QStringLiteral("0"));
        // Unlike the horizontal case, the margin is halved together with the label: a height of 16
        // for both and a margin of 0.5 give (16 + 8) / 2 = 12.
        const int d = IsCartesian() ? 0 : Div(c + Round(b * FStackingEndsMargin), 2);
        FScaleRect = {draw.Left, StopStacked() ? draw.Top + d : draw.Top, draw.Right,
                      StartStacked() ? draw.Bottom - d : draw.Bottom};
        FFocusRect = {draw.Left + 2, FScaleRect.Top - d, draw.Right - 2, FScaleRect.Bottom + d};
        // Pixels grow downward, so an unreversed vertical scale starts at the bottom.
        FStartPixel = FReverseScale ? FScaleRect.Top : FScaleRect.Bottom;
        FStopPixel = FReverseScale ? FScaleRect.Bottom : FScaleRect.Top;
    }
    UpdatePixelsPerUnit();
}

void TvPlotAxis::UpdatePixelsPerUnit() {
    // The sign carries the direction: a horizontal scale from 0 to 400 over a span of 100 gives
    // -4, an unreversed vertical one a positive number.
    FPixelsPerUnit = (static_cast<double>(FStartPixel) - FStopPixel) / FSpan;
    // A tiny span can push the ratio past the limit; 0 then marks it as unusable, and ValuesAt
    // answers false because its divisions give infinities.
    if (!std::isfinite(FPixelsPerUnit) || std::fabs(FPixelsPerUnit) > kLargestValue) FPixelsPerUnit = 0;
}

int TvPlotAxis::ScaleLength() const { return IsHorz() ? FScaleRect.Width() : FScaleRect.Height(); }

// ---- Mapping ----

TvPlotAxisMapping TvPlotAxis::Mapping() const {
    const bool horizontal = IsHorz();
    return {FMin,
            FSpan,
            FScaleType,
            FStartPixel,
            FStopPixel,
            FPixelsPerUnit,
            horizontal ? FScaleRect.Left : FScaleRect.Top,
            horizontal ? FScaleRect.Right : FScaleRect.Bottom};
}

// Must run before LogPixels or LogValueReaching. A minimum of 1 and a span of 99 give a log
// minimum of 0 and a log span of 2.
void TvPlotAxisMapping::SetUpLog() {
    const double m = FMin > 0 ? FMin : 1;
    const double s = FSpan > 0 ? FSpan : 1;
    FLogMin = std::log10(m);
    FLogSpan = std::log10(m + s) - FLogMin;
}

int TvPlotAxisMapping::LogPixels(double value) const {
    // With those numbers and pixels 0 to 400, the value 10 lands on 200. Values of zero or less
    // are placed where 1 lies.
    const double v = value > 0 ? value : 1;
    // The log span is 0 when the span is too small to change the minimum in a double, such as
    // 1e-300 added to 1.
    if (FLogSpan == 0) return 0;
    // No clamp here: the platform's rounding saturates at the int range.
    return Round(FStartPixel -
                 std::nearbyint((std::log10(v) - FLogMin) * (static_cast<double>(FStartPixel) - FStopPixel) / FLogSpan));
}

namespace {

// The next representable double toward larger (step 1) or smaller (-1)
// values, for finite values: std::nextafter without the library call.
double NextDouble(double value, int step) {
    // Zero needs its own case: its sign does not tell the direction, and counting its bit pattern
    // down would give no number.
    if (value == 0) return step * std::numeric_limits<double>::denorm_min();
    const auto bits = std::bit_cast<std::int64_t>(value);
    // Away from zero the bit pattern grows; toward zero it shrinks.
    return std::bit_cast<double>(bits + ((value > 0) == (step > 0) ? 1 : -1));
}

}  // namespace

// Finds the smallest and largest value that the linear mapping puts on the pixel. Both outputs are
// overwritten even on false, so they count only when the result is true.
bool TvPlotAxisMapping::ValuesAt(int pixel, double& low, double& high) const {
    // Between the values whose offsets round half-way to the pixel, checked
    // against the mapping itself a representable value at a time.
    constexpr int kSteps = 8;
    const double offset = static_cast<double>(FStartPixel) - pixel;
    low = FMin + (offset - 0.5) / FPixelsPerUnit;
    high = FMin + (offset + 0.5) / FPixelsPerUnit;
    // A negative pixels per unit reverses the two: with start 0, -4 per unit and pixel 100 they
    // come out as 25.125 and 24.875.
    if (low > high) std::swap(low, high);
    if (!std::isfinite(low) || !std::isfinite(high)) return false;
    const auto at = [&](double value) { return std::isfinite(value) && LinearPixels(value) == pixel; };
    // Steps inward until the value maps to the pixel, then outward while the next one still does.
    // Both loops share one budget of steps, so a poor estimate fails instead of searching on.
    const auto edge = [&](double& value, int outward) {
        int steps = 0;
        while (!at(value))
            if (++steps > kSteps) return false;
            else value = NextDouble(value, -outward);
        for (double next = NextDouble(value, outward); at(next); next = NextDouble(value, outward))
            if (++steps > kSteps) return false;
            else value = next;
        return std::isfinite(value);
    };
    return edge(low, -1) && edge(high, 1) && low <= high;
}

// Returns infinity when no finite value reaches the pixel, and the least positive double when all
// of them do.
double TvPlotAxisMapping::LogValueReaching(int pixel) const {
    // Reaching the pixel is false below the value sought and true from it
    // on, as the mapping is monotonic. The bit patterns of positive doubles
    // run in the order of their values, from 1 (the least) to that of
    // infinity; 0 and infinity stand as the ends and are never mapped.
    const bool falling = FStartPixel > FStopPixel;
    const auto reaches = [&](std::int64_t bits) {
        const int at = LogPixels(std::bit_cast<double>(bits));
        return falling ? at <= pixel : at >= pixel;
    };
    const std::int64_t infinity = std::bit_cast<std::int64_t>(HUGE_VAL);
    // The inverse of the mapping at the half pixel where the rounding
    // turns: close to the value sought, so that the search takes a few
    // steps (the logarithm's rounding errors decide the last of them).
    const double offset = static_cast<double>(FStartPixel) - pixel - (falling ? 0.5 : -0.5);
    // For pixels 0 to 400, a log minimum of 0, a log span of 2 and pixel 200, the offset is -199.5
    // and the estimate 10 to the power 0.9975, about 9.94.
    const double estimate =
        std::pow(10.0, FLogMin + offset * FLogSpan / (static_cast<double>(FStartPixel) - FStopPixel));
    // The power can underflow to 0 or overflow to infinity; the clamp keeps the guess on a value
    // that can be mapped.
    const std::int64_t guess =
        std::clamp<std::int64_t>(std::bit_cast<std::int64_t>(std::clamp(estimate, 0.0, HUGE_VAL)), 1, infinity - 1);
    // Bracket the change by steps that double away from the guess, then
    // halve the bracket.
    std::int64_t below = 0, from = infinity;
    if (reaches(guess)) {
        from = guess;
        for (std::int64_t step = 1; from - step > 0; step *= 2) {
            if (!reaches(from - step)) {
                below = from - step;
                break;
            }
            from -= step;
        }
    } else {
        below = guess;
        for (std::int64_t step = 1; below + step < infinity; step *= 2) {
            if (reaches(below + step)) {
                from = below + step;
                break;
            }
            below += step;
        }
    }
    // Throughout, below does not reach the pixel and from does, so once they are neighbours from
    // is the answer. The middle is taken from the difference because the sum of the two could
    // overflow 64 bits.
    while (from - below > 1) {
        const std::int64_t middle = below + (from - below) / 2;
        (reaches(middle) ? from : below) = middle;
    }
    return std::bit_cast<double>(from);
}

double TvPlotAxis::PixelsToPosition(int value) const {
    double f = 0;
    const TRect& r = FScaleRect;
    if (IsHorz()) {
        // A scale without length answers the minimum instead of dividing by zero.
        if (r.Right == r.Left) return FMin;
        f = FReverseScale ? double(r.Right - value) / (r.Right - r.Left) : double(value - r.Left) / (r.Right - r.Left);
    } else {
        if (r.Bottom == r.Top) return FMin;
        f = FReverseScale ? double(value - r.Top) / (r.Bottom - r.Top) : double(r.Bottom - value) / (r.Bottom - r.Top);
    }
    // The share is not limited to 0..1, so pixels off the scale extrapolate. A quarter of the way
    // along gives 25 on a linear 0 to 100 and about 3.16 on a log 1 to 100.
    if (FScaleType == ipstLinear) return FMin + FSpan * f;
    return std::pow(10.0, std::log10(FMin) + (std::log10(Max()) - std::log10(FMin)) * f);
}

int TvPlotAxis::WidthToPixels(double value) const {
    // Measured from the minimum, which matters on a log scale, where the same width covers fewer
    // pixels higher up.
    return std::abs(PositionToPixels(FMin + value) - PositionToPixels(FMin));
}

double TvPlotAxis::PositionToPercent(double value) const {
    // A share of the span, not a number up to 100: on 0 to 100, the value 25 gives 0.25, or 0.75
    // when reversed.
    return FReverseScale ? (Max() - value) / FSpan : (value - FMin) / FSpan;
}

double TvPlotAxis::PercentToPosition(double value) const {
    const double share = StopPercent() - StartPercent();
    if (!(share > 0)) return 0;
    if (FScaleType == ipstLinear) {
        if (FReverseScale) return Max() - value * FSpan;
        // The value is a share of the whole layout, of which this axis takes only a part. For an
        // axis from 0 to 50 percent, 0.25 is its middle, so a range of 0 to 100 gives 50.
        return (value * 100 - StartPercent()) / share * FSpan + FMin;
    }
    const double d = std::log10(Max()) - std::log10(FMin);
    return std::pow(10.0, std::log10(FMin) + d * (FReverseScale ? 1 - value : value));
}

bool TvPlotAxis::PointOnScale(double value) const {
    const TvPlotAxisMapping mapping = Mapping();
    // Decided on the rounded pixel rather than on the value itself.
    return mapping.OnScale(mapping.Pixels(value));
}

bool TvPlotAxis::vMouseHitTest(const TvPlotMouseData& mouseData) {
    // Tests the area left by the last UpdateScaleRect, which includes the label margins at the
    // ends.
    return FFocusRect.Contains(mouseData.X, mouseData.Y);
}

}  // namespace qv8::plot

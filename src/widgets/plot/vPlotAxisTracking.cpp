/*
 * Moves the visible range of an axis, held as a minimum and a span, in answer to new data,
 * fitting, zooming and user input. Scrolling, zooming and fitting work out a new pair and hand it
 * to SetMinSpan, while plain tracking and bulk adding write the two fields themselves and then
 * call RangeChanged. In full tracking the first value places the range, and later ones follow the
 * tracking style, then the minimum span and the margins. Drag, wheel and keys switch tracking off
 * before they move anything, so that arriving data does not pull the range away from the user.
 */
#include <QMenu>
#include <QPointer>

#include <cmath>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotMaster.h"

// How the axis moves its range: tracking new data, zooming, fitting, and the
// user's drag, wheel and keys.

namespace qv8::plot {
namespace {

constexpr double kWheelScrollFraction = 0.05;
constexpr double kWheelZoomLinear = 0.025;
constexpr double kWheelZoomLog = 0.05;
// Serves as a fraction of the span when scrolling and as a power of ten when zooming.
constexpr double kKeyStep = 0.01;

bool IsWhole(double value) { return std::floor(value) == value; }

}  // namespace

// ---- Properties ----

void TvPlotAxis::SetTrackingEnabled(bool value) {
    // A drag calls this with false at each mouse move. Without this return, the second call would
    // overwrite the saved range with one already dragged.
    if (value == FTrackingEnabled) return;
    FTrackingEnabled = value;
    if (FRestoreValuesOnResume) {
        if (value) {
            SetMinSpan(FPreviousMin, FPreviousSpan);
            FLabels.MinLength = FPreviousLabelsMinLength;
        } else {
            UpdateResumeValues();
        }
    }
    DoChange();
}

void TvPlotAxis::SetTrackingStyle(TvPlotTrackingStyle value) { SetTrackingSetting(FTrackingStyle, value); }
void TvPlotAxis::SetTrackingIncrementStyle(TvPlotTrackingIncrementStyle value) {
    SetProperty(FTrackingIncrementStyle, value);
}
void TvPlotAxis::SetTrackingAlignFirstStyle(TvPlotAlignFirstStyle value) {
    SetProperty(FTrackingAlignFirstStyle, value);
}
void TvPlotAxis::SetTrackingScrollCompressMax(double value) { SetDoubleProperty(FTrackingScrollCompressMax, value); }
void TvPlotAxis::SetTrackingSpanMinimum(double value) { SetTrackingSetting(FTrackingSpanMinimum, value); }
void TvPlotAxis::SetTrackingMaxMargin(double value) { SetTrackingSetting(FTrackingMaxMargin, value); }
void TvPlotAxis::SetTrackingMinMargin(double value) { SetTrackingSetting(FTrackingMinMargin, value); }
void TvPlotAxis::SetRestoreValuesOnResume(bool value) { SetBooleanProperty(FRestoreValuesOnResume, value); }
void TvPlotAxis::SetScrollMinMaxEnabled(bool value) { SetBooleanProperty(FScrollMinMaxEnabled, value); }
void TvPlotAxis::SetScrollMin(double value) { SetDoubleProperty(FScrollMin, value); }
void TvPlotAxis::SetScrollMax(double value) { SetDoubleProperty(FScrollMax, value); }
void TvPlotAxis::SetMasterUIInput(bool value) { SetBooleanProperty(FMasterUIInput, value); }

// Saves what SetTrackingEnabled(true) brings back when FRestoreValuesOnResume is set. Runs as
// tracking stops, and from the popup menu to take the present range instead.
void TvPlotAxis::UpdateResumeValues() {
    FPreviousMin = FMin;
    FPreviousSpan = FSpan;
    FPreviousLabelsMinLength = FLabels.MinLength;
}

// ---- Scroll and zoom ----

void TvPlotAxis::ScrollBy(double fraction) {
    // A linear scroll shifts the minimum and keeps the span: 0..200 by 0.05 becomes 10..210.
    if (FScaleType == ipstLinear) {
        double newMin = FMin + fraction * FSpan;
        if (FScrollMinMaxEnabled) {
            if (newMin <= FScrollMin) newMin = FScrollMin;
            else if (newMin + FSpan >= FScrollMax) newMin = FScrollMax - FSpan;
        }
        SetMinSpan(newMin, FSpan);
        return;
    }
    // A logarithmic scroll multiplies both ends by one factor, which keeps the number of decades
    // but not the span: 1..100 by 0.5 has two decades, so the factor is 10 and the range becomes
    // 10..1000.
    const double decades = std::log10(Max()) - std::log10(FMin);
    const double h = std::pow(10.0, fraction * decades);
    double newMin = FMin * h;
    double top = Max() * h;
    if (FScrollMinMaxEnabled) {
        if (newMin <= FScrollMin) {
            newMin = FScrollMin;
            // The top is rebuilt from the decades, so that stopping at the limit does not change
            // the zoom: two decades from a limit of 1 end at 100.
            top = std::pow(10.0, decades) * FScrollMin;
        } else if (newMin + FSpan >= FScrollMax) {
            top = FScrollMax;
            newMin = top / std::pow(10.0, decades);
        }
    }
    SetMinSpan(newMin, top - newMin);
}

// A positive exponent zooms in. With exponent 1, a linear 0..100 shrinks about its centre to
// 45..55; a logarithmic 1..1001 becomes 10..110, as the minimum rises by the factor that divides
// the span.
void TvPlotAxis::ZoomBy(double exponent) {
    const double newSpan = FSpan / std::pow(10.0, exponent);
    if (FScaleType == ipstLinear) SetMinSpan((Max() + FMin) / 2 - newSpan / 2, newSpan);
    else SetMinSpan(FMin * std::pow(10.0, exponent), newSpan);
}

// Unlike in ZoomBy, a larger value widens the range. On a linear scale it multiplies the span, so
// 2 doubles it; on a logarithmic one it is a power of ten and may be zero or negative, so 1 turns
// 10..110 into 1..1001.
void TvPlotAxis::Zoom(double value) {
    if (FScaleType == ipstLinear) {
        // Written as a negation so that NaN is refused along with zero and negative factors.
        if (!(value > 0)) throw Exception(QStringLiteral("Linear Scale Zoom Factor must be Greater than Zero"));
        const double newSpan = FSpan * value;
        SetMinSpan((Max() + FMin) / 2 - newSpan / 2, newSpan);
        return;
    }
    const double factor = std::pow(10.0, value);
    SetMinSpan(FMin / factor, FSpan * factor);
}

void TvPlotAxis::ZoomToRect(const TRect& rect) {
    // Pixel Y grows downwards, so the low end of a vertical axis is the bottom of the rectangle. A
    // reversed scale swaps the ends, which keeps the span positive.
    int low = IsHorz() ? rect.Left : rect.Bottom;
    int high = IsHorz() ? rect.Right : rect.Top;
    if (FReverseScale) std::swap(low, high);
    const double lowValue = PixelsToPosition(low);
    SetMinSpan(lowValue, PixelsToPosition(high) - lowValue);
}

void TvPlotAxis::FitTo(double smallest, double largest, bool applySpanMinimum) {
    // The bounds of 1e299 catch the starting values of 1e300 that FitToChannels leaves when no
    // channel had data. Equal extremes are passed over too, as they give no span to show.
    if (!(largest > -1e299 && smallest < 1e299 && largest != smallest)) return;
    double d = largest - smallest;
    // The widening goes to the top end: data 2..5 with a minimum span of 10 and margins of 1 gives
    // 1..13.
    if (applySpanMinimum && FTrackingSpanMinimum != 0 && d < FTrackingSpanMinimum) d = FTrackingSpanMinimum;
    SetMinSpan(smallest - FTrackingMinMargin, d + FTrackingMaxMargin + FTrackingMinMargin);
}

// Gathers the extremes of the channels that name this axis, ignoring case. The member pointers
// choose between a channel's full and running extremes.
void TvPlotAxis::FitToChannels(TChannelBound minOf, TChannelBound maxOf, bool applySpanMinimum) {
    if (!Owner()) return;
    double largest = -1e300;
    double smallest = 1e300;
    for (const IvPlotChannelData* channel : Owner()->Channels()) {
        const QString axisName = IsXAxis() ? channel->XAxisName() : channel->YAxisName();
        if (axisName.compare(Name(), Qt::CaseInsensitive) != 0) continue;
        largest = std::max(largest, (channel->*maxOf)());
        smallest = std::min(smallest, (channel->*minOf)());
    }
    FitTo(smallest, largest, applySpanMinimum);
}

// In TvPlotChannelCustom these getters walk all the points and also store the result as the
// running extreme, so a full fit renews what ZoomToFitFast reads.
void TvPlotAxis::ZoomToFit() {
    if (IsXAxis())
        FitToChannels(&IvPlotChannelData::GetXMin, &IvPlotChannelData::GetXMax, true);
    else
        FitToChannels(&IvPlotChannelData::GetYMin, &IvPlotChannelData::GetYMax, true);
}

// Leaves out the minimum span; when called for tracking, TrackValue applies it after the style.
void TvPlotAxis::ZoomToFitFast() {
    if (IsXAxis())
        FitToChannels(&IvPlotChannelData::RunningXMin, &IvPlotChannelData::RunningXMax, false);
    else
        FitToChannels(&IvPlotChannelData::RunningYMin, &IvPlotChannelData::RunningYMax, false);
}

// ---- Tracking ----

void TvPlotAxis::AlignToIncrement() {
    if (AlignedToIncrement()) return;
    const double i = AlignmentIncrement();
    double t = Max();
    double b = FMin;
    // Truncation goes towards zero, so an end may land inside the range; the next lines push it
    // out by one increment. With an increment of 5, -3..12 truncates to 0..10 and ends as -5..15.
    if (!IsWhole(t / i)) t = i * std::trunc(t / i);
    if (!IsWhole(b / i)) b = i * std::trunc(b / i);
    const double top = Max() <= t ? t : t + i;
    if (FMin < b) b -= i;
    // A range that had to move is not remembered as aligned; that happens on a pass that finds
    // both ends in place.
    if (b != FMin || top != Max()) {
        SetMinSpan(b, top - b);
        return;
    }
    // Tracking asks at every point, and the range rarely moves.
    FAlignedMin = FMin;
    FAlignedSpan = FSpan;
    FAlignedIncrement = i;
}

// Here, so that tracking, which passes at every value that moves the range,
// takes it in place.
void TvPlotAxis::RangeChanged() {
    // While a bulk add keeps the axis quiet, a move is just noted, so that many steps lead to one
    // announcement.
    if (FQuietChanges) FChangedQuietly = true;
    else if (!ChangeJoinsPendingRepaint(ChangeMaster())) DoChange();
}

void TvPlotAxis::TrackBeyondPlainRange(double value) {
    // Tracking is on; the settings are not plain, or the value lies outside
    // the range (or is not a number, which moves nothing).
    if (!HasPlainTrackingSettings() || FEventsBlocked || OwnerHearsRangeChanges()) {
        if (!TrackingIgnores(value)) TrackValue(value);
        return;
    }
    // SetMinSpan as the scaling calls it, one change per field moved,
    // without the events nobody hears.
    if (value < FMin) {
        // Going below the minimum slides the range and keeps its span: 0..10 with -2 becomes
        // -2..8. Going above the top keeps the minimum and widens: 13 gives 0..13. This must match
        // iptsScaleMinMax in TrackValue.
        const double min = AllowedMin(value);
        // The limits may hand back the present minimum, and then there is no change to announce.
        if (min != FMin) {
            FMin = min;
            RangeChanged();
        }
    } else if (value > Max()) {
        const double span = AllowedSpan(value - FMin);
        if (span != FSpan) {
            FSpan = span;
            RangeChanged();
        }
    }
}

void TvPlotAxis::TrackValue(double value) {
    const double m = FMin;
    const double s = FSpan;
    const double top = Max();
    const double v = value;
    // The first value only places the range, without the style, minimum span or margins. For a
    // value of 12 and a range of 0..10, ipafsMin and ipafsAuto give 12..22 and ipafsMax gives
    // 2..12; ipafsAuto leaves the range alone when it already holds the value.
    if (!FFirstAlignDone) {
        FFirstAlignDone = true;
        RefreshPlainTracking();
        switch (FTrackingAlignFirstStyle) {
        case ipafsMin: SetMinSpan(v, s); break;
        case ipafsMax: SetMinSpan(v - s, s); break;
        case ipafsAuto: SetMinSpan(m <= v && v <= top ? m : v, s); break;
        case ipafsNone: break;
        }
        return;
    }
    switch (FTrackingStyle) {
    case iptsScaleMinMax:
        SetMinSpan(v < m ? v : m, v > m + s ? v - m : s);
        AlignToIncrement();
        break;
    case iptsScaleMax:
        if (v > top) {
            SetMinSpan(m, v - top + s);
            AlignToIncrement();
        }
        break;
    case iptsScaleMin:
        if (v < m) {
            // The top stays where it is, unlike in iptsScaleMinMax, where a lower minimum takes
            // the top down with it.
            SetMinSpan(v, top - v);
            AlignToIncrement();
        }
        break;
    case iptsScrollSmooth:
    case iptsScrollPage: {
        // Smooth scrolling puts the value at the edge it crossed, page scrolling moves by one
        // span: for 0..10 and a value of 12 they give 2..12 and 10..20.
        const bool smooth = FTrackingStyle == iptsScrollSmooth;
        double n = s;
        double newMin = m;
        if (v > top) {
            // The span may first stretch to reach the value, and is cut back once the present span
            // exceeds the limit. With smooth scrolling and a limit of 20, 0..10 takes 25 as 0..25,
            // and the next value, 26, gives 6..26.
            if (FTrackingScrollCompressMax != 0) {
                if (v - m > s) n = v - m;
                if (FSpan > FTrackingScrollCompressMax) n = FTrackingScrollCompressMax;
            }
            newMin = smooth ? v - n : m + n;
        } else if (v < m) {
            newMin = smooth ? v : m - n;
        }
        SetMinSpan(newMin, n);
        break;
    }
    case iptsExpandCollapse:
        // The channel stores a point and updates its running extremes before it tracks, so the fit
        // already includes this value.
        ZoomToFit();
        AlignToIncrement();
        break;
    case iptsExpandCollapseFast:
        ZoomToFitFast();
        AlignToIncrement();
        break;
    case iptsExpandMinMax: {
        double n = s;
        double newMin = m;
        if (v > top) n = s + (v - top);
        // Grows downwards with the top kept: 0..10 with -2 becomes -2..10.
        if (v < m) {
            n = m - v + s;
            newMin = v;
        }
        SetMinSpan(newMin, n);
        AlignToIncrement();
        break;
    }
    }
    // Widens about the centre, so 4..6 with a minimum span of 10 becomes 0..10. It comes before
    // the margins, which are measured from the ends it sets.
    if (FTrackingSpanMinimum != 0 && FTrackingSpanMinimum > FSpan)
        SetMinSpan(Mid() - FTrackingSpanMinimum / 2, FTrackingSpanMinimum);
    // The lower margin slides the range, the upper one widens it. The order matters, since sliding
    // down also lowers the top that the next test reads: 0..10 with an upper margin of 2 and a
    // value of 9 becomes 0..11.
    if (FTrackingMinMargin != 0 && v < FMin + FTrackingMinMargin) SetMinSpan(v - FTrackingMinMargin, FSpan);
    if (FTrackingMaxMargin != 0 && v > Max() - FTrackingMaxMargin)
        SetMinSpan(FMin, FSpan + v - (Max() - FTrackingMaxMargin));
}

// Steps the caller's copy of the range and leaves the axis untouched, so the bulk scan can run
// before the points are stored. lo and hi must enclose all the values given.
void TvPlotAxis::StepQuietRange(TQuietRange& range, const double* values, qsizetype count, double lo,
                                double hi) const {
    // A range that holds the extremes holds every value between.
    if (range.Min <= lo && hi <= range.Min + range.Span) return;
    // Values from a minimum of zero on leave it there, and as zero plus the
    // span is the span itself, each value above it becomes the span, within
    // its bounds: the largest value's span is the last step that changes
    // the range (a growing X from zero steps at every point).
    if (range.Min == 0 && lo >= 0) {
        if (hi > range.Span) range.Span = AllowedSpan(hi);
        return;
    }
    // The order of the values counts, because a new minimum slides the range: from 0..10, the
    // values -2 then 9 end at -2..9, but 9 then -2 end at -2..8.
    for (qsizetype i = 0; i < count; ++i) ScaleToExtreme(range.Min, range.Span, values[i]);
}

// Takes over the range stepped during a bulk add. An unmoved range returns early and announces
// nothing.
void TvPlotAxis::SetQuietRange(TQuietRange range) {
    if (range.Min == FMin && range.Span == FSpan) return;
    FMin = range.Min;
    FSpan = range.Span;
    RangeChanged();
}

// ---- Interaction ----

bool TvPlotAxis::ZoomMode() const {
    // Ctrl turns a drag or a wheel turn from scrolling to zooming and back.
    return (FMode == ipamZoom) != ControlKeyDown();
}

void TvPlotAxis::FireMinSpanChangeFinished(double oldMin, double oldSpan) {
    if (Owner() && (FMin != oldMin || FSpan != oldSpan))
        Owner()->DoAxisMinSpanChangeFinished(this, oldMin, oldSpan, FMin, FSpan);
}

void TvPlotAxis::DoMouseLeft(const TvPlotMouseData& mouseData) {
    if (!Enabled()) return;
    if (FMasterUIInput && Owner()) Owner()->RepeatAxisMouseLeft(this, mouseData);
    FAxisMouseDown = true;
    FLastMouse = QPoint(mouseData.X, mouseData.Y);
    // The range at the press is kept so that DoMouseUp can report the whole drag as one change.
    FMouseDownMin = FMin;
    FMouseDownSpan = FSpan;
}

void TvPlotAxis::DoMouseMove(const TvPlotMouseData& mouseData) {
    if (!FAxisMouseDown || mouseData.DblClickActive || !Enabled()) return;
    if (FMasterUIInput && Owner()) Owner()->RepeatAxisMouseMove(this, mouseData);
    InvalidateNow();
    // Must come before the scroll, so that the range saved for resuming is the one from before the
    // drag.
    SetTrackingEnabled(false);
    int movement = 0;
    // Movement counts as positive towards higher values, hence the opposite signs for vertical
    // axes, whose pixels grow downwards, and for reversed scales.
    if (IsHorz()) movement = FReverseScale ? FLastMouse.x() - mouseData.X : mouseData.X - FLastMouse.x();
    else movement = FReverseScale ? mouseData.Y - FLastMouse.y() : FLastMouse.y() - mouseData.Y;
    FLastMouse = QPoint(mouseData.X, mouseData.Y);
    if (ScaleLength() == 0) return;
    const double f = static_cast<double>(movement) / ScaleLength();
    // The minus makes the scale follow the pointer: 50 pixels towards the high end of a 200 pixel
    // axis turns a linear 0..100 into -25..75.
    if (!ZoomMode()) ScrollBy(-f);
    else ZoomBy(FScaleType == ipstLinear ? f / 4 : 2 * f);
}

void TvPlotAxis::DoMouseUp(const TvPlotMouseData& mouseData) {
    if (!FAxisMouseDown) return;
    if (FMasterUIInput && Owner()) Owner()->RepeatAxisMouseUp(this, mouseData);
    // Cleared before the click handler runs, as no member may be touched afterwards if the handler
    // deleted the axis.
    FAxisMouseDown = false;
    if (vMouseHitTest(mouseData) && Owner()) {
        // The click handler may delete the axis, or the whole plot.
        const QPointer<TvPlotAxis> alive(this);
        Owner()->DoObjectClick(this);
        if (!alive) return;
    }
    FireMinSpanChangeFinished(FMouseDownMin, FMouseDownSpan);
}

bool TvPlotAxis::DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) {
    if (wheelDelta == 0 || !Enabled()) return false;
    SetTrackingEnabled(false);
    if (FMasterUIInput && Owner()) Owner()->RepeatAxisMouseWheel(this, wheelDelta, shift, x, y);
    // Only the direction of the turn counts, so a large delta moves the range no further than a
    // small one.
    const double g = wheelDelta > 0 ? 1 : -1;
    if (!ZoomMode()) ScrollBy(kWheelScrollFraction * g);
    else ZoomBy((FScaleType == ipstLinear ? kWheelZoomLinear : kWheelZoomLog) * g);
    return true;
}

void TvPlotAxis::vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) {
    TvPlotLayoutObject::vKeyDown(key, shift, popupMenu);
    if (!Enabled()) return;
    if (FMasterUIInput && Owner()) Owner()->RepeatAxisKeyDown(this, key, shift);
    SetTrackingEnabled(false);
    // Borrows the drag's fields to hold the range before the key, for the report at the end.
    FMouseDownMin = FMin;
    FMouseDownSpan = FSpan;
    double amount = 0;
    switch (key) {
    // An amount of 1 scrolls by a whole span, or zooms in tenfold.
    case VK_PRIOR:
    case VK_END: amount = 1; break;
    case VK_NEXT:
    case VK_HOME: amount = -1; break;
    case VK_UP:
    case VK_RIGHT: amount = kKeyStep; break;
    case VK_LEFT:
    case VK_DOWN: amount = -kKeyStep; break;
    default: break;
    }
    if (amount != 0) {
        InvalidateNow();
        // Reads FMode directly, so Ctrl does not switch between scrolling and zooming here as it
        // does for the mouse.
        if (FMode == ipamScroll) ScrollBy(amount);
        else ZoomBy(amount);
    }
    FireMinSpanChangeFinished(FMouseDownMin, FMouseDownSpan);
}

TCursor TvPlotAxis::GetMouseCursor(const TvPlotMouseData&) {
    TCursor cursor = crHandPoint;
    if (FMode == ipamZoom) cursor = IsHorz() ? crSizeWE : crSizeNS;
    if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    return cursor;
}

void TvPlotAxis::DoMouseHint(const TvPlotMouseData& mouseData, TvHintData& hintData) {
    // The title is offered as a hint only where the axis does not show it; the owner may adjust
    // the hint in either case.
    if (!FTitleShow && Owner()) {
        TCanvas& canvas = Owner()->MeasureCanvas();
        hintData.Text = FTitle;
        hintData.Left = mouseData.X;
        hintData.Top = mouseData.Y - 20;
        hintData.Width = canvas.TextWidth(FTitle) + 4;
        hintData.Height = canvas.TextHeight(FTitle) + 4;
        hintData.Visible = !FTitle.isEmpty();
    }
    if (Owner()) Owner()->DoObjectCustomizeHint(this, hintData);
}

// Focus moving to another object drops this axis's selection, unless that object is also an axis
// and Shift or Ctrl is held, which lets several axes stay selected.
void TvPlotAxis::NotificationSetFocus(TvPlotObject* sender) {
    if (sender == this) return;
    const bool multiSelect =
        ShiftState().Contains(TShiftStateItem::ssShift) || ShiftState().Contains(TShiftStateItem::ssCtrl);
    if (qobject_cast<TvPlotAxis*>(sender) && multiSelect) return;
    SetUserSelected(false);
}

void TvPlotAxis::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotLayoutObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
    auto* tracking = new TvMenuItem(TranslateString(QStringLiteral("Tracking Enabled")), popupMenu);
    tracking->setCheckable(true);
    tracking->setChecked(FTrackingEnabled);
    QObject::connect(tracking, &QAction::triggered, this,
                     Guarded(this, [this] { SetTrackingEnabled(!FTrackingEnabled); }));
    auto* resume = new TvMenuItem(TranslateString(QStringLiteral("Update Resume Values")), popupMenu);
    // Offered only when it would change something: tracking is off and the range differs from the
    // saved one.
    resume->setEnabled(!FTrackingEnabled && (FMin != FPreviousMin || FSpan != FPreviousSpan));
    QObject::connect(resume, &QAction::triggered, this, Guarded(this, [this] { UpdateResumeValues(); }));
    auto* fit = new TvMenuItem(TranslateString(QStringLiteral("Zoom to Fit")), popupMenu);
    QObject::connect(fit, &QAction::triggered, this, Guarded(this, [this] { ZoomToFit(); }));
    // Puts the three items above what the menu already holds; with a null first action, Qt appends
    // them instead.
    QAction* first = popupMenu->actions().isEmpty() ? nullptr : popupMenu->actions().first();
    popupMenu->insertActions(first, {tracking, resume, fit});
}

}  // namespace qv8::plot

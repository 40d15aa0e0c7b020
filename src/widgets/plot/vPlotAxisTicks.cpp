/*
 * Chooses where the ticks of an axis fall, measures the room the axis needs and paints it.
 * CalculateTicks sets up the scale rectangle, has ComputeTicks fill the list unless the ticks are
 * custom, and then gives the ticks their pixels. ComputeTicks works out how many labels fit, picks
 * a step suited to the label format and walks it across the scale through AddTick, which drops
 * positions off the scale. Date steps may move the range itself on the way. Painting and grid
 * lines read the same list and rely on the Show flag and pixel stored in it.
 */
#include <array>
#include <cmath>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/DateTimeText.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"

// The axis's ticks (linear, logarithmic, date-time and price steps), the
// room it needs in the layout, and its painting.

namespace qv8::plot {
namespace {

// A stepped list that grows beyond this is not cut short but replaced by a single major tick in
// the middle.
constexpr std::size_t kMaxTicks = 5000;
// Positions the tick loop may visit, on the scale or off it. A list within
// kMaxTicks never needs more (at most three major intervals of up to
// kMaxTicks minor ticks each fall off the scale); a minor count far beyond
// what the scale can show stops here instead of stepping through every
// off-scale minor tick.
constexpr std::size_t kMaxTickPositions = 5 * kMaxTicks;
constexpr double kMillisecondsPerDay = 86400000.0;
// The date range month and year ticks are computed in.
constexpr double kLastTickDate = 2593224;
constexpr double kLongestDateSpan = 36525;
constexpr double kFirstYearTickDate = -182625;

bool IsQuarterTurnAngle(TvRotationAngle rotation) { return rotation == ira090 || rotation == ira270; }

// The first of the candidate counts (in units of unitDays) for which a
// intervals suffice; false when none does.
template <std::size_t N>
bool TryFamily(double a, double wholeUnits, const std::array<int, N>& counts, double unitDays, double& increment,
               int& n) {
    // The counts must ascend, so that the first hit is the finest step that fits. With a = 9 and
    // 45 whole minutes, 1 gives 45 intervals, 2 gives 22 and 5 gives 9, so the step is 5 minutes.
    for (const int count : counts) {
        const double intervals = std::trunc(wholeUnits / count);
        if (a >= intervals) {
            increment = count * unitDays;
            // A span shorter than one count gives zero intervals; it is reported as one.
            n = static_cast<int>(std::max(intervals, 1.0));
            return true;
        }
    }
    return false;
}

TPenStyle GridPenStyle(TvPlotGridLineStyle style) {
    switch (style) {
    case ipglsDash: return TPenStyle::psDash;
    case ipglsDot: return TPenStyle::psDot;
    case ipglsSolid: break;
    }
    return TPenStyle::psSolid;
}

}  // namespace

// ---- Properties ----

void TvPlotAxis::SetDesiredStart(double value) { SetDoubleProperty(FDesiredStart, value); }

void TvPlotAxis::SetDesiredIncrement(double value) {
    // Zero stands for no wish, as ComputeTicks tests it. The negated comparison sends NaN there as
    // well, and the next line keeps infinity out.
    if (!(value > 0)) value = 0;
    if (value > 1e300) value = 1e300;
    SetDoubleProperty(FDesiredIncrement, value);
}

void TvPlotAxis::SetMajorLength(int value) { SetIntegerProperty(FMajorLength, value); }
void TvPlotAxis::SetMinorLength(int value) { SetIntegerProperty(FMinorLength, value); }
void TvPlotAxis::SetMinorCount(int value) { SetIntegerProperty(FMinorCount, value); }
void TvPlotAxis::SetInnerMargin(int value) { SetIntegerProperty(FInnerMargin, value); }
void TvPlotAxis::SetOuterMargin(int value) { SetIntegerProperty(FOuterMargin, value); }
void TvPlotAxis::SetScaleLineShow(bool value) { SetBooleanProperty(FScaleLineShow, value); }
void TvPlotAxis::SetScaleLinesShow(bool value) { SetBooleanProperty(FScaleLinesShow, value); }
void TvPlotAxis::SetScaleLinesColor(TColor value) { SetColorProperty(FScaleLinesColor, value); }
void TvPlotAxis::SetGridLinesVisible(bool value) { SetBooleanProperty(FGridLinesVisible, value); }
void TvPlotAxis::SetLabelsVisible(bool value) { SetBooleanProperty(FLabelsVisible, value); }
void TvPlotAxis::SetLabelsMargin(double value) { SetCharactersProperty(FLabelsMargin, value); }
void TvPlotAxis::SetLabelSeparation(double value) { SetCharactersProperty(FLabelSeparation, value); }
void TvPlotAxis::SetLabelsRotation(TvRotationAngle value) { SetProperty(FLabelsRotation, value); }
void TvPlotAxis::SetTitle(const QString& value) { SetStringProperty(FTitle, value); }
void TvPlotAxis::SetTitleShow(bool value) { SetBooleanProperty(FTitleShow, value); }
void TvPlotAxis::SetTitleRotated(bool value) { SetBooleanProperty(FTitleRotated, value); }
void TvPlotAxis::SetTitleMargin(double value) { SetCharactersProperty(FTitleMargin, value); }

// ---- Tick list ----

int TvPlotAxis::TickListAdd(double position, const QString& label, TvPlotTickType style) {
    // Thrown before the list is touched, so a refused position leaves it as it was. AddTick drops
    // such positions silently instead.
    if (FScaleType == ipstLog10 && !(position > 0))
        throw Exception(QStringLiteral("Log Scale Requires Position to be Greater Than Zero"));
    // The tick starts hidden at pixel 0 until RefreshTicks or Draw places it. The index returned
    // holds until the list is cleared or computed anew.
    FTicks.push_back({style, position, 0, label, false});
    DoChange();
    return static_cast<int>(FTicks.size()) - 1;
}

void TvPlotAxis::TickListClear() {
    FTicks.clear();
    DoChange();
}

void TvPlotAxis::AddTick(double position, TvPlotTickType type) {
    // Tested before the text is made, so the customise handler is not called for positions that
    // are dropped.
    if (!PointOnScale(position) || (FScaleType == ipstLog10 && !(position > 0))) return;
    FTicks.push_back({type, position, 0, type == ipttMajor ? GetLabelText(position) : QString(), false});
}

void TvPlotAxis::RefreshTicks() {
    for (TvPlotTickObject& tick : FTicks) {
        // Ticks off the scale stay in the list with an outdated pixel, so Show has to be tested
        // before PositionPixels is used.
        tick.Show = PointOnScale(tick.Position);
        if (tick.Show) tick.PositionPixels = PositionToPixels(tick.Position);
    }
}

// ---- Tick computation ----

int TvPlotAxis::WidestLabel(TCanvas& canvas) {
    // The widest of three: MinLength digits, a sample label and the labels now in the list.
    // MinLength is read before the sample can raise it, so a raised value counts from the next
    // call on. ComputeTicks comes here with an empty list, while the layout methods may find ticks
    // in it.
    canvas.Font() = FLabelsFont;
    int r = Round(canvas.TextWidth(QStringLiteral("0")) * FLabels.MinLength);
    // A multiple of the span near the range: Min 250 and span 100 give trunc(2.5) * 100 + 100 =
    // 300.
    const double sample = std::trunc(FMin / FSpan) * FSpan + FSpan;
    // Set around this one call, since the flag is what allows MakeText to raise FLabels.MinLength.
    FMeasuringSample = true;
    const QString text = GetLabelText(sample);
    FMeasuringSample = false;
    r = std::max(r, GetMultiLineTextWidth(canvas, text));
    for (const TvPlotTickObject& tick : FTicks) r = std::max(r, GetMultiLineTextWidth(canvas, tick.Text));
    return r;
}

int TvPlotAxis::LabelPitch(TCanvas& canvas) {
    // The separation is counted in characters on top of the label itself: text 12 pixels high with
    // a separation of 2 gives a pitch of 36. The height branch measures with the font the caller
    // has set.
    const double gap = FLabelSeparation + 1;
    const bool quarterTurn = IsQuarterTurnAngle(FLabelsRotation);
    int pitch = 0;
    // Equal means that the text height runs along the axis: upright labels on a vertical axis or
    // turned ones on a horizontal axis.
    if (IsHorz() == quarterTurn) {
        pitch = Round(canvas.TextHeight(QStringLiteral("0")) * gap);
    } else {
        const int widest = WidestLabel(canvas);
        pitch = Round(canvas.TextWidth(QStringLiteral("0")) * gap + widest);
    }
    // ComputeTicks divides by the pitch, so it must not be zero.
    return std::max(pitch, 1);
}

void TvPlotAxis::CalculateTicks(TCanvas& canvas) {
    // DateTimeSteps sets these flags but does not clear them, so a stale one would make plain
    // steps run by the calendar.
    FMonthMode = false;
    FYearMode = false;
    // Must come before ComputeTicks, which divides the scale length by the label pitch.
    UpdateScaleRect(canvas);
    if (!FTickListCustom) {
        FMajorIncrement = 0;
        FMinorIncrement = 0;
        try {
            ComputeTicks(canvas);
        } catch (const EConvertError&) {
            // Month and year steps that leave the calendar: one tick, as for
            // any other runaway computation.
            FTicks.clear();
            AddTick(Mid(), ipttMajor);
        }
    }
    // Done last, because FirstDateTick may have moved the range while the ticks were computed.
    // Custom ticks get their pixels here too.
    RefreshTicks();
}

void TvPlotAxis::ComputeTicks(TCanvas& canvas) {
    FTicks.clear();
    canvas.Font() = FLabelsFont;
    const int pitch = LabelPitch(canvas);
    // The number of intervals whose labels fit: 400 pixels at a pitch of 60 give 6. It is at least
    // 1 because it is used as a divisor and in a logarithm.
    int c = std::max(Trunc(ScaleLength() / static_cast<double>(pitch)), 1);
    // A log scale of one decade or less goes on to the ordinary steps, since it holds two powers
    // of ten at most.
    if (FScaleType == ipstLog10 && std::log10(Max()) - std::log10(FMin) > 1) {
        LogTicks(c);
        return;
    }
    double increment = 0;
    int n = 0;
    // A span this close to zero skips the search for a step, which takes its logarithm. A span of
    // exactly zero ends in the single tick below.
    if (FSpan <= 1e-299) {
        n = 1;
        increment = FSpan;
    } else if (FDesiredIncrement != 0 && !FLabelsVisible) {
        // Without labels just the marks need room, so the wished increment is taken when ticks,
        // minors included, lie more than a pixel apart. With 4 minors on 500 pixels that means
        // fewer than 100 intervals.
        if (FSpan / FDesiredIncrement < ScaleLength() / (FMinorCount + 1.0)) {
            n = Round(FSpan / FDesiredIncrement);
            increment = FDesiredIncrement;
            c = n;
        }
    }
    // With labels the wished increment must need fewer intervals than fit: a span of 100 in steps
    // of 20 makes 5, so c has to be at least 6. Setting c to n keeps the corrections below from
    // altering that step.
    if (n == 0 && FDesiredIncrement != 0 && c > FSpan / FDesiredIncrement) {
        n = Round(FSpan / FDesiredIncrement);
        increment = FDesiredIncrement;
        c = n;
    }
    // An increment of more than twice the span rounds to zero intervals. Then c becomes 1 here and
    // a step is chosen below as if there were no wish.
    c = std::max(c, 1);
    if (n == 0) {
        if (FLabels.FormatStyle == iptfDateTime) DateTimeSteps(c, increment, n);
        else if (FLabels.FormatStyle == iptfPrice32nds) PriceSteps(c, increment, n);
        else DecimalSteps(c, increment, n);
    }
    // Where there is room for more than one interval, the step is halved to give two. Month and
    // year steps may become 0.5 this way, which FirstDateTick raises back to 1.
    if (n < 2 && c > 1) {
        increment /= 2;
        n = 2;
    }
    if (c < n) {
        n = c;
        increment = FSpan / c;
    }
    // Year steps are counted in whole years of a span the date ticks cut to a
    // century; a longer step shows one tick at most, so none needs to be
    // longer (and the month count stays in range).
    if (FYearMode) increment = std::min(increment, std::floor(kLongestDateSpan / 365));
    // Zero, negative, NaN and infinite steps would not carry the loop across the scale, so one
    // tick in the middle stands for the axis.
    if (!(increment > 0) || !std::isfinite(increment)) {
        AddTick(Mid(), ipttMajor);
        return;
    }

    const double s0 = std::trunc(FMin / increment) * increment;
    const double minor = increment / (FMinorCount + 1.0);
    FMajorIncrement = increment;
    FMinorIncrement = minor;
    double t = 0;
    // A desired start of exactly zero counts as unset, and one off the scale is ignored. With
    // start 7, step 5 and Min 0, the walk begins at 7 - 2 * 5 = -3, so ticks fall on 2, 7 and 12.
    if (FDesiredStart != 0 && FMin <= FDesiredStart && FDesiredStart <= Max()) {
        // The first multiple of the increment from the desired start that is
        // not above Min, without stepping there one increment at a time.
        t = FDesiredStart - std::ceil((FDesiredStart - FMin) / increment) * increment;
        for (int i = 0; i < 4 && t > FMin; ++i) t -= increment;  // rounding only
    } else if (FMonthMode || FYearMode) {
        // May change FMin, FSpan and the increment; the loop below asks for Max() anew and so
        // follows the moved range.
        t = FirstDateTick(increment);
    } else {
        // Truncation goes towards zero, so for Min -23 and step 10, s0 is -20, already above Min.
        // One step back gives -30. For Min 23 the walk starts at 10, and the minor ticks between
        // 20 and 30 that lie on the scale are still reached.
        t = s0 - increment;
    }

    // Months and years differ in length, so they have no even minor step.
    const bool minors = FMinorCount >= 1 && !FMonthMode && !FYearMode && minor != 0;
    const auto runaway = [this] {
        FTicks.clear();
        AddTick(FMin + FSpan / 2, ipttMajor);
    };
    std::size_t positions = 0;
    const auto place = [&](TvPlotTickType type) {
        ++positions;
        AddTick(t, type);
    };
    // Positions are counted apart from ticks, because AddTick may drop a position and leave the
    // list as short as before.
    const auto full = [&] { return FTicks.size() > kMaxTicks || positions > kMaxTickPositions; };
    while (t <= Max() + increment) {
        place(ipttMajor);
        if (minors) {
            // Leaves t on the last minor tick; one more minor step, u below, reaches the next
            // major. With step 10 and 4 minors: major 0, minors 2, 4, 6 and 8, then u = 10.
            for (int i = 0; i < FMinorCount && !full(); ++i) {
                t += minor;
                place(ipttMinor);
            }
        } else {
            const double before = t;
            // Calendar steps keep the day and time of the first tick, which adding a fixed number
            // of days would not.
            if (FMonthMode) t = IncMonth(t, Round(increment));
            else if (FYearMode) t = IncMonth(t, 12 * Round(increment));
            else t += increment;
            // Ends the walk when the step no longer moves t, as with an increment too small for a
            // double of this size; otherwise the loop would not end.
            if (t == before || t + increment == t) break;
        }
        const double u = t + minor;
        // If t equals u, the minor step is lost to rounding at this magnitude. The list is then
        // thrown away and not left half filled.
        if (full() || t == u) {
            runaway();
            return;
        }
        if (minors) t = u;
    }
}

void TvPlotAxis::DecimalSteps(int c, double& increment, int& n) const {
    // Starts at a power of ten still below span / c, even when the exponent is cut towards zero,
    // so no finer step that fits is passed over. For span 100 and c 6 it starts at 1; 1, 2, 5 and
    // 10 need too many intervals, and 20 needs 5 and is taken.
    int d = Trunc(std::log10(FSpan) - 1 - std::log10(static_cast<double>(c)));
    for (;; ++d) {
        const double b = std::pow(10.0, d);
        for (const int factor : {1, 2, 5}) {
            const double step = b * factor;
            if (c >= FSpan / step) {
                increment = step;
                n = Round(FSpan / step);
                return;
            }
        }
    }
}

// Steps double from 1/256, the smallest unit the price text shows, to 1/2 and then go 1, 2, 5, 10
// and so on. For span 3 and c 8, a step of 1/4 needs 12 intervals and 1/2 needs 6, so 1/2 is
// taken.
void TvPlotAxis::PriceSteps(int c, double& increment, int& n) const {
    const auto take = [&](double step) {
        if (!(c >= FSpan / step)) return false;
        increment = step;
        n = Trunc(FSpan / step);
        return true;
    };
    for (const double step : {1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2})
        if (take(step)) return;
    for (int i = 0;; ++i) {
        const double k = std::trunc(std::pow(10.0, i));
        for (const double factor : {1.0, 2.0, 5.0})
            if (take(k * factor)) return;
    }
}

void TvPlotAxis::DateTimeSteps(int c, double& increment, int& n) {
    // One place is held back, because the families count whole intervals and one that has merely
    // started needs room too.
    const double a = c - 1;
    // Every count saturates long before a billion days; the cut keeps the
    // conversions' arithmetic in range and changes none of their answers.
    const double span = std::min(FSpan, 1e9);
    // The families go from fine to coarse and the first fit wins. Half a day with c = 7 fails in
    // milliseconds, seconds and minutes; in hours, a step of 2 needs 6 intervals and is taken.
    // Increments up to the day family are in days.
    if (TryFamily(a, DateTimeToMilliseconds(span), std::array{1, 2, 5, 10, 20, 50, 100, 200, 500},
                  1 / kMillisecondsPerDay, increment, n))
        return;
    if (TryFamily(a, DateTimeToSeconds(span), std::array{1, 2, 5, 10, 15, 20, 30}, 1 / 86400.0, increment, n))
        return;
    if (TryFamily(a, DateTimeToMinutes(span), std::array{1, 2, 5, 10, 15, 20, 30}, 1 / 1440.0, increment, n))
        return;
    if (TryFamily(a, DateTimeToHours(span), std::array{1, 2, 4, 6, 12}, 1 / 24.0, increment, n)) return;
    const double days = std::trunc(FSpan);
    if (TryFamily(a, days, std::array{1, 7, 14}, 1, increment, n)) return;
    // Pairs of a length in days and the months it stands for. For 200 days and a = 4, 31 days give
    // 6 intervals and 61 give 3, so the step is 2 months. From here on the increment counts
    // months, and ComputeTicks must step with IncMonth.
    constexpr std::array<std::pair<int, int>, 4> kMonths = {{{31, 1}, {61, 2}, {92, 3}, {183, 6}}};
    for (const auto& [count, months] : kMonths) {
        if (a >= std::trunc(days / count)) {
            FMonthMode = true;
            increment = months;
            n = static_cast<int>(std::max(std::trunc(days / count), 1.0));
            return;
        }
    }
    // The increment now counts years of 365 days. For 20000 days and a = 6, 1, 2 and 5 years give
    // 54, 27 and 10 intervals; 10 years give 5 and are taken.
    FYearMode = true;
    for (int i = 0;; ++i) {
        const double k = std::trunc(std::pow(10.0, i));
        for (const int factor : {1, 2, 5}) {
            const double count = 365 * k * factor;
            if (a >= std::trunc(days / count)) {
                increment = k * factor;
                n = static_cast<int>(std::max(std::trunc(days / count), 1.0));
                return;
            }
        }
    }
}

// Besides returning the start, this changes the axis's own range and raises the increment through
// the reference.
double TvPlotAxis::FirstDateTick(double& increment) {
    // The range is forced into the dates month and year ticks can name.
    if (FMonthMode && FMin < 0) FMin = 0;
    if (FMin > kLastTickDate) FMin = kLastTickDate;
    if (FSpan > kLongestDateSpan) FSpan = kLongestDateSpan;
    // Without this a halved step could round to zero months, and the month branch below divides by
    // the step.
    if (increment < 1) increment = 1;
    if (FYearMode && FMin < kFirstYearTickDate) FMin = kFirstYearTickDate;
    // The ticks are placed on the range as it now is.
    UpdatePixelsPerUnit();
    const int step = Round(increment);
    const TDecodedDate date = DecodeDate(FMin);
    const double time = FMin - std::trunc(FMin);
    if (FMonthMode) {
        // The month is cut to a multiple of the step and the walk starts one step earlier. With
        // Min in August and step 3, 8 / 3 * 3 is June, less 3 is March, so the ticks run March,
        // June, September. In January the cut gives month 0, hence the lower bound of 1. The time
        // of day of Min is kept.
        const int month = std::max(Div(date.Month, step) * step, 1);
        return IncMonth(EncodeDate(date.Year, month, 1) + time, -step);
    }
    int year = date.Year;
    // For 2023 and step 5 this gives 2020, and the walk starts in 2015. The bound below keeps the
    // year from falling under 1.
    if (step != 0) year = Div(year, step) * step;
    return EncodeDate(std::max(year - step, 1), 1, 1) + time;
}

// Places major ticks on powers of ten, f decades apart. When c covers the decades, f is 1 and the
// multiples 2 to 9 become minor ticks. Otherwise the smallest f that fits is taken: from 1 to 1e12
// with c = 5, 2 would need 6 intervals and 5 needs 2.4, so the majors are 1, 1e5 and 1e10.
void TvPlotAxis::LogTicks(int c) {
    const double d = std::log10(Max()) - std::log10(FMin);
    const double e = FMin > 0 ? FMin : 1;
    int f = 200;
    double g = 0;
    if (c >= d) {
        f = 1;
        // One decade lower, since truncation goes towards zero: for Min 0.03 it gives -1, and
        // without the extra step the minors from 0.03 to 0.09 would be missing.
        g = std::trunc(std::log10(FMin)) - 1;
    } else {
        for (const int candidate : {2, 5, 10, 20, 50, 100}) {
            if (c >= d / candidate) {
                f = candidate;
                break;
            }
        }
        g = std::trunc(std::log10(e));
    }
    for (;; g += f) {
        const double v = std::pow(10.0, g);
        // With a positive Min this sum is Max, so the walk stops at the first power above the
        // scale.
        if (v > FSpan + e) break;
        AddTick(v, ipttMajor);
        if (f == 1)
            for (int k = 2; k <= 9; ++k) AddTick(k * v, ipttMinor);
    }
}

// ---- Layout sizes ----

int TvPlotAxis::GetRequiredSize(TCanvas& canvas) {
    int title = 0;
    // A cartesian axis reserves no title room, in step with Draw, which paints no title for it.
    if (FTitleShow && !IsCartesian()) {
        canvas.Font() = FTitleFont;
        const int h = canvas.TextHeight(FTitle);
        title = Round(h * FTitleMargin + (FTitleRotated ? canvas.TextWidth(FTitle) : h));
    }
    const int ticks = FScaleLinesShow ? std::max(std::max(FMajorLength, 0), FMinorLength) : 0;
    int margin = 0;
    int labels = 0;
    if (FLabelsVisible) {
        canvas.Font() = FLabelsFont;
        margin = Round(canvas.TextHeight(QStringLiteral("A")) * FLabelsMargin);
        const bool quarterTurn = IsQuarterTurnAngle(FLabelsRotation);
        // The same test as in LabelPitch, read the other way: where the text height runs along the
        // axis, its width lies across it and decides the room needed.
        const bool acrossIsWidth = IsHorz() == quarterTurn;
        labels = acrossIsWidth ? WidestLabel(canvas) : canvas.TextHeight(GetLabelText(FMin));
    }
    // The title offset leaves out the outer margin and the title itself. With inner margin 3,
    // ticks 7, label margin 5 and labels 30 it is 45; an outer margin of 2 and a title of 20 make
    // the required size 67.
    FTitleOffset = ticks + FInnerMargin + margin + labels;
    FRequiredSize = FInnerMargin + FOuterMargin + ticks + margin + labels + title;
    return FRequiredSize;
}

int TvPlotAxis::GetRequiredEndMargin(TCanvas& canvas) {
    if (!FLabelsVisible) return 0;
    canvas.Font() = FLabelsFont;
    const bool quarterTurn = IsQuarterTurnAngle(FLabelsRotation);
    // Labels are centred on their ticks, so one at the end of the scale sticks out by half its
    // extent along the axis.
    if (IsHorz() == quarterTurn) return Div(canvas.TextHeight(QStringLiteral("XYZ")), 2);
    return Div(WidestLabel(canvas), 2);
}

// ---- Painting ----

void TvPlotAxis::PrepareDraw(TCanvas& canvas) {
    TvPlotLayoutObject::PrepareDraw(canvas);
    if (!IsCartesian() || !Owner()) return;
    const TRect& r = FScaleRect;
    // Registers the one-pixel strip of the scale line before painting, so that DrawLabel can keep
    // cartesian labels off it. The edge chosen for a side must agree with DrawScaleLine.
    switch (FQuadSide) {
    case 0: Owner()->AddAxesCollision({r.Right, r.Top, r.Right + 1, r.Bottom + 1}); break;
    case 1: Owner()->AddAxesCollision({r.Left, r.Bottom, r.Right, r.Bottom + 1}); break;
    case 2: Owner()->AddAxesCollision({r.Left, r.Top, r.Left + 1, r.Bottom + 1}); break;
    default: Owner()->AddAxesCollision({r.Left, r.Top, r.Right + 1, r.Top + 1}); break;
    }
}

void TvPlotAxis::Draw(TCanvas& canvas, TColor backGroundColor) {
    if (!Visible()) return;
    // Pixels are worked out again, as the range may have moved since the ticks were computed.
    // Labels come before the marks, so the marks this axis registers as occupied in this pass do
    // not block its own labels.
    for (TvPlotTickObject& tick : FTicks) {
        tick.Show = PointOnScale(tick.Position);
        if (!tick.Show) continue;
        tick.PositionPixels = PositionToPixels(tick.Position);
        if (tick.TickType == ipttMajor && FLabelsVisible) DrawLabel(canvas, tick, backGroundColor);
    }
    if (FScaleLinesShow) {
        // Drawing labels leaves a clear brush behind, so brush and pen are set anew.
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(FScaleLinesColor);
        DrawScaleLine(canvas);
        for (const TvPlotTickObject& tick : FTicks)
            if (tick.Show) DrawTickMark(canvas, tick);
    }
    if (IsCartesian()) {
        // On a cartesian axis the focus rectangle is placed here, beginning beyond the half of the
        // mark that crosses the line: a major length of 7 gives 4 + 5 = 9 pixels before the draw
        // rectangle.
        const int nearEdge = (IsHorz() ? DrawRect().Top : DrawRect().Left) - Div(FMajorLength + 1, 2) - 5;
        if (IsHorz()) FFocusRect = {FFocusRect.Left, nearEdge, FFocusRect.Right, nearEdge + FRequiredSize};
        else FFocusRect = {nearEdge, FFocusRect.Top, nearEdge + FRequiredSize, FFocusRect.Bottom};
    } else {
        DrawTitle(canvas, backGroundColor);
    }
    if (UserSelected()) {
        canvas.Font().SetColor(clWhite);
        DrawFocusRectangle(canvas, {FFocusRect.Left, FFocusRect.Top, FFocusRect.Right + 1, FFocusRect.Bottom + 1});
    }
}

void TvPlotAxis::DrawScaleLine(TCanvas& canvas) {
    if (!FScaleLineShow) return;
    const TRect& r = FScaleRect;
    // A cartesian scale line lies right on the edge that PrepareDraw registered; elsewhere the
    // inner margin moves it inwards.
    const int i = IsCartesian() ? 0 : FInnerMargin;
    const auto line = [&canvas](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    switch (FQuadSide) {
    case 0: line(r.Right - i, r.Top, r.Right - i, r.Bottom + 1); break;
    case 1: line(r.Left, r.Bottom - i, r.Right, r.Bottom - i); break;
    case 2: line(r.Left + i, r.Top, r.Left + i, r.Bottom + 1); break;
    default: line(r.Left, r.Top + i, r.Right + 1, r.Top + i); break;
    }
}

void TvPlotAxis::DrawTickMark(TCanvas& canvas, const TvPlotTickObject& tick) {
    const TRect& r = FScaleRect;
    const int px = tick.PositionPixels;
    const int length = tick.TickType == ipttMajor ? FMajorLength : FMinorLength;
    int a = 0;
    int b = 0;
    if (IsCartesian()) {
        // Cartesian marks cross the scale line: length 7 gives h = 4, from 4 on one side to -5 on
        // the other. Other marks start at the inner margin; minor ones are drawn in the opposite
        // direction.
        const int h = Div(length + 1, 2);
        a = h;
        b = -h - 1;
    } else {
        const int i = FInnerMargin;
        a = tick.TickType == ipttMajor ? i : i + length;
        b = tick.TickType == ipttMajor ? i + length : i;
    }
    QPoint from;
    QPoint to;
    switch (FQuadSide) {
    case 0: from = {r.Right - a, px}, to = {r.Right - b, px}; break;
    case 1: from = {px, r.Bottom - a}, to = {px, r.Bottom - b}; break;
    case 2: from = {r.Left + a, px}, to = {r.Left + b, px}; break;
    default: from = {px, r.Top + a}, to = {px, r.Top + b}; break;
    }
    // The ends may come in either order, so the rectangle is normalised before it is registered.
    if (IsCartesian() && Owner()) Owner()->AddAxesCollision(NormalizeRect(from.x(), from.y(), to.x() + 1, to.y() + 1));
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
}

void TvPlotAxis::DrawLabel(TCanvas& canvas, const TvPlotTickObject& tick, TColor backGroundColor) {
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font() = FLabelsFont;
    const int g = Round(canvas.TextHeight(QStringLiteral("A")) * FLabelsMargin);
    const int h = GetMultiLineTextHeight(canvas, tick.Text);
    const int w = GetMultiLineTextWidth(canvas, tick.Text);
    int o = FInnerMargin + g;
    // The label has to clear the marks: half a major mark on a cartesian axis, otherwise the inner
    // margin plus the full mark. With margin 3, major length 7 and gap 5 the offset is 15. The gap
    // is computed as in GetRequiredSize, so the label stays within the room reserved.
    if (IsCartesian()) o = g + Div(FMajorLength + 1, 2);
    else if (FScaleLinesShow) o = FInnerMargin + FMajorLength + g;
    const TRect& r = FScaleRect;
    const int px = tick.PositionPixels;
    const bool rotated = IsQuarterTurnAngle(FLabelsRotation);
    const int along = rotated ? w : h;   // extent along a vertical axis
    const int across = rotated ? h : w;  // extent across a vertical axis
    TRect box;
    // On the horizontal sides, 1 and the default, the two extents swap roles: across then runs
    // along the scale line and is centred on the tick.
    switch (FQuadSide) {
    case 0: box = {r.Right - o - across, px - Div(along, 2), r.Right - o, px + Div(along, 2)}; break;
    case 2: box = {r.Left + o, px - Div(along, 2), r.Left + o + across, px + Div(along, 2)}; break;
    case 1: box = {px - Div(across, 2), r.Bottom - o - along, px + Div(across, 2), r.Bottom - o}; break;
    default: box = {px - Div(across, 2), r.Top + o, px + Div(across, 2), r.Top + o + along}; break;
    }
    // A label that collides is left out, but its tick mark is still painted.
    if (IsCartesian() && Owner() && !Owner()->CheckAxesCollision(box)) return;
    TRect occupied;
    DrawRotatedText(canvas, tick.Text, box, occupied, backGroundColor, true, iahCenter, FLabelsRotation);
}

void TvPlotAxis::DrawTitle(TCanvas& canvas, TColor backGroundColor) {
    if (!FTitleShow || FTitle.trimmed().isEmpty()) return;
    canvas.Font() = FTitleFont;
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    int t = canvas.TextHeight(FTitle);
    int l = canvas.TextWidth(FTitle);
    // Afterwards t is the extent across the axis for an unturned title and l the extent along it,
    // with the two exchanged when the title is turned.
    if (FTitleRotated) std::swap(t, l);
    const TRect& r = FScaleRect;
    TRect box;
    TvRotationAngle rotation = ira000;
    if (IsHorz()) {
        // The title sits at the edge opposite the scale line: side 1 has its line at the bottom,
        // so the title goes to the top.
        if (FQuadSide == 1) box = {r.Left, r.Top + FOuterMargin, r.Right, r.Top + FOuterMargin + t};
        else box = {r.Left, r.Bottom - FOuterMargin - t, r.Right, r.Bottom - FOuterMargin};
        rotation = FTitleRotated ? ira090 : ira000;
    } else {
        const int y = Div(r.Bottom + r.Top, 2);
        const int x = FQuadSide == 0 ? r.Left + FOuterMargin : r.Right - FOuterMargin - t;
        box = {x, y - Div(l, 2), x + t, y + Div(l, 2)};
        // Turned is relative to the axis: a vertical axis normally has its title at 90 degrees, so
        // turning it makes the text upright.
        rotation = FTitleRotated ? ira000 : ira090;
    }
    TRect occupied;
    DrawRotatedText(canvas, FTitle, box, occupied, backGroundColor, true, iahCenter, rotation);
}

void TvPlotAxis::DrawGridLines(TCanvas& canvas, const TRect& rect, int minorWidth, int majorWidth, TColor minorColor,
                               TColor majorColor, TvPlotGridLineStyle minorStyle, TvPlotGridLineStyle majorStyle,
                               bool showMinors, bool showMajors) {
    // Visible() is not consulted, so a hidden axis can still have grid lines.
    if (!FGridLinesVisible) return;
    for (const TvPlotTickObject& tick : FTicks) {
        // Show and the pixel come from the last RefreshTicks or Draw, so one of them must have run
        // after a range change or a TickListAdd.
        if (!tick.Show) continue;
        const bool major = tick.TickType == ipttMajor;
        if (major ? !showMajors : !showMinors) continue;
        canvas.Pen().SetStyle(GridPenStyle(major ? majorStyle : minorStyle));
        canvas.Pen().SetWidth(major ? majorWidth : minorWidth);
        canvas.Pen().SetColor(major ? majorColor : minorColor);
        const int px = tick.PositionPixels;
        if (IsHorz()) {
            canvas.MoveTo(px, rect.Top);
            canvas.LineTo(px, rect.Bottom);
        } else {
            canvas.MoveTo(rect.Left, px);
            canvas.LineTo(rect.Right, px);
        }
    }
}

}  // namespace qv8::plot

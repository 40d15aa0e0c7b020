#include "qv8/widgets/plot/vPlotChannel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotMaster.h"

namespace qv8::plot {

TvPlotChannelCustom::TvPlotChannelCustom(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotManagerObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                          std::move(onRename)),
      FDataList(CreatePlotDataList(ipdsStandard)) {
    SetColor(clRed);
    SetTraceLineWidth(1);
    SetTraceLineStyle(iplsSolid);
    SetMarkersSize(3);
    SetMarkersPenColor(clRed);
    SetMarkersBrushColor(clRed);
    FMarkersFont.SetColor(clWhite);
    FMarkersFont.SetStyle(TFontStyles{TFontStyle::fsBold});
    FMarkersFont.SetOnChange([this] { DoChange(); });
}

TvPlotChannelCustom::~TvPlotChannelCustom() { FMarkersFont.SetOnChange(nullptr); }

void TvPlotChannelCustom::SetRingBufferSize(int value) {
    FDataList->SetRingBufferSize(value);
    DoChange();
}

void TvPlotChannelCustom::SetMarkersPenStyleOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TPenStyle::psAlternate)) return;
    SetMarkersPenStyle(static_cast<TPenStyle>(value));
}

void TvPlotChannelCustom::SetMarkersBrushStyleOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TBrushStyle::bsDiagCross)) return;
    SetMarkersBrushStyle(static_cast<TBrushStyle>(value));
}

void TvPlotChannelCustom::SetXAxisName(const QString& value) {
    if (FXAxisName == value) return;
    FXAxisName = value;
    FXAxis = nullptr;
    DoChange();
}

void TvPlotChannelCustom::SetYAxisName(const QString& value) {
    if (FYAxisName == value) return;
    FYAxisName = value;
    FYAxis = nullptr;
    DoChange();
}

void TvPlotChannelCustom::SetLogFileName(const QString& value) {
    if (FLogFileName == value) return;
    if (FLoggingActive)
        throw Exception(TranslateString(QStringLiteral("Log File Name can not be changed while logging is active.")));
    FLogFileName = value;
}

void TvPlotChannelCustom::SetDataStyle(TvPlotDataStyle value) {
    if (FDataStyle == value) return;
    std::unique_ptr<TvPlotDataCustomList> list = CreatePlotDataList(value);
#define QV8_COPY_STORED(name, type) list->SetStored##name(FDataList->Stored##name());
    QV8_PLOT_POINT_ATTRIBUTES(QV8_COPY_STORED)
#undef QV8_COPY_STORED
    list->SetRingBufferSize(FDataList->RingBufferSize());
    FDataList = std::move(list);
    FDataStyle = value;
    DoChange();
}

TvPlotAxis* TvPlotChannelCustom::FindXAxis() {
    if (Owner()) FXAxis = Owner()->FindAxis(FXAxisName, true);
    return FXAxis;
}

TvPlotAxis* TvPlotChannelCustom::FindYAxis() {
    if (Owner()) FYAxis = Owner()->FindAxis(FYAxisName, false);
    return FYAxis;
}

void TvPlotChannelCustom::SetCount(int value) {
    FDataList->SetCapacity(value);
    DoChange();
}

// ---- Adding and deleting ----

void TvPlotRunningTotals::Settle() {
    // Kept in registers across the loop; still one 80-bit addition per
    // value, in order.
    long double x = FX;
    long double y = FY;
    const auto addRun = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            x += FLaterX.constData()[i];
            y += FLaterY.constData()[i];
        }
    };
    qsizetype from = 0;
    for (const int skipped : FLaterSkipped) {
        addRun(from, skipped);
        from = skipped + 1;
    }
    addRun(from, FLaterX.size());
    FLaterX = FLaterY = QList<double>();
    FLaterSkipped.clear();
    for (int i = 0; i < FPendingCount; ++i) {
        x += FPending[i].X;
        y += FPending[i].Y;
    }
    FX = x;
    FY = y;
    FPendingCount = 0;
}

Q_ALWAYS_INLINE void TvPlotChannelCustom::CountLoggedPoint() {
    if (!FLoggingActive) return;
    ++FLogBufferCount;
    if (FLogBufferCount >= FLogBufferSize || FLogBufferSize < 2) WriteLogBuffer();
}

// Every added point of every kind passes here; inline, so that AddXY's
// plain point takes it without a call or a test of its Null and Empty.
Q_ALWAYS_INLINE int TvPlotChannelCustom::AddPoint(double x, double y, bool null, bool empty) {
    if (!std::isfinite(x) || !std::isfinite(y)) [[unlikely]]
        return AddNonNumberPoint(x);
    const int index = FDataList->Add(x, y, null, empty);
    if (!null && !empty) AccumulateRunning(x, y);
    if (FXAxisTrackingEnabled || FYAxisTrackingEnabled) TrackNewPoint(x, y, null, empty);
    CountLoggedPoint();
    // The point changes the channel; a repaint the plot holds will show it.
    if (!ChangeJoinsPendingRepaint(ChangeMaster())) DoChange();
    return index;
}

// Its Y is kept as NaN, which is how the layouts without flags (the compact
// ones) know an empty point.
int TvPlotChannelCustom::AddNonNumberPoint(double x) {
    const int index = FDataList->Add(x, std::numeric_limits<double>::quiet_NaN(), false, true);
    CountLoggedPoint();
    DoChange();
    return index;
}

Q_ALWAYS_INLINE void TvPlotChannelCustom::AccumulateRunning(double x, double y) const {
    if (x > FRunningXMax) FRunningXMax = x;
    if (x < FRunningXMin) FRunningXMin = x;
    if (y > FRunningYMax) FRunningYMax = y;
    if (y < FRunningYMin) FRunningYMin = y;
    ++FRunningCount;
    FRunningTotals.Add(x, y);
    FRunningMeansStale = true;
}

Q_ALWAYS_INLINE void TvPlotChannelCustom::TrackNewPoint(double x, double y, bool null, bool empty) {
    if (MarkersVisible()) {
        TrackNewestMarker();
        return;
    }
    // Each axis is looked up as it is reached: tracking X may fire a range
    // event whose handler takes the Y axis away.
    if (FXAxisTrackingEnabled)
        if (TvPlotAxis* axis = XAxis()) axis->NewTrackingData(x);
    if (FYAxisTrackingEnabled && !null && !empty)
        if (TvPlotAxis* axis = YAxis()) axis->NewTrackingData(y);
}

int TvPlotChannelCustom::AddXY(double x, double y) { return AddPoint(x, y, false, false); }

int TvPlotChannelCustom::DoAddXY(double x, double y, bool null, bool empty) { return AddPoint(x, y, null, empty); }

void TvPlotChannelCustom::SettleMeans() const {
    if (!FRunningMeansStale) return;
    FRunningMeansStale = false;
    FRunningXMean = static_cast<double>(FRunningTotals.X() / FRunningCount);
    FRunningYMean = static_cast<double>(FRunningTotals.Y() / FRunningCount);
}

void TvPlotChannelCustom::TrackNewestMarker() {
    // The axes take the newest point's extent with its marker, each axis
    // looked up anew for each value, as a range handler may remove it.
    const int newest = Count() - 1;
    if (GetDataNull(newest)) return;
    if (FXAxisTrackingEnabled) {
        if (XAxis()) XAxis()->NewTrackingData(GetXMaxWithMarker(newest));
        if (XAxis()) XAxis()->NewTrackingData(GetXMinWithMarker(newest));
    }
    if (FYAxisTrackingEnabled) {
        if (YAxis()) YAxis()->NewTrackingData(GetYMaxWithMarker(newest));
        if (YAxis()) YAxis()->NewTrackingData(GetYMinWithMarker(newest));
    }
}

bool TvPlotChannelCustom::AddsInBulk(qsizetype count) {
    // Point by point where the way there shows: the log takes each point,
    // tracking of marker extents and the fitting styles read the points
    // added so far, and so could a handler of the axes' range events. A
    // list that would pass its maximum raises at the point that does, after
    // the points before it went in and moved the axes.
    if (count > std::numeric_limits<int>::max() || FLoggingActive) return false;
    if (FDataList->RingBufferSize() == 0 && count > FDataList->MaxDataPoints() - FDataList->Count()) return false;
    for (TvPlotAxis* axis : {FXAxisTrackingEnabled ? XAxis() : nullptr, FYAxisTrackingEnabled ? YAxis() : nullptr}) {
        if (!axis || !axis->TrackingEnabled()) continue;
        if (MarkersVisible() || (Owner() && Owner()->HearsAxisRangeChanges())) return false;
        if (axis->TrackingStyle() == iptsExpandCollapse || axis->TrackingStyle() == iptsExpandCollapseFast) return false;
    }
    return true;
}

namespace {

// Keeps an axis quiet while it lives (an axis may be none).
class TQuietAxis {
public:
    explicit TQuietAxis(TvPlotAxis* axis) : FAxis(axis) {
        if (FAxis) FAxis->BeginQuietChanges();
    }
    ~TQuietAxis() {
        if (FAxis) FAxis->EndQuietChanges();
    }
    TQuietAxis(const TQuietAxis&) = delete;
    TQuietAxis& operator=(const TQuietAxis&) = delete;

private:
    TvPlotAxis* FAxis;
};

bool IsFinitePoint(const double* x, const double* y, qsizetype i) { return std::isfinite(x[i]) && std::isfinite(y[i]); }

// The first of the values that is zero, of either sign, at a point that is
// finite; at least one is.
double FirstZero(const double* values, const double* x, const double* y, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        if (values[i] == 0 && IsFinitePoint(x, y, i)) return values[i];
    return 0;
}

// What one pass over points handed over in bulk learns of them: the
// extremes of their finite points, how often their X falls (or is NaN) from
// one point to the next, the range each tracking axis steps to, value by
// value, and which points have a coordinate that is no finite number (the
// gaps, which go in as empty points).
struct TBulkScan {
    TvPlotRunningTotals::TExtremes Extremes{std::numeric_limits<double>::infinity(),
                                            -std::numeric_limits<double>::infinity(),
                                            std::numeric_limits<double>::infinity(),
                                            -std::numeric_limits<double>::infinity()};
    int XDescents = 0;
    TvPlotAxis::TQuietRange RangeX{};
    TvPlotAxis::TQuietRange RangeY{};
    std::vector<int> Gaps;
};

using TPair = double __attribute__((vector_size(16)));
// A comparison of pairs: a lane that holds true holds -1.
using TLanes = std::int64_t __attribute__((vector_size(16)));

TPair PairAt(const double* values) {
    TPair pair;
    std::memcpy(&pair, values, sizeof pair);
    return pair;
}

// Bit 0 where the first lane holds true, bit 1 where the second does.
unsigned LaneBits(TLanes lanes) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_pd(reinterpret_cast<__m128d>(lanes)));
#else
    return static_cast<unsigned>((lanes[0] & 1) | (lanes[1] & 2));
#endif
}

// A difference with itself is zero for a finite number and NaN for any
// other: summed, it stays zero while every value is finite. A sum keeps to
// the vector registers, where a mask of comparisons was taken apart lane by
// lane and cost the scan twice the time.
TPair NonFinite(TPair xs, TPair ys) { return (xs - xs) + (ys - ys); }

// Whether a block's values are all finite, and their extremes, two points
// a turn in the two lanes of a vector: the extremes of finite values come
// out the same in any order. A block known to hold points that are not
// finite takes the others' extremes alone and tells where those points are.
class TBlockFacts {
public:
    explicit TBlockFacts(const TvPlotRunningTotals::TExtremes& e)
        : FXMin{e.XMin, e.XMin}, FXMax{e.XMax, e.XMax}, FYMin{e.YMin, e.YMin}, FYMax{e.YMax, e.YMax} {}

    void TakePair(const double* x, const double* y) { TakePair(PairAt(x), PairAt(y)); }
    void Take(double x, double y) { TakePair(TPair{x, x}, TPair{y, y}); }
    // The pair's finite points only; gives the bits of those that are not
    // (see LaneBits). Taking away what NonFinite gives leaves a finite
    // value as it is, its sign of zero included, and makes any value of a
    // point that is not finite a NaN, which moves no extreme.
    unsigned TakeFinitePair(const double* x, const double* y) {
        const TPair xs = PairAt(x);
        const TPair ys = PairAt(y);
        const TPair gaps = NonFinite(xs, ys);
        TakeExtremes(xs - gaps, xs - gaps, ys - gaps, ys - gaps);
        return LaneBits(gaps != gaps);
    }
    unsigned TakeFinite(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return 1;
        Take(x, y);
        return 0;
    }
    // The other's values too.
    void Take(const TBlockFacts& other) {
        FNonFinite += other.FNonFinite;
        TakeExtremes(other.FXMin, other.FXMax, other.FYMin, other.FYMax);
    }
    bool Finite() const { return FNonFinite[0] == 0 && FNonFinite[1] == 0; }
    TvPlotRunningTotals::TExtremes Extremes() const {
        return {std::min(FXMin[0], FXMin[1]), std::max(FXMax[0], FXMax[1]), std::min(FYMin[0], FYMin[1]),
                std::max(FYMax[0], FYMax[1])};
    }

private:
    void TakePair(TPair xs, TPair ys) {
        FNonFinite += NonFinite(xs, ys);
        TakeExtremes(xs, xs, ys, ys);
    }
    void TakeExtremes(TPair xLow, TPair xHigh, TPair yLow, TPair yHigh) {
        FXMin = xLow < FXMin ? xLow : FXMin;
        FXMax = xHigh > FXMax ? xHigh : FXMax;
        FYMin = yLow < FYMin ? yLow : FYMin;
        FYMax = yHigh > FYMax ? yHigh : FYMax;
    }

    TPair FXMin;
    TPair FXMax;
    TPair FYMin;
    TPair FYMax;
    TPair FNonFinite{0, 0};
};

// Scans the points from..count block by block, each block while it is in
// the caches: first what the block's values are (finite, their extremes),
// in a loop without branches; then, where a value of a block can move a
// tracking axis (an axis may be none), each value's step of its range in
// turn. A block holding a value that is no finite number is scanned again
// with a mask of its gaps, found by vector compares as its extremes are,
// and taken as the runs of finite points between them.
class TBulkScanner {
public:
    TBulkScanner(const double* x, const double* y, const TvPlotAxis* xAxis, const TvPlotAxis* yAxis)
        : FX(x), FY(y), FXAxis(xAxis), FYAxis(yAxis) {}

    void Scan(TBulkScan& scan, qsizetype from, qsizetype count) const {
        // After a block with gaps the next is taken as one too, so that a
        // list with gaps all along reads each block once.
        bool gapped = false;
        for (qsizetype begin = from; begin < count; begin += kBlock) {
            const qsizetype end = std::min(count, begin + kBlock);
            if (gapped || !ScanRun(scan, begin, end)) gapped = ScanGappedBlock(scan, begin, end);
            scan.XDescents += XDescents(std::max<qsizetype>(begin, 1), end);
        }
    }

private:
    static constexpr qsizetype kBlock = 2048;
    static constexpr qsizetype kMaskBits = 64;
    // The gaps of a block: bit i of word w for its point w * 64 + i.
    using TGapMask = std::array<std::uint64_t, kBlock / kMaskBits>;

    // The points begin..end, unless one of them is not finite.
    bool ScanRun(TBulkScan& scan, qsizetype begin, qsizetype end) const {
        // Two sets of lanes, so that no comparison waits for the one before.
        TBlockFacts facts(scan.Extremes);
        TBlockFacts odd(scan.Extremes);
        qsizetype i = begin;
        for (; i + 4 <= end; i += 4) {
            facts.TakePair(FX + i, FY + i);
            odd.TakePair(FX + i + 2, FY + i + 2);
        }
        for (; i < end; ++i) facts.Take(FX[i], FY[i]);
        facts.Take(odd);
        if (!facts.Finite()) return false;
        EndRun(scan, facts, begin, end);
        return true;
    }

    // The run of finite points begin..end, whose facts are known, moves the
    // tracking axes value by value.
    void EndRun(TBulkScan& scan, const TBlockFacts& facts, qsizetype begin, qsizetype end) const {
        if (begin == end) return;
        const TvPlotRunningTotals::TExtremes run = facts.Extremes();
        const qsizetype count = end - begin;
        if (FXAxis) FXAxis->StepQuietRange(scan.RangeX, FX + begin, count, run.XMin, run.XMax);
        if (FYAxis) FYAxis->StepQuietRange(scan.RangeY, FY + begin, count, run.YMin, run.YMax);
        scan.Extremes = run;
    }

    // The block's gaps, in a mask, and the extremes of its other points;
    // where an axis tracks, the runs between the gaps move it in turn.
    // Whether the block held a gap.
    bool ScanGappedBlock(TBulkScan& scan, qsizetype begin, qsizetype end) const {
        TGapMask mask{};
        TBlockFacts facts(scan.Extremes);
        TBlockFacts odd(scan.Extremes);
        qsizetype i = begin;
        for (std::uint64_t& word : mask) {
            // Each word is made up in a register, four points a turn.
            std::uint64_t bits = 0;
            const qsizetype wordEnd = std::min(end, i + kMaskBits);
            for (int shift = 0; i + 4 <= wordEnd; i += 4, shift += 4) {
                const unsigned pair = facts.TakeFinitePair(FX + i, FY + i);
                const unsigned next = odd.TakeFinitePair(FX + i + 2, FY + i + 2);
                bits |= std::uint64_t{pair | next << 2} << shift;
            }
            for (; i < wordEnd; ++i)
                bits |= std::uint64_t{facts.TakeFinite(FX[i], FY[i])} << ((i - begin) % kMaskBits);
            word = bits;
        }
        facts.Take(odd);
        const std::size_t gapsBefore = scan.Gaps.size();
        if (!FXAxis && !FYAxis) {
            scan.Extremes = facts.Extremes();
            ForEachGap(mask, begin, [&](qsizetype gap) { scan.Gaps.push_back(static_cast<int>(gap)); });
        } else {
            qsizetype runBegin = begin;
            ForEachGap(mask, begin, [&](qsizetype gap) {
                ScanRun(scan, runBegin, gap);
                scan.Gaps.push_back(static_cast<int>(gap));
                runBegin = gap + 1;
            });
            ScanRun(scan, runBegin, end);
        }
        return scan.Gaps.size() != gapsBefore;
    }

    // Hands each gap of the mask, the block's first point at begin, to take
    // in ascending order.
    template <class TTake>
    static void ForEachGap(const TGapMask& mask, qsizetype begin, TTake&& take) {
        for (std::size_t word = 0; word < mask.size(); ++word)
            for (std::uint64_t bits = mask[word]; bits != 0; bits &= bits - 1)
                take(begin + static_cast<qsizetype>(word) * kMaskBits + std::countr_zero(bits));
    }

    // How often X is below (or unordered with) the one before, two a turn.
    int XDescents(qsizetype begin, qsizetype end) const {
        TLanes lanes{0, 0};
        qsizetype i = begin;
        for (; i + 2 <= end; i += 2) lanes += PairAt(FX + i) >= PairAt(FX + i - 1);
        int descents = static_cast<int>(i - begin + lanes[0] + lanes[1]);
        for (; i < end; ++i) descents += !(FX[i] >= FX[i - 1]);
        return descents;
    }

    const double* FX;
    const double* FY;
    const TvPlotAxis* FXAxis;
    const TvPlotAxis* FYAxis;
};

}  // namespace

// Adding in bulk leaves the channel and its axes as adding each point does:
// the points go in as one block, each moving the axes in turn as it would
// alone, and those with a coordinate that is no finite number as empty
// points that move nothing. Nobody hears the moves in between, so each axis
// announces its change once, and the channel too.
void TvPlotChannelCustom::AddPoints(const QList<double>& xs, const QList<double>& ys) {
    const qsizetype count = xs.size();
    if (count <= 0) return;
    if (AddsInBulk(count)) {
        AddPointsInBulk(xs, ys, FXAxisTrackingEnabled ? XAxis() : nullptr, FYAxisTrackingEnabled ? YAxis() : nullptr);
        DoChange();
        return;
    }
    for (qsizetype i = 0; i < count; ++i) DoAddXY(xs[i], ys[i], false, false);
}

void TvPlotChannelCustom::AddPointsInBulk(const QList<double>& xs, const QList<double>& ys, TvPlotAxis* xAxis,
                                          TvPlotAxis* yAxis) {
    const qsizetype count = xs.size();
    const double* x = xs.constData();
    const double* y = ys.constData();
    if (xAxis && !xAxis->TrackingEnabled()) xAxis = nullptr;
    if (yAxis && !yAxis->TrackingEnabled()) yAxis = nullptr;
    const TQuietAxis quietX(xAxis);
    const TQuietAxis quietY(yAxis);
    // Each axis takes values one by one until it scales plainly (a new
    // axis aligns to its first value), and from there steps a range held
    // apart in the one pass over the points.
    qsizetype from = 0;
    const auto scalesPlainly = [](const TvPlotAxis* axis) { return !axis || axis->ScalesQuietlyInLoop(); };
    for (; from < count && !(scalesPlainly(xAxis) && scalesPlainly(yAxis)); ++from) {
        if (!IsFinitePoint(x, y, from)) continue;
        if (xAxis) xAxis->NewTrackingData(x[from]);
        if (yAxis) yAxis->NewTrackingData(y[from]);
    }
    TBulkScan scan;
    TBulkScanner(x, y, nullptr, nullptr).Scan(scan, 0, from);
    if (xAxis) scan.RangeX = xAxis->QuietRange();
    if (yAxis) scan.RangeY = yAxis->QuietRange();
    TBulkScanner(x, y, xAxis, yAxis).Scan(scan, from, count);
    const int gaps = static_cast<int>(scan.Gaps.size());
    FDataList->AddPoints(xs, ys, scan.XDescents, scan.Gaps);
    if (xAxis) xAxis->SetQuietRange(scan.RangeX);
    if (yAxis) yAxis->SetQuietRange(scan.RangeY);
    if (gaps == count) return;
    FRunningTotals.AddLater(xs, ys, std::move(scan.Gaps));
    // The extremes of finite values come out the same in any order, but for
    // the sign of a zero: adding each point keeps the first zero to reach an
    // extreme, and an extreme that is zero was reached by the first zero.
    TvPlotRunningTotals::TExtremes extremes = scan.Extremes;
    for (const auto& [extreme, values] : {std::pair{&extremes.XMin, x}, std::pair{&extremes.XMax, x},
                                          std::pair{&extremes.YMin, y}, std::pair{&extremes.YMax, y}})
        if (*extreme == 0) *extreme = FirstZero(values, x, y, count);
    FRunningXMin = std::min(FRunningXMin, extremes.XMin);
    FRunningXMax = std::max(FRunningXMax, extremes.XMax);
    FRunningYMin = std::min(FRunningYMin, extremes.YMin);
    FRunningYMax = std::max(FRunningYMax, extremes.YMax);
    FRunningCount += static_cast<int>(count) - gaps;
    FRunningMeansStale = true;
}

namespace {

// A variant's number, read straight from a double without Qt's conversion
// machinery: arrays of a million doubles come this way.
double NumberOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Double) return *static_cast<const double*>(value.constData());
    return value.toDouble();
}

// The elements of a one-dimensional variant array as doubles; false when
// the variant holds no such array.
bool ArrayOfNumbers(const QVariant& data, QList<double>& numbers) {
    if (data.typeId() == QMetaType::fromType<QList<double>>().id()) {
        numbers = *static_cast<const QList<double>*>(data.constData());
        return true;
    }
    if (data.typeId() != QMetaType::QVariantList) return false;
    const QVariantList& items = *static_cast<const QVariantList*>(data.constData());
    numbers.resize(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) numbers[i] = NumberOf(items[i]);
    return true;
}

}  // namespace

void TvPlotChannelCustom::AddXYArrays(const QVariant& xData, const QVariant& yData) {
    QList<double> xs;
    QList<double> ys;
    if (!ArrayOfNumbers(xData, xs)) throw Exception(QStringLiteral("X-Data array must be 1 dimensional"));
    if (!ArrayOfNumbers(yData, ys)) throw Exception(QStringLiteral("Y-Data array must be 1 dimensional"));
    // A list's low bound is always 0, so only the high bounds can differ.
    if (xs.size() != ys.size()) throw Exception(QStringLiteral("X-Data and Y-Data hogh bound dimension must match"));
    // The lists share the caller's arrays, and so may the channel's points.
    AddPoints(xs, ys);
}

void TvPlotChannelCustom::AddXYArray(const QVariantList& data) {
    if (data.size() != 2) throw Exception(QStringLiteral("Array First Dimension Must Be 2 Elements"));
    if (data[0].typeId() != QMetaType::QVariantList || data[1].typeId() != QMetaType::QVariantList)
        throw Exception(QStringLiteral("Array Must Be 2 Dimensional"));
    const QVariantList xs = data[0].toList();
    const QVariantList ys = data[1].toList();
    if (xs.size() != ys.size()) throw Exception(QStringLiteral("Array Must Be 2 Dimensional"));
    for (qsizetype j = 0; j < xs.size(); ++j) DoAddXY(NumberOf(xs[j]), NumberOf(ys[j]), false, false);
}

void TvPlotChannelCustom::ResetRunning() {
    FRunningXMin = FRunningYMin = 1E300;
    FRunningXMax = FRunningYMax = -1E300;
    FRunningXMean = FRunningYMean = 0;
    FRunningTotals.Reset();
    FRunningCount = 0;
    FRunningMeansStale = false;
}

void TvPlotChannelCustom::Clear() {
    ResetRunning();
    FStartIndex = -1;
    FStopIndex = -1;
    if (FLoggingActive) LogDeactivate();
    FDataList->Clear();
    DoChange();
}

void TvPlotChannelCustom::DeletePoints(int size) {
    if (size == Count()) {
        Clear();
        return;
    }
    FDataList->DeletePoints(size);
    // The points waiting for the log may have gone with them.
    FLogBufferCount = std::min(FLogBufferCount, Count());
    DoChange();
}

void TvPlotChannelCustom::SetXValue(int index, double value) {
    FDataList->ChangeX(index, value);
    DoChange();
}

void TvPlotChannelCustom::SetYValue(int index, double value) {
    FDataList->SetY(index, value);
    DoChange();
}

void TvPlotChannelCustom::SetDataNull(int index, bool value) {
    FDataList->SetNull(index, value);
    DoChange();
}

void TvPlotChannelCustom::SetDataEmpty(int index, bool value) {
    FDataList->SetEmpty(index, value);
    DoChange();
}

// ---- Marker extents ----

double TvPlotChannelCustom::MarkerSizeInUnits(TvPlotAxis* axis, int index) const {
    return std::abs(axis->PixelsToPosition(GetDataMarkerSize(index) + axis->MinPixels()) - axis->Min());
}

double TvPlotChannelCustom::GetXMaxWithMarker(int index) {
    if (GetDataNull(index)) throw Exception(QStringLiteral("Data Point Null"));
    if (!MarkersVisible()) return GetXValue(index);
    if (!XAxis()) throw Exception(QStringLiteral("X-Axis not assigned"));
    return GetXValue(index) + MarkerSizeInUnits(XAxis(), index);
}

double TvPlotChannelCustom::GetXMinWithMarker(int index) {
    if (GetDataNull(index)) throw Exception(QStringLiteral("Data Point Null"));
    if (!MarkersVisible()) return GetXValue(index);
    if (!XAxis()) throw Exception(QStringLiteral("X-Axis not assigned"));
    return GetXValue(index) - MarkerSizeInUnits(XAxis(), index);
}

double TvPlotChannelCustom::GetYMaxWithMarker(int index) {
    if (GetDataNull(index)) throw Exception(QStringLiteral("Data Point Null"));
    if (!MarkersVisible()) return GetYValue(index);
    if (!YAxis()) throw Exception(QStringLiteral("Y-Axis not assigned"));
    return GetYValue(index) + MarkerSizeInUnits(YAxis(), index);
}

double TvPlotChannelCustom::GetYMinWithMarker(int index) {
    if (GetDataNull(index)) throw Exception(QStringLiteral("Data Point Null"));
    if (!MarkersVisible()) return GetYValue(index);
    if (!YAxis()) throw Exception(QStringLiteral("Y-Axis not assigned"));
    return GetYValue(index) - MarkerSizeInUnits(YAxis(), index);
}

// ---- Statistics ----

double TvPlotChannelCustom::GetXMin() const {
    double result = 1E300;
    for (int i = 0; i < Count(); ++i)
        if (GetDataValid(i)) result = std::min(result, GetXValue(i));
    FRunningXMin = result;
    return result;
}

double TvPlotChannelCustom::GetXMax() const {
    double result = -1E300;
    for (int i = 0; i < Count(); ++i)
        if (GetDataValid(i)) result = std::max(result, GetXValue(i));
    FRunningXMax = result;
    return result;
}

double TvPlotChannelCustom::GetYMin() const {
    double result = 1E300;
    for (int i = 0; i < Count(); ++i)
        if (GetDataValid(i)) result = std::min(result, GetYValue(i));
    FRunningYMin = result;
    return result;
}

double TvPlotChannelCustom::GetYMax() const {
    double result = -1E300;
    for (int i = 0; i < Count(); ++i)
        if (GetDataValid(i)) result = std::max(result, GetYValue(i));
    FRunningYMax = result;
    return result;
}

double TvPlotChannelCustom::GetXMean() const {
    SettleMeans();
    long double total = 0;
    FRunningCount = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!GetDataValid(i)) continue;
        total += GetXValue(i);
        ++FRunningCount;
    }
    FRunningTotals.SetX(total);
    FRunningXMean = FRunningCount > 0 ? static_cast<double>(total / FRunningCount) : 0;
    return FRunningXMean;
}

double TvPlotChannelCustom::GetYMean() const {
    SettleMeans();
    long double total = 0;
    FRunningCount = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!GetDataValid(i)) continue;
        total += GetYValue(i);
        ++FRunningCount;
    }
    FRunningTotals.SetY(total);
    FRunningYMean = FRunningCount > 0 ? static_cast<double>(total / FRunningCount) : 0;
    return FRunningYMean;
}

void TvPlotChannelCustom::ReCalcRunningMinMaxMean() {
    ResetRunning();
    for (int i = 0; i < Count(); ++i)
        if (GetDataValid(i)) AccumulateRunning(GetXValue(i), GetYValue(i));
}

QString TvPlotChannelCustom::GetXValueText(double value) {
    TvPlotAxis* axis = XAxis();
    return axis ? axis->GetCursorText(value) : TranslateString(QStringLiteral("No X-Axis"));
}

QString TvPlotChannelCustom::GetYValueText(double value) {
    TvPlotAxis* axis = YAxis();
    return axis ? axis->GetCursorText(value) : TranslateString(QStringLiteral("No Y-Axis"));
}

// ---- Notifications ----

void TvPlotChannelCustom::NotificationRemove(TvPlotObject* sender) {
    if (sender == FXAxis) FXAxis = nullptr;
    if (sender == FYAxis) FYAxis = nullptr;
}

void TvPlotChannelCustom::NotificationRename(TvPlotObject* sender) {
    if (!sender) return;
    if (sender == FXAxis) FXAxisName = sender->Name();
    if (sender == FYAxis) FYAxisName = sender->Name();
}

void TvPlotChannelCustom::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TvPlotChannelCustom::SetDataCursorResult(double x, double y, TvPlotDataPointStatus status,
                                              const QString& xText, const QString& yText) {
    FDataCursorXValue = x;
    FDataCursorYValue = y;
    FDataCursorStatus = status;
    FDataCursorXText = xText;
    FDataCursorYText = yText;
}

QChar TvPlotChannelCustom::ColumnSeparator() const {
    return Owner() ? Owner()->DataFileColumnSeparatorChar() : QLatin1Char(',');
}

}  // namespace qv8::plot

#include "qv8/widgets/plot/vPlotChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/vPlotAxis.h"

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
    for (qsizetype i = 0; i < FLaterX.size(); ++i) {
        x += FLaterX.constData()[i];
        y += FLaterY.constData()[i];
    }
    FLaterX = FLaterY = QList<double>();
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
    DoChange();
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

namespace {

// The smallest and largest X and Y where every value is a finite number;
// none where any is not: the points of such a block go in one by one, each
// kept as what it is.
std::optional<TvPlotRunningTotals::TExtremes> FiniteExtremes(const double* x, const double* y, qsizetype count) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Two points a turn, each extreme kept for both, so that no comparison
    // waits for the one before it.
    TvPlotRunningTotals::TExtremes even{kInfinity, -kInfinity, kInfinity, -kInfinity};
    TvPlotRunningTotals::TExtremes odd = even;
    const auto widen = [](TvPlotRunningTotals::TExtremes& e, double xi, double yi) {
        e.XMin = xi < e.XMin ? xi : e.XMin;
        e.XMax = xi > e.XMax ? xi : e.XMax;
        e.YMin = yi < e.YMin ? yi : e.YMin;
        e.YMax = yi > e.YMax ? yi : e.YMax;
    };
    // Infinities and NaNs alone give a non-finite product with zero.
    double probe = 0;
    qsizetype i = 0;
    for (; i + 1 < count; i += 2) {
        probe += (0 * x[i] + 0 * y[i]) + (0 * x[i + 1] + 0 * y[i + 1]);
        widen(even, x[i], y[i]);
        widen(odd, x[i + 1], y[i + 1]);
    }
    if (i < count) {
        probe += 0 * x[i] + 0 * y[i];
        widen(even, x[i], y[i]);
    }
    if (probe != 0) return std::nullopt;
    widen(even, odd.XMin, odd.YMin);
    widen(even, odd.XMax, odd.YMax);
    return even;
}

}  // namespace

bool TvPlotChannelCustom::AddsInBulk(qsizetype count) {
    // Point by point where the way there shows: the log takes each point,
    // tracking of marker extents and the fitting styles read the points
    // added so far, and so could a handler of the axes' range events.
    if (count > std::numeric_limits<int>::max() || FLoggingActive) return false;
    for (TvPlotAxis* axis : {FXAxisTrackingEnabled ? XAxis() : nullptr, FYAxisTrackingEnabled ? YAxis() : nullptr}) {
        if (!axis || !axis->TrackingEnabled()) continue;
        if (MarkersVisible() || (Owner() && Owner()->HearsAxisRangeChanges())) return false;
        if (axis->TrackingStyle() == iptsExpandCollapse || axis->TrackingStyle() == iptsExpandCollapseFast) return false;
    }
    return true;
}

void TvPlotChannelCustom::AddPoints(const QList<double>& xs, const QList<double>& ys) {
    const qsizetype count = xs.size();
    const double* x = xs.constData();
    const double* y = ys.constData();
    if (count <= 0) return;
    std::optional<TvPlotRunningTotals::TExtremes> extremes;
    if (AddsInBulk(count)) extremes = FiniteExtremes(x, y, count);
    if (!extremes) {
        for (qsizetype i = 0; i < count; ++i) DoAddXY(x[i], y[i], false, false);
        return;
    }
    FDataList->AddPoints(xs, ys);
    AccumulateAndTrack(xs, ys, *extremes);
    DoChange();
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

}  // namespace

void TvPlotChannelCustom::AccumulateAndTrack(const QList<double>& xs, const QList<double>& ys,
                                             const TvPlotRunningTotals::TExtremes& extremes) {
    const qsizetype count = xs.size();
    const double* x = xs.constData();
    const double* y = ys.constData();
    TvPlotAxis* xAxis = FXAxisTrackingEnabled ? XAxis() : nullptr;
    TvPlotAxis* yAxis = FYAxisTrackingEnabled ? YAxis() : nullptr;
    // Each point still moves the axes in turn, as it would alone; nobody
    // hears the moves in between, so each axis announces its change once.
    // The X axis and the Y axis move apart from each other: each takes the
    // values it must take one by one on its own, and from where both scale
    // plainly the steps of both go in one pass.
    const TQuietAxis quietX(xAxis);
    const TQuietAxis quietY(yAxis);
    const qsizetype quietFromX = xAxis ? xAxis->TrackUntilScalingQuietly(x, count) : count;
    const qsizetype quietFromY = yAxis ? yAxis->TrackUntilScalingQuietly(y, count) : count;
    if (quietFromX < count && quietFromY < count) {
        TvPlotAxis::TQuietRange rangeX = xAxis->QuietRange();
        TvPlotAxis::TQuietRange rangeY = yAxis->QuietRange();
        const qsizetype from = std::max(quietFromX, quietFromY);
        for (qsizetype i = quietFromX; i < from; ++i) xAxis->StepQuietRange(rangeX, x[i]);
        for (qsizetype i = quietFromY; i < from; ++i) yAxis->StepQuietRange(rangeY, y[i]);
        for (qsizetype i = from; i < count; ++i) {
            xAxis->StepQuietRange(rangeX, x[i]);
            yAxis->StepQuietRange(rangeY, y[i]);
        }
        xAxis->SetQuietRange(rangeX);
        yAxis->SetQuietRange(rangeY);
    } else if (quietFromX < count) {
        xAxis->TrackQuietly(x + quietFromX, count - quietFromX);
    } else if (quietFromY < count) {
        yAxis->TrackQuietly(y + quietFromY, count - quietFromY);
    }

    // The extremes of finite values come out the same in any order.
    FRunningXMin = std::min(FRunningXMin, extremes.XMin);
    FRunningXMax = std::max(FRunningXMax, extremes.XMax);
    FRunningYMin = std::min(FRunningYMin, extremes.YMin);
    FRunningYMax = std::max(FRunningYMax, extremes.YMax);
    FRunningCount += static_cast<int>(count);
    FRunningTotals.AddLater(xs, ys);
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

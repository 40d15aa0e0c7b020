/*
 * Stores the points of a plot channel and answers questions about them for zooming, hit tests and
 * the data cursor. Manual additions and OPC updates end in the data list, with elapsed times
 * counted from a shared start time. Lookups rest on a binary search that needs X values in one
 * direction, rising or falling; only the start and stop index can also be found by scanning
 * unordered data. A cursor update runs from pointer positions through the value lookup for the
 * interpolation style to the texts. OPC uses two items, created in the constructor and addressed
 * by fixed index.
 */
#include "qv8/widgets/plot/vPlotTimeChannel.h"

#include <array>
#include <cmath>
#include <limits>

#include "qv8/platform/Clock.h"
#include "qv8/platform/Exception.h"
#include "qv8/widgets/plot/opc/vOPCBinding.h"
#include "qv8/widgets/plot/opc/vOPCItems.h"
#include "qv8/widgets/plot/opc/vOPCManager.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

// Larger values are shown as "Infinite".
constexpr double kInfiniteText = 1E301;
// Now() counts in days, so a difference times this gives seconds: a quarter of a day becomes
// 21600.
constexpr double kSecondsPerDay = 86400;
// Half the side of the square around the pointer that hits the trace.
constexpr int kTraceHitMargin = 10;

}  // namespace

TvPlotChannel::TvPlotChannel(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                             TNotifyEvent onRename)
    : TvPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      FElapsedStartTime(Now()),
      FOPCItemManager(std::make_unique<TvOPCItemManager>(nullptr)) {
    // The defaults go straight into the data list, which holds the bar settings, and not through
    // the setters below, so DoChange is not called during construction.
    TvPlotDataCustomList& list = DataList();
    list.SetStoredBarReference(0);
    list.SetStoredBarWidth(5);
    list.SetStoredBarPenColor(clRed);
    list.SetStoredBarPenWidth(0);
    list.SetStoredBarPenStyle(TPenStyle::psSolid);
    list.SetStoredBarBrushColor(clRed);
    list.SetStoredBarBrushStyle(TBrushStyle::bsSolid);
    // Asked at call time, so a later change of the owner's state counts; without an owner the
    // channel is not designing.
    FOPCItemManager->SetOnGetDesigning([this] { return Owner() && Owner()->IsDesigning(); });
    FOPCItemManager->SetOnNewOPCData([this](int index) { OPCItemNewData(index); });
    // The OPC methods below rely on exactly these two items. Item 0 brings the value, or the X
    // value when X comes from an OPC item; item 1 then brings Y.
    for (int i = 0; i < 2; ++i) FOPCItemManager->Item(FOPCItemManager->Add())->SetPropertyName(QStringLiteral("Data"));
}

TvPlotChannel::~TvPlotChannel() {
    // The handlers of both managers capture this, so the managers go while the channel's other
    // members still exist, the items before the group manager.
    FOPCItemManager.reset();
    FOPCManager.reset();
}

// ---- Properties ----

void TvPlotChannel::SetBarReference(double value) {
    // The bar setters write to the data list and call DoChange even when the value stays the same.
    DataList().SetStoredBarReference(value);
    DoChange();
}

void TvPlotChannel::SetBarWidth(double value) {
    DataList().SetStoredBarWidth(value);
    DoChange();
}

void TvPlotChannel::SetBarPenColor(TColor value) {
    DataList().SetStoredBarPenColor(value);
    DoChange();
}

void TvPlotChannel::SetBarPenWidth(int value) {
    DataList().SetStoredBarPenWidth(value);
    DoChange();
}

void TvPlotChannel::SetBarPenStyle(TPenStyle value) {
    DataList().SetStoredBarPenStyle(value);
    DoChange();
}

void TvPlotChannel::SetBarBrushColor(TColor value) {
    DataList().SetStoredBarBrushColor(value);
    DoChange();
}

void TvPlotChannel::SetBarBrushStyle(TBrushStyle value) {
    DataList().SetStoredBarBrushStyle(value);
    DoChange();
}

void TvPlotChannel::SetFillStyleOrdinal(int value) {
    // A number outside the enum is dropped without an error and the old style stays. bsDiagCross
    // is the upper bound, so a style placed after it in the enum would be refused here.
    if (value < 0 || value > static_cast<int>(TBrushStyle::bsDiagCross)) return;
    SetFillStyle(static_cast<TBrushStyle>(value));
}

void TvPlotChannel::SetBarPenStyleOrdinal(int value) {
    // The same silent range check, with psAlternate as the highest pen style accepted.
    if (value < 0 || value > static_cast<int>(TPenStyle::psAlternate)) return;
    SetBarPenStyle(static_cast<TPenStyle>(value));
}

void TvPlotChannel::SetBarBrushStyleOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TBrushStyle::bsDiagCross)) return;
    SetBarBrushStyle(static_cast<TBrushStyle>(value));
}

TvPlotPixelPoint& TvPlotChannel::PixelPoint(int xPixels) {
    // The list starts at the pixel FPixelListStart: with a start of 100, pixel 130 is entry 30.
    // The size test also covers a list shorter than the stop pixel suggests.
    const int index = xPixels - FPixelListStart;
    if (!FPixelListPrepared || xPixels < FPixelListStart || xPixels > FPixelListStop ||
        index >= static_cast<int>(FPixelList.size()))
        throw Exception(QStringLiteral("Pixel List XPixel out of Range"));
    return FPixelList[static_cast<std::size_t>(index)];
}

// ---- Adding ----

void TvPlotChannel::BeforeAdd() {
    // Has to run before the point is stored, since an empty channel is how the first point is
    // recognised. AddYElapsedTime then measures from the new start, so its first X is about 0.
    if (FResetStartTimeOnFirstDataPoint && Count() == 0) ResetElapsedStartTime();
}

void TvPlotChannel::CheckOrder(double x) const {
    // One point gives no direction yet, so the check starts with the third point.
    if (FAllowOutOfOrderXValues || Count() < 2) return;
    const double last = GetXValue(Count() - 1);
    // The first two points set the direction, and equal ones count as rising. After 1, 2, 5 a new
    // X of 5 passes and 4 throws; after 5, 3 a new X of 4 throws.
    if (GetXValue(1) >= GetXValue(0)) {
        if (x < last) throw Exception(QStringLiteral("New Data-Point X-Value is out of order"));
    } else if (x > last) {
        throw Exception(QStringLiteral("New Data-Point X-Value is out of order."));
    }
}

int TvPlotChannel::AddXY(double x, double y) {
    BeforeAdd();
    CheckOrder(x);
    return DoAddXY(x, y, false, false);
}

int TvPlotChannel::AddXNull(double x) {
    BeforeAdd();
    CheckOrder(x);
    // The Y of 0 is only a filler. The third argument marks the point as null and the fourth, used
    // by AddXEmpty, as empty.
    return DoAddXY(x, 0, true, false);
}

int TvPlotChannel::AddXEmpty(double x) {
    BeforeAdd();
    CheckOrder(x);
    return DoAddXY(x, 0, false, true);
}

int TvPlotChannel::AddHighLow(double x, double high, double low, double open, double close) {
    BeforeAdd();
    CheckOrder(x);
    TvPlotDataCustomList& list = DataList();
    // Added directly to the list with a Y of 0, because the point carries four values instead of
    // one. Since DoAddXY is bypassed, axis tracking and DoChange follow here by hand.
    const int index = list.Add(x, 0, false, false);
    list.SetHigh(index, high);
    list.SetLow(index, low);
    list.SetOpen(index, open);
    list.SetClose(index, close);
    if (TvPlotAxis* xAxis = XAxisTrackingEnabled() ? XAxis() : nullptr) xAxis->NewTrackingData(x);
    // Looked up for each value: a range handler may remove the axis.
    for (const double value : {high, low, open, close})
        if (TvPlotAxis* yAxis = YAxisTrackingEnabled() ? YAxis() : nullptr) yAxis->NewTrackingData(value);
    DoChange();
    return index;
}

int TvPlotChannel::AddYNow(double y) {
    BeforeAdd();
    // X is the current date and time in days, taken without CheckOrder.
    return DoAddXY(Now(), y, false, false);
}

int TvPlotChannel::AddYElapsedTime(double y) {
    BeforeAdd();
    // X is the time in days since the start time, which BeforeAdd may just have reset, so the
    // order of these two lines matters.
    return DoAddXY(Now() - FElapsedStartTime, y, false, false);
}

int TvPlotChannel::AddYElapsedSeconds(double y) {
    BeforeAdd();
    return DoAddXY((Now() - FElapsedStartTime) * kSecondsPerDay, y, false, false);
}

void TvPlotChannel::AddYArray(double xInterval, const QVariant& yData) {
    BeforeAdd();
    const auto notOneDimensional = [] { return Exception(QStringLiteral("Y-Data array must be 1 dimensional")); };
    if (yData.typeId() != QMetaType::QVariantList) throw notOneDimensional();
    const QVariantList values = yData.toList();
    // The whole array is checked before the first point is added, so a nested list leaves no
    // partial data behind.
    for (const QVariant& value : values)
        if (value.typeId() == QMetaType::QVariantList) throw notOneDimensional();
    const double x0 = Count() > 0 ? GetXValue(Count() - 1) : 0;
    // On an empty channel X begins at 0, so an interval of 0.5 gives 0, 0.5, 1 and so on.
    for (qsizetype i = 0; i < values.size(); ++i)
        DoAddXY(x0 + static_cast<double>(i) * xInterval, values[i].toDouble(), false, false);
}

void TvPlotChannel::ResetElapsedStartTime() { FElapsedStartTime = Now(); }

// ---- Searches ----

int TvPlotChannel::Search(double target, bool increasing) const {
    // Returns the last index probed, which is a match or a direct neighbour of the target's place,
    // and -1 without data. With 10, 20, 30, 40 and a target of 12 it probes 1, then 0, and returns
    // 0. Callers therefore compare the value found and step by one.
    int low = 0;
    int high = Count() - 1;
    int result = -1;
    while (high >= low) {
        const int mid = (low + high) / 2;
        result = mid;
        const double x = GetXValue(mid);
        if (x == target) break;
        // Comparing with the direction serves both orders: on falling data a target smaller than x
        // lies to the right, not to the left.
        if ((target < x) == increasing) high = mid - 1;
        else low = mid + 1;
    }
    return result;
}

int TvPlotChannel::CalcIndex(double target) {
    if (!XAxis() || Count() == 0) return -1;
    const double first = GetXValue(0);
    const double last = GetXValue(Count() - 1);
    const bool increasing = XIncreasingNow();
    int result = -1;
    if (increasing) {
        // A target outside the data gives -1 and is not moved to an end point.
        if (target < first || target > last) return -1;
        result = Search(target, true);
        // Steps to the first point at or above the target. With 10, 20, 30, 40 and a target of 12,
        // Search returns 0 and the result is 1.
        if (target > GetXValue(result)) ++result;
    } else {
        if (target < last || target > first) return -1;
        result = Search(target, false);
        // Falling data also yields the point at or above the target. With 40, 30, 20, 10 and a
        // target of 25, Search returns 2, which holds 20, and the result is 1, which holds 30.
        if (target > GetXValue(result)) --result;
    }
    return std::clamp(result, 0, Count() - 1);
}

// The first index from the start (or from the end) whose X value lies on
// the X axis's scale, -1 when none does: points read in blocks and mapped
// with the mapping taken once, for data in any order.
int TvPlotChannel::FirstIndexOnScale(bool fromStart) {
    constexpr int kBlock = 512;
    // The axis is used without a test, so callers must have made sure there is one.
    const TvPlotAxisMapping mapping = XAxis()->Mapping();
    std::array<TvPlotDataCustomList::TPoint, kBlock> block;
    const int count = Count();
    for (int done = 0; done < count; done += kBlock) {
        const int size = std::min(kBlock, count - done);
        // From the end, the blocks are cut off the back: with 1000 points the first read covers
        // 488 to 999 and the second 0 to 487. Inside a block the points are then taken in reverse
        // too.
        const int first = fromStart ? done : count - done - size;
        DataList().ReadPoints(first, size, block.data());
        for (int i = 0; i < size; ++i) {
            const int at = fromStart ? i : size - 1 - i;
            if (mapping.OnScale(mapping.Pixels(block[static_cast<std::size_t>(at)].X))) return first + at;
        }
    }
    return -1;
}

void TvPlotChannel::CalcStartIndex() {
    TvPlotAxis* axis = XAxis();
    if (!axis || Count() == 0) {
        SetStartIndex(-1);
        return;
    }
    int result = Count() - 1;
    // The start is one point before the first on the scale, so the line entering from outside the
    // edge is included. With 10 points and none on the scale, start becomes 8 and stop 1, and a
    // loop between them does nothing.
    if (FDrawOutOfOrderXValues) {
        const int first = FirstIndexOnScale(true);
        if (first >= 0) result = std::min(result, first);
        --result;
    } else if (XIncreasingNow()) {
        // Finds the last point at or before the axis minimum. With 10, 20, 30, 40 and a minimum of
        // 25, Search returns 2 and the start becomes 1, the point at 20.
        result = Search(axis->Min(), true);
        if (axis->Min() < GetXValue(result)) --result;
    } else {
        // On falling data the axis maximum is met first, so it decides the start.
        result = Search(axis->Max(), false);
        if (axis->Max() > GetXValue(result)) --result;
    }
    // Stepping back from the first point gives -1, which the clamp turns into 0.
    SetStartIndex(std::clamp(result, 0, Count() - 1));
}

void TvPlotChannel::CalcStopIndex() {
    TvPlotAxis* axis = XAxis();
    if (!axis || Count() == 0) {
        SetStopIndex(-1);
        return;
    }
    int result = 0;
    if (FDrawOutOfOrderXValues) {
        // When no point is on the scale the search gives -1, and max keeps 0.
        result = std::max(result, FirstIndexOnScale(false));
        ++result;
    } else if (XIncreasingNow()) {
        // Mirrors the start: the stop is the first point at or past the axis maximum. With 10, 20,
        // 30, 40 and a maximum of 12 it becomes 1, the point at 20.
        result = Search(axis->Max(), true);
        if (axis->Max() > GetXValue(result)) ++result;
    } else {
        result = Search(axis->Min(), false);
        if (axis->Min() < GetXValue(result)) ++result;
    }
    SetStopIndex(std::clamp(result, 0, Count() - 1));
}

bool TvPlotChannel::GetYInterpolated(double xValue, double& yValue) {
    const int count = Count();
    // Valid end points are answered first, because the neighbour needed further down may lie
    // outside the data for them.
    if (count > 0 && GetDataValid(0) && GetXValue(0) == xValue) {
        yValue = GetYValue(0);
        return true;
    }
    if (count > 0 && GetDataValid(count - 1) && GetXValue(count - 1) == xValue) {
        yValue = GetYValue(count - 1);
        return true;
    }
    yValue = 0;
    const int i = CalcIndex(xValue);
    if (i < 0) return false;
    // CalcIndex gives the point at or above x in either direction, so j is the neighbour on the
    // side of the smaller X.
    const int j = XIncreasingNow() ? i - 1 : i + 1;
    // The neighbour lies beyond the data when x is an end point that is not
    // valid; a decreasing channel's first two points are neighbours too.
    if (j < 0 || j >= count) return false;
    // A digital channel holds its level instead of sloping: between Y 0 at X 10 and Y 1 at X 20, x
    // = 15 reads 0.
    if (FDigitalEnabled) {
        yValue = GetYValue(j);
        return true;
    }
    if (xValue == GetXValue(i)) {
        yValue = GetYValue(i);
        return true;
    }
    // No value can be drawn between two points when one of them is null.
    if (GetDataNull(i) || GetDataNull(j)) return false;
    TvPlotAxis* axis = XAxis();
    const int pi = axis->PositionToPixels(GetXValue(i));
    const int pj = axis->PositionToPixels(GetXValue(j));
    const int px = axis->PositionToPixels(xValue);
    const double yi = GetYValue(i);
    // Interpolates over pixels, so the result follows the straight line on the screen whatever the
    // axis scale. With pixels 200 and 100, Y 10 and 20, and x at pixel 150, the result is 15.
    // Points sharing a pixel would divide by zero, so they give yi.
    yValue = pj - pi != 0 && px - pi != 0 ? yi + (px - pi) * (GetYValue(j) - yi) / (pj - pi) : yi;
    return true;
}

// ---- Mouse ----

bool TvPlotChannel::vMouseHitTest(const TvPlotMouseData& mouseData) {
    const bool hit = TvPlotChannelCustom::vMouseHitTest(mouseData);
    // Only the right button gets the wider hit area around the trace; other buttons keep the base
    // result.
    if (!AxesAssigned() || mouseData.Button != TMouseButton::mbRight) return hit;
    double y = 0;
    if (!GetYInterpolated(XAxis()->PixelsToPosition(mouseData.XAxisPixels), y)) return hit;
    // The trace is looked up at the pointer's own X and turned into the same pixel frame as the
    // mouse position before the distances are compared.
    const QPoint trace = GetAxisPixels(mouseData.XAxisPixels, YAxis()->PositionToPixels(y));
    return hit || (std::abs(trace.x() - mouseData.X) <= kTraceHitMargin &&
                   std::abs(trace.y() - mouseData.Y) <= kTraceHitMargin);
}

// ---- Zoom extents ----

int TvPlotChannel::FirstValidIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (GetDataValid(i)) return i;
    return -1;
}

int TvPlotChannel::LastValidIndex() const {
    for (int i = Count() - 1; i >= 0; --i)
        if (GetDataValid(i)) return i;
    return -1;
}

bool TvPlotChannel::ZoomReady() { return AxesAssigned() && Visible() && FirstValidIndex() >= 0; }

double TvPlotChannel::GetZoomXMax() {
    // The extreme negative value stands for "no data" and loses in any maximum; GetZoomXMin uses
    // the positive one for the same reason.
    if (!ZoomReady()) return -1E300;
    // X values are ordered, so the largest sits at one end of the valid points and no scan over
    // the values is needed.
    return GetXMaxWithMarker(XIncreasingNow() ? LastValidIndex() : FirstValidIndex());
}

double TvPlotChannel::GetZoomXMin() {
    if (!ZoomReady()) return 1E300;
    return GetXMinWithMarker(XIncreasingNow() ? FirstValidIndex() : LastValidIndex());
}

double TvPlotChannel::GetZoomYMax() {
    double result = -1E300;
    if (!ZoomReady()) return result;
    // Only the points between the start and stop index count, so both are brought up to date with
    // the X axis first. This also changes the channel's stored indexes.
    CalcStartIndex();
    CalcStopIndex();
    // The test for i >= 0 stops the loop when there is no start index, which is stored as -1.
    for (int i = DrawStartIndex(); i >= 0 && i <= DrawStopIndex(); ++i)
        if (GetDataValid(i)) result = std::max(result, GetYMaxWithMarker(i));
    return result;
}

double TvPlotChannel::GetZoomYMin() {
    double result = 1E300;
    if (!ZoomReady()) return result;
    CalcStartIndex();
    CalcStopIndex();
    for (int i = DrawStartIndex(); i >= 0 && i <= DrawStopIndex(); ++i)
        if (GetDataValid(i)) result = std::min(result, GetYMinWithMarker(i));
    return result;
}

// ---- Data cursor ----

bool TvPlotChannel::CursorPositions(IvPlotDataCursorTarget& cursor, double& x1, double& x2, double& y1,
                                    double& y2) {
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    // The outputs are left untouched here; UpdateDataCursor has set them to 0 and handles the
    // failure.
    if (!xAxis || !yAxis) return false;
    const double p1 = cursor.Pointer1Position();
    const double p2 = cursor.Pointer2Position();
    // Pointer positions are percentages, while PercentToPosition is given a fraction: 25 becomes
    // 0.25.
    x1 = xAxis->PercentToPosition(p1 / 100);
    x2 = xAxis->PercentToPosition(p2 / 100);
    y1 = yAxis->PercentToPosition(p1 / 100);
    y2 = yAxis->PercentToPosition(p2 / 100);
    // An axis over part of the data view maps through the view's pixels.
    int pixels1 = 0;
    int pixels2 = 0;
    if (xAxis->StartPercent() != 0 && xAxis->StopPercent() != 100 && cursor.PositionPercentToPixelsX(p1, pixels1) &&
        cursor.PositionPercentToPixelsX(p2, pixels2)) {
        x1 = xAxis->PixelsToPosition(pixels1);
        x2 = xAxis->PixelsToPosition(pixels2);
    }
    if (yAxis->StartPercent() != 0 && yAxis->StopPercent() != 100 && cursor.PositionPercentToPixelsY(p1, pixels1) &&
        cursor.PositionPercentToPixelsY(p2, pixels2)) {
        y1 = yAxis->PixelsToPosition(pixels1);
        y2 = yAxis->PixelsToPosition(pixels2);
    }
    return true;
}

TvPlotChannel::TCursorValue TvPlotChannel::PixelListValueAt(double x) {
    const bool increasing = XIncreasingNow();
    const double first = GetXValue(0);
    const double last = GetXValue(Count() - 1);
    const bool inside = increasing ? x >= first && x <= last : x <= first && x >= last;
    const int pixels = XAxis()->PositionToPixels(x);
    // Curved styles are read from the prepared pixel list and not computed anew. These tests come
    // before PixelPoint, which throws for a pixel outside the list.
    if (!FPixelListPrepared || !inside || pixels < FPixelListStart || pixels > FPixelListStop) return {};
    const TvPlotPixelPoint& point = PixelPoint(pixels);
    if (point.Null) return {0, ipdpsNull};
    return {point.YValue, ipdpsValid};
}

TvPlotChannel::TCursorValue TvPlotChannel::DifferentialValueAt(double x) {
    // The value is held from the point before: with X at 10, 20, 30 and x = 25, CalcIndex gives 2
    // and the Y at 20 is used. An x outside the data ends up negative.
    const int index = CalcIndex(x) - 1;
    if (index >= 0) return {GetYValue(index), ipdpsValid};
    // Past the last point the plain differential style holds the last value, while the terminated
    // one stops there.
    if (FInterpolationStyle == ipistDifferentialTerminated) return {};
    const int last = Count() - 1;
    const bool beyond = XIncreasingNow() ? x > GetXValue(last) : x < GetXValue(last);
    if (beyond && GetDataValid(last)) return {GetYValue(last), ipdpsValid};
    return {};
}

TvPlotChannel::TCursorValue TvPlotChannel::CursorValueAt(double x) {
    const int count = Count();
    if (count == 0) return {};
    // Exact hits on a valid end point are answered alike for all styles, before any lookup that
    // could fail at the edge of the data.
    if (GetXValue(0) == x && GetDataValid(0)) return {GetYValue(0), ipdpsValid};
    if (GetXValue(count - 1) == x && GetDataValid(count - 1)) return {GetYValue(count - 1), ipdpsValid};
    // A digital channel ignores its interpolation style and takes the straight line path, where
    // GetYInterpolated returns the held level.
    const TvPlotInterpolationStyle style = FDigitalEnabled ? ipistStraightLine : FInterpolationStyle;
    switch (style) {
    case ipistStraightLine: {
        double y = 0;
        if (GetYInterpolated(x, y)) return {y, ipdpsValid};
        return {};
    }
    case ipistCubicSpline:
    case ipistPolynomial:
    case ipistRational: return PixelListValueAt(x);
    case ipistDifferential:
    case ipistDifferentialTerminated: return DifferentialValueAt(x);
    }
    return {};
}

void TvPlotChannel::UpdateDataCursor(IvPlotDataCursorTarget& cursor) {
    using S = IvPlotDataCursorTarget;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Without both axes the cursor still gets zeros and a text, so it does not keep showing an
    // earlier result.
    if (!CursorPositions(cursor, x1, x2, y1, y2)) {
        cursor.SetValues(0, 0);
        WriteCursorTexts(cursor, 0, 0, ipdpsEmpty);
        return;
    }
    const double scaler = XAxis()->CursorScaler();
    double x = 0;
    double y = 0;
    TvPlotDataPointStatus status = ipdpsValid;
    switch (cursor.CursorStyle()) {
    case S::ipcsValueXY:
    case S::ipcsValueX:
    case S::ipcsValueY: {
        // The value styles read pointer 1 alone; the delta styles use the distance between both
        // pointers and keep the status valid.
        x = x1;
        const TCursorValue value = CursorValueAt(x);
        y = value.Y;
        status = value.Status;
        break;
    }
    case S::ipcsDeltaX: x = std::abs(x1 - x2) * scaler; break;
    case S::ipcsDeltaY: y = std::abs(y1 - y2) * scaler; break;
    case S::ipcsInverseDeltaX: {
        const double span = std::abs(x1 - x2);
        // A span of 0.02 with a scaler of 1 gives 50. Pointers at the same place give infinity
        // instead of a division by zero, and WriteCursorTexts shows that as "Infinite".
        x = span == 0 || scaler == 0 ? std::numeric_limits<double>::infinity() : 1 / (span * scaler);
        break;
    }
    }
    cursor.SetValues(x, y);
    WriteCursorTexts(cursor, x, y, status);
}

void TvPlotChannel::WriteCursorTexts(IvPlotDataCursorTarget& cursor, double x, double y,
                                     TvPlotDataPointStatus status) {
    using S = IvPlotDataCursorTarget;
    TvPlotAxis* xAxis = XAxis();
    const auto levelOrValue = [&]() -> QString {
        if (!YAxis()) return QStringLiteral("No Y-Axis");
        // Null and empty are tested before the digital case, because their Y of 0 would otherwise
        // read as "Low".
        if (status == ipdpsNull) return TranslateString(QStringLiteral("Null"));
        if (status == ipdpsEmpty) return TranslateString(QStringLiteral("Empty"));
        if (FDigitalEnabled) return TranslateString(y != 0 ? QStringLiteral("High") : QStringLiteral("Low"));
        return GetYValueText(y);
    };
    QString xText;
    QString yText;
    QString display;
    // A missing X axis decides the display alone, and both texts stay empty.
    if (!xAxis) {
        display = TranslateString(QStringLiteral("No X-Axis"));
    } else {
        switch (cursor.CursorStyle()) {
        case S::ipcsValueXY:
            xText = GetXValueText(x);
            yText = levelOrValue();
            display = xText + QStringLiteral(", ") + yText;
            break;
        case S::ipcsValueX: display = xText = GetXValueText(x); break;
        case S::ipcsValueY: display = yText = levelOrValue(); break;
        case S::ipcsDeltaX: display = xText = GetXValueText(x); break;
        case S::ipcsDeltaY:
            // A difference is a number even on a digital channel, so it skips levelOrValue and its
            // "High" and "Low".
            display = yText = YAxis() ? GetYValueText(y) : QStringLiteral("No Y-Axis");
            break;
        case S::ipcsInverseDeltaX:
            display = xText =
                x < kInfiniteText ? xAxis->GetCursorValueText(x) : TranslateString(QStringLiteral("Infinite"));
            break;
        }
    }
    // The channel keeps the separate X and Y texts with the result, while the cursor gets only the
    // combined display text.
    SetDataCursorResult(x, y, status, xText, yText);
    cursor.SetDisplayText(display);
}

// ---- OPC ----

TvOPCItem& TvPlotChannel::OPCItem(int index) const { return *FOPCItemManager->Item(index); }

// Item 0 holds the connection settings for the channel. Item 1 has only its own name, scalar and
// offset here and takes over the group name in OPCActivate.
QString TvPlotChannel::OPCComputerName() const { return OPCItem(0).ComputerName(); }
void TvPlotChannel::SetOPCComputerName(const QString& value) { OPCItem(0).SetComputerName(value); }
QString TvPlotChannel::OPCServerName() const { return OPCItem(0).ServerName(); }
void TvPlotChannel::SetOPCServerName(const QString& value) { OPCItem(0).SetServerName(value); }
QString TvPlotChannel::OPCGroupName() const { return OPCItem(0).GroupName(); }
void TvPlotChannel::SetOPCGroupName(const QString& value) { OPCItem(0).SetGroupName(value); }
QString TvPlotChannel::OPCItemName() const { return OPCItem(0).ItemName(); }
void TvPlotChannel::SetOPCItemName(const QString& value) { OPCItem(0).SetItemName(value); }
QString TvPlotChannel::OPCItem2Name() const { return OPCItem(1).ItemName(); }
void TvPlotChannel::SetOPCItem2Name(const QString& value) { OPCItem(1).SetItemName(value); }
int TvPlotChannel::OPCUpdateRate() const { return OPCItem(0).UpdateRate(); }
void TvPlotChannel::SetOPCUpdateRate(int value) { OPCItem(0).SetUpdateRate(value); }
double TvPlotChannel::OPCScalar() const { return OPCItem(0).Scalar(); }
void TvPlotChannel::SetOPCScalar(double value) { OPCItem(0).SetScalar(value); }
double TvPlotChannel::OPCOffset() const { return OPCItem(0).Offset(); }
void TvPlotChannel::SetOPCOffset(double value) { OPCItem(0).SetOffset(value); }
double TvPlotChannel::OPCScalar2() const { return OPCItem(1).Scalar(); }
void TvPlotChannel::SetOPCScalar2(double value) { OPCItem(1).SetScalar(value); }
double TvPlotChannel::OPCOffset2() const { return OPCItem(1).Offset(); }
void TvPlotChannel::SetOPCOffset2(double value) { OPCItem(1).SetOffset(value); }
bool TvPlotChannel::OPCAutoConnect() const { return OPCItem(0).AutoConnect(); }
void TvPlotChannel::SetOPCAutoConnect(bool value) { OPCItem(0).SetAutoConnect(value); }
bool TvPlotChannel::OPCActive() const { return OPCItem(0).Active(); }
bool TvPlotChannel::OPCQualityGood() const { return OPCItem(0).QualityGood(); }

void TvPlotChannel::DoInsert() {
    TvPlotChannelCustom::DoInsert();
    // Comes after the base class has handled the insertion; item 0's flag decides for both items.
    if (OPCItem(0).AutoConnect()) OPCActivate();
}

void TvPlotChannel::OPCActivate() {
    if (FOPCItemManager->IsDesigning()) return;
    // Both items are stopped first, so that a change of the X source does not leave item 1 running
    // from an earlier activation.
    OPCItem(0).Deactivate();
    OPCItem(1).Deactivate();
    // With a time as X, only item 0 is needed, and OPCItemNewData adds its values.
    if (FOPCXValueSource != iopcxvsOPCItem) {
        OPCItem(0).Activate();
        return;
    }
    // X and Y both come from items here, so they share a group whose update reports them as a
    // pair. The manager is created once and reused by later activations.
    if (!OPCLibraryMissing() && !FOPCManager) {
        FOPCManager = std::make_unique<TvOPCManager>();
        FOPCManager->SetOnAfterGroupUpdate([this](QObject*, const QString&) { OPCGroupUpdated(); });
    }
    if (FOPCManager) {
        // Earlier groups are dropped on each activation, so the group added below carries the
        // current server and update rate.
        FOPCManager->GroupClear();
        TvOPCItem& first = OPCItem(0);
        if (FOPCManager->GetGroupIndex(first.GroupName()) < 0 && !first.ServerName().trimmed().isEmpty()) {
            // A group name of this channel alone.
            const QString group = QString::asprintf("%p", static_cast<const void*>(&FOPCManager));
            // The name is the address of this channel's own member, which no other living channel
            // shares. It replaces item 0's group name, so OPCGroupName returns it from then on.
            FOPCManager->GroupAdd(group, first.ComputerName(), first.ServerName(), first.UpdateRate());
            first.SetGroupName(group);
        }
    }
    // Has to follow the block above, which may just have renamed item 0's group.
    OPCItem(1).SetGroupName(OPCItem(0).GroupName());
    OPCItem(0).Activate();
    OPCItem(1).Activate();
}

void TvPlotChannel::OPCActivateSuspend() { OPCItem(0).ActivateSuspend(); }
void TvPlotChannel::OPCDeactivate() { OPCItem(0).Deactivate(); }
void TvPlotChannel::OPCUpdateSuspend() { OPCItem(0).UpdateSuspend(); }
void TvPlotChannel::OPCUpdateResume() { OPCItem(0).UpdateResume(); }

void TvPlotChannel::OPCItemNewData(int index) {
    // Only item 0 adds points here; new data of item 1 reaches the channel through the group
    // update.
    if (index != 0) return;
    const TvOPCItem& item = OPCItem(0);
    const double data = item.Data().toDouble();
    switch (FOPCXValueSource) {
    case iopcxvsOPCServerTimeStamp: DoAddXY(item.TimeStamp(), data, false, false); break;
    case iopcxvsSystemTimeStamp: DoAddXY(Now(), data, false, false); break;
    case iopcxvsElapsedTime: AddYElapsedTime(data); break;
    case iopcxvsElapsedSeconds: AddYElapsedSeconds(data); break;
    // Adds nothing, since OPCGroupUpdated adds the pair; a point from here would count the same
    // update twice.
    case iopcxvsOPCItem: break;
    }
}

// Item 0 is X and item 1 is Y. The pair goes through AddXY, so the order check applies to X values
// received this way.
void TvPlotChannel::OPCGroupUpdated() { AddXY(OPCItem(0).Data().toDouble(), OPCItem(1).Data().toDouble()); }

}  // namespace qv8::plot

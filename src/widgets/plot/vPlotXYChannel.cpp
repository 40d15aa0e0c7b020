/*
 * Holds a series of X and Y points, decides which of them a draw has to visit, and turns data
 * cursor positions into values and text. Points come from callers or from two OPC items whose
 * shared group calls OPCDataArrived after an update. PrepareDraw recomputes the start and stop
 * index, and Draw then clips, draws the trace and after it the markers. The zoom methods refresh
 * the same two indexes but scan the whole series. The OPC items live as long as the channel, the
 * group manager only from the first OPCActivate that gets through.
 */
#include "qv8/widgets/plot/vPlotXYChannel.h"

#include <cmath>
#include <limits>

#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/opc/vOPCItems.h"
#include "qv8/widgets/plot/opc/vOPCManager.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

// Larger values are shown as "Infinite".
constexpr double kXYInfiniteText = 1E301;

}  // namespace

TvXYPlotChannel::TvXYPlotChannel(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                 TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)),
      FOPCItemManager(std::make_unique<TvOPCItemManager>(nullptr)) {
    FOPCItemManager->SetOnGetDesigning([this] { return Owner() && Owner()->IsDesigning(); });
    // Exactly two items are made here, and the accessors below count on indexes 0 and 1 being
    // present.
    for (int i = 0; i < 2; ++i) FOPCItemManager->Item(FOPCItemManager->Add())->SetPropertyName(QStringLiteral("Data"));
}

// Defined here, where both manager types are complete, as unique_ptr needs to delete them. The
// items go before the group manager.
TvXYPlotChannel::~TvXYPlotChannel() {
    FOPCItemManager.reset();
    FOPCManager.reset();
}

TvOPCItem& TvXYPlotChannel::Item(int index) const { return *FOPCItemManager->Item(index); }

// Computer, server, update rate and auto-connect are kept in item 0 alone, because both items
// share the one group made from them; only item name, scalar and offset exist twice.
QString TvXYPlotChannel::OPCComputerName() const { return Item(0).ComputerName(); }
void TvXYPlotChannel::SetOPCComputerName(const QString& value) { Item(0).SetComputerName(value); }
QString TvXYPlotChannel::OPCServerName() const { return Item(0).ServerName(); }
void TvXYPlotChannel::SetOPCServerName(const QString& value) { Item(0).SetServerName(value); }
QString TvXYPlotChannel::OPCItemName() const { return Item(0).ItemName(); }
void TvXYPlotChannel::SetOPCItemName(const QString& value) { Item(0).SetItemName(value); }
QString TvXYPlotChannel::OPCItem2Name() const { return Item(1).ItemName(); }
void TvXYPlotChannel::SetOPCItem2Name(const QString& value) { Item(1).SetItemName(value); }
int TvXYPlotChannel::OPCUpdateRate() const { return Item(0).UpdateRate(); }
void TvXYPlotChannel::SetOPCUpdateRate(int value) { Item(0).SetUpdateRate(value); }
double TvXYPlotChannel::OPCScalar() const { return Item(0).Scalar(); }
void TvXYPlotChannel::SetOPCScalar(double value) { Item(0).SetScalar(value); }
double TvXYPlotChannel::OPCOffset() const { return Item(0).Offset(); }
void TvXYPlotChannel::SetOPCOffset(double value) { Item(0).SetOffset(value); }
double TvXYPlotChannel::OPCScalar2() const { return Item(1).Scalar(); }
void TvXYPlotChannel::SetOPCScalar2(double value) { Item(1).SetScalar(value); }
double TvXYPlotChannel::OPCOffset2() const { return Item(1).Offset(); }
void TvXYPlotChannel::SetOPCOffset2(double value) { Item(1).SetOffset(value); }
bool TvXYPlotChannel::OPCAutoConnect() const { return Item(0).AutoConnect(); }
void TvXYPlotChannel::SetOPCAutoConnect(bool value) { Item(0).SetAutoConnect(value); }
bool TvXYPlotChannel::OPCActive() const { return Item(0).Active(); }
bool TvXYPlotChannel::OPCQualityGood() const { return Item(0).QualityGood(); }

void TvXYPlotChannel::DoInsert() {
    TvPlotChannelCustom::DoInsert();
    if (Item(0).AutoConnect()) OPCActivate();
}

// Builds the group afresh from item 0's present settings, so a repeated call picks up changed
// ones. While designing, or without the OPC library, it returns before touching anything.
void TvXYPlotChannel::OPCActivate() {
    if (FOPCItemManager->IsDesigning() || OPCLibraryMissing()) return;
    Item(0).Deactivate();
    Item(1).Deactivate();
    if (!FOPCManager) {
        FOPCManager = std::make_unique<TvOPCManager>();
        // Set once, as the manager is kept between activations. The captured channel owns the
        // manager, so it outlives the callback.
        FOPCManager->SetOnAfterGroupUpdate([this](QObject*, const QString&) { OPCDataArrived(); });
    }
    // Clearing first leaves the group added below as Group(0), the one that suspend and resume
    // address.
    FOPCManager->GroupClear();
    // A group name of this channel alone.
    const QString group = QString::asprintf("%p", static_cast<const void*>(this));
    FOPCManager->GroupAdd(group, Item(0).ComputerName(), Item(0).ServerName(), Item(0).UpdateRate());
    // Both items join the same group before they are activated, so one group update stands for an
    // X and a Y together.
    Item(0).SetGroupName(group);
    Item(1).SetGroupName(group);
    Item(0).Activate();
    Item(1).Activate();
}

void TvXYPlotChannel::OPCActivateSuspend() {
    // The group has to exist before it can be suspended; if activation returned early with no
    // manager made, the suspend does nothing.
    OPCActivate();
    OPCUpdateSuspend();
}

void TvXYPlotChannel::OPCDeactivate() {
    Item(0).Deactivate();
    Item(1).Deactivate();
}

void TvXYPlotChannel::OPCUpdateSuspend() {
    if (FOPCManager && FOPCManager->GroupCount() > 0) FOPCManager->Group(0)->Suspend();
}

void TvXYPlotChannel::OPCUpdateResume() {
    if (FOPCManager && FOPCManager->GroupCount() > 0) FOPCManager->Group(0)->Resume();
}

// Each group update pairs the latest X and Y into one point.
void TvXYPlotChannel::OPCDataArrived() { AddXY(Item(0).Data().toDouble(), Item(1).Data().toDouble()); }

int TvXYPlotChannel::AddNull() {
    // The third argument marks the point as null, the fourth, used by AddEmpty, as empty; the
    // zeros are only placeholders.
    const int index = DataList().Add(0, 0, true, false);
    DoChange();
    return index;
}

int TvXYPlotChannel::AddEmpty() {
    const int index = DataList().Add(0, 0, false, true);
    DoChange();
    return index;
}

template <typename TPredicate>
int TvXYPlotChannel::FirstIndexWhere(TPredicate predicate) {
    // Binary search over the range of count indexes from first. With X values 1, 3, 5, 7 and the
    // test x >= 4, index 2 (5) holds and halves the range to 0..1, then index 1 (3) fails and
    // moves first to 2, the result.
    int first = 0;
    int count = Count();
    while (count > 0) {
        const int half = count / 2;
        if (predicate(GetXValue(first + half))) {
            count = half;
        } else {
            first += half + 1;
            count -= half + 1;
        }
    }
    return first;
}

// Points sorted by X (the common case: X added in non-decreasing order, see
// TvPlotDataCustomList::XSorted) are drawn from the last point before the
// view to the first point after it, found by search: every segment and
// marker beyond them lies wholly beside the view. Empty points are passed
// over, as a segment runs across them. Any other order draws every point.
void TvXYPlotChannel::CalcStartIndex() {
    // The full range is the fallback when no search is possible; -1 marks an empty channel, which
    // PrepareDraw and ZoomRangeReady test for.
    SetStartIndex(Count() > 0 ? 0 : -1);
    double low = 0, high = 0;
    if (!SortedViewRange(low, high)) return;
    // One step back from the first point in view, so that the segment entering from the left is
    // drawn. If point 0 is already in view this gives -1, which the max below turns into 0.
    int index = FirstIndexWhere([low](double x) { return x >= low; }) - 1;
    while (index > 0 && GetDataEmpty(index)) --index;
    SetStartIndex(std::max(index, 0));
}

void TvXYPlotChannel::CalcStopIndex() {
    SetStopIndex(Count() - 1);
    double low = 0, high = 0;
    if (!SortedViewRange(low, high)) return;
    // The first point past the view, where the leaving segment ends. For X values 1, 3, 5, 7 a
    // high of 6 gives 3; a high of 9 gives 4, the count, which the min below brings back to 3.
    int index = FirstIndexWhere([high](double x) { return x > high; });
    while (index < Count() - 1 && GetDataEmpty(index)) ++index;
    SetStopIndex(std::min(index, Count() - 1));
}

bool TvXYPlotChannel::SortedViewRange(double& low, double& high) {
    if (Count() == 0 || !AxesAssigned() || !DataList().XSorted()) return false;
    TvPlotAxis* xAxis = XAxis();
    // The search margin turns pixels into X units with one factor, which holds only on a linear
    // scale.
    if (!xAxis->Mapping().Linear()) return false;
    double margin = 0;
    if (MarkersVisible()) {
        // Markers off the X axis's scale show, all over the canvas, unless
        // they are clipped to the axes; a clipped marker just beside the
        // view may still reach into it, so the range grows by the reach of
        // the markers, which only markers of the channel's own size and
        // shape have.
        if (!ClipToAxes() || MarkersAllowIndividual() || MarkersStyle() == ipmsCharacter) return false;
        // Reach is in pixels, margin in X units. Size 5 and pen width 1 give 5 + 1 + 2 = 8 pixels;
        // on an axis spanning 100 over 400 pixels that is 2, so a view of 10 to 110 is searched as
        // 8 to 112. The lower bound of 1 on the length avoids dividing by zero.
        const int reach = std::abs(MarkersSize()) + std::max(MarkersPenWidth(), 1) + 2;
        margin = reach * std::abs(xAxis->Span()) / std::max(1, xAxis->ScaleLength());
    }
    low = xAxis->Min() - margin;
    high = xAxis->Max() + margin;
    return true;
}


void TvXYPlotChannel::PrepareDraw(TCanvas&) {
    // Cleared first, so that each early return leaves the channel marked as not drawable.
    SetCanDraw(false);
    if (!AxesAssigned() || !Visible() || Count() == 0) return;
    CalcStartIndex();
    CalcStopIndex();
    SetCanDraw(DrawStartIndex() != -1 && DrawStopIndex() != -1);
}

// Expects PrepareDraw to have found both axes, since clipping uses them without a null check.
void TvXYPlotChannel::Draw(TCanvas& canvas, TColor backGroundColor) {
    const bool reversed = XYAxesReversed();
    if (ClipToAxes()) {
        TvPlotAxis* horizontal = reversed ? YAxis() : XAxis();
        TvPlotAxis* vertical = reversed ? XAxis() : YAxis();
        // An axis may run either way in pixels, so the smaller end is taken as left or top
        // whatever its direction.
        const int left = std::min(horizontal->MinPixels(), horizontal->MaxPixels());
        const int right = std::max(horizontal->MinPixels(), horizontal->MaxPixels());
        const int top = std::min(vertical->MinPixels(), vertical->MaxPixels());
        const int bottom = std::max(vertical->MinPixels(), vertical->MaxPixels());
        canvas.IntersectClipRect({left, top, right, bottom});
    }
    DrawTrace(canvas, reversed, backGroundColor);
    DrawMarkers(canvas, reversed, backGroundColor);
}

bool TvXYPlotChannel::ZoomRangeReady() {
    CalcStartIndex();
    CalcStopIndex();
    return AxesAssigned() && Visible() && DrawStartIndex() != -1 && DrawStopIndex() != -1;
}

template <typename TPick>
double TvXYPlotChannel::ZoomExtent(double none, TPick pick) {
    double result = none;
    if (!ZoomRangeReady()) return result;
    // Scans all points, not just the draw range: a zoom to fit must also take in those outside the
    // present view.
    for (int index = 0; index < Count(); ++index)
        if (GetDataValid(index)) result = pick(result, index);
    return result;
}

double TvXYPlotChannel::GetZoomXMax() {
    // The search starts below any ordinary value, and the caller gets -1E300 back unchanged when
    // there is no valid point; the minimum uses 1E300 likewise.
    return ZoomExtent(-1E300, [this](double r, int i) { return std::max(r, GetXMaxWithMarker(i)); });
}
double TvXYPlotChannel::GetZoomXMin() {
    return ZoomExtent(1E300, [this](double r, int i) { return std::min(r, GetXMinWithMarker(i)); });
}
double TvXYPlotChannel::GetZoomYMax() {
    return ZoomExtent(-1E300, [this](double r, int i) { return std::max(r, GetYMaxWithMarker(i)); });
}
double TvXYPlotChannel::GetZoomYMin() {
    return ZoomExtent(1E300, [this](double r, int i) { return std::min(r, GetYMinWithMarker(i)); });
}

void TvXYPlotChannel::UpdateDataCursor(IvPlotDataCursorTarget& cursor) {
    using S = IvPlotDataCursorTarget;
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    double x = 0;
    double y = 0;
    // Positions need both axes. If either is missing, x and y stay 0 and the text names the
    // missing axis.
    if (xAxis && yAxis) {
        const double p1 = cursor.Pointer1Position();
        const double p2 = cursor.Pointer2Position();
        // Pointer positions are percentages, while the axis takes a fraction: 25 becomes 0.25.
        double x1 = xAxis->PercentToPosition(p1 / 100);
        double x2 = xAxis->PercentToPosition(p2 / 100);
        double y1 = yAxis->PercentToPosition(p1 / 100);
        double y2 = yAxis->PercentToPosition(p2 / 100);
        int pixels1 = 0;
        int pixels2 = 0;
        if (xAxis->StartPercent() != 0 && xAxis->StopPercent() != 100 &&
            cursor.PositionPercentToPixelsX(p1, pixels1) && cursor.PositionPercentToPixelsX(p2, pixels2)) {
            x1 = xAxis->PixelsToPosition(pixels1);
            x2 = xAxis->PixelsToPosition(pixels2);
        }
        if (yAxis->StartPercent() != 0 && yAxis->StopPercent() != 100 &&
            cursor.PositionPercentToPixelsY(p1, pixels1) && cursor.PositionPercentToPixelsY(p2, pixels2)) {
            y1 = yAxis->PixelsToPosition(pixels1);
            y2 = yAxis->PixelsToPosition(pixels2);
        }
        switch (cursor.CursorStyle()) {
        // X is read at pointer 1 and Y at pointer 2, so the two pointers together pick one point.
        case S::ipcsValueXY: x = x1; y = y2; break;
        case S::ipcsValueX: x = x1; break;
        case S::ipcsValueY: y = y2; break;
        case S::ipcsDeltaX: x = std::abs(x1 - x2); break;
        case S::ipcsDeltaY: y = std::abs(y1 - y2); break;
        case S::ipcsInverseDeltaX:
            // With x1 = 3, x2 = 1 and a scaler of 2 the result is 1 / (2 * 2) = 0.25. Coinciding
            // pointers or a zero scaler would divide by zero, so they give infinity, which is
            // shown as "Infinite" below.
            x = x1 == x2 || xAxis->CursorScaler() == 0 ? std::numeric_limits<double>::infinity()
                                                        : std::abs(1 / (xAxis->CursorScaler() * (x1 - x2)));
            break;
        }
    }
    cursor.SetValues(x, y);
    const QString yText = yAxis ? GetYValueText(y) : TranslateString(QStringLiteral("No Y-Axis"));
    QString xText;
    QString display;
    if (!xAxis) {
        xText = display = TranslateString(QStringLiteral("No X-Axis"));
    } else {
        switch (cursor.CursorStyle()) {
        case S::ipcsValueXY:
            xText = GetXValueText(x);
            display = xText + QStringLiteral(", ") + yText;
            break;
        case S::ipcsValueX:
        case S::ipcsDeltaX: display = xText = GetXValueText(x); break;
        case S::ipcsValueY:
        case S::ipcsDeltaY: display = yText; break;
        case S::ipcsInverseDeltaX:
            xText = x < kXYInfiniteText ? GetXValueText(x) : TranslateString(QStringLiteral("Infinite"));
            display = xText;
            break;
        }
    }
    // For the Y styles xText is still empty here, whereas yText is filled in for every style.
    SetDataCursorResult(x, y, ipdpsValid, xText, yText);
    cursor.SetDisplayText(display);
}

}  // namespace qv8::plot

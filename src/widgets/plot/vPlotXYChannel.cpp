#include "widgets/plot/vPlotXYChannel.h"

#include <cmath>
#include <limits>

#include "platform/Canvas.h"
#include "widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

// Larger values are shown as "Infinite".
constexpr double kInfiniteText = 1E301;

}  // namespace

int TvXYPlotChannel::AddNull() {
    const int index = DataList().Add(0, 0, true, false);
    DoChange();
    return index;
}

int TvXYPlotChannel::AddEmpty() {
    const int index = DataList().Add(0, 0, false, true);
    DoChange();
    return index;
}

void TvXYPlotChannel::CalcStartIndex() { SetStartIndex(Count() > 0 ? 0 : -1); }
void TvXYPlotChannel::CalcStopIndex() { SetStopIndex(Count() - 1); }

void TvXYPlotChannel::PrepareDraw(TCanvas&) {
    SetCanDraw(false);
    if (!AxesAssigned() || !Visible() || Count() == 0) return;
    CalcStartIndex();
    CalcStopIndex();
    SetCanDraw(DrawStartIndex() != -1 && DrawStopIndex() != -1);
}

void TvXYPlotChannel::Draw(TCanvas& canvas, TColor backGroundColor) {
    const bool reversed = XYAxesReversed();
    if (ClipToAxes()) {
        TvPlotAxis* horizontal = reversed ? YAxis() : XAxis();
        TvPlotAxis* vertical = reversed ? XAxis() : YAxis();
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
    for (int index = 0; index < Count(); ++index)
        if (GetDataValid(index)) result = pick(result, index);
    return result;
}

double TvXYPlotChannel::GetZoomXMax() {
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
    if (xAxis && yAxis) {
        const double p1 = cursor.Pointer1Position();
        const double p2 = cursor.Pointer2Position();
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
        case S::ipcsValueXY: x = x1; y = y2; break;
        case S::ipcsValueX: x = x1; break;
        case S::ipcsValueY: y = y2; break;
        case S::ipcsDeltaX: x = std::abs(x1 - x2); break;
        case S::ipcsDeltaY: y = std::abs(y1 - y2); break;
        case S::ipcsInverseDeltaX:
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
            xText = x < kInfiniteText ? GetXValueText(x) : TranslateString(QStringLiteral("Infinite"));
            display = xText;
            break;
        }
    }
    SetDataCursorResult(x, y, ipdpsValid, xText, yText);
    cursor.SetDisplayText(display);
}

}  // namespace qv8::plot

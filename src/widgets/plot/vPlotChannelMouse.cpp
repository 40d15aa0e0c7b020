// A channel's legend entry and data points under the mouse: hit test, hints,
// clicks and dragging a point.
#include "qv8/platform/Canvas.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"

namespace qv8::plot {

// The size is used as a half width, so a marker of size 3 at pixel (100, 50) gives the rectangle
// from (97, 47) to (103, 53).
TRect TvPlotChannelCustom::MarkerRect(int index, bool xyAxesReversed) {
    const QPoint at = ValueToPixels(GetXValue(index), GetYValue(index), xyAxesReversed);
    const int size = FMarkersAllowIndividual ? GetDataMarkerSize(index) : MarkersSize();
    return {at.x() - size, at.y() - size, at.x() + size, at.y() + size};
}

// The legend entry answers in whatever mode the toolbar is; bars and markers answer only in select
// mode. Points are tried by ascending index and the first hit ends the loop, so of two overlapping
// points the lower index wins. The hit stays in FSelectDataIndex and FSelectHitTestRect, which the
// hint and click methods read.
bool TvPlotChannelCustom::vMouseHitTest(const TvPlotMouseData& mouseData) {
    if (FVisibleInLegend && FLegendRect.Contains(mouseData.X, mouseData.Y)) return true;
    if (!Owner() || !Owner()->ToolbarSelectActive()) return false;
    FSelectDataIndex = -1;
    const bool bars = BarsEnabled();
    if ((!bars && !MarkersVisible()) || Count() == 0 || !AxesAssigned()) return false;
    // Both draw indexes must be calculated before they are read below. A negative start means
    // there is no point to test.
    CalcStartIndex();
    CalcStopIndex();
    if (DrawStartIndex() < 0) return false;
    const auto hits = [&](const TRect& rect) {
        FSelectHitTestRect = rect;
        return rect.Contains(mouseData.X, mouseData.Y);
    };
    for (int index = DrawStartIndex(); index <= DrawStopIndex(); ++index) {
        const std::optional<TRect> bar = bars ? BarRect(index) : std::nullopt;
        if ((bar && hits(*bar)) || (MarkerDrawable(index) && hits(MarkerRect(index, XYAxesReversed())))) {
            FSelectDataIndex = index;
            return true;
        }
    }
    return false;
}

TCursor TvPlotChannelCustom::GetMouseCursor(const TvPlotMouseData&) { return crHandPoint; }

void TvPlotChannelCustom::DoMouseHint(const TvPlotMouseData& mouseData, TvHintData& hintData) {
    if (!Owner()) return;
    Owner()->DoDataPointMouseMove(this, FSelectDataIndex, mouseData.Shift, mouseData.X, mouseData.Y);
    // The index and rectangle may date from an earlier hit test, as a legend hit leaves both
    // alone, so the count and the pointer position are checked again.
    if (!FShowDataPointHints || FSelectDataIndex < 0 || FSelectDataIndex >= Count() || !AxesAssigned() ||
        !FSelectHitTestRect.Contains(mouseData.X, mouseData.Y))
        return;
    QString text = XAxis()->GetLabelText(GetXValue(FSelectDataIndex)) + QStringLiteral(", ") +
                   YAxis()->GetLabelText(GetYValue(FSelectDataIndex));
    // The handler may replace the text, so it runs before the text is measured.
    Owner()->DoDataPointCustomizeHint(this, FSelectDataIndex, text);
    TCanvas& canvas = Owner()->MeasureCanvas();
    const int textHeight = GetMultiLineTextHeight(canvas, text);
    const int w = GetMultiLineTextWidth(canvas, text) + 4;
    const int h = textHeight + 4;
    const int m = MarkersSize() / 2;
    const int mx = mouseData.X;
    const int my = mouseData.Y;
    const TRect r = Owner()->DataViewRect();
    int left = mx - w / 2;
    // The hint starts out above the pointer: with text 14 high and a marker size of 6, m is 3, top
    // is my - 25 and the hint, 18 high, ends at my - 7. Without room there it goes below, and near
    // a side edge it goes beside the pointer.
    int top = my - (textHeight + m + 8);
    if (r.Top >= top) top = my + (textHeight + m + 8);
    if (r.Left >= left) {
        left = mx + m + 8;
        top = my - h / 2;
    } else if (left + w >= r.Right) {
        left = mx - m - w - 4;
        top = my - h / 2;
    }
    // The top edge is clamped last, so a hint taller than the data view keeps its beginning in
    // view.
    if (top + h >= r.Bottom) top = r.Bottom - h;
    if (r.Top >= top) top = r.Top;
    hintData.Text = text;
    hintData.Left = left;
    hintData.Top = top;
    hintData.Width = w;
    hintData.Height = h;
    hintData.Visible = true;
}

void TvPlotChannelCustom::DoMouseLeft(const TvPlotMouseData& mouseData) {
    if (Owner())
        Owner()->DoDataPointMouseDown(this, FSelectDataIndex, mouseData.Button, mouseData.Shift, mouseData.X,
                                      mouseData.Y);
    FMouseDownDataIndex = FSelectDataIndex;
    if (FMouseDownDataIndex < 0 || FMouseDownDataIndex >= Count() ||
        !FSelectHitTestRect.Contains(mouseData.X, mouseData.Y))
        return;
    FSelectMouseDown = true;
    FSelectMouseDownIndex = FMouseDownDataIndex;
    FSelectDownRect = FSelectHitTestRect;
    // The value and axis pixels at the press are the fixed base of the whole drag, so rounding
    // does not add up from move to move.
    FMouseDownValueX = GetXValue(FMouseDownDataIndex);
    FMouseDownValueY = GetYValue(FMouseDownDataIndex);
    FMouseDownPixelX = mouseData.XAxisPixels;
    FMouseDownPixelY = mouseData.YAxisPixels;
}

// On the compact-interval layout a point's X follows from its index and
// cannot be written, so a drag there moves Y only.
void TvPlotChannelCustom::DoMouseMove(const TvPlotMouseData& mouseData) {
    if (!FSelectMouseDown) return;
    if (Owner()) Owner()->DoDataPointMouseMove(this, FMouseDownDataIndex, mouseData.Shift, mouseData.X, mouseData.Y);
    if (!FUserCanMoveDataPoints || !AxesAssigned() || FSelectMouseDownIndex >= Count()) return;
    const bool moveX = FUserCanMoveDataPointsStyle != ipcdpmsYOnly && FDataStyle != ipdsCompactInterval;
    const bool moveY = FUserCanMoveDataPointsStyle != ipcdpmsXOnly;
    if (moveX) {
        // If the axis position was 2 at the press and is 5 now, dx is -3 and a point that stood at
        // 10 goes to 13.
        const double dx = XAxis()->PixelsToPosition(FMouseDownPixelX) - XAxis()->PixelsToPosition(mouseData.XAxisPixels);
        SetXValue(FSelectMouseDownIndex, FMouseDownValueX - dx);
    }
    if (moveY) {
        const double dy = YAxis()->PixelsToPosition(FMouseDownPixelY) - YAxis()->PixelsToPosition(mouseData.YAxisPixels);
        SetYValue(FSelectMouseDownIndex, FMouseDownValueY - dy);
    }
}

void TvPlotChannelCustom::DoMouseUp(const TvPlotMouseData& mouseData) {
    if (Owner())
        Owner()->DoDataPointMouseUp(this, FMouseDownDataIndex, mouseData.Button, mouseData.Shift, mouseData.X,
                                    mouseData.Y);
    if (FSelectMouseDown) {
        FSelectMouseDown = false;
        const int index = FSelectMouseDownIndex;
        // The index is checked against Count again because the mouse-up handler called above may
        // have deleted points.
        if (!FSelectDownRect.Contains(mouseData.X, mouseData.Y) || !Owner() || index >= Count()) return;
        Owner()->DoDataPointClick(this, index, mouseData.DblClickActive);
        const double newX = GetXValue(index);
        const double newY = GetYValue(index);
        if (newX != FMouseDownValueX || newY != FMouseDownValueY)
            Owner()->DoDataPointMoved(this, index, FMouseDownValueX, FMouseDownValueY, newX, newY);
        // A press that began on a point ends here and is not also taken as a click on the legend
        // entry.
        return;
    }
    if (MouseDown() && FLegendRect.Contains(mouseData.X, mouseData.Y) && Owner()) Owner()->DoObjectClick(this);
}

// The channel gives up its selection when another object is selected, unless KeepsChannelSelected
// lets the two stay selected together.
void TvPlotChannelCustom::NotificationSetFocus(TvPlotObject* sender) {
    if (!sender || sender == this || !sender->UserSelected()) return;
    if (KeepsChannelSelected(sender)) return;
    SetUserSelected(false);
}

}  // namespace qv8::plot

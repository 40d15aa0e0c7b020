/*
 * Draws a limit on a plot as a line, a band between two lines, or a band through a list of
 * elements, and lets the user drag the lines. Draw finds the two axes by name, turns positions
 * into pixels and records a rectangle around each line. The mouse handlers test against those
 * rectangles, so a line must have been drawn before it can be hit. While a drag lasts, pixels are
 * turned back into a position and stored through the position setters. The element bands record no
 * rectangles and so do not answer the mouse.
 */
#include "qv8/widgets/plot/vPlotLimit.h"

#include <array>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Exception.h"
#include "qv8/platform/NumberText.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

// Half the width of the band around a line that answers the mouse.
constexpr int kClickHalfWidth = 5;

// Sets all three attributes together, so nothing is left over from whatever used the canvas
// before.
void SetPen(TCanvas& canvas, TColor color, int width, TPenStyle style) {
    canvas.Pen().SetColor(color);
    canvas.Pen().SetWidth(width);
    canvas.Pen().SetStyle(style);
}

}  // namespace

TvPlotLimit::TvPlotLimit(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert, TNotifyEvent onRemove,
                         TNotifyEvent onRename)
    : TvPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove), std::move(onRename)) {}

void TvPlotLimit::SetLineStyleOrdinal(int value) {
    // The check comes before the cast, so -1 or a number above the last style throws and leaves
    // the property as it was. A style added after psAlternate would be refused until this bound is
    // moved.
    if (value < 0 || value > static_cast<int>(TPenStyle::psAlternate))
        throw EConvertError(QStringLiteral("'%1' is not a valid TPenStyle value").arg(value));
    SetLineStyle(static_cast<TPenStyle>(value));
}

void TvPlotLimit::SetFillStyleOrdinal(int value) {
    if (value < 0 || value > static_cast<int>(TBrushStyle::bsDiagCross))
        throw EConvertError(QStringLiteral("'%1' is not a valid TBrushStyle value").arg(value));
    SetFillStyle(static_cast<TBrushStyle>(value));
}

void TvPlotLimit::SetXAxisName(const QString& value) {
    if (FXAxisName == value) return;
    FXAxisName = value;
    // The cached axis must go before DoChange, or a repaint would still use the axis of the old
    // name. XAxis then looks up the new name on its next call.
    FXAxis = nullptr;
    DoChange();
}

// Repaints like the X axis's name does: the limit moves to the new axis at
// once instead of at some later paint.
void TvPlotLimit::SetYAxisName(const QString& value) {
    if (FYAxisName == value) return;
    FYAxisName = value;
    FYAxis = nullptr;
    DoChange();
}

void TvPlotLimit::SetLinePosition(int line, double& field, double value) {
    // The old value is read first because field refers to the variable that the next line
    // overwrites. If the helper returns false, the owner hears nothing.
    const double old = field;
    if (!SetDoubleProperty(field, value)) return;
    if (Owner()) Owner()->DoLimitLinePositionChange(this, line, old, value);
}

void TvPlotLimit::AddBandElement(double position, double upperLimit, double lowerLimit) {
    // Equal limits are allowed and give a band of no thickness: 10 and 10 passes, upper 5 with
    // lower 10 throws. The throw comes before the list is touched.
    if (lowerLimit > upperLimit)
        throw Exception(QStringLiteral("the Upper Limit must be greater than or equal to the Lower Limit"));
    FElements.Add(position, upperLimit, lowerLimit);
    DoChange();
}

void TvPlotLimit::ClearAllElements() {
    FElements.Clear();
    DoChange();
}

// A band without a fill is drawn as two bare lines and does not count as an area. The element
// bands count whatever their fill style.
bool TvPlotLimit::IsAreaLimit() const {
    switch (FStyle) {
    case iplsBandX:
    case iplsBandY: return FFillStyle != TBrushStyle::bsClear;
    case iplsPolyBandX:
    case iplsPolyBandY: return true;
    default: return false;
    }
}

TvPlotAxis* TvPlotLimit::XAxis() {
    // Only a successful lookup is cached. While no axis of that name exists, each call asks the
    // owner again, so an axis added later is picked up.
    if (!FXAxis && Owner()) FXAxis = Owner()->FindAxis(FXAxisName, true);
    return FXAxis;
}

TvPlotAxis* TvPlotLimit::YAxis() {
    if (!FYAxis && Owner()) FYAxis = Owner()->FindAxis(FYAxisName, false);
    return FYAxis;
}

// ---- Notifications ----

void TvPlotLimit::NotificationRemove(TvPlotObject* sender) {
    // Drops the pointer but keeps the name, so a later axis with the same name can take its place.
    if (sender && sender == FXAxis) FXAxis = nullptr;
    if (sender && sender == FYAxis) FYAxis = nullptr;
}

void TvPlotLimit::NotificationRename(TvPlotObject* sender) {
    if (!sender) return;
    // Writes the field directly, as the setter would throw away the cached axis, which is still
    // the right one.
    if (sender == FXAxis) FXAxisName = sender->Name();
    if (sender == FYAxis) FYAxisName = sender->Name();
}

void TvPlotLimit::NotificationSetFocus(TvPlotObject* sender) {
    if (sender && sender != this && sender->UserSelected()) SetUserSelected(false);
}

// ---- Drawing ----

QPoint TvPlotLimit::Point(int along, int across) const {
    // Along is an X pixel for the X styles; the plot may swap X and Y.
    const QPoint xy = IsXStyle() ? QPoint(along, across) : QPoint(across, along);
    // With along 100 and across 20, an X style passes (100, 20) on and a Y style passes (20, 100).
    return PointSwapped(XYAxesReversed(), xy.x(), xy.y());
}

TRect TvPlotLimit::Band(int along1, int across1, int along2, int across2) const {
    const QPoint a = Point(along1, across1);
    const QPoint b = Point(along2, across2);
    // Normalizing is needed because the second line may lie before the first, and pixels may run
    // against the axis direction.
    return NormalizeRect(a.x(), a.y(), b.x(), b.y());
}

void TvPlotLimit::Draw(TCanvas& canvas, TColor backGroundColor) {
    // Cleared before the early returns, so a limit that is hidden or has no axes cannot be hit
    // through old rectangles.
    FLine1Shown = false;
    FLine2Shown = false;
    if (!Visible()) return;
    TvPlotAxis* xAxis = XAxis();
    TvPlotAxis* yAxis = YAxis();
    if (!xAxis || !yAxis) return;
    // Saved after the last early return, so each save meets its restore at the end.
    const int saved = canvas.SaveState();
    if (FClipToAxes) {
        const TRect axes = NormalizeRectXY(XYAxesReversed(), xAxis->MinPixels(), yAxis->MinPixels(),
                                           xAxis->MaxPixels(), yAxis->MaxPixels());
        // Both end pixels of each axis belong to it.
        canvas.IntersectClipRect({axes.Left, axes.Top, axes.Right + 1, axes.Bottom + 1});
    }
    TvPlotAxis& valueAxis = IsXStyle() ? *xAxis : *yAxis;
    TvPlotAxis& otherAxis = IsXStyle() ? *yAxis : *xAxis;
    switch (FStyle) {
    case iplsLineX:
    case iplsLineY: DrawLine(canvas, valueAxis, otherAxis, backGroundColor); break;
    case iplsBandX:
    case iplsBandY: DrawBand(canvas, valueAxis, otherAxis); break;
    case iplsPolyBandX:
    case iplsPolyBandY: DrawPolyBand(canvas, valueAxis, otherAxis); break;
    }
    canvas.RestoreState(saved);
}

void TvPlotLimit::DrawLine(TCanvas& canvas, TvPlotAxis& valueAxis, TvPlotAxis& acrossAxis,
                           TColor backGroundColor) {
    // Both ends count: on an axis from 0 to 100 a line at 100 is drawn. Written as a negation, the
    // test also rejects NaN.
    if (!(FLine1Position >= valueAxis.Min() && FLine1Position <= valueAxis.Max())) return;
    SetPen(canvas, FColor, FLineWidth, FLineStyle);
    // The gaps of a patterned pen take the plot's background.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(backGroundColor);
    const int at = valueAxis.PositionToPixels(FLine1Position);
    const int from = acrossAxis.MinPixels();
    const int to = acrossAxis.MaxPixels();
    const QPoint a = Point(at, from);
    const QPoint b = Point(at, to);
    canvas.MoveTo(a.x(), a.y());
    canvas.LineTo(b.x(), b.y());
    FLine1Shown = true;
    // A line at pixel 200 answers from 195 to 205, whatever its pen width.
    FLine1Rect = Band(at - kClickHalfWidth, from, at + kClickHalfWidth, to);
}

void TvPlotLimit::DrawBand(TCanvas& canvas, TvPlotAxis& valueAxis, TvPlotAxis& acrossAxis) {
    const int at1 = valueAxis.PositionToPixels(FLine1Position);
    const int at2 = valueAxis.PositionToPixels(FLine2Position);
    const int from = acrossAxis.MinPixels();
    const int to = acrossAxis.MaxPixels();
    // There is no range test as in DrawLine, since a band from -10 to 200 still covers an axis
    // from 0 to 100 although both edges lie outside.
    FLine1Shown = true;
    FLine2Shown = true;
    FLine1Rect = Band(at1 - kClickHalfWidth, from, at1 + kClickHalfWidth, to);
    FLine2Rect = Band(at2 - kClickHalfWidth, from, at2 + kClickHalfWidth, to);
    canvas.Brush().SetColor(FColor);
    canvas.Brush().SetStyle(FFillStyle);
    // Uses whatever pen is current, so SetPen has to come before each call.
    const auto lines = [&] {
        for (const int at : {at1, at2}) {
            const QPoint a = Point(at, from);
            const QPoint b = Point(at, to);
            canvas.MoveTo(a.x(), a.y());
            canvas.LineTo(b.x(), b.y());
        }
    };
    if (FFillStyle == TBrushStyle::bsSolid) {
        SetPen(canvas, FColor, 1, FLineStyle);
        canvas.Rectangle(Band(at1, from, at2, to));
    } else if (FFillStyle == TBrushStyle::bsClear) {
        SetPen(canvas, FColor, FLineWidth, FLineStyle);
        lines();
    } else {
        // A pattern is filled without an outline and the two lines are drawn over it, so the ends
        // of the band get no border.
        SetPen(canvas, FColor, 1, TPenStyle::psClear);
        canvas.Rectangle(Band(at1, from, at2, to));
        SetPen(canvas, FColor, 1, FLineStyle);
        lines();
    }
}

void TvPlotLimit::DrawPolyBand(TCanvas& canvas, TvPlotAxis& valueAxis, TvPlotAxis& positionAxis) {
    if (FElements.Count() < 2) return;
    SetPen(canvas, FColor, 1, TPenStyle::psSolid);
    canvas.Brush().SetColor(FColor);
    canvas.Brush().SetStyle(FFillStyle);
    for (int i = 1; i < FElements.Count(); ++i) {
        const TvLimitData& previous = FElements.Item(i - 1);
        const TvLimitData& current = FElements.Item(i);
        if (previous.Value1 < positionAxis.Min() && current.Value1 < positionAxis.Min()) continue;
        // Relies on elements stored in rising position. On an axis from 0 to 10 with positions -5,
        // -2, 3, 12 and 15, the first pair is skipped, the next two are drawn and the loop ends at
        // 12.
        if (previous.Value1 > positionAxis.Max()) break;
        const int p0 = positionAxis.PositionToPixels(previous.Value1);
        const int p1 = positionAxis.PositionToPixels(current.Value1);
        const QPoint upper0 = Point(valueAxis.PositionToPixels(previous.Value2), p0);
        const QPoint upper1 = Point(valueAxis.PositionToPixels(current.Value2), p1);
        const QPoint lower1 = Point(valueAxis.PositionToPixels(current.Value3), p1);
        const QPoint lower0 = Point(valueAxis.PositionToPixels(previous.Value3), p0);
        // The corners run around the shape; swapping the last two would make the outline cross
        // itself.
        const std::array<QPoint, 4> corners{upper0, upper1, lower1, lower0};
        if (FFillStyle == TBrushStyle::bsSolid) {
            canvas.Polygon(corners);
            continue;
        }
        // Without the clear pen, a seam would show where neighbouring segments meet. The pen is
        // solid again for the two edges.
        canvas.Pen().SetStyle(TPenStyle::psClear);
        canvas.Polygon(corners);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        canvas.MoveTo(upper0.x(), upper0.y());
        canvas.LineTo(upper1.x(), upper1.y());
        canvas.MoveTo(lower0.x(), lower0.y());
        canvas.LineTo(lower1.x(), lower1.y());
    }
}

// ---- Mouse ----

bool TvPlotLimit::vMouseHitTest(const TvPlotMouseData& mouseData) {
    if (FSelectModeOnlyInteraction && !(Owner() && Owner()->ToolbarSelectActive())) return false;
    return (FLine1Shown && FLine1Rect.Contains(mouseData.X, mouseData.Y)) ||
           (FLine2Shown && FLine2Rect.Contains(mouseData.X, mouseData.Y));
}

TCursor TvPlotLimit::GetMouseCursor(const TvPlotMouseData&) {
    if (!FUserCanMove) return crDefault;
    TCursor cursor = crHandPoint;
    if (FLine1Shown && FLine2Shown) {
        // A normal X limit moves sideways and gets the west-east arrow; with the axes reversed it
        // gets north-south.
        const bool vertical = IsXStyle() != XYAxesReversed();
        cursor = vertical ? crSizeWE : crSizeNS;
    }
    if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    return cursor;
}

// A press that the select mode keeps from hitting the limit drags nothing,
// even when the plot hands it on.
void TvPlotLimit::DoMouseLeft(const TvPlotMouseData& mouseData) {
    if (!FUserCanMove || !vMouseHitTest(mouseData)) return;
    if (FLine1Shown && FLine1Rect.Contains(mouseData.X, mouseData.Y)) FLine1Dragging = true;
    else if (FLine2Shown && FLine2Rect.Contains(mouseData.X, mouseData.Y)) FLine2Dragging = true;
    InvalidateNow();
}

void TvPlotLimit::DoMouseMove(const TvPlotMouseData& mouseData) {
    if (!FLine1Dragging && !FLine2Dragging) return;
    TvPlotAxis* axis = IsXStyle() ? XAxis() : YAxis();
    if (!axis) return;
    // Takes the pixels along the axis, not the X and Y of the hit test, because the rectangles are
    // stored after the swap for reversed axes.
    const double value = axis->PixelsToPosition(IsXStyle() ? mouseData.XAxisPixels : mouseData.YAxisPixels);
    if (FLine1Dragging) SetLine1Position(value);
    else SetLine2Position(value);
}

void TvPlotLimit::DoMouseUp(const TvPlotMouseData& mouseData) {
    if (!FLine1Dragging && !FLine2Dragging) return;
    // Both flags are cleared before the click is reported, so a handler finds no drag in progress.
    // Releasing away from the lines reports no click.
    FLine1Dragging = false;
    FLine2Dragging = false;
    if (vMouseHitTest(mouseData) && Owner()) Owner()->DoObjectClick(this);
}

void TvPlotLimit::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotObject::ClearPopupMenu(popupMenu);
    AddEditMenuItem(popupMenu);
}

}  // namespace qv8::plot

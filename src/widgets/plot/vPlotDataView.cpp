/*
 * Paints the data area of a plot and turns mouse, wheel and key input inside it into zooming and
 * axis movement. The drawing half paints background, grid, borders and zoom box as separate steps,
 * looking axes up through the host by name and caching what it finds. The input half asks Mode()
 * on each event what a gesture means, then either stretches a zoom box or passes the event on to
 * the axes. A press sets the button flags and the down point, moves read them, and the release
 * applies the result and clears them. Losing an axis must clear its cached pointer before the next
 * draw.
 */
#include "qv8/widgets/plot/vPlotDataView.h"

#include <QPointer>

#include <cstdlib>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/FocusRect.h"
#include "qv8/platform/Rounding.h"
#include "qv8/platform/VirtualKeys.h"
#include "qv8/widgets/plot/vPlotAxis.h"

namespace qv8::plot {
namespace {

// Reserved grid axis name that stands for all axes of a kind. It has to stay in upper case,
// because IsAll compares it with an upper-cased name.
const QString kAllAxes = QStringLiteral("<ALL>");
// A Shift-drag in both directions locks to one kind of axis past this.
constexpr int kLockDistance = 3;
// A right-button drag turns into a zoom box past this.
constexpr int kRightDeadZone = 5;

// Case does not matter: "<all>" and "<All>" match as well.
bool IsAll(const QString& name) { return name.toUpper() == kAllAxes; }

}  // namespace

TvPlotDataView::TvPlotDataView(IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                               TNotifyEvent onRemove, TNotifyEvent onRename)
    : TvPlotLayoutObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                         std::move(onRename)) {}

void TvPlotDataView::SetGridXAxisName(const QString& value) {
    if (FGridXAxisName == value) return;
    FGridXAxisName = value;
    // Without this reset GridAxis would go on returning the axis found under the old name. The new
    // name is looked up at the next draw that needs it.
    FGridXAxis = nullptr;
    DoChange();
}

void TvPlotDataView::SetGridYAxisName(const QString& value) {
    if (FGridYAxisName == value) return;
    FGridYAxisName = value;
    FGridYAxis = nullptr;
    DoChange();
}

// Shared by the four whole-pen setters. The pen is replaced in one go, so changing all its fields
// reports one change, and an equal pen reports none.
void TvPlotDataView::SetGrid(TGridLine& field, const TGridLine& value) {
    if (field.Custom == value.Custom && field.Color == value.Color && field.Width == value.Width &&
        field.Style == value.Style)
        return;
    field = value;
    DoChange();
}

// ---- Percent conversions ----

double TvPlotDataView::PixelsXToPositionPercent(int value) const {
    // The zero width test avoids a division by zero. With Left 40 and Width 200, pixel 90 gives 50
    // / 200 * 100 = 25. Pixels outside the area give values below 0 or above 100.
    return Width() == 0 ? 0 : static_cast<double>(value - DrawRect().Left) / Width() * 100;
}

double TvPlotDataView::PixelsYToPositionPercent(int value) const {
    // Pixels grow downwards and percent grows upwards, hence the 1 minus. With Top 50 and Height
    // 200, pixel 100 gives (1 - 0.25) * 100 = 75.
    return Height() == 0 ? 0 : (1 - static_cast<double>(value - DrawRect().Top) / Height()) * 100;
}

int TvPlotDataView::PositionPercentToPixelsX(double value) const {
    return Round(Width() * value / 100 + DrawRect().Left);
}

int TvPlotDataView::PositionPercentToPixelsY(double value) const {
    // Undoes the flip of PixelsYToPositionPercent: with Top 50 and Height 200, 75 percent gives
    // 200 * 25 / 100 + 50 = 100.
    return Round(Height() * (100 - value) / 100 + DrawRect().Top);
}

// ---- Drawing ----

void TvPlotDataView::DrawBackground(TCanvas& canvas) {
    if (FBackgroundTransparent) return;
    // The style is set each time because other drawing changes it: Draw leaves the brush at
    // bsClear when the view is selected.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FBackgroundColor);
    canvas.FillRect(DrawRect());
}

TvPlotAxis* TvPlotDataView::GridAxis(bool xAxis) {
    // A reference to the member pointer, so the assignment below fills the cache itself. A failed
    // lookup leaves it null and is tried again on the next call, which lets an axis added later be
    // found.
    TvPlotAxis*& cached = xAxis ? FGridXAxis : FGridYAxis;
    if (!cached && Owner()) cached = Owner()->FindAxis(xAxis ? FGridXAxisName : FGridYAxisName, xAxis);
    return cached;
}

std::vector<TvPlotAxis*> TvPlotDataView::AllAxes(bool xAxis) const {
    return Owner() ? Owner()->AxesOfKind(xAxis) : std::vector<TvPlotAxis*>{};
}

void TvPlotDataView::DrawAxisGrid(TCanvas& canvas, bool xAxis) {
    const TGridLine& majorCustom = xAxis ? FXMajor : FYMajor;
    const TGridLine& minorCustom = xAxis ? FXMinor : FYMinor;
    // A pen without its Custom flag is ignored as a whole: its color, width and style give way to
    // the common grid color, width 0 and the common style.
    const TGridLine major = majorCustom.Custom ? majorCustom : TGridLine{false, FGridLineColor, 0, FMajorStyle};
    const TGridLine minor = minorCustom.Custom ? minorCustom : TGridLine{false, FGridLineColor, 0, FMinorStyle};
    const bool showMinors = xAxis ? FShowXMinors : FShowYMinors;
    const bool showMajors = xAxis ? FShowXMajors : FShowYMajors;
    const auto draw = [&](TvPlotAxis* axis) {
        axis->DrawGridLines(canvas, DrawRect(), minor.Width, major.Width, minor.Color, major.Color, minor.Style,
                            major.Style, showMinors, showMajors);
    };
    // The all-axes case bypasses the cache and asks the host on each draw, so it follows axes as
    // they come and go.
    if (IsAll(xAxis ? FGridXAxisName : FGridYAxisName)) {
        for (TvPlotAxis* axis : AllAxes(xAxis)) draw(axis);
    } else if (TvPlotAxis* axis = GridAxis(xAxis)) {
        draw(axis);
    }
}

void TvPlotDataView::Draw(TCanvas& canvas, TColor backGroundColor) {
    TvPlotLayoutObject::Draw(canvas, backGroundColor);
    // Leaving here also skips the border lines and the selection frame, not just the grid.
    if (!FGridShow) return;
    canvas.Brush().SetColor(backGroundColor);
    DrawAxisGrid(canvas, true);
    DrawAxisGrid(canvas, false);
    const TRect r = DrawRect();
    const auto borders = [&](TColor color) {
        canvas.Pen().SetColor(color);
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        // Borders keep width 0 whatever the custom grid pens say.
        canvas.Pen().SetWidth(0);
        if (FShowLeft) canvas.MoveTo(r.Left, r.Top), canvas.LineTo(r.Left, r.Bottom);
        if (FShowRight) canvas.MoveTo(r.Right, r.Top), canvas.LineTo(r.Right, r.Bottom);
        if (FShowTop) canvas.MoveTo(r.Left, r.Top), canvas.LineTo(r.Right, r.Top);
        // Ends one pixel further right than the top line, past the column of the right border.
        if (FShowBottom) canvas.MoveTo(r.Left, r.Bottom), canvas.LineTo(r.Right + 1, r.Bottom);
    };
    borders(FGridLineColor);
    if (UserSelected()) {
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        // Paints the borders over in the background color first, so that the grid color does not
        // show through the focus rectangle drawn along the same edges.
        borders(backGroundColor);
        canvas.Font().SetColor(clWhite);
        DrawFocusRect(canvas, {r.Left, r.Top, r.Right + 1, r.Bottom + 1});
    }
}

void TvPlotDataView::DrawZoomBox(TCanvas& canvas) {
    if (!FZoomBoxActive) return;
    canvas.Font().SetColor(clWhite);
    // The drag may run in any direction, so the corners are put in order here. Dragging from (60,
    // 40) to (10, 10) draws the box 10, 10, 60, 40.
    DrawFocusRect(canvas, {std::min(FDownX, FDragX), std::min(FDownY, FDragY), std::max(FDownX, FDragX),
                           std::max(FDownY, FDragY)});
}

// ---- Notifications ----

void TvPlotDataView::NotificationRemove(TvPlotObject* sender) {
    // The cached pointers do not own the axes and would dangle after the removal. The names stay,
    // so a later axis of the same name is picked up again.
    if (sender == FGridXAxis) FGridXAxis = nullptr;
    if (sender == FGridYAxis) FGridYAxis = nullptr;
    if (sender == MouseOverObject()) SetMouseOverObject(nullptr);
}

void TvPlotDataView::NotificationRename(TvPlotObject* sender) {
    // A null sender would equal an unresolved cache pointer and then be dereferenced below.
    if (!sender) return;
    // Written directly rather than through the setter, since the cached pointer still refers to
    // the right axis.
    if (sender == FGridXAxis) FGridXAxisName = sender->Name();
    if (sender == FGridYAxis) FGridYAxisName = sender->Name();
}

void TvPlotDataView::NotificationSetFocus(TvPlotObject* sender) {
    // Gives up the selection when another object has taken it.
    if (sender && sender != this && sender->UserSelected()) SetUserSelected(false);
}

void TvPlotDataView::ClearPopupMenu(QMenu* popupMenu) {
    TvPlotLayoutObject::ClearPopupMenu(popupMenu);
    // Added after the base call, so that nothing the base does to the menu can take the item out
    // again.
    AddEditMenuItem(popupMenu);
}

// ---- Mouse and keys ----

TvPlotDataView::TMode TvPlotDataView::Mode() const {
    // The order of the tests is the priority: select beats the zoom box, which beats axes control.
    // With the allow flag set, an active select tool is passed over and the later tests decide.
    if (Owner() && Owner()->ToolbarSelectActive() && !FAxesControlAllowInSelectMode) return TMode::Select;
    if (Owner() && Owner()->ToolbarZoomBoxActive()) return TMode::ZoomBox;
    if (FAxesControlEnabled) return TMode::AxesControl;
    return TMode::None;
}

void TvPlotDataView::DoMouseLeft(const TvPlotMouseData& mouseData) {
    FLock = TLock::None;
    // Set in every mode, because DoMouseUp reports the click only when a button was recorded as
    // down.
    FLeftDown = true;
    switch (Mode()) {
    case TMode::ZoomBox:
        if (Owner()) Owner()->DisableAllTracking();
        // Both corners start at the press, so a click without movement leaves an empty box that
        // ApplyZoomBox ignores.
        FDownX = FDragX = mouseData.X;
        FDownY = FDragY = mouseData.Y;
        FZoomBoxActive = true;
        InvalidateNow();
        break;
    case TMode::AxesControl:
        FDownX = mouseData.X;
        FDownY = mouseData.Y;
        for (bool xAxis : {true, false})
            for (TvPlotAxis* axis : AllAxes(xAxis)) axis->DoMouseLeft(mouseData);
        break;
    default: break;
    }
}

void TvPlotDataView::DoMouseRight(const TvPlotMouseData& mouseData) {
    // Outside axes control the press is not recorded, so the moves and the release that follow
    // return early unless the left button is down.
    if (Mode() != TMode::AxesControl) return;
    FRightDown = true;
    FDownX = FDragX = mouseData.X;
    FDownY = FDragY = mouseData.Y;
}

// The Shift state comes with the mouse data rather than from a global key
// query, so the lock follows the event it belongs to.
TvPlotDataView::TLock TvPlotDataView::LockFor(TvPlotAxesControlStyle style, TShiftState shift) const {
    const bool shiftDown = shift.Contains(TShiftStateItem::ssShift);
    switch (style) {
    case ipacsXAxis: return shiftDown ? TLock::Y : TLock::X;
    case ipacsYAxis: return shiftDown ? TLock::X : TLock::Y;
    default: return TLock::None;
    }
}

void TvPlotDataView::DoMouseMove(const TvPlotMouseData& mouseData) {
    if (!FLeftDown && !FRightDown) return;
    if (FZoomBoxActive) {
        // During a double click the corner stays put, and DoMouseUp does not zoom either.
        if (!mouseData.DblClickActive) {
            FDragX = mouseData.X;
            FDragY = mouseData.Y;
        }
    } else if (Mode() == TMode::AxesControl && FLeftDown) {
        if (FAxesControlMouseStyle == ipacsNone) return;
        if (FAxesControlMouseStyle == ipacsBoth) {
            // The lock is chosen once and then held until the next left press, even if Shift is
            // released.
            if (FLock == TLock::None && mouseData.Shift.Contains(TShiftStateItem::ssShift)) {
                if (std::abs(mouseData.X - FDownX) > kLockDistance) FLock = TLock::X;
                // Tested second, so Y wins when both distances pass in the same event: a jump of
                // 10 across and 5 down locks to Y.
                if (std::abs(mouseData.Y - FDownY) > kLockDistance) FLock = TLock::Y;
            }
        } else {
            FLock = LockFor(FAxesControlMouseStyle, mouseData.Shift);
        }
        // A lock names the kind that still moves, so X axes are left out only under a Y lock.
        if (FLock != TLock::Y)
            for (TvPlotAxis* axis : AllAxes(true)) axis->DoMouseMove(mouseData);
        if (FLock != TLock::X)
            for (TvPlotAxis* axis : AllAxes(false)) axis->DoMouseMove(mouseData);
    } else if (Mode() == TMode::AxesControl && FRightDown) {
        // Both distances must be within the zone to wait: 5 and 5 does nothing yet, while 6 in
        // either direction starts the box.
        if (std::abs(mouseData.X - FDownX) <= kRightDeadZone && std::abs(mouseData.Y - FDownY) <= kRightDeadZone)
            return;
        FDragX = mouseData.X;
        FDragY = mouseData.Y;
        // From the next move on, the first branch takes over and only the drag corner changes.
        FZoomBoxActive = true;
        ClearMouseDownPopup();
        if (Owner()) Owner()->DisableAllTracking();
    }
    InvalidateNow();
}

void TvPlotDataView::ApplyZoomBox() {
    // Only a box dragged to the right and down zooms. From (10, 10) to (60, 40) passes; the
    // reverse drag, or one with no width or height, does nothing.
    if (!(FDownX < FDragX && FDownY < FDragY)) return;
    TRect rect{FDownX, FDownY, FDragX, FDragY};
    bool cancel = false;
    // The host is asked before any axis is touched, so a cancel leaves the ranges as they were.
    if (Owner()) Owner()->DoBeforeZoomBox(this, rect, cancel);
    if (cancel) return;
    for (bool xAxis : {true, false})
        for (TvPlotAxis* axis : AllAxes(xAxis)) axis->ZoomToRect(rect);
    InvalidateNow();
}

void TvPlotDataView::DoMouseUp(const TvPlotMouseData& mouseData) {
    if (!FLeftDown && !FRightDown) return;
    if (FZoomBoxActive) {
        if (!mouseData.DblClickActive) ApplyZoomBox();
    } else if (Mode() == TMode::AxesControl) {
        // Both kinds get the release whatever the lock, since the press went to both kinds too.
        for (bool xAxis : {true, false})
            for (TvPlotAxis* axis : AllAxes(xAxis)) axis->DoMouseUp(mouseData);
    }
    if (DrawRect().Contains(mouseData.X, mouseData.Y) && Owner()) {
        // The click handler may delete the data view, or the whole plot.
        const QPointer<TvPlotDataView> alive(this);
        Owner()->DoObjectClick(this);
        // Past this point members are written, which must not happen on a deleted object.
        if (!alive) return;
    }
    FLeftDown = FRightDown = false;
    FZoomBoxActive = false;
    InvalidateNow();
}

bool TvPlotDataView::DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) {
    if (Mode() != TMode::AxesControl || FAxesControlWheelStyle == ipacsNone) return false;
    // The lock is worked out afresh for each wheel event. With ipacsBoth it is None, so both kinds
    // turn and Shift makes no difference to the choice.
    FLock = LockFor(FAxesControlWheelStyle, shift);
    if (FLock != TLock::Y)
        for (TvPlotAxis* axis : AllAxes(true)) axis->DoMouseWheel(wheelDelta, shift, x, y);
    if (FLock != TLock::X)
        for (TvPlotAxis* axis : AllAxes(false)) axis->DoMouseWheel(wheelDelta, shift, x, y);
    return true;
}

TvPlotObject* TvPlotDataView::GetMouseOverObject(int, int) {
    // The position is not tested here; being asked is enough to become the object under the mouse.
    SetMouseOverObject(this);
    return this;
}

TCursor TvPlotDataView::GetMouseCursor(const TvPlotMouseData& mouseData) {
    TCursor cursor = TvPlotLayoutObject::GetMouseCursor(mouseData);
    if (MouseOverObject() == this) {
        switch (Mode()) {
        case TMode::ZoomBox: cursor = crDrag; break;
        case TMode::AxesControl: cursor = crHandPoint; break;
        default: cursor = crDefault; break;
        }
        // Called last, so the host is given the cursor chosen for the mode.
        if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    }
    return cursor;
}

void TvPlotDataView::vKeyDown(int& key, TShiftState shift, QMenu* popupMenu) {
    TvPlotLayoutObject::vKeyDown(key, shift, popupMenu);
    if (key == VK_ESCAPE && FZoomBoxActive) {
        // In zoom box mode the release that follows then finds no active box and leaves the axes
        // alone.
        FZoomBoxActive = false;
        key = 0;  // used: it does not go on to the window
        InvalidateNow();
    }
}

}  // namespace qv8::plot

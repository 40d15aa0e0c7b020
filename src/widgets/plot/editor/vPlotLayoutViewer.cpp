/*
 * Draws a plot's layout as a block diagram and turns mouse gestures on it into changes of the
 * objects' order, orientation and spans. Painting first recomputes the geometry, a list of drop
 * cells and a rectangle for each layout object, and the hit tests then read these stored results.
 * Hovering decides whether a press will resize or drag, moving updates the span or the drop
 * target, and the release applies the drop before the drag state is cleared. Cells and objects
 * meet through z order, which counts from left to right for columns and from bottom to top for
 * rows.
 */
#include "qv8/widgets/plot/editor/vPlotLayoutViewer.h"

#include <QImage>

#include <cmath>

#include "qv8/platform/Cursors.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotTable.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

namespace {

// A dynamic_cast of a null pointer gives null, so these three tests answer false for no object;
// classes derived from the tested one count as well.
bool IsAxis(const TvPlotObject* object) { return dynamic_cast<const TvPlotAxis*>(object) != nullptr; }
bool IsLabel(const TvPlotObject* object) { return dynamic_cast<const TvPlotLabel*>(object) != nullptr; }
bool IsLegend(const TvPlotObject* object) { return dynamic_cast<const TvPlotLegend*>(object) != nullptr; }

// Axes, labels, legends and tables have ends the user may drag.
bool IsResizable(const TvPlotObject* object) {
    return IsAxis(object) || IsLabel(object) || IsLegend(object) ||
           dynamic_cast<const TvPlotTable*>(object) != nullptr;
}

// Objects that may stand side by side in one row or column.
bool CanShareRow(const TvPlotObject* a, const TvPlotObject* b) {
    // The test is symmetric. Two axes may share a row, as may two labels or a label and a legend,
    // but not two legends. Any other pairing, such as a table with a label, can only be placed
    // before or after, never merged.
    if (IsAxis(a) && IsAxis(b)) return true;
    return (IsLabel(a) || IsLegend(a)) && (IsLabel(b) || IsLegend(b)) && !(IsLegend(a) && IsLegend(b));
}

}  // namespace

TvPlotLayoutViewer::TvPlotLayoutViewer(QWidget* parent) : TvCustomComponent(parent) {
    // This font both measures the cells in Recalculate and draws the names in PaintBlocks, so a
    // change of its size changes the width of the rows and columns too.
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(10);
    // The resize cursors follow the pointer with no button held.
    setMouseTracking(true);
}

TvPlotLayoutViewer::~TvPlotLayoutViewer() = default;

void TvPlotLayoutViewer::SetLayoutManager(TvPlotLayoutManager* value) {
    FLayoutManager = value;
    InvalidateChange();
}

void TvPlotLayoutViewer::SetTranslationManager(TvPlotTranslationManager* value) {
    FTranslationManager = value;
    InvalidateChange();
}

// ---- Geometry ----

void TvPlotLayoutViewer::Recalculate() {
    // A one-pixel image gives a canvas to measure text with, so the geometry can be computed
    // outside a paint as well.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(scratch);
    canvas.Font() = FFont;
    // Set before the check for a layout manager, because vPaintTo fills this area even when there
    // is none.
    FViewRect = {5, 5, width() - 5, height() - 5};
    if (!FLayoutManager) return;
    // A row or column is a tenth thicker than a line of text: a text height of 16 gives 17.6,
    // rounded to 18. With two columns at the left the data view then starts at 5 + 2 * 18 = 41.
    FCellWidth = Round(canvas.TextHeight(QStringLiteral("ABC")) * 1.1);
    const TvPlotLayoutManager& layout = *FLayoutManager;
    FDataViewRect = {FViewRect.Left + layout.LeftUniqueCount() * FCellWidth,
                     FViewRect.Top + layout.TopUniqueCount() * FCellWidth,
                     FViewRect.Right - layout.RightUniqueCount() * FCellWidth,
                     FViewRect.Bottom - layout.BottomUniqueCount() * FCellWidth};
    FDataViewWidth = FDataViewRect.Width();
    FDataViewHeight = FDataViewRect.Height();
    // While a drag shows a target cell the cells stay as they were, so the
    // cell under the pointer does not move under it.
    if (!FHasDragTarget) BuildCells();
    PlaceBlocks();
}

// Columns are numbered upwards from the left, rows downwards from the top, so that a cell's
// position equals the z order of the objects drawn there. The data view is entered twice, once as
// a column and once as a row, since a drop at its sides means something else than one at its top
// or bottom.
void TvPlotLayoutViewer::BuildCells() {
    const TvPlotLayoutManager& layout = *FLayoutManager;
    const TRect& view = FViewRect;
    const TRect& dv = FDataViewRect;
    const int cell = FCellWidth;
    FBlockList.clear();
    int position = 0;
    for (int d = 0; d < layout.LeftUniqueCount(); ++d)
        FBlockList.push_back({{view.Left + d * cell, dv.Top, view.Left + (d + 1) * cell, dv.Bottom}, position++});
    FBlockList.push_back({dv, position++, false, true});
    for (int d = 0; d < layout.RightUniqueCount(); ++d)
        FBlockList.push_back({{dv.Right + d * cell, dv.Top, dv.Right + (d + 1) * cell, dv.Bottom}, position++});
    // With two rows above and one below, the top rows get 3 and 2, the data view 1 and the bottom
    // row 0. The numbering must agree with HorizontalBlockRect, or a drop would look up the wrong
    // row.
    position = layout.TopUniqueCount() + layout.BottomUniqueCount();
    for (int i = 0; i < layout.TopUniqueCount(); ++i)
        FBlockList.push_back(
            {{view.Left, view.Top + i * cell, view.Right, view.Top + (i + 1) * cell}, position--, true, false, i == 0});
    FBlockList.push_back({dv, position--, true, true});
    for (int d = 0; d < layout.BottomUniqueCount(); ++d)
        FBlockList.push_back({{view.Left, dv.Bottom + d * cell, view.Right, dv.Bottom + (d + 1) * cell}, position--,
                              true});
}

void TvPlotLayoutViewer::PlaceBlocks() {
    // Rebuilt from scratch, so objects that have left the layout lose their entry. The keys are
    // only compared and never followed.
    FBlockRects.clear();
    const int dzHorz = FLayoutManager->DataViewHorz() ? FLayoutManager->DataViewHorz()->ZOrder() : 0;
    const int dzVert = FLayoutManager->DataViewVert() ? FLayoutManager->DataViewVert()->ZOrder() : 0;
    for (const TvPlotLayoutObject* object : FLayoutManager->LayoutObjects()) {
        if (TvPlotLayoutManager::IsDataView(object) || TvPlotLayoutManager::IsPlaceholder(object))
            FBlockRects[object] = FDataViewRect;
        else if (object->IsHorz())
            FBlockRects[object] = HorizontalBlockRect(*object, dzHorz);
        else
            FBlockRects[object] = VerticalBlockRect(*object, dzVert);
    }
}

// The distance from the data view's z order dz gives the row: larger values lie above, smaller
// ones below. With dz = 1, cells of 18 and a data view starting at 41, z = 3 spans 41 - 36 = 5 to
// 41 - 18 = 23.
TRect TvPlotLayoutViewer::HorizontalBlockRect(const TvPlotLayoutObject& object, int dz) const {
    const int z = object.ZOrder();
    const int cell = FCellWidth;
    TRect r;
    if (z > dz) {
        r.Top = FDataViewRect.Top - (z - dz) * cell;
        r.Bottom = FDataViewRect.Top - (z - dz - 1) * cell;
    } else {
        r.Top = FDataViewRect.Bottom + (dz - z - 1) * cell;
        r.Bottom = FDataViewRect.Bottom + (dz - z) * cell;
    }
    // An axis spans the data view; the other objects the whole width.
    const int left = IsAxis(&object) ? FDataViewRect.Left : FViewRect.Left;
    const int span = IsAxis(&object) ? FDataViewWidth : FViewRect.Width();
    // Both edges are rounded from the same origin, so a block that stops at the percentage where
    // its neighbour starts shares that pixel edge with it, without gap or overlap.
    r.Left = left + Round(span * object.StartPercent() / 100);
    r.Right = left + Round(span * object.StopPercent() / 100);
    return r;
}

// Mirrors the horizontal case with larger z orders at the right.
TRect TvPlotLayoutViewer::VerticalBlockRect(const TvPlotLayoutObject& object, int dz) const {
    const int z = object.ZOrder();
    const int cell = FCellWidth;
    TRect r;
    if (z > dz) {
        r.Left = FDataViewRect.Right + (z - dz - 1) * cell;
        r.Right = FDataViewRect.Right + (z - dz) * cell;
    } else {
        r.Left = FDataViewRect.Left - (dz - z) * cell;
        r.Right = FDataViewRect.Left - (dz - z - 1) * cell;
    }
    // Percentages run upwards from the bottom while y runs downwards, so the stop percentage gives
    // the top edge. In a data view 200 high, a span of 0 to 25 covers the lowest 50 pixels.
    r.Top = FDataViewRect.Bottom - Round(FDataViewHeight * object.StopPercent() / 100);
    r.Bottom = FDataViewRect.Bottom - Round(FDataViewHeight * object.StartPercent() / 100);
    return r;
}

// An object added since the last Recalculate has no entry yet and gets an empty rectangle.
TRect TvPlotLayoutViewer::BlockRect(const TvPlotLayoutObject* object) const {
    const auto found = FBlockRects.find(object);
    return found == FBlockRects.end() ? TRect{} : found->second;
}

// ---- Painting ----

void TvPlotLayoutViewer::vPaintTo(TCanvas& canvas) {
    // Recomputing first keeps the hit tests that follow in step with what is on the screen.
    Recalculate();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(kBorderColor);
    canvas.FillRect({0, 0, width(), height()});
    canvas.Brush().SetColor(kAreaColor);
    canvas.FillRect(FViewRect);
    if (!FLayoutManager) return;
    PaintBlocks(canvas);
    PaintTargetFrame(canvas);
}

QString TvPlotLayoutViewer::DisplayName(const TvPlotLayoutObject& object) const {
    return FTranslationManager ? FTranslationManager->FindReplacement(object.Name()) : object.Name();
}

void TvPlotLayoutViewer::PaintBlocks(TCanvas& canvas) {
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    canvas.Font() = FFont;
    for (const TvPlotLayoutObject* object : FLayoutManager->LayoutObjects()) {
        if (TvPlotLayoutManager::IsDataView(object) || dynamic_cast<const TvPlotDataViewVert*>(object)) continue;
        const TRect rect = BlockRect(object);
        canvas.Brush().SetColor(object == FSelectedBlock ? kSelectedColor : kBlockColor);
        // A hidden object keeps its block, hatched instead of solid, so it can still be found and
        // moved.
        canvas.Brush().SetStyle(object->Visible() ? TBrushStyle::bsSolid : TBrushStyle::bsDiagCross);
        canvas.FillRect(rect);
        canvas.Brush().SetStyle(TBrushStyle::bsClear);
        TRect occupied;
        DrawRotatedText(canvas, DisplayName(*object), rect, occupied, kBlockColor, true, iahCenter,
                        object->IsHorz() ? ira000 : ira090);
    }
}

// A swap partner takes precedence over the cell, in the same order as Drop decides. The directions
// follow z order, so "below" means down for rows but left for columns, and "above" means up or
// right.
TRect TvPlotLayoutViewer::TargetFrame() const {
    if (FOverLayoutObject) return BlockRect(FOverLayoutObject);
    if (!FHasDragTarget) return {};
    const TBlockObject& cell = FDragOverRefBlock2;
    const int h = FCellWidth / 2;
    TRect r = cell.ARect;
    // A drop beside the data view is shown as a strip one cell thick along its inner edge; a merge
    // keeps the whole rectangle.
    if (cell.DataView) {
        if (cell.Horizontal) {
            r.Left = FViewRect.Left;
            r.Right = FViewRect.Right;
            if (FInsertDirection == iidBelow) r.Top = r.Bottom - FCellWidth;
            else if (FInsertDirection == iidAbove) r.Bottom = r.Top + FCellWidth;
        } else {
            if (FInsertDirection == iidBelow) r.Right = r.Left + FCellWidth;
            else if (FInsertDirection == iidAbove) r.Left = r.Right - FCellWidth;
        }
        return r;
    }
    // Shifting the frame by about half a cell makes it straddle the border where the object would
    // be inserted; a merge frames the cell itself.
    if (cell.Horizontal) {
        if (FInsertDirection == iidBelow) return r.Offset(0, h);
        if (FInsertDirection == iidAbove) return r.Offset(0, -(h - 1));
        return r;
    }
    if (FInsertDirection == iidBelow) return r.Offset(-h, 0);
    if (FInsertDirection == iidAbove) return r.Offset(h + 1, 0);
    return r;
}

void TvPlotLayoutViewer::PaintTargetFrame(TCanvas& canvas) {
    const TRect frame = TargetFrame();
    if (frame.IsEmpty()) return;
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(2);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(frame);
    // PaintBlocks sets the pen's colour and style but not its width, so the width is put back
    // here.
    canvas.Pen().SetWidth(1);
}

// ---- Hit tests ----

TvPlotLayoutObject* TvPlotLayoutViewer::ObjectAt(int x, int y) const {
    if (!FLayoutManager) return nullptr;
    for (TvPlotLayoutObject* object : FLayoutManager->LayoutObjects()) {
        if (TvPlotLayoutManager::IsPlaceholder(object)) continue;
        if (BlockRect(object).Contains(x, y)) return object;
    }
    return nullptr;
}

// The outermost top row accepts drops in its lower half only, as nothing may go above it. The data
// view accepts them only in a strip one cell wide along two opposite edges; its middle is no
// target.
bool TvPlotLayoutViewer::CellQualifies(const TBlockObject& cell, int x, int y) const {
    const TRect& r = cell.ARect;
    if (!r.Contains(x, y)) return false;
    if (cell.ToolBar) return y >= (r.Top + r.Bottom) / 2;
    if (!cell.DataView) return true;
    if (cell.Horizontal) return y < r.Top + FCellWidth || y >= r.Bottom - FCellWidth;
    return x < r.Left + FCellWidth || x >= r.Right - FCellWidth;
}

// The first match wins. Columns come before rows in the list, so in a corner of the data view,
// where both strips overlap, the column is chosen. The pointer leads into FBlockList and is good
// only until the cells are next rebuilt.
const TBlockObject* TvPlotLayoutViewer::CellAt(int x, int y) const {
    for (const TBlockObject& cell : FBlockList)
        if (CellQualifies(cell, x, y)) return &cell;
    return nullptr;
}

// Leaves out the pressed block through FSelectedBlock, so the drop methods must run before that is
// cleared.
TvPlotLayoutObject* TvPlotLayoutViewer::ObjectAtPosition(bool horizontal, int zOrder) const {
    for (TvPlotLayoutObject* object : FLayoutManager->LayoutObjects()) {
        if (object == FSelectedBlock || TvPlotLayoutManager::IsDataView(object)) continue;
        if (object->IsHorz() == horizontal && object->ZOrder() == zOrder) return object;
    }
    return nullptr;
}

// ---- Mouse ----

void TvPlotLayoutViewer::vMouseDown(TMouseButton button, TShiftState, int x, int y) {
    TvPlotLayoutObject* object = ObjectAt(x, y);
    if (!object || TvPlotLayoutManager::IsDataView(object) || dynamic_cast<TvPlotToolBar*>(object)) return;
    FSelectedBlock = object;
    FMouseDown = true;
    FMouseDownX = x;
    FMouseDownY = y;
    if (button != TMouseButton::mbLeft) FInsertDirection = iidMerge;
    // The hover before the press has already found whether the pointer is on a block's end and, in
    // FSizingSide, on which one. The spans are saved because ResizeTo measures from them.
    if (FResizeBlock) {
        FEditMode = ilemSize;
        FMouseDownStartPercent = object->StartPercent();
        FMouseDownStopPercent = object->StopPercent();
    } else {
        FEditMode = ilemDrag;
    }
    InvalidateChange();
}

void TvPlotLayoutViewer::vMouseMove(TShiftState shift, int x, int y) {
    SetCursor(crDefault);
    const bool leftHeld = shift.Contains(TShiftStateItem::ssLeft);
    // Without the left button a drag gets no target, so releasing it then changes nothing.
    if (FEditMode == ilemDrag && !leftHeld) return;
    FOverLayoutObject = nullptr;
    if (FEditMode == ilemNone) {
        FHasDragTarget = false;
        HoverAt(x, y);
    } else if (FEditMode == ilemDrag) {
        DragOver(x, y);
    } else if (leftHeld) {
        ResizeTo(x, y);
    }
    InvalidateChange();
}

void TvPlotLayoutViewer::HoverAt(int x, int y) {
    TvPlotLayoutObject* object = ObjectAt(x, y);
    if (!object) {
        FResizeBlock = nullptr;
        return;
    }
    if (!IsResizable(object)) return;
    const TRect r = BlockRect(object);
    if (object->IsHorz()) {
        // ObjectAt has already required the point to lie in the block, so the grip reaches inwards
        // only. The start is tested first: in a block from 100 to 110, x = 105 is within 6 of both
        // ends and takes the start.
        if (std::abs(x - r.Left) <= kResizeGrip) FSizingSide = ilssStart;
        else if (std::abs(x - r.Right) <= kResizeGrip) FSizingSide = ilssStop;
        else {
            FResizeBlock = nullptr;
            return;
        }
        SetCursor(crSizeWE);
    } else {
        // The start of a vertical block is its bottom edge, as its percentages grow upwards.
        if (std::abs(y - r.Bottom) <= kResizeGrip) FSizingSide = ilssStart;
        else if (std::abs(y - r.Top) <= kResizeGrip) FSizingSide = ilssStop;
        else {
            FResizeBlock = nullptr;
            return;
        }
        SetCursor(crSizeNS);
    }
    FResizeBlock = object;
}

void TvPlotLayoutViewer::DragOver(int x, int y) {
    TvPlotLayoutObject* dragged = FSelectedBlock;
    if (!dragged) return;
    TvPlotLayoutObject* under = ObjectAt(x, y);
    // A different block in the same row or column is a partner for swapping spans.
    if (under && under != dragged && !TvPlotLayoutManager::IsDataView(under) && under->IsHorz() == dragged->IsHorz() &&
        under->ZOrder() == dragged->ZOrder())
        FOverLayoutObject = under;
    FHasDragTarget = false;
    const TBlockObject* cell = CellAt(x, y);
    // An axis keeps its orientation, so a cell of the other one is no target, and
    // DropAcrossOrientation never receives an axis.
    if (!cell || (IsAxis(dragged) && cell->Horizontal != dragged->IsHorz())) return;
    // Copied, since the list the cell stands in may be rebuilt by the next paint.
    FDragOverRefBlock2 = *cell;
    FHasDragTarget = true;
    // With nothing standing at the cell the previous direction stays.
    if (const TvPlotLayoutObject* standing = ObjectAtPosition(cell->Horizontal, cell->ZOrder))
        ChooseInsertDirection(FDragOverRefBlock2, *standing, x, y);
}

// Blocks that can share a row divide the cell in thirds, others in halves. In a row 24 high, an
// offset of more than 16 means below, 9 to 16 merge and up to 8 above; in a column the left third
// is below and the right third above.
void TvPlotLayoutViewer::ChooseInsertDirection(const TBlockObject& cell, const TvPlotLayoutObject& standing, int x,
                                               int y) {
    const TRect& r = cell.ARect;
    const int w = r.Width();
    const int h = r.Height();
    if (CanShareRow(FSelectedBlock, &standing)) {
        if (cell.ToolBar) {
            if (y > r.Top + 2 * h / 3) FInsertDirection = iidBelow;
            else FHasDragTarget = false;
        } else if (cell.Horizontal) {
            FInsertDirection = y > r.Top + 2 * h / 3 ? iidBelow : y > r.Top + h / 3 ? iidMerge : iidAbove;
        } else {
            FInsertDirection = x < r.Left + w / 3 ? iidBelow : x < r.Left + 2 * w / 3 ? iidMerge : iidAbove;
        }
    } else if (cell.Horizontal) {
        FInsertDirection = y > r.Top + h / 2 ? iidBelow : iidAbove;
    } else {
        FInsertDirection = x < r.Left + w / 2 ? iidBelow : iidAbove;
    }
}

void TvPlotLayoutViewer::ResizeTo(int x, int y) {
    TvPlotLayoutObject* object = FSelectedBlock;
    if (!object) return;
    // The movement is taken from the point of the press, not from the last move, so rounding
    // errors don't add up. In a data view 400 wide, 13 pixels are 3.25 %, or 2.6 steps, which
    // snaps to 3 steps or 3.75 %. A data view without extent gives no movement instead of a
    // division by zero.
    const double delta = object->IsHorz()
                             ? (FDataViewWidth > 0 ? (x - FMouseDownX) * 100.0 / FDataViewWidth : 0)
                             : (FDataViewHeight > 0 ? (FMouseDownY - y) * 100.0 / FDataViewHeight : 0);
    const double snapped = std::nearbyint(delta / kSpanStep) * kSpanStep;
    if (FSizingSide == ilssStart) object->SetStartPercent(FMouseDownStartPercent + snapped);
    else object->SetStopPercent(FMouseDownStopPercent + snapped);
}

void TvPlotLayoutViewer::vMouseUp(TMouseButton, TShiftState, int, int) {
    FMouseDown = false;
    // The change is applied and reported before the state is cleared, so an OnChange handler can
    // still ask for SelectedObject.
    if (FEditMode == ilemDrag) Drop();
    else if (FEditMode == ilemSize && FSelectedBlock) DoChange();
    ClearDragState();
}

void TvPlotLayoutViewer::Drop() {
    TvPlotLayoutObject* dragged = FSelectedBlock;
    if (!dragged || !FLayoutManager) return;
    // A swap goes before any move to the cell. The dragged span is saved first, as the next call
    // overwrites it: spans of 0 to 30 and 30 to 100 simply trade places.
    if (FOverLayoutObject && FHasDragTarget) {
        TvPlotLayoutObject* partner = FOverLayoutObject;
        const double start = dragged->StartPercent();
        const double stop = dragged->StopPercent();
        dragged->SetPercentRange(partner->StartPercent(), partner->StopPercent());
        partner->SetPercentRange(start, stop);
        DoChange();
    } else if (FHasDragTarget && FDragOverRefBlock2.Horizontal == dragged->IsHorz()) {
        DropInOrientation(*dragged);
    } else if (FHasDragTarget) {
        DropAcrossOrientation(*dragged);
    }
}

// A drop beside an object also spans the dragged one over the whole row,
// which the editor's pages show: OnChange tells them, or the next change on
// the object's page would write the old span back.
void TvPlotLayoutViewer::DropInOrientation(TvPlotLayoutObject& dragged) {
    if (FInsertDirection == iidMerge) {
        MergeInto(dragged);
        return;
    }
    TvPlotLayoutObject* standing = ObjectAtPosition(FDragOverRefBlock2.Horizontal, FDragOverRefBlock2.ZOrder);
    if (!standing) return;
    FLayoutManager->RemoveZOrder(&dragged);
    // The neighbour's z order is read after the removal, so the insertion uses the position it has
    // by then.
    FLayoutManager->InsertZOrder(&dragged, standing->ZOrder(), FInsertDirection);
    dragged.SetStartPercent(0);
    dragged.SetStopPercent(100);
    DoChange();
}

// Shares the row equally among its objects, the dragged one last, whatever their spans were: three
// objects get 0 to 33.3, 33.3 to 66.7 and 66.7 to 100. The row is gathered before any z order
// changes, while the target cell's position still matches the objects.
void TvPlotLayoutViewer::MergeInto(TvPlotLayoutObject& dragged) {
    std::vector<TvPlotLayoutObject*> row;
    for (TvPlotLayoutObject* object : FLayoutManager->LayoutObjects()) {
        if (object == &dragged || TvPlotLayoutManager::IsDataView(object) ||
            TvPlotLayoutManager::IsPlaceholder(object))
            continue;
        if (object->IsHorz() == FDragOverRefBlock2.Horizontal && object->ZOrder() == FDragOverRefBlock2.ZOrder)
            row.push_back(object);
    }
    row.push_back(&dragged);
    const int n = static_cast<int>(row.size());
    for (int k = 0; k < n; ++k) {
        row[k]->SetStopPercent((k + 1) * 100.0 / n);
        row[k]->SetStartPercent(k * 100.0 / n);
    }
    if (TvPlotLayoutObject* standing = ObjectAtPosition(FDragOverRefBlock2.Horizontal, FDragOverRefBlock2.ZOrder)) {
        FLayoutManager->RemoveZOrder(&dragged);
        FLayoutManager->InsertZOrder(&dragged, standing->ZOrder(), iidMerge);
    }
    DoChange();
}

// The dragged object is taken out while it still has its old orientation and inserted after it has
// turned. The target z order is read beforehand, and the span is left as it was.
void TvPlotLayoutViewer::DropAcrossOrientation(TvPlotLayoutObject& dragged) {
    TvPlotLayoutObject* standing = ObjectAtPosition(FDragOverRefBlock2.Horizontal, FDragOverRefBlock2.ZOrder);
    if (!standing) return;
    const int zOrder = standing->ZOrder();
    FLayoutManager->RemoveZOrder(&dragged);
    dragged.SetHorizontal(!dragged.Horizontal());
    FLayoutManager->InsertZOrder(&dragged, zOrder, FInsertDirection);
    DoChange();
}

// The selection lasts only from press to release. The insert direction is not reset and carries
// over to the next drag.
void TvPlotLayoutViewer::ClearDragState() {
    FEditMode = ilemNone;
    SetCursor(crDefault);
    FOverLayoutObject = nullptr;
    FHasDragTarget = false;
    FSelectedBlock = nullptr;
    FResizeBlock = nullptr;
    InvalidateChange();
}

void TvPlotLayoutViewer::DoChange() {
    if (FOnChange) FOnChange(this);
}

}  // namespace qv8::plot

#pragma once

#include <QPointer>

#include <cstdint>
#include <map>
#include <vector>

#include "qv8/platform/Font.h"
#include "qv8/platform/Rect.h"
#include "qv8/widgets/plot/base/vComponent.h"
#include "qv8/widgets/plot/vPlotLayoutManager.h"
#include "qv8/widgets/plot/vPlotTranslation.h"

namespace qv8::plot {

class TvPlotMasterManager;
class TvPlotTranslationManager;

namespace vPlotLayoutViewerEnums {
Q_NAMESPACE
enum TvLayoutEditMode : std::uint8_t { ilemNone, ilemDrag, ilemSize };
Q_ENUM_NS(TvLayoutEditMode)
enum TvLayoutSizingSide : std::uint8_t { ilssStart, ilssStop };
Q_ENUM_NS(TvLayoutSizingSide)
}  // namespace vPlotLayoutViewerEnums
using namespace vPlotLayoutViewerEnums;

// One cell of the diagram: a row or column of the layout, or the data view.
struct TBlockObject {
    TRect ARect;
    int ZOrder = 0;
    bool Horizontal = false;
    bool DataView = false;
    bool ToolBar = false;  // the outermost top row
};

// The layout of a plot as a block diagram: the data view in the middle,
// each axis, label, legend and table a block in its row or column. The user
// drags a block to another row or column (beside, into or past the objects
// there), onto a neighbour to swap spans, or drags a block's end to change
// its span in steps of 1.25 %. Every change goes through the objects'
// properties and the layout manager, so the plot re-lays out as the user
// drags; OnChange fires after each completed change.
//
// The blocks' rectangles are the viewer's own: the objects' layout
// rectangles belong to the plot, which paints and hit-tests with them, so
// the diagram does not write its coordinates into them. Every object the
// viewer remembers (the block pressed, the block whose end is under the
// pointer, the swap partner) is held through a guarded pointer, so an
// object freed meanwhile is simply forgotten.
class TvPlotLayoutViewer : public TvCustomComponent {
    Q_OBJECT
public:
    static constexpr TColor kBorderColor = 0xFF0000;
    static constexpr TColor kAreaColor = 0xFFFFFF;
    static constexpr TColor kSelectedColor = 0x00FFFF;
    static constexpr TColor kBlockColor = 0xC0C0C0;
    static constexpr int kResizeGrip = 6;
    static constexpr double kSpanStep = 1.25;

    explicit TvPlotLayoutViewer(QWidget* parent = nullptr);
    ~TvPlotLayoutViewer() override;

    TvPlotLayoutManager* LayoutManager() const { return FLayoutManager; }
    void SetLayoutManager(TvPlotLayoutManager* value);
    TvPlotMasterManager* Master() const { return FMaster; }
    void SetMaster(TvPlotMasterManager* value) { FMaster = value; }
    TvPlotTranslationManager* TranslationManager() const { return FTranslationManager; }
    void SetTranslationManager(TvPlotTranslationManager* value);
    TvPlotLayoutObject* SelectedObject() const { return FSelectedBlock; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    // The geometry of the last paint (recomputed by Recalculate).
    void Recalculate();
    int CellWidth() const { return FCellWidth; }
    TRect ViewRect() const { return FViewRect; }
    TRect DataViewRect() const { return FDataViewRect; }
    const std::vector<TBlockObject>& Blocks() const { return FBlockList; }
    // Where the object's block is drawn; empty for an object not shown.
    TRect BlockRect(const TvPlotLayoutObject* object) const;

    // The block's object under a point: none outside every block.
    TvPlotLayoutObject* ObjectAt(int x, int y) const;
    // The cell a drop at the point would go to, or none.
    const TBlockObject* CellAt(int x, int y) const;

    TvLayoutEditMode EditMode() const { return FEditMode; }
    TvPlotLayoutObject* ResizeBlock() const { return FResizeBlock; }
    TvPlotLayoutObject* SwapPartner() const { return FOverLayoutObject; }
    const TBlockObject* DragTarget() const { return FHasDragTarget ? &FDragOverRefBlock2 : nullptr; }
    TvInsertDirection InsertDirection() const { return FInsertDirection; }
    // The target frame drawn during a drag; empty when none.
    TRect TargetFrame() const;

protected:
    void vPaintTo(TCanvas& canvas) override;
    void vMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void vMouseMove(TShiftState shift, int x, int y) override;
    void vMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void BuildCells();
    void PlaceBlocks();
    TRect HorizontalBlockRect(const TvPlotLayoutObject& object, int dz) const;
    TRect VerticalBlockRect(const TvPlotLayoutObject& object, int dz) const;
    void PaintBlocks(TCanvas& canvas);
    void PaintTargetFrame(TCanvas& canvas);
    QString DisplayName(const TvPlotLayoutObject& object) const;

    bool CellQualifies(const TBlockObject& cell, int x, int y) const;
    // The object other than the dragged one and the data views standing at
    // the position; a data view placeholder of that orientation counts.
    TvPlotLayoutObject* ObjectAtPosition(bool horizontal, int zOrder) const;
    void HoverAt(int x, int y);
    void DragOver(int x, int y);
    void ChooseInsertDirection(const TBlockObject& cell, const TvPlotLayoutObject& standing, int x, int y);
    void ResizeTo(int x, int y);
    void Drop();
    void DropInOrientation(TvPlotLayoutObject& dragged);
    void MergeInto(TvPlotLayoutObject& dragged);
    void DropAcrossOrientation(TvPlotLayoutObject& dragged);
    void ClearDragState();
    void DoChange();

    std::vector<TBlockObject> FBlockList;
    std::map<const TvPlotLayoutObject*, TRect> FBlockRects;
    int FCellWidth = 0;
    TRect FViewRect;
    TRect FDataViewRect;
    int FDataViewWidth = 0;
    int FDataViewHeight = 0;
    bool FMouseDown = false;
    int FMouseDownX = 0;
    int FMouseDownY = 0;
    double FMouseDownStartPercent = 0;
    double FMouseDownStopPercent = 0;
    TvLayoutEditMode FEditMode = ilemNone;
    TvLayoutSizingSide FSizingSide = ilssStart;
    QPointer<TvPlotLayoutObject> FSelectedBlock;
    QPointer<TvPlotLayoutObject> FResizeBlock;
    QPointer<TvPlotLayoutObject> FOverLayoutObject;
    TBlockObject FDragOverRefBlock2;
    bool FHasDragTarget = false;
    TvInsertDirection FInsertDirection = iidMerge;
    QPointer<TvPlotLayoutManager> FLayoutManager;
    TvPlotMasterManager* FMaster = nullptr;
    QPointer<TvPlotTranslationManager> FTranslationManager;
    TFont FFont;
    TNotifyEvent FOnChange;
};

}  // namespace qv8::plot

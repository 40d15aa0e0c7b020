// The plot's layout (bands around the data view) and its paint.

#include <algorithm>
#include <map>

#include "qv8/platform/Canvas.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/base/vGeneral.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotChannel.h"
#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"

namespace qv8::plot {
namespace {

using TSide = std::vector<TvPlotLayoutObject*>;

// Such an axis crosses the data view instead of standing beside it. It adds neither thickness nor
// end margin to its side, and does not take part in stacking.
bool IsCartesianAxis(const TvPlotLayoutObject* object) {
    const auto* axis = dynamic_cast<const TvPlotAxis*>(object);
    return axis && axis->IsCartesian();
}

bool IsToolBar(const TvPlotLayoutObject* object) { return dynamic_cast<const TvPlotToolBar*>(object) != nullptr; }

// What one layout pass measures of the visible objects of the four sides.
class TvPlotLayoutPass {
public:
    // The stacking flags must be set before EndMargin is asked, because it skips the objects
    // stacked at the end in question. The constructor therefore marks the four sides at once.
    TvPlotLayoutPass(TCanvas& canvas, const TvPlotLayoutManager& layout) : FCanvas(canvas) {
        FSides[0] = Visible(layout.LeftList());
        FSides[1] = Visible(layout.RightList());
        FSides[2] = Visible(layout.TopList());
        FSides[3] = Visible(layout.BottomList());
        for (TSide& side : FSides) MarkStacking(side);
    }

    TSide& Left() { return FSides[0]; }
    TSide& Right() { return FSides[1]; }
    TSide& Top() { return FSides[2]; }
    TSide& Bottom() { return FSides[3]; }

    // The size is remembered for the length of one pass, since Thickness asks for it repeatedly.
    // CalcLayout creates a new pass on each call, so changed sizes are measured again there.
    int Size(TvPlotLayoutObject* object) {
        const auto it = FSizes.find(object);
        if (it != FSizes.end()) return it->second;
        return FSizes[object] = object->GetRequiredSize(FCanvas);
    }

    // The largest end margin among the side's objects that are not stacked
    // at that end.
    int EndMargin(const TSide& side, bool start) {
        // Start is the left end of a horizontal object and the bottom end of a vertical one. The
        // result is never below 0, also for an empty side.
        int margin = 0;
        for (TvPlotLayoutObject* object : side) {
            if (IsCartesianAxis(object)) continue;
            if (start ? object->StartStacked() : object->StopStacked()) continue;
            margin = std::max(margin, object->GetRequiredEndMargin(FCanvas));
        }
        return margin;
    }

    // Objects of one z-order share a band, and the thickest of them sets its width. A band of
    // Cartesian axes alone has thickness 0.
    int Thickness(const TSide& side, int zOrder) {
        int thickness = 0;
        for (TvPlotLayoutObject* object : side)
            if (!IsCartesianAxis(object) && object->ZOrder() == zOrder) thickness = std::max(thickness, Size(object));
        return thickness;
    }

    // Adds up the bands, taking each run of equal z-orders once. Sizes 30 and 40 at z-order 0 and
    // 20 at z-order 1 give 40 + 20 = 60. Objects of one z-order must be neighbours in the list, or
    // their band would be counted again.
    int Total(const TSide& side) {
        int total = 0;
        int last = -1;
        bool first = true;
        for (TvPlotLayoutObject* object : side) {
            // The flag lets the first object through whatever its z-order, even when that equals
            // the starting value of last.
            if (!first && object->ZOrder() == last) continue;
            first = false;
            last = object->ZOrder();
            total += Thickness(side, last);
        }
        return total;
    }

private:
    static TSide Visible(const TvPlotSideList& list) {
        TSide side;
        // The list order is kept, as the band walks and the stacking marks both depend on it.
        for (const TvPlotSideEntry& entry : list)
            if (entry.Object->Visible()) side.push_back(entry.Object);
        return side;
    }

    static void MarkStacking(const TSide& side) {
        // The flags live in the objects and outlast a pass, so those of the previous layout are
        // cleared first, on Cartesian axes too.
        for (TvPlotLayoutObject* object : side) {
            object->SetStartStacked(false);
            object->SetStopStacked(false);
        }
        TvPlotLayoutObject* previous = nullptr;
        int lastZOrder = -1;
        for (TvPlotLayoutObject* object : side) {
            if (IsCartesianAxis(object)) continue;
            if (object->ForceStacking()) {
                object->SetStartStacked(true);
                object->SetStopStacked(true);
            } else if (object->ZOrder() == lastZOrder) {
                // A neighbour of the same z-order touches the previous object, so the flags are
                // set on both sides of the joint. Of three objects A, B and C in one band, A gets
                // stop, B both and C start.
                if (previous) previous->SetStopStacked(true);
                object->SetStartStacked(true);
            } else {
                lastZOrder = object->ZOrder();
            }
            previous = object;
        }
    }

    TCanvas& FCanvas;
    TSide FSides[4];
    std::map<TvPlotLayoutObject*, int> FSizes;
};

// Walks a side's objects in the given order, opening a new band whenever
// the z-order changes; place(object, edge, thickness) sets the object's
// extent across the side from the running edge.
template <typename TIt, typename TPlace>
void PlaceBands(TvPlotLayoutPass& pass, const TSide& side, TIt begin, TIt end, int edge, int direction,
               TPlace place) {
    int previousThickness = 0;
    int previousZOrder = 0;
    bool first = true;
    for (TIt it = begin; it != end; ++it) {
        TvPlotLayoutObject* object = *it;
        // The edge moves by the thickness of the band being left, so this must come before
        // previousThickness is replaced. Leftwards from 100, bands of 40 and 20 take 60 to 100 and
        // then 40 to 60.
        if (!first && object->ZOrder() != previousZOrder) edge += direction * previousThickness;
        if (first || object->ZOrder() != previousZOrder) {
            previousZOrder = object->ZOrder();
            previousThickness = pass.Thickness(side, previousZOrder);
        }
        first = false;
        place(object, edge, previousThickness);
    }
}

}  // namespace

// Works from the outside in. The bands' sizes give the rectangle left for the data view, the bands
// are placed around it, objects get their extent along their side, then Cartesian and aligned axes
// follow their references, and last the data view is fitted to the scales. Each step reads
// rectangles set by the ones before.
void TvPlotComponent::CalcLayout(TCanvas& canvas) {
    TvPlotLayoutManager& layout = *FMaster->LayoutManager();
    TvPlotLayoutPass pass(canvas, layout);
    const int b = BorderStyle() != ibsNone ? 2 : 0;
    const int w = width();
    const int h = height();

    const int startTop = pass.EndMargin(pass.Top(), true);
    const int stopTop = pass.EndMargin(pass.Top(), false);
    const int startBottom = pass.EndMargin(pass.Bottom(), true);
    const int stopBottom = pass.EndMargin(pass.Bottom(), false);
    const int startLeft = pass.EndMargin(pass.Left(), true);
    const int stopLeft = pass.EndMargin(pass.Left(), false);
    const int startRight = pass.EndMargin(pass.Right(), true);
    const int stopRight = pass.EndMargin(pass.Right(), false);

    // Objects along the top and bottom reach past the view at their ends, so the left and right
    // margins must hold that overhang as well. Left bands of 40 with a bottom start margin of 55
    // give 55.
    const int leftTotal = std::max({pass.Total(pass.Left()), startTop, startBottom});
    const int rightTotal = std::max({pass.Total(pass.Right()), stopTop, stopBottom});
    // Kept in a variable of its own because the top side uses it a second time below.
    int e = std::max({0, stopLeft, stopRight});
    const int topTotal = std::max(pass.Total(pass.Top()), e);
    const int bottomTotal = std::max({pass.Total(pass.Bottom()), startLeft, startRight});

    // The vertical sides' end margin (the half label the Y axes draw above
    // the data view's top) is kept free below the first object on top that
    // is not an axis, which steps over it: a lone toolbar pinned to the
    // border as much as a title label between toolbar and data view, which
    // would otherwise cover those labels.
    const bool nonAxisOnTop = std::any_of(pass.Top().begin(), pass.Top().end(),
                                          [](TvPlotLayoutObject* object) { return !dynamic_cast<TvPlotAxis*>(object); });
    // With axes alone on top, topTotal already covers this margin through its maximum, and adding
    // it again would leave a gap.
    if (!nonAxisOnTop) e = 0;
    TRect view;
    view.Left = leftTotal + b + FOuterMarginLeft;
    // The edges are inclusive pixels, hence the 1. With w 400, a right total of 50, a border of 2
    // and an outer margin of 5, the last column of the view is 342.
    view.Right = w - (rightTotal + b + FOuterMarginRight) - 1;
    // With a top total of 30, a border of 2, no outer margin and e at 8, the view starts at 40, or
    // at 32 when e was reset to 0.
    view.Top = topTotal + b + FOuterMarginTop + e;
    view.Bottom = h - (bottomTotal + b + FOuterMarginBottom) - 1;

    // The left list is walked from its back, so its last object lies next to the view. The right
    // list is walked from its front, so there the first one does.
    PlaceBands(pass, pass.Left(), pass.Left().rbegin(), pass.Left().rend(), view.Left, -1,
               [](TvPlotLayoutObject* o, int edge, int thickness) {
                   o->SetDrawLeft(edge - thickness);
                   o->SetDrawRight(edge);
               });
    PlaceBands(pass, pass.Right(), pass.Right().begin(), pass.Right().end(), view.Right, +1,
               [](TvPlotLayoutObject* o, int edge, int thickness) {
                   o->SetDrawLeft(edge);
                   o->SetDrawRight(edge + thickness);
               });
    {
        // The top side steps over E once, at its first object that is not
        // an axis.
        int edge = view.Top;
        int previousThickness = 0;
        int previousZOrder = 0;
        bool first = true;
        bool steppedOverE = false;
        for (TvPlotLayoutObject* object : pass.Top()) {
            // With view.Top 40 and e 8, an axis band of 20 takes 20 to 40. A label band of 10
            // after it starts from 40 - 8 - 20 = 12 and takes 2 to 12, which ends exactly at a
            // border of 2.
            if (!steppedOverE && !dynamic_cast<TvPlotAxis*>(object)) {
                edge -= e;
                steppedOverE = true;
            }
            if (!first && object->ZOrder() != previousZOrder) edge -= previousThickness;
            if (first || object->ZOrder() != previousZOrder) {
                previousZOrder = object->ZOrder();
                previousThickness = pass.Thickness(pass.Top(), previousZOrder);
            }
            first = false;
            object->SetDrawTop(edge - previousThickness);
            object->SetDrawBottom(edge);
            // A toolbar leaves the running edge and sits against the border at its own size, not
            // the band's. Its band still counts for the objects after it.
            if (IsToolBar(object)) {
                object->SetDrawTop(b);
                object->SetDrawBottom(pass.Size(object) + b);
            }
        }
    }
    // As on the left, the list's last object lies next to the view.
    PlaceBands(pass, pass.Bottom(), pass.Bottom().rbegin(), pass.Bottom().rend(), view.Bottom, +1,
               [](TvPlotLayoutObject* o, int edge, int thickness) {
                   o->SetDrawTop(edge);
                   o->SetDrawBottom(edge + thickness);
               });

    // A first rectangle for the data view, replaced at the end by the one fitted to the axes.
    if (DataViewCount() > 0) GetDataView(0)->SetDrawRect(view);

    const int dw = view.Right - view.Left;
    const int dh = view.Bottom - view.Top;
    // This goes over the layout manager's whole object list, so hidden objects get their extent as
    // well. The cast requires that the manager holds nothing but layout objects.
    for (TvPlotObject* item : layout.Objects()) {
        auto* object = static_cast<TvPlotLayoutObject*>(item);
        if (dynamic_cast<TvPlotDataView*>(object) || dynamic_cast<TvPlotDataViewLayout*>(object)) continue;
        const double start = object->StartPercent() / 100;
        const double stop = object->StopPercent() / 100;
        const bool spanOnView = dynamic_cast<TvPlotLegend*>(object) || dynamic_cast<TvPlotTable*>(object) ||
                                dynamic_cast<TvPlotAxis*>(object);
        // Toolbars span the widget inside its border, independent of the view. With w 400 and b 2,
        // a span of 0 to 100 percent runs from 2 to 397, the last column before the border.
        if (object->IsHorz() && IsToolBar(object)) {
            object->SetDrawLeft(Round(start * (w - 2 * b)) + b);
            object->SetDrawRight(Round(stop * (w - 2 * b)) + b - 1);
        } else if (object->IsHorz() && dynamic_cast<TvPlotLabel*>(object)) {
            // Horizontal labels take their percentages from the widget's width less the outer
            // margins, so wide axis bands do not shift them.
            const int across = w - b - FOuterMarginLeft - FOuterMarginRight;
            object->SetDrawLeft(Round(start * across) + b + FOuterMarginLeft);
            object->SetDrawRight(Round(stop * across) + b + FOuterMarginLeft);
        } else if (object->IsHorz() && spanOnView) {
            // Legends, tables and axes follow the view's width instead, which keeps them in line
            // with the data.
            object->SetDrawLeft(Round(dw * start) + view.Left);
            object->SetDrawRight(Round(dw * stop) + view.Left);
        } else if (object->IsVert() && (spanOnView || dynamic_cast<TvPlotLabel*>(object))) {
            // Vertical percentages count upwards from the view's bottom, so stop gives the top
            // edge. With a bottom of 250 and a height of 200, 25 to 75 percent runs from 200 up to
            // 100.
            object->SetDrawTop(view.Bottom - Round(dh * stop));
            object->SetDrawBottom(view.Bottom - Round(dh * start));
        }
    }

    const std::vector<TvPlotAxis*> xAxes = AxesOfKind(true);
    const std::vector<TvPlotAxis*> yAxes = AxesOfKind(false);
    std::vector<TvPlotAxis*> axes = xAxes;
    axes.insert(axes.end(), yAxes.begin(), yAxes.end());
    for (TvPlotAxis* axis : axes) {
        // A master axis becomes a line without thickness through the middle of the view, across
        // its full width or height.
        if (axis->CartesianStyle() == ipcsMaster) {
            if (axis->IsHorz())
                axis->SetDrawRect({view.Left, Div(view.Top + view.Bottom, 2), view.Right, Div(view.Top + view.Bottom, 2)});
            else
                axis->SetDrawRect({Div(view.Left + view.Right, 2), view.Top, Div(view.Left + view.Right, 2), view.Bottom});
        }
    }
    // Children come after the masters and the bands, because a child's place is read from its
    // reference axis, whose rectangle must be set by then.
    for (TvPlotAxis* axis : axes) {
        if (axis->CartesianStyle() != ipcsChild) continue;
        TvPlotAxis* reference = axis->CartesianChildRefAxis();
        if (!reference) {
            // Without a reference there is no position to take, so the axis gets an empty
            // rectangle.
            axis->SetDrawRect({});
            continue;
        }
        // The reference's scale must match its new rectangle before a value is turned into pixels.
        // Otherwise the child would land where the reference stood earlier.
        reference->UpdateScaleRect(canvas);
        const int at = reference->PositionToPixels(axis->CartesianChildRefValue());
        if (axis->IsHorz())
            axis->SetDrawRect({view.Left, at, view.Right, at});
        else
            axis->SetDrawRect({at, view.Top, at, view.Bottom});
    }
    // An aligned axis copies the extent along its length and keeps its own place across it. This
    // runs after the steps above so that the reference's extent is already set.
    for (TvPlotAxis* axis : axes) {
        TvPlotAxis* reference = axis->AlignRefAxis();
        if (!reference) continue;
        if (axis->IsHorz()) {
            axis->SetDrawLeft(reference->DrawRect().Left);
            axis->SetDrawRight(reference->DrawRect().Right);
        } else {
            axis->SetDrawTop(reference->DrawRect().Top);
            axis->SetDrawBottom(reference->DrawRect().Bottom);
        }
        // The stacking flags are copied together with the extent, and the scale rectangle is
        // updated once both are in place.
        axis->SetStartStacked(reference->StartStacked());
        axis->SetStopStacked(reference->StopStacked());
        axis->UpdateScaleRect(canvas);
    }

    // The data view is fitted to the scales of its axes (when it has any).
    if (DataViewCount() == 0) return;
    // With reversed axes the X axes run vertically, so they set the view's top and bottom and the
    // Y axes its left and right.
    const bool reversed = XYAxesReverse();
    const std::vector<TvPlotAxis*>& vertical = reversed ? xAxes : yAxes;
    const std::vector<TvPlotAxis*>& horizontal = reversed ? yAxes : xAxes;
    TRect fitted = view;
    if (!vertical.empty()) {
        // Starting from the opposite edges lets the first axis replace both values. Scales from 20
        // to 180 and 100 to 220 then give 20 to 220. Without an axis in this direction the view
        // keeps its extent from the bands.
        fitted.Top = h;
        fitted.Bottom = 0;
        for (TvPlotAxis* axis : vertical) {
            axis->UpdateScaleRect(canvas);
            fitted.Top = std::min(fitted.Top, axis->ScaleRect().Top);
            fitted.Bottom = std::max(fitted.Bottom, axis->ScaleRect().Bottom);
        }
    }
    if (!horizontal.empty()) {
        fitted.Left = w;
        fitted.Right = 0;
        for (TvPlotAxis* axis : horizontal) {
            axis->UpdateScaleRect(canvas);
            fitted.Left = std::min(fitted.Left, axis->ScaleRect().Left);
            fitted.Right = std::max(fitted.Right, axis->ScaleRect().Right);
        }
    }
    GetDataView(0)->SetDrawRect(fitted);
}

void TvPlotComponent::vPaintTo(TCanvas& canvas) {
    // The flag is cleared on both ways out, so an exception from a drawing object does not leave
    // the plot marked as painting.
    FPaintingActive = true;
    ++FPaintCount;
    try {
        // PaintObjects takes legend 0 and data view 0 without checking for them, so this condition
        // must hold before it is called.
        if (ToolBarCount() > 0 && LegendCount() > 0 && DataViewCount() > 0) PaintObjects(canvas);
    } catch (...) {
        FPaintingActive = false;
        throw;
    }
    FPaintingActive = false;
    // Called once the flag is cleared, and also when the condition above skipped the drawing, but
    // not after an exception.
    if (FEvents.OnAfterPaint) FEvents.OnAfterPaint(this);
}

// Fills the list from the bottom layer to the top one. Data view 0 must exist, which both callers
// make sure of beforehand.
void TvPlotComponent::BuildLayerList(std::vector<std::pair<QString, TvPlotObject*>>& layers) {
    // The letter comes after the object's own sort key, so it decides between kinds whose keys are
    // equal. Because equal entries go in front, channels 0, 1 and 2 of one key end up as 2, 1, 0,
    // and channel 0 is painted last, on top.
    const auto add = [&](TvPlotObject* object, char letter) {
        const QString key = object->GetLayerSortKey() + QLatin1Char(letter);
        // A later entry stands before earlier ones of the same key.
        const auto at = std::find_if(layers.begin(), layers.end(), [&](const auto& entry) {
            return entry.first.compare(key, Qt::CaseInsensitive) >= 0;
        });
        layers.insert(at, {key, object});
    };
    // Filled limit bands lie under the grid, limit lines over it.
    for (int i = 0; i < LimitCount(); ++i)
        if (GetLimit(i)->IsAreaLimit()) add(GetLimit(i), 'A');
    add(GetDataView(0), 'B');
    for (int i = 0; i < LimitCount(); ++i)
        if (!GetLimit(i)->IsAreaLimit()) add(GetLimit(i), 'C');
    for (TvPlotAxis* axis : AxesOfKind(false))
        if (axis->IsCartesian()) add(axis, 'D');
    for (TvPlotAxis* axis : AxesOfKind(true))
        if (axis->IsCartesian()) add(axis, 'E');
    for (int i = 0; i < ChannelCount(); ++i)
        if (GetChannel(i)->CanDraw()) add(GetChannel(i), 'F');
    for (int i = 0; i < AnnotationCount(); ++i) add(GetAnnotation(i), 'G');
}

// Gives the same order that PaintObjects draws in, with the topmost object last. Without a data
// view the list is empty.
std::vector<TvPlotObject*> TvPlotComponent::DataViewLayers() {
    std::vector<TvPlotObject*> objects;
    if (DataViewCount() == 0) return objects;
    std::vector<std::pair<QString, TvPlotObject*>> layers;
    BuildLayerList(layers);
    for (const auto& entry : layers) objects.push_back(entry.second);
    return objects;
}

// Cursors and legend are settled first, then ticks and layout, then the objects are prepared, and
// drawing starts after that. Drawing goes from the background through the clipped layers of the
// view to the border, the objects around the view and the hint.
void TvPlotComponent::PaintObjects(TCanvas& canvas) {
    TvPlotDataView* view = GetDataView(0);
    // Objects on the view are told the colour that really lies behind them: the plot's own when
    // the view is transparent.
    const TColor layerBackGround = view->BackgroundTransparent() ? BackGroundColor() : view->BackgroundColor();
    FAxesCollisionList.clear();

    TvPlotLegend* legend = GetLegend(0);
    // Cleared first, then set again if at least one visible cursor asks for it. This happens
    // before the layout, so the legend is measured in the state it is drawn in.
    legend->SetAllChannelsCursor(false);
    for (int i = 0; i < DataCursorCount(); ++i) {
        TvPlotDataCursor* cursor = GetDataCursor(i);
        cursor->UpdateCursor();
        if (cursor->Visible() && cursor->ChannelName().compare(QStringLiteral("<All>"), Qt::CaseInsensitive) == 0 &&
            cursor->ChannelShowAllInLegend())
            legend->SetAllChannelsCursor(true);
    }

    const std::vector<TvPlotAxis*> xAxes = AxesOfKind(true);
    const std::vector<TvPlotAxis*> yAxes = AxesOfKind(false);
    const auto calculateTicks = [&] {
        for (TvPlotAxis* axis : xAxes) axis->CalculateTicks(canvas);
        for (TvPlotAxis* axis : yAxes) axis->CalculateTicks(canvas);
    };
    // Ticks are calculated before the layout measures the axes and again once the rectangles are
    // final. The second layout pass starts from the rectangles and scales the first one left, so
    // axes placed by a reference can follow it.
    calculateTicks();
    CalcLayout(canvas);
    CalcLayout(canvas);
    calculateTicks();

    for (int i = 0; i < ChannelCount(); ++i) GetChannel(i)->PrepareDraw(canvas);
    for (TvPlotAxis* axis : xAxes) axis->PrepareDraw(canvas);
    for (TvPlotAxis* axis : yAxes) axis->PrepareDraw(canvas);
    for (int i = 0; i < AnnotationCount(); ++i) {
        // Annotations and cursors are handed the current view and, for annotations, the axis
        // direction on each paint, so a replaced view is picked up before they draw.
        GetAnnotation(i)->SetDataView(view);
        GetAnnotation(i)->SetXYAxesReversed(XYAxesReverse());
    }
    for (int i = 0; i < DataCursorCount(); ++i) GetDataCursor(i)->SetDataView(view);

    if (FBackGroundGradientEnabled) {
        // A clip left on the canvas would cut the gradient, so it is removed before the clip to
        // the whole widget is set.
        canvas.RemoveClip();
        canvas.IntersectClipRect({0, 0, width(), height()});
        GradientFill(canvas, {0, 0, width(), height()}, FBackGroundGradientDirection, FBackGroundGradientStartColor,
                     FBackGroundGradientStopColor);
        canvas.RemoveClip();
    } else {
        PaintBackGround(canvas, BackGroundColor());
    }
    if (!view->BackgroundTransparent()) view->DrawBackground(canvas);

    std::vector<std::pair<QString, TvPlotObject*>> layers;
    BuildLayerList(layers);
    // Read after the layout, as CalcLayout replaces the view's rectangle.
    const TRect viewRect = view->DrawRect();
    for (const auto& [key, object] : layers) {
        // The 1 is added because the view's right and bottom are inclusive pixels. The clip is set
        // anew for each layer and removed after it, so clips do not intersect one another and the
        // border and axes below are drawn unclipped.
        canvas.IntersectClipRect({viewRect.Left, viewRect.Top, viewRect.Right + 1, viewRect.Bottom + 1});
        object->Draw(canvas, layerBackGround);
        canvas.RemoveClip();
    }
    if (view->ZoomBoxActive()) view->DrawZoomBox(canvas);

    // The layers may leave another brush on the canvas, so it is set again before the border is
    // painted.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(BackGroundColor());
    PaintBorder(canvas);
    // Cartesian axes are left out here because they were already drawn among the layers.
    for (TvPlotAxis* axis : xAxes)
        if (!axis->IsCartesian() && axis->Visible()) axis->Draw(canvas, BackGroundColor());
    for (TvPlotAxis* axis : yAxes)
        if (!axis->IsCartesian() && axis->Visible()) axis->Draw(canvas, BackGroundColor());
    for (int i = 0; i < LabelCount(); ++i)
        if (GetLabel(i)->Visible()) GetLabel(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < ToolBarCount(); ++i)
        if (GetToolBar(i)->Visible()) GetToolBar(i)->Draw(canvas, BackGroundColor());
    // Cursors lie over the view and so get its background colour, unlike the objects around it.
    for (int i = 0; i < DataCursorCount(); ++i)
        if (GetDataCursor(i)->Visible()) GetDataCursor(i)->Draw(canvas, layerBackGround);
    for (int i = 0; i < LegendCount(); ++i)
        if (GetLegend(i)->Visible()) GetLegend(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < TableCount(); ++i)
        if (GetTable(i)->Visible()) GetTable(i)->Draw(canvas, BackGroundColor());
    // The hint comes last so that nothing covers it.
    DrawHint(canvas);
}

void TvPlotComponent::DrawHint(TCanvas& canvas) {
    if (!FHintData.Visible) {
        // FHintShowing records whether the last paint drew the hint, so it is updated on both
        // paths.
        FHintShowing = false;
        return;
    }
    canvas.Font() = FHintsFont;
    canvas.Font().SetColor(clInfoText);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    // Without a pen the rectangle is filled but gets no outline. The solid style is set again
    // after the text for whatever is drawn next.
    canvas.Pen().SetStyle(TPenStyle::psClear);
    const TRect rect{FHintData.Left, FHintData.Top, FHintData.Left + FHintData.Width,
                     FHintData.Top + FHintData.Height};
    canvas.Rectangle(rect);
    TRect occupied;
    DrawRotatedText(canvas, FHintData.Text, rect, occupied, clInfoBk, true, iahCenter, ira000);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    FHintShowing = true;
}

}  // namespace qv8::plot

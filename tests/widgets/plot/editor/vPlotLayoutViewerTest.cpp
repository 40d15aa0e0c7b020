/*
 * Drives the layout diagram of a plot with mouse events sent to its window and checks what each
 * gesture does to the plot's axes, labels and legend. The fixture ties the viewer to the plot's
 * layout manager and counts change notifications. A test takes a block's rectangle from the
 * viewer, presses, moves and releases there, then reads the object's percent span, orientation or
 * row position. Positions come from the last Recalculate(), so it has to run after a test alters
 * the plot and before the test asks for a rectangle. The last tests free an object in the middle
 * of a gesture.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <cmath>

#include "qv8/widgets/plot/editor/vPlotLayoutViewer.h"
#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

QPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A plot beside its layout diagram; the viewer is a window of its own, and
// the pointer reaches it through that window as a user's would.
class LayoutViewer : public ::testing::Test {
protected:
    LayoutViewer() {
        plot.resize(400, 300);
        viewer.resize(400, 300);
        viewer.SetMaster(&plot.Master());
        viewer.SetLayoutManager(plot.Master().LayoutManager());
        viewer.SetTranslationManager(plot.Master().TranslationManager());
        // Counts notifications, so a test can tell one completed drag (1) from a refused one (0).
        viewer.SetOnChange([this](QObject*) { ++changes; });
        viewer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        viewer.Recalculate();
    }

    TvPlotAxis& XAxis() { return *plot.GetXAxis(0); }
    TvPlotAxis& YAxis() { return *plot.GetYAxis(0); }
    TvPlotLabel& Title() { return *plot.GetLabel(0); }
    // Gives the middle of the object's block, far from the ends, so a press there drags the object
    // instead of resizing it.
    QPoint At(const TvPlotLayoutObject& object) { return Centre(viewer.BlockRect(&object)); }

    // Unlike Move and Release, a press does not recalculate, so the rectangles a test has read
    // before it stay those of the last layout.
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(viewer.windowHandle(), button, {}, at);
    }
    void Move(QPoint at) {
        QTest::mouseMove(viewer.windowHandle(), at);
        viewer.Recalculate();
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(viewer.windowHandle(), button, {}, at);
        viewer.Recalculate();
    }
    // Hovers over the start before pressing, as the viewer picks up a resize end from the
    // pointer's movement, and then moves in two steps so that the drag passes through a point
    // between the blocks.
    void Drag(QPoint from, QPoint to) {
        Move(from);
        Press(from);
        Move(QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        Move(to);
        Release(to);
    }
    // The first cell of an orientation that is no data view.
    const TBlockObject& FirstCell(bool horizontal) {
        for (const TBlockObject& cell : viewer.Blocks())
            if (cell.Horizontal == horizontal && !cell.DataView) return cell;
        // Records the failure and still has to return a reference, so the list of blocks must not
        // be empty.
        ADD_FAILURE() << "no such cell";
        return viewer.Blocks().front();
    }

    // The plot is declared before the viewer and so is destroyed after it; the viewer holds
    // pointers into the plot's master.
    TvXYPlot plot;
    TvPlotLayoutViewer viewer;
    int changes = 0;
};

TEST_F(LayoutViewer, CellsFollowTheFontAndTheSidesAroundTheDataView) {
    const TvPlotLayoutManager& layout = *plot.Master().LayoutManager();
    const int cell = viewer.CellWidth();
    EXPECT_GT(cell, 10);
    // The view is the 400 x 300 widget less 5 pixels on each side: 400 - 5 = 395 and 300 - 5 =
    // 295.
    EXPECT_EQ(viewer.ViewRect(), (TRect{5, 5, 395, 295}));
    // Each distinct row or column takes one cell width from its side. With two columns on the left
    // and a cell of 20, for example, the data view would start at 5 + 2 * 20 = 45.
    EXPECT_EQ(viewer.DataViewRect(),
              (TRect{5 + layout.LeftUniqueCount() * cell, 5 + layout.TopUniqueCount() * cell,
                     395 - layout.RightUniqueCount() * cell, 295 - layout.BottomUniqueCount() * cell}));
    const int total = layout.LeftUniqueCount() + layout.RightUniqueCount() + layout.TopUniqueCount() +
                      layout.BottomUniqueCount() + 2;
    ASSERT_EQ(static_cast<int>(viewer.Blocks().size()), total);
    // The outermost top row is the tool bar's, with the highest row position.
    const TBlockObject& top = FirstCell(true);
    EXPECT_TRUE(top.ToolBar);
    EXPECT_EQ(top.ZOrder, layout.TopUniqueCount() + layout.BottomUniqueCount());
    // An axis spans the data view; the title label the whole width.
    EXPECT_EQ(viewer.BlockRect(&XAxis()).Left, viewer.DataViewRect().Left);
    EXPECT_EQ(viewer.BlockRect(&XAxis()).Right, viewer.DataViewRect().Right);
    EXPECT_EQ(viewer.BlockRect(&Title()).Left, viewer.ViewRect().Left);
    EXPECT_EQ(viewer.BlockRect(&Title()).Right, viewer.ViewRect().Right);
    EXPECT_EQ(viewer.BlockRect(&YAxis()).Right, viewer.DataViewRect().Left);
}

TEST_F(LayoutViewer, WithoutALayoutManagerOnlyTheBorderAndTheAreaArePainted) {
    // This viewer gets neither a master nor a layout manager and is not shown, so painting has to
    // cope with both being absent.
    TvPlotLayoutViewer bare;
    bare.resize(60, 40);
    const QImage picture = bare.PaintedImage();
    EXPECT_EQ(picture.pixelColor(1, 1), ToQColor(TvPlotLayoutViewer::kBorderColor));
    // The first and last points are opposite corners of the area inside the 5-pixel border: 60 - 5
    // - 1 = 54 and 40 - 5 - 1 = 34.
    for (const QPoint p : {QPoint(5, 5), QPoint(30, 20), QPoint(54, 34)})
        EXPECT_EQ(picture.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
}

TEST_F(LayoutViewer, APressOnTheDataViewOrTheToolBarStartsNothing) {
    Press(Centre(viewer.DataViewRect()));
    EXPECT_EQ(viewer.EditMode(), ilemNone);
    EXPECT_EQ(viewer.SelectedObject(), nullptr);
    // The button is released first, so that the press on the tool bar starts from an idle viewer.
    Release(Centre(viewer.DataViewRect()));
    Press(At(*plot.GetToolBar(0)));
    EXPECT_EQ(viewer.EditMode(), ilemNone);
    EXPECT_EQ(viewer.SelectedObject(), nullptr);
}

TEST_F(LayoutViewer, AnAxisDraggedToAColumnIsRefused) {
    const int zOrder = XAxis().ZOrder();
    const QPoint from = At(XAxis());
    Move(from);
    Press(from);
    EXPECT_EQ(viewer.EditMode(), ilemDrag);
    Move(At(YAxis()));
    // The refusal is checked with the button still down: over a column a horizontal axis gets no
    // target and no frame, before any drop is tried.
    EXPECT_EQ(viewer.DragTarget(), nullptr);
    EXPECT_TRUE(viewer.TargetFrame().IsEmpty());
    Release(At(YAxis()));
    EXPECT_TRUE(XAxis().IsHorz());
    EXPECT_EQ(XAxis().ZOrder(), zOrder);
    EXPECT_EQ(changes, 0);
}

TEST_F(LayoutViewer, ALabelDraggedFromARowToAColumnTurnsVertical) {
    ASSERT_TRUE(Title().IsHorz());
    Drag(At(Title()), At(YAxis()));
    EXPECT_FALSE(Title().IsHorz());
    // The whole drag reports one change, however many moves it took.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(viewer.EditMode(), ilemNone);
    EXPECT_EQ(viewer.SelectedObject(), nullptr);
}

TEST_F(LayoutViewer, ALabelDroppedInTheMiddleThirdOfALegendsRowSharesItHalfAndHalf) {
    TvPlotLegend& legend = *plot.GetLegend(0);
    // The legend is laid out as a row and given a place of its own below the X axis, so that the
    // label, a row too, can join it.
    legend.SetHorizontal(true);
    plot.Master().LayoutManager()->InsertZOrder(&legend, XAxis().ZOrder(), iidBelow);
    const int added = plot.AddLabel();
    TvPlotLabel& label = *plot.GetLabel(added);
    viewer.Recalculate();
    const TRect row = viewer.BlockRect(&legend);
    // Half the height lies in the middle third: in a row 21 high this is 10 pixels down, between 7
    // and 14.
    const QPoint middle(Centre(row).x(), row.Top + row.Height() / 2);
    Drag(At(label), middle);
    EXPECT_EQ(label.ZOrder(), legend.ZOrder());
    EXPECT_TRUE(label.IsHorz());
    // The object already in the row keeps the first half and the dropped one gets the second.
    EXPECT_DOUBLE_EQ(legend.StartPercent(), 0);
    EXPECT_DOUBLE_EQ(legend.StopPercent(), 50);
    EXPECT_DOUBLE_EQ(label.StartPercent(), 50);
    EXPECT_DOUBLE_EQ(label.StopPercent(), 100);
    EXPECT_EQ(changes, 1);
}

// A drop beside another row spans the object over the whole row: the
// editor's pages are told, so they never write the old span back.
TEST_F(LayoutViewer, ADropAboveAnotherRowSpansTheObjectAndTellsTheEditor) {
    // A span other than 0 to 100 is set first; without it the checks below would pass even if the
    // drop left the span alone.
    Title().SetPercentRange(20, 60);
    const int added = plot.AddLabel();
    TvPlotLabel& other = *plot.GetLabel(added);
    viewer.Recalculate();
    const TRect target = viewer.BlockRect(&other);
    // One pixel below the top edge is in the upper third, which asks for a row above the target
    // instead of a share of it.
    Drag(At(Title()), QPoint(Centre(target).x(), target.Top + 1));
    EXPECT_EQ(viewer.InsertDirection(), iidAbove);
    EXPECT_DOUBLE_EQ(Title().StartPercent(), 0);
    EXPECT_DOUBLE_EQ(Title().StopPercent(), 100);
    EXPECT_EQ(changes, 1);
}

TEST_F(LayoutViewer, DraggingAnAxisEndByAQuarterOfTheDataViewChangesItsSpanBy25) {
    const TRect axis = viewer.BlockRect(&XAxis());
    // Two pixels inside the right edge is close enough to take hold of the axis's stop end.
    // Hovering alone selects it, before any press.
    const QPoint end(axis.Right - 2, Centre(axis).y());
    Move(end);
    EXPECT_EQ(viewer.ResizeBlock(), &XAxis());
    EXPECT_EQ(viewer.Cursor(), crSizeWE);
    Press(end);
    EXPECT_EQ(viewer.EditMode(), ilemSize);
    // A quarter of the data view's width stands for 25 %, so the stop end goes from 100 to 75. The
    // division may drop a fraction of a pixel; snapping to steps of 1.25 still gives exactly 75.
    const QPoint quarter(end.x() - viewer.DataViewRect().Width() / 4, end.y());
    Move(quarter);
    Release(quarter);
    EXPECT_DOUBLE_EQ(XAxis().StopPercent(), 75);
    EXPECT_DOUBLE_EQ(XAxis().StartPercent(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(LayoutViewer, SpansSnapToStepsOf1Point25AndTheVerticalEndsUseTheNorthSouthCursor) {
    const TRect axis = viewer.BlockRect(&YAxis());
    // The stop end of a vertical axis is at the top, so pulling it down shortens the span.
    const QPoint top(Centre(axis).x(), axis.Top + 1);
    Move(top);
    EXPECT_EQ(viewer.Cursor(), crSizeNS);
    Press(top);
    // 7 % of the height down snaps to 7.5 %: the stop end comes down.
    const int down = static_cast<int>(std::lround(viewer.DataViewRect().Height() * 0.07));
    Move(QPoint(top.x(), top.y() + down));
    Release(QPoint(top.x(), top.y() + down));
    EXPECT_DOUBLE_EQ(YAxis().StopPercent(), 92.5);
}

TEST_F(LayoutViewer, DraggingOntoANeighbourOfTheSameRowSwapsTheirSpans) {
    const int added = plot.AddXAxis();
    TvPlotAxis& second = *plot.GetXAxis(added);
    // The spans are of unequal length, 40 and 60, so a swap can be told from a mere shift.
    XAxis().SetPercentRange(0, 40);
    second.SetPercentRange(40, 100);
    // The second axis is taken out of its own row before it is merged into the first one's; the
    // assertion below makes sure that both really share a row.
    plot.Master().LayoutManager()->RemoveZOrder(&second);
    plot.Master().LayoutManager()->InsertZOrder(&second, XAxis().ZOrder(), iidMerge);
    ASSERT_EQ(second.ZOrder(), XAxis().ZOrder());
    viewer.Recalculate();
    Drag(At(XAxis()), At(second));
    EXPECT_DOUBLE_EQ(XAxis().StartPercent(), 40);
    EXPECT_DOUBLE_EQ(XAxis().StopPercent(), 100);
    EXPECT_DOUBLE_EQ(second.StartPercent(), 0);
    EXPECT_DOUBLE_EQ(second.StopPercent(), 40);
}

TEST_F(LayoutViewer, AnInvisibleObjectIsHatchedAndTheDraggedOneIsYellow) {
    Title().SetVisible(false);
    viewer.Recalculate();
    const TRect hidden = viewer.BlockRect(&Title());
    QImage picture = viewer.PaintedImage();
    int silver = 0;
    int white = 0;
    // A run of 12 pixels must meet both colours of the hatching; the exact pattern is left open.
    for (int x = hidden.Left; x < hidden.Left + 12; ++x) {
        const QColor c = picture.pixelColor(x, hidden.Top + 2);
        silver += c == ToQColor(TvPlotLayoutViewer::kBlockColor);
        white += c == QColor(Qt::white);
    }
    EXPECT_GT(silver, 0);
    EXPECT_GT(white, 0);

    const TRect axis = viewer.BlockRect(&YAxis());
    // The press alone, without a move, is enough to mark the block as dragged.
    Press(At(YAxis()));
    picture = viewer.PaintedImage();
    EXPECT_EQ(picture.pixelColor(axis.Left + 1, axis.Bottom - 2), QColor(Qt::yellow));
    Release(At(YAxis()));
    picture = viewer.PaintedImage();
    EXPECT_EQ(picture.pixelColor(axis.Left + 1, axis.Bottom - 2), ToQColor(TvPlotLayoutViewer::kBlockColor));
}

// ---- Objects that go while the viewer refers to them ----

TEST_F(LayoutViewer, AnObjectFreedWhileDraggedIsForgottenAndTheDropChangesNothing) {
    const int added = plot.AddLabel();
    TvPlotLabel* label = plot.GetLabel(added);
    viewer.Recalculate();
    const QPoint from = At(*label);
    Press(from);
    ASSERT_EQ(viewer.SelectedObject(), label);
    delete label;
    // Checked before any further event or recalculation, so the viewer must let go of the label at
    // the moment it is deleted.
    EXPECT_EQ(viewer.SelectedObject(), nullptr);
    Move(At(YAxis()));
    Release(At(YAxis()));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(viewer.EditMode(), ilemNone);
}

TEST_F(LayoutViewer, AnObjectFreedWhileItsEndIsUnderThePointerIsForgotten) {
    const int added = plot.AddXAxis();
    TvPlotAxis* axis = plot.GetXAxis(added);
    viewer.Recalculate();
    const TRect r = viewer.BlockRect(axis);
    Move(QPoint(r.Left + 1, Centre(r).y()));
    ASSERT_EQ(viewer.ResizeBlock(), axis);
    delete axis;
    // The pointer must be null already here, ahead of the Recalculate() below, which would
    // otherwise walk into a freed axis.
    EXPECT_EQ(viewer.ResizeBlock(), nullptr);
    viewer.Recalculate();
    // The press finds the axis gone and starts an ordinary drag or nothing.
    Press(Centre(viewer.DataViewRect()));
    EXPECT_NE(viewer.EditMode(), ilemSize);
}

}  // namespace
}  // namespace qv8::plot

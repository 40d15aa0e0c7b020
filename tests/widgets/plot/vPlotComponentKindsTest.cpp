/*
 * Checks how a plot component manages tables, limits and annotations: adding, naming, finding and
 * removing them, their defaults, their place in the drawing order, and the events they raise. The
 * first tests work on a plot alone and read its state back after a fresh layout. The drag tests
 * use a fixture that replaces timers, mouse capture and popup menus, then send mouse down, move
 * and up to one annotation. Those tests need a layout before the first click, because they aim at
 * the annotation's click rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "qv8/platform/IntervalTimer.h"
#include "qv8/platform/MouseCapture.h"
#include "qv8/platform/PopupMenu.h"
#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

// The default XY plot with its input hooks reachable, laid out once.
class TKindsPlot : public TvXYPlot {
public:
    // The layout runs here because the tests read rectangles and layers. A test that adds or
    // restyles objects has to run it again before it reads geometry.
    TKindsPlot() { ReCalcLayout(); }
    using TvPlotComponent::vMouseDown;
    using TvPlotComponent::vMouseMove;
    using TvPlotComponent::vMouseUp;

protected:
    // Does nothing, so that no repaint is requested for a plot that is never shown.
    void InvalidateWindow() override {}
};

QPoint Middle(const TRect& r) { return {Div(r.Left + r.Right, 2), Div(r.Top + r.Bottom, 2)}; }

// A lower index means drawn earlier. An absent object gives -1, which sorts before everything, so
// callers check for at least 0 before they compare two positions.
int PositionOf(const std::vector<TvPlotObject*>& layers, const TvPlotObject* object) {
    const auto it = std::find(layers.begin(), layers.end(), object);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

// One row per kind of object. The component has separately named methods for each kind, so a row
// wraps them in callables of one shape and a single test body can run over all rows.
struct KindCase {
    const char* Label;
    TvPlotObjectKind Kind;
    std::function<int(TvPlotComponent&)> Add;
    std::function<int(TvPlotComponent&)> Count;
    std::function<TvPlotObject*(TvPlotComponent&, int)> Get;
    std::function<TvPlotObject*(TvPlotComponent&, const QString&)> ByName;
    std::function<void(TvPlotComponent&, int)> Delete;
    std::function<void(TvPlotComponent&)> RemoveAll;
    // Annotations keep the name they come with.
    QString FirstName;
};

// Built on the first call and kept for the whole run. The return types of the wrapped getters
// differ, and each converts to the common TvPlotObject pointer.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases{
        {"table", ipokTable, [](TvPlotComponent& p) { return p.AddTable(); },
         [](TvPlotComponent& p) { return p.TableCount(); }, [](TvPlotComponent& p, int i) { return p.GetTable(i); },
         [](TvPlotComponent& p, const QString& n) { return p.GetTableByName(n); },
         [](TvPlotComponent& p, int i) { p.DeleteTable(i); }, [](TvPlotComponent& p) { p.RemoveAllTables(); },
         QStringLiteral("Table 1")},
        {"limit", ipokLimit, [](TvPlotComponent& p) { return p.AddLimit(); },
         [](TvPlotComponent& p) { return p.LimitCount(); }, [](TvPlotComponent& p, int i) { return p.GetLimit(i); },
         [](TvPlotComponent& p, const QString& n) { return p.GetLimitByName(n); },
         [](TvPlotComponent& p, int i) { p.DeleteLimit(i); }, [](TvPlotComponent& p) { p.RemoveAllLimits(); },
         QStringLiteral("Limit 1")},
        {"annotation", ipokAnnotation, [](TvPlotComponent& p) { return p.AddAnnotation(); },
         [](TvPlotComponent& p) { return p.AnnotationCount(); },
         [](TvPlotComponent& p, int i) { return p.GetAnnotation(i); },
         [](TvPlotComponent& p, const QString& n) { return p.GetAnnotationByName(n); },
         [](TvPlotComponent& p, int i) { p.DeleteAnnotation(i); },
         [](TvPlotComponent& p) { p.RemoveAllAnnotations(); }, QString()},
    };
    return cases;
}

// Indexes are counted per kind and follow the add order: the first add returns 0, the second 1,
// and the add event reports the same numbers.
TEST(PlotKinds, EachKindIsAddedNamedFoundAndRemovedWithItsEvents) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.Label);
        // A new plot for each row keeps the counts and handlers of one kind out of the next.
        TKindsPlot plot;
        // Taken before the adds, since a default plot already has channels of its own.
        const int channels = plot.ChannelCount();
        std::vector<int> added;
        std::vector<int> removed;
        // Both handlers store the index in vectors that live in this loop pass, as does the plot.
        plot.EventsOf(c.Kind).OnAdd = [&](QObject*, int index) { added.push_back(index); };
        plot.EventsOf(c.Kind).OnRemove = [&](QObject*, int index) { removed.push_back(index); };
        EXPECT_EQ(c.Add(plot), 0);
        EXPECT_EQ(c.Add(plot), 1);
        EXPECT_EQ(c.Count(plot), 2);
        EXPECT_EQ(added, (std::vector<int>{0, 1}));
        TvPlotObject* first = c.Get(plot, 0);
        EXPECT_EQ(first->Name(), c.FirstName);
        // The row for annotations has an empty name, so the lookup by name and the check for
        // distinct names are left out there.
        if (!c.FirstName.isEmpty()) {
            // Lookup ignores case: "TABLE 1" has to find "Table 1".
            EXPECT_EQ(c.ByName(plot, c.FirstName.toUpper()), first);
            EXPECT_NE(c.Get(plot, 1)->Name(), c.FirstName);
        }
        EXPECT_EQ(c.ByName(plot, QStringLiteral("no such")), nullptr);
        // An index outside the kind raises and changes nothing.
        EXPECT_ANY_THROW(c.Delete(plot, 2));
        EXPECT_EQ(c.Count(plot), 2);
        // Deleting index 0 leaves the former second object, so the removal event reports 0 once
        // and the count drops to 1.
        c.Delete(plot, 0);
        EXPECT_EQ(removed, std::vector<int>{0});
        EXPECT_EQ(c.Count(plot), 1);
        c.RemoveAll(plot);
        EXPECT_EQ(c.Count(plot), 0);
        // Removing all raises the event for the one object still there, giving two removals in
        // total, equal to the number of adds.
        EXPECT_EQ(removed.size(), 2u);
        // Other kinds do not hear of it.
        EXPECT_EQ(plot.ChannelCount(), channels);
    }
}

// A new limit takes the names of the first X and Y axis. A new annotation takes the component's
// annotation defaults and the first data view.
TEST(PlotKinds, NewLimitsAndAnnotationsTakeTheirDefaults) {
    TKindsPlot plot;
    TvPlotLimit* limit = plot.GetLimit(plot.AddLimit());
    EXPECT_EQ(limit->XAxisName(), plot.GetXAxis(0)->Name());
    EXPECT_EQ(limit->YAxisName(), plot.GetYAxis(0)->Name());

    // These have to be set before AddAnnotation, because the test expects the annotation to start
    // with them.
    plot.SetAnnotationDefaultPenColor(clRed);
    plot.SetAnnotationDefaultPenWidth(3);
    plot.SetAnnotationDefaultBrushStlye(TBrushStyle::bsClear);
    plot.SetAnnotationDefaultReference(iprtChannel);
    plot.SetAnnotationDefaultReferenceSizeY(ipriDataView);
    TvPlotAnnotation* annotation = plot.GetAnnotation(plot.AddAnnotation());
    EXPECT_EQ(annotation->DataView(), plot.GetDataView(0));
    EXPECT_EQ(annotation->PenColor(), clRed);
    EXPECT_EQ(annotation->PenWidth(), 3);
    EXPECT_EQ(annotation->BrushStyle(), TBrushStyle::bsClear);
    // The values not set above, such as the white brush and font and the automatic X reference,
    // show what an untouched default gives.
    EXPECT_EQ(annotation->BrushColor(), clWhite);
    EXPECT_EQ(annotation->Reference(), iprtChannel);
    EXPECT_EQ(annotation->ReferenceSizeY(), ipriDataView);
    EXPECT_EQ(annotation->ReferencePositionX(), ipriAuto);
    EXPECT_EQ(annotation->Font().Color(), clWhite);

    // Ordinals outside the enumeration raise instead of being stored: 99 is past the end and -1
    // before the start. The pen style read afterwards is still solid.
    EXPECT_ANY_THROW(plot.SetAnnotationDefaultPenStlyeOrdinal(99));
    EXPECT_ANY_THROW(plot.SetAnnotationDefaultBrushStlyeOrdinal(-1));
    EXPECT_EQ(plot.AnnotationDefaultPenStlye(), TPenStyle::psSolid);

    // Removing the data view leaves no annotation pointing at it.
    plot.RemoveAllDataViews();
    // The annotation outlives its data view, so the pointer taken above can still be read here.
    EXPECT_EQ(annotation->DataView(), nullptr);
}

// DataViewLayers lists objects in drawing order, and the data view's own entry marks where the
// grid is drawn. A filled band must come before that entry, while a line or a band with a clear
// brush comes after it.
TEST(PlotKinds, BandsLieUnderTheGridLinesAndAnnotationsOnTop) {
    TKindsPlot plot;
    // Added first on purpose: its place at the end of the layers then cannot come from the order
    // of adding.
    const int annotationIndex = plot.AddAnnotation();
    TvPlotLimit* line = plot.GetLimit(plot.AddLimit());
    line->SetStyle(iplsLineY);
    TvPlotLimit* band = plot.GetLimit(plot.AddLimit());
    band->SetStyle(iplsBandY);
    TvPlotLimit* clearBand = plot.GetLimit(plot.AddLimit());
    clearBand->SetStyle(iplsBandX);
    // A clear brush leaves nothing to fill, so this band is expected among the lines although its
    // style is a band.
    clearBand->SetFillStyle(TBrushStyle::bsClear);
    TvPlotLimit* polyBand = plot.GetLimit(plot.AddLimit());
    polyBand->SetStyle(iplsPolyBandX);
    for (int i = 0; i < 5; ++i) plot.GetChannel(0)->AddXY(i * 10, i * 10);
    plot.ReCalcLayout();

    const std::vector<TvPlotObject*> layers = plot.DataViewLayers();
    const int view = PositionOf(layers, plot.GetDataView(0));
    // Without the data view in the list, the comparisons below would say nothing, so the test
    // stops here.
    ASSERT_GE(view, 0);
    struct Expectation {
        TvPlotObject* Object;
        bool BeforeGrid;
    };
    for (const Expectation& e : {Expectation{band, true}, Expectation{polyBand, true}, Expectation{line, false},
                                 Expectation{clearBand, false}}) {
        SCOPED_TRACE(e.Object->Name().toStdString());
        const int at = PositionOf(layers, e.Object);
        ASSERT_GE(at, 0);
        // Both outcomes are checked: true requires a position before the grid, false one after it.
        EXPECT_EQ(at < view, e.BeforeGrid);
    }
    // The loop has already shown that the line is in the list, so a position of -1 cannot satisfy
    // this comparison.
    EXPECT_LT(PositionOf(layers, line), PositionOf(layers, plot.GetChannel(0)));
    // The annotation is drawn last, over channels and limits.
    EXPECT_EQ(layers.back(), plot.GetAnnotation(annotationIndex));
}

TEST(PlotKinds, ATableIsLaidOutInABandAlongTheDataView) {
    TKindsPlot plot;
    TvPlotTable* table = plot.GetTable(plot.AddTable());
    table->AddColumn(QStringLiteral("Value"));
    table->SetRowText(table->AddRow(), QStringLiteral("1"));
    // The table is registered with the layout manager as soon as it is added, before the layout is
    // run.
    EXPECT_GE(plot.Master().LayoutManager()->GetIndex(table), 0);
    plot.ReCalcLayout();
    // Both rectangles are read after the layout, since the table takes its place only then.
    const TRect view = plot.GetDataView(0)->DrawRect();
    const TRect r = table->DrawRect();
    // In a band beside the data view, spanning it along the side.
    const bool besideHorizontally = r.Right <= view.Left || r.Left >= view.Right;
    // One separated direction is enough: a table above or below the view may share its columns,
    // and one to the left or right may share its rows.
    const bool besideVertically = r.Bottom <= view.Top || r.Top >= view.Bottom;
    EXPECT_TRUE(besideHorizontally || besideVertically);
    // The ends are compared along the table's own direction, with one pixel of tolerance on either
    // side.
    if (table->IsHorz()) {
        EXPECT_GE(r.Left, view.Left - 1);
        EXPECT_LE(r.Right, view.Right + 1);
    } else {
        EXPECT_GE(r.Top, view.Top - 1);
        EXPECT_LE(r.Bottom, view.Bottom + 1);
    }
}

// The second of two limits is moved, so an event that reported a fixed index of 0 would be
// noticed.
TEST(PlotKinds, LimitLineMovesReachTheComponentWithTheLimitsIndex) {
    TKindsPlot plot;
    plot.AddLimit();
    TvPlotLimit* limit = plot.GetLimit(plot.AddLimit());
    struct Call {
        int Line;
        int Index;
        double Old;
        double New;
    };
    std::vector<Call> calls;
    // Each handler adds its own line number, so one list shows which event came, in which order
    // and with which values.
    plot.Events().OnLimitLine1PositionChange = [&](QObject*, int index, double o, double n) {
        calls.push_back({1, index, o, n});
    };
    plot.Events().OnLimitLine2PositionChange = [&](QObject*, int index, double o, double n) {
        calls.push_back({2, index, o, n});
    };
    // Read before the move, because the event has to report the position that was in force until
    // then.
    const double line1 = limit->Line1Position();
    limit->SetLine1Position(line1 + 10);
    limit->SetLine2Position(limit->Line2Position() - 5);
    // Two moves must give exactly two calls; the test stops otherwise, since the entries are
    // indexed below.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Line, 1);
    EXPECT_EQ(calls[0].Index, 1);
    EXPECT_DOUBLE_EQ(calls[0].Old, line1);
    EXPECT_DOUBLE_EQ(calls[0].New, line1 + 10);
    EXPECT_EQ(calls[1].Line, 2);
    EXPECT_EQ(calls[1].Index, 1);
}

TEST(PlotKinds, ATimeChannelJoinsAPlotThroughItsChannelClass) {
    // A plot of time channels, made up of the objects a paint needs.
    TvPlotComponent plot;
    // Set before AddChannel, which builds its channel through this factory. The four notifications
    // are handed on to the new channel.
    plot.Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                     TNotifyEvent onRemove, TNotifyEvent onRename) -> TvPlotChannelCustom* {
        return new TvPlotChannel(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                 std::move(onRename));
    });
    plot.AddToolBar();
    plot.AddLegend();
    plot.AddXAxis();
    plot.AddYAxis();
    plot.AddDataView();
    const int limitIndex = plot.AddLimit();
    // The cast gives null if the component made a channel of another class, and the next line then
    // ends the test.
    auto* channel = dynamic_cast<TvPlotChannel*>(plot.GetChannel(plot.AddChannel()));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name(), QStringLiteral("Channel 1"));
    // The channel takes the names of the first axes, which is why the axes are added before it.
    EXPECT_EQ(channel->XAxisName(), plot.GetXAxis(0)->Name());
    EXPECT_EQ(channel->YAxisName(), plot.GetYAxis(0)->Name());
    for (int i = 0; i < 10; ++i) channel->AddXY(i, i * i);
    plot.ReCalcLayout();
    const std::vector<TvPlotObject*> layers = plot.DataViewLayers();
    EXPECT_GE(PositionOf(layers, channel), 0);
    EXPECT_LT(PositionOf(layers, plot.GetLimit(limitIndex)), PositionOf(layers, channel));
    plot.DeleteChannel(0);
    EXPECT_EQ(plot.ChannelCount(), 0);
    // A layout after the last channel is gone has to run through without reaching the deleted one.
    plot.ReCalcLayout();
}

// Timers on a clock the test moves, a recorded mouse capture and menus that
// are taken, not opened; in force before the plot is made.
class PlotKindsInput : public ::testing::Test {
protected:
    // Swallows the request to open a menu, so no test waits for a menu to be closed.
    struct TPresenter : TPopupMenuPresenter {
        void Popup(QMenu&, QPoint) override {}
    };
    // Every override is declared after the object it refers to. Members are destroyed in reverse
    // order, so the override ends before its object does.
    TManualTimerSource timers;
    TTimerSourceOverride timerOverride{timers};
    TRecordedMouseCapture capture;
    TMouseCaptureOverride captureOverride{capture};
    TPresenter presenter;
    TPopupMenuOverride presenterOverride{presenter};

    // A movable rectangle in the middle of the data view, drawn once.
    static TvPlotAnnotation* MovableAnnotation(TKindsPlot& plot) {
        // AddAnnotation returns the new index, so this works whether or not the plot already holds
        // annotations.
        TvPlotAnnotation* annotation = plot.GetAnnotation(plot.AddAnnotation());
        annotation->SetStyle(ipasRectangle);
        // Both switches are needed for a plain left drag to move the annotation, with no select
        // mode turned on first.
        annotation->SetSelectModeOnlyInteraction(false);
        annotation->SetUserCanMove(true);
        annotation->SetX(50);
        annotation->SetY(50);
        annotation->SetWidth(20);
        annotation->SetHeight(40);
        // Run after the last setting, so that the click rectangle the tests aim at matches the
        // size and position above.
        plot.ReCalcLayout();
        return annotation;
    }
};

const TShiftState kKindsLeftHeld{TShiftStateItem::ssLeft};

// An unused annotation is added first, so the dragged one has index 1 and each event must carry
// that index.
TEST_F(PlotKindsInput, DraggingAnAnnotationRaisesTheComponentsAnnotationEvents) {
    TKindsPlot plot;
    plot.AddAnnotation();
    TvPlotAnnotation* annotation = MovableAnnotation(plot);
    std::vector<std::pair<QString, int>> events;
    const auto record = [&](const char* what) {
        // The text pointer is copied into the handler, because the parameter is gone by the time
        // an event arrives. The list is held by reference.
        return [&events, what](QObject*, int index) { events.emplace_back(QString::fromLatin1(what), index); };
    };
    plot.Events().OnAnnotationMoveUser = record("move");
    plot.Events().OnAnnotationCoordinatesChangeFinished = record("finished");
    plot.EventsOf(ipokAnnotation).OnMouseDown = [&](QObject*, int index, TMouseButton, TShiftState, int, int) {
        events.emplace_back(QStringLiteral("down"), index);
    };
    // Counted apart from the other events: the test fixes the order of those, but asks only that
    // coordinate changes occur at all.
    int coordinateChanges = 0;
    plot.Events().OnAnnotationCoordinatesChange = [&](QObject*, int index) {
        EXPECT_EQ(index, 1);
        ++coordinateChanges;
    };
    const QPoint start = Middle(annotation->ClickRect());
    plot.vMouseDown(TMouseButton::mbLeft, {}, start.x(), start.y());
    // Confirms that the press reached the annotation and not the data view beneath it, otherwise
    // the drag would test something else.
    ASSERT_EQ(plot.MouseDownObject(), annotation);
    plot.vMouseMove(kKindsLeftHeld, start.x() + 20, start.y());
    plot.vMouseUp(TMouseButton::mbLeft, {}, start.x() + 20, start.y());
    // The annotation started at 50 and the mouse went 20 pixels to the right, so its X must have
    // grown.
    EXPECT_GT(annotation->X(), 50);
    EXPECT_GT(coordinateChanges, 0);
    const std::vector<std::pair<QString, int>> expected{
        {QStringLiteral("down"), 1}, {QStringLiteral("move"), 1}, {QStringLiteral("finished"), 1}};
    EXPECT_EQ(events, expected);
}

TEST_F(PlotKindsInput, AnAnnotationRemovedDuringADragIsNeverReachedAgain) {
    // The two ways of removal run the same drag, since both have to make the plot forget the
    // object.
    for (const bool removeAll : {false, true}) {
        SCOPED_TRACE(removeAll);
        TKindsPlot plot;
        TvPlotAnnotation* annotation = MovableAnnotation(plot);
        int moves = 0;
        plot.Events().OnAnnotationMoveUser = [&](QObject*, int) { ++moves; };
        const QPoint start = Middle(annotation->ClickRect());
        plot.vMouseDown(TMouseButton::mbLeft, {}, start.x(), start.y());
        ASSERT_EQ(plot.MouseDownObject(), annotation);
        plot.vMouseMove(kKindsLeftHeld, start.x() + 5, start.y());
        // Remembered instead of a fixed number, as only further moves after the removal matter.
        const int movesBefore = moves;
        if (removeAll)
            plot.RemoveAllAnnotations();
        else
            plot.DeleteAnnotation(0);
        // The stored press and hover objects have to be cleared by the removal itself, before more
        // mouse input comes.
        EXPECT_EQ(plot.MouseDownObject(), nullptr);
        EXPECT_EQ(plot.LastMouseOverObject(), nullptr);
        plot.vMouseMove(kKindsLeftHeld, start.x() + 15, start.y());
        plot.vMouseUp(TMouseButton::mbLeft, {}, start.x() + 15, start.y());
        EXPECT_EQ(moves, movesBefore);
        EXPECT_EQ(plot.LastMouseClickObject(), nullptr);
        plot.ReCalcLayout();
        // The pointer serves only as an address to search for; the annotation is gone and must not
        // be read through it.
        EXPECT_EQ(PositionOf(plot.DataViewLayers(), annotation), -1);
    }
}

// The handler deletes the annotation while the component is still raising an event for it, so the
// component must not touch the object once the handler returns.
TEST_F(PlotKindsInput, AHandlerMayFreeTheAnnotationItIsToldAbout) {
    using TSlot = TvPlotObjectEvent TvPlotEvents::*;
    // Pointers to members select the event, which lets one loop body install the same handler in
    // three different slots.
    const std::pair<const char*, TSlot> cases[] = {
        {"coordinates change", &TvPlotEvents::OnAnnotationCoordinatesChange},
        {"move by the user", &TvPlotEvents::OnAnnotationMoveUser},
        {"change finished", &TvPlotEvents::OnAnnotationCoordinatesChangeFinished},
    };
    for (const auto& [label, slot] : cases) {
        SCOPED_TRACE(label);
        TKindsPlot plot;
        TvPlotAnnotation* annotation = MovableAnnotation(plot);
        int calls = 0;
        // The handler always deletes index 0. A second call would find no annotation left and
        // raise, as an index outside the kind does.
        plot.Events().*slot = [&](QObject*, int) {
            ++calls;
            plot.DeleteAnnotation(0);
        };
        const QPoint start = Middle(annotation->ClickRect());
        plot.vMouseDown(TMouseButton::mbLeft, {}, start.x(), start.y());
        plot.vMouseMove(kKindsLeftHeld, start.x() + 10, start.y() + 10);
        // A second move and the release follow the first move, so there is input left to arrive
        // after a deletion.
        plot.vMouseMove(kKindsLeftHeld, start.x() + 20, start.y() + 10);
        plot.vMouseUp(TMouseButton::mbLeft, {}, start.x() + 20, start.y() + 10);
        // One call whichever event was chosen: once the annotation is gone, nothing may raise it
        // again.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(plot.AnnotationCount(), 0);
        EXPECT_EQ(plot.MouseDownObject(), nullptr);
        plot.ReCalcLayout();
    }
}

}  // namespace
}  // namespace qv8::plot

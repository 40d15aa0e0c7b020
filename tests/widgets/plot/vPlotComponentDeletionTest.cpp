// A user's program deletes plot objects, or the plot itself, while the
// pointer rests on them or their buttons, or from their own click handler;
// the mouse then goes on through the window.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

#include "qv8/platform/Rounding.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot {
namespace {

QPoint CentreOf(const TRect& r) { return {Div(r.Left + r.Right, 2), Div(r.Top + r.Bottom, 2)}; }

// A legend of more channels than it has room for: its scroll buttons show.
QPoint LegendUpButton(TvXYPlot& plot) {
    for (int i = 0; i < 30; ++i) plot.AddChannel();
    plot.PaintedImage();
    TvPlotLegend* legend = plot.GetLegend(0);
    EXPECT_TRUE(legend->UpButton().Visible());
    return CentreOf(legend->UpButton().DrawRect());
}

// A table of ten rows showing three: its scroll buttons show.
QPoint TableDownButton(TvXYPlot& plot) {
    TvPlotTable* table = plot.GetTable(plot.AddTable());
    for (int c = 0; c < 2; ++c) table->AddColumn(QStringLiteral("Col %1").arg(c));
    for (int r = 0; r < 10; ++r) table->SetRowText(table->AddRow(), QStringLiteral("%1\n%1").arg(r));
    table->SetRowsMax(3);
    plot.PaintedImage();
    EXPECT_TRUE(table->DownButton().Visible());
    return CentreOf(table->DownButton().DrawRect());
}

QPoint ToolBarZoomInButton(TvXYPlot& plot) {
    plot.PaintedImage();
    return CentreOf(plot.GetToolBar(0)->Button(iptbbtZoomIn).DrawRect());
}

QPoint LegendEntryOfFirstChannel(TvXYPlot& plot) {
    plot.AddChannel();
    plot.PaintedImage();
    const TRect entry = plot.GetChannel(0)->LegendRect();
    EXPECT_FALSE(entry.IsEmpty());
    return CentreOf(entry);
}

QPoint DataViewMiddle(TvXYPlot& plot) {
    plot.PaintedImage();
    return CentreOf(plot.GetDataView(0)->DrawRect());
}

enum class TGesture {
    // The pointer rests at the point; the program deletes; the pointer moves.
    Rest,
    // The left button is held at the point; the program deletes; the pointer
    // drags on and lets go.
    Hold,
    // A click at the point; the object's OnClick handler deletes.
    ClickHandler,
};

struct TDeletionCase {
    const char* Name;
    std::function<QPoint(TvXYPlot&)> Target;
    TGesture Gesture;
    // For ClickHandler, the kind whose OnClick deletes.
    TvPlotObjectKind ClickKind;
    std::function<void(std::unique_ptr<TvXYPlot>&)> Delete;
};

void PrintTo(const TDeletionCase& c, std::ostream* os) { *os << c.Name; }

const TDeletionCase kDeletionCases[] = {
    {"LegendUpButtonRestingLegendDeleted", LegendUpButton, TGesture::Rest, {},
     [](auto& plot) { plot->DeleteLegend(0); }},
    {"LegendUpButtonHeldLegendDeleted", LegendUpButton, TGesture::Hold, {},
     [](auto& plot) { plot->DeleteLegend(0); }},
    {"TableDownButtonRestingTableDeleted", TableDownButton, TGesture::Rest, {},
     [](auto& plot) { plot->DeleteTable(0); }},
    {"TableDownButtonHeldTableDeleted", TableDownButton, TGesture::Hold, {},
     [](auto& plot) { plot->DeleteTable(0); }},
    {"ToolBarButtonRestingToolBarDeleted", ToolBarZoomInButton, TGesture::Rest, {},
     [](auto& plot) { plot->DeleteToolBar(0); }},
    {"ToolBarButtonHeldToolBarDeleted", ToolBarZoomInButton, TGesture::Hold, {},
     [](auto& plot) { plot->DeleteToolBar(0); }},
    {"LegendEntryRestingChannelDeleted", LegendEntryOfFirstChannel, TGesture::Rest, {},
     [](auto& plot) { plot->DeleteChannel(0); }},
    {"DataViewClickDeletesThePlot", DataViewMiddle, TGesture::ClickHandler, ipokDataView,
     [](auto& plot) { plot.reset(); }},
    {"LegendEntryClickDeletesThePlot", LegendEntryOfFirstChannel, TGesture::ClickHandler, ipokChannel,
     [](auto& plot) { plot.reset(); }},
};

class PlotObjectDeletedUnderTheMouse : public ::testing::TestWithParam<TDeletionCase> {};

TEST_P(PlotObjectDeletedUnderTheMouse, TheMouseGoesOnAndThePlotStaysUsable) {
    const TDeletionCase& c = GetParam();
    auto plot = std::make_unique<TvXYPlot>();
    plot->resize(500, 300);
    plot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
    const QPoint at = c.Target(*plot);
    const QPoint further = at + QPoint(2, 1);
    QWindow* window = plot->windowHandle();

    QTest::mouseMove(window, at);
    ASSERT_NE(plot->LastMouseOverObject(), nullptr);
    switch (c.Gesture) {
    case TGesture::Rest:
        c.Delete(plot);
        QTest::mouseMove(window, further);
        QTest::mouseMove(window, at);
        break;
    case TGesture::Hold:
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        ASSERT_NE(plot->MouseDownObject(), nullptr);
        c.Delete(plot);
        QTest::mouseMove(window, further);
        QTest::mouseRelease(window, Qt::LeftButton, {}, further);
        break;
    case TGesture::ClickHandler: {
        int clicks = 0;
        plot->EventsOf(c.ClickKind).OnClick = [&](QObject*, int) {
            ++clicks;
            c.Delete(plot);
        };
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_EQ(clicks, 1);
        break;
    }
    }
    if (!plot) return;
    EXPECT_EQ(plot->MouseDownObject(), nullptr);
    // Still answering the mouse, and painting.
    QTest::mouseClick(window, Qt::LeftButton, {}, further);
    EXPECT_FALSE(plot->PaintedImage().isNull());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotObjectDeletedUnderTheMouse, ::testing::ValuesIn(kDeletionCases),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace qv8::plot

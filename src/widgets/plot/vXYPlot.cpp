#include "widgets/plot/vXYPlot.h"

#include "widgets/plot/vPlotLabel.h"
#include "widgets/plot/vPlotLegend.h"
#include "widgets/plot/vPlotToolBar.h"

namespace qv8::plot {

TvXYPlot::TvXYPlot(QWidget* parent) : TvPlotComponent(parent) {
    Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                TNotifyEvent onRemove, TNotifyEvent onRename) -> TvPlotChannelCustom* {
        return new TvXYPlotChannel(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                   std::move(onRename));
    });
    // The z-orders set here stay: enabling the layout again rebuilds the
    // side lists without inserting the objects anew.
    DisableLayoutManager();
    try {
        TvPlotComponent::GetToolBar(AddToolBar())->SetZOrder(3);
        TvPlotComponent::GetLegend(AddLegend())->SetZOrder(2);
        AddXAxis();
        AddYAxis();
        AddChannel();
        AddDataView();
        AddDataCursor();
        TvPlotLabel* title = GetLabel(AddLabel());
        title->SetZOrder(2);
        title->SetName(QStringLiteral("Title"));
        title->SetCaption(QStringLiteral("Untitled"));
        title->SetMarginBottom(0);
    } catch (...) {
        EnableLayoutManager();
        throw;
    }
    EnableLayoutManager();
}

TvXYPlotChannel* TvXYPlot::GetChannel(int index) const {
    auto* channel = dynamic_cast<TvXYPlotChannel*>(TvPlotComponent::GetChannel(index));
    if (!channel) throw Exception(QStringLiteral("Invalid class typecast"));
    return channel;
}

}  // namespace qv8::plot

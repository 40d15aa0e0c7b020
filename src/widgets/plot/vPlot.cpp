/*
 * Sets up a plot whose channels are made as TvPlotChannel by a factory, and returns them under
 * that type.
 */
#include "qv8/widgets/plot/vPlot.h"

#include "qv8/platform/Exception.h"

namespace qv8::plot {

TvPlot::TvPlot(QWidget* parent) : TvPlotComponent(parent) {
    BeginUpdate();
    try {
        // The factory must be in place before the default objects are added, so that channels made
        // from then on have this class.
        Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                    TNotifyEvent onRemove, TNotifyEvent onRename) -> TvPlotChannelCustom* {
            return new TvPlotChannel(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                     std::move(onRename));
        });
        AddDefaultObjects();
    } catch (...) {
        // Balances BeginUpdate on the failing path too.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TvPlotChannel* TvPlot::GetChannel(int index) const {
    auto* channel = dynamic_cast<TvPlotChannel*>(TvPlotComponent::GetChannel(index));
    if (!channel) throw Exception(QStringLiteral("Invalid class typecast"));
    return channel;
}

}  // namespace qv8::plot

/*
 * Specialises the general plot component to XY channels: the constructor supplies the factory that
 * makes them, and GetChannel hands them back under their own type.
 */
#include "qv8/widgets/plot/vXYPlot.h"

#include "qv8/platform/Exception.h"

namespace qv8::plot {

TvXYPlot::TvXYPlot(QWidget* parent) : TvPlotComponent(parent) {
    Master().SetChannelClass([](IvPlotHost* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                                TNotifyEvent onRemove, TNotifyEvent onRename) -> TvPlotChannelCustom* {
        return new TvXYPlotChannel(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                                   std::move(onRename));
    });
    // Has to follow SetChannelClass, so that the default channel is already an XY channel.
    AddDefaultObjects();
}

TvXYPlotChannel* TvXYPlot::GetChannel(int index) const {
    auto* channel = dynamic_cast<TvXYPlotChannel*>(TvPlotComponent::GetChannel(index));
    if (!channel) throw Exception(QStringLiteral("Invalid class typecast"));
    return channel;
}

}  // namespace qv8::plot

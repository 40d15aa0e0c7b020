#pragma once

#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotTimeChannel.h"

namespace qv8::plot {

// The time plot: channels of time-based points (strip charts). It holds the
// same default objects as the XY plot, made inside an update bracket so the
// new plot paints once.
class TvPlot : public TvPlotComponent {
    Q_OBJECT
public:
    explicit TvPlot(QWidget* parent = nullptr);

    // The channel at the index; raises the list index error outside
    // 0..ChannelCount - 1, or "Invalid class typecast" for a channel of
    // another class. Changes nothing in either case.
    TvPlotChannel* GetChannel(int index) const;
};

}  // namespace qv8::plot

#pragma once

#include "qv8/widgets/plot/vPlotComponent.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

namespace qv8::plot {

// The XY plot: channels of free (X, Y) points. A new plot holds a toolbar,
// a legend, an X and a Y axis, one channel, a data view, a data cursor and
// the title label "Title" (caption "Untitled"): the title in the innermost
// top band with the toolbar above it, the legend on the right, the X axis
// below and the Y axis left of the data view.
class TvXYPlot : public TvPlotComponent {
    Q_OBJECT
public:
    explicit TvXYPlot(QWidget* parent = nullptr);

    // The channel at the index; raises the list index error outside
    // 0..ChannelCount - 1, or "Invalid class typecast" for a channel of
    // another class. Changes nothing in either case.
    TvXYPlotChannel* GetChannel(int index) const;
};

}  // namespace qv8::plot

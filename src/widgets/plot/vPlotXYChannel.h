#pragma once

#include "widgets/plot/vPlotChannel.h"

namespace qv8::plot {

// The channel of the XY plot: free (X, Y) points drawn in the order they
// were added.
class TvXYPlotChannel : public TvPlotChannelCustom {
    Q_OBJECT
public:
    using TvPlotChannelCustom::TvPlotChannelCustom;

    // A null or empty point at (0, 0), outside the statistics, tracking and
    // log.
    int AddNull();
    int AddEmpty();

    void PrepareDraw(TCanvas& canvas) override;
    void Draw(TCanvas& canvas, TColor backGroundColor) override;

    void CalcStartIndex() override;
    void CalcStopIndex() override;
    double GetZoomXMax() override;
    double GetZoomXMin() override;
    double GetZoomYMax() override;
    double GetZoomYMin() override;
    void UpdateDataCursor(IvPlotDataCursorTarget& dataCursor) override;

private:
    // Recomputes the draw range; false when there is nothing to scan.
    bool ZoomRangeReady();
    template <typename TPick>
    double ZoomExtent(double none, TPick pick);
};

}  // namespace qv8::plot

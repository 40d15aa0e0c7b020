#pragma once

#include <QRect>

#include "dialogs/TransferCurve.h"

class QWidget;

namespace qv8 {

namespace plot {
class TvXYPlot;
}

// The XY plot of the gate and compressor windows, behind the two operations
// the windows need: the plot made and configured once (both axes over the
// same dB range, fixed), and a transfer curve shown on it. Channel 0, the
// white transfer curve, always holds the three corners; channel 1 the one
// operating point, a pink circle.
class TransferPlot {
public:
    TransferPlot(QWidget* parent, const char* name, QRect geometry, double axisMin, double axisSpan);

    plot::TvXYPlot& Plot() const { return *FPlot; }
    // Replaces the points of both channels.
    void Show(const TransferCurve& curve);
    // The points the plot's channels hold now.
    TransferCurve Shown() const;
    int CurvePointCount() const;
    int MarkerPointCount() const;

private:
    void Configure(double axisMin, double axisSpan);

    plot::TvXYPlot* FPlot;
};

}  // namespace qv8

#pragma once

#include <QRect>

#include "dialogs/TransferCurve.h"

class QWidget;

namespace qv8 {

// The XY plot of the gate and compressor windows, behind the two operations
// the windows need: the plot made and configured once (both axes over the
// same dB range), and a transfer curve shown on it. The curve channel always
// holds the three corners and the marker channel the one operating point.
class TransferPlot {
public:
    TransferPlot(QWidget* parent, const char* name, QRect geometry, double axisMin, double axisSpan);

    QWidget* Widget() const { return FWidget; }
    // Replaces the points of both channels.
    void Show(const TransferCurve& curve);
    // The points the plot's channels hold now.
    TransferCurve Shown() const;
    int CurvePointCount() const;
    int MarkerPointCount() const;

private:
    QWidget* FWidget;
};

}  // namespace qv8

#pragma once

#include <QWidget>

#include "qv8/widgets/plot/vXYPlot.h"

// A window with an XY plot of two channels; the plot's toolbar opens its
// property editor.
class PlotWindow : public QWidget {
public:
    PlotWindow();

    qv8::plot::TvXYPlot& Plot() { return *FPlot; }

private:
    qv8::plot::TvXYPlot* FPlot;
};

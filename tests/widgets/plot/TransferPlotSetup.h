#pragma once

#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8::plot::testing {

// An XY plot set up as the gate and compressor windows set theirs up (279 x
// 236, a fixed range on both axes, no toolbar, legend or title, a white
// transfer curve and a second channel for the operating point, added and
// coloured by the window). Tracking is off and the markers are set before
// the first point is added.
inline void ConfigureTransferPlot(TvXYPlot& plot, double min, double span) {
    plot.SetBounds(0, 0, 279, 236);
    plot.SetUserCanEditObjects(false);
    plot.SetTitleVisible(false);
    plot.GetToolBar(0)->SetVisible(false);
    TvPlotLegend* legend = plot.GetLegend(0);
    legend->SetVisible(false);
    legend->SetEnabled(false);
    for (TvPlotAxis* axis : {static_cast<TvPlotAxis*>(plot.GetXAxis(0)), static_cast<TvPlotAxis*>(plot.GetYAxis(0))}) {
        axis->SetEnabled(false);
        axis->SetPopupEnabled(false);
        axis->SetCanFocus(false);
        axis->SetTrackingEnabled(false);
        axis->SetMin(min);
        axis->SetSpan(span);
        axis->SetDesiredStart(10);
        axis->SetDesiredIncrement(1);
        TFont labels = axis->LabelsFont();
        labels.SetColor(clYellow);
        axis->LabelsFont() = labels;
    }
    plot.GetXAxis(0)->SetScaleLinesColor(8454143);
    TvXYPlotChannel* curve = plot.GetChannel(0);
    curve->SetColor(clWhite);
    curve->SetTraceLineWidth(2);
    // The second channel comes from the window: added and coloured there.
    TvXYPlotChannel* point = plot.GetChannel(plot.AddChannel());
    point->SetColor(0x8080FF);
    point->SetTraceLineStyle(iplsDot);
    point->SetTraceLineWidth(5);
    point->SetMarkersVisible(true);
    point->SetMarkersSize(5);
    point->SetMarkersPenWidth(3);
    point->SetMarkersAllowIndividual(true);
    TvPlotDataView* view = plot.GetDataView(0);
    view->SetLayer(0);
    view->SetPopupEnabled(false);
    view->SetCanFocus(false);
    view->SetAxesControlEnabled(false);
    plot.GetDataCursor(0)->SetVisible(false);
}

}  // namespace qv8::plot::testing

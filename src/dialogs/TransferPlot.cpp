/*
 * Builds and drives the XY plot on which a transfer curve is drawn. The constructor creates the
 * plot under the given parent and configures it once, before it holds points. From then on Show
 * swaps in new points, and Shown with the two counts reads them back from the plot's channels. No
 * copy of the curve is kept here, so the channels are the only state, and both sides must agree on
 * the two channel indexes.
 */
#include "dialogs/TransferPlot.h"

#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotDataCursor.h"
#include "qv8/widgets/plot/vPlotDataView.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotLegend.h"
#include "qv8/widgets/plot/vPlotToolBar.h"
#include "qv8/widgets/plot/vXYPlot.h"

namespace qv8 {

using namespace plot;

namespace {

constexpr int kCurveChannel = 0;
// Configure styles the channel index that AddChannel returns, while Show and the readers use this
// constant. They match because the plot starts with channel 0 alone.
constexpr int kMarkerChannel = 1;
// Red sits in the low byte: 0x8080FF is blue 0x80, green 0x80, red 0xFF.
constexpr TColor kMarkerColour = 0x8080FF;     // pink: red 255, green 128, blue 128
constexpr TColor kHiddenScaleLines = 8454143;  // the X axis's scale lines, drawn in the grid's place

}  // namespace

TransferPlot::TransferPlot(QWidget* parent, const char* name, QRect geometry, double axisMin, double axisSpan)
    : FPlot(new TvXYPlot(parent)) {
    FPlot->setObjectName(QString::fromLatin1(name));
    FPlot->SetBounds(geometry.left(), geometry.top(), geometry.width(), geometry.height());
    Configure(axisMin, axisSpan);
}

// Everything is set before the first point goes in: with tracking on, the
// first AddXY would move the axes, and markers set later would not apply to
// a point already added.
void TransferPlot::Configure(double axisMin, double axisSpan) {
    // Must run once per plot, since each run adds another channel further down.
    TvXYPlot& p = *FPlot;
    p.SetBackGroundColor(clBlack);
    p.SetBorderStyle(ibsLowered);
    p.SetUserCanEditObjects(false);
    p.SetTitleVisible(false);
    p.SetDataViewZHorz(1);
    p.SetDataViewZVert(1);
    p.GetToolBar(0)->SetVisible(false);
    TvPlotLegend* legend = p.GetLegend(0);
    legend->SetVisible(false);
    legend->SetEnabled(false);
    legend->SetPopupEnabled(false);
    legend->SetCanFocus(false);
    p.GetLabel(0)->SetVisible(false);
    p.GetDataCursor(0)->SetVisible(false);

    for (TvPlotAxis* axis : {static_cast<TvPlotAxis*>(p.GetXAxis(0)), static_cast<TvPlotAxis*>(p.GetYAxis(0))}) {
        axis->SetEnabled(false);
        axis->SetPopupEnabled(false);
        axis->SetCanFocus(false);
        axis->SetTrackingEnabled(false);
        axis->SetMin(axisMin);
        // The range is a start and a length: a minimum of -60 with a span of 80 ends at 20, the X
        // of the curves' rightmost corner.
        axis->SetSpan(axisSpan);
        axis->SetDesiredStart(10);
        axis->SetDesiredIncrement(1);
        axis->LabelsFont().SetColor(clYellow);
    }
    p.GetXAxis(0)->SetScaleLinesColor(kHiddenScaleLines);

    TvPlotDataView* view = p.GetDataView(0);
    view->SetLayer(0);
    view->SetPopupEnabled(false);
    view->SetCanFocus(false);
    view->SetAxesControlEnabled(false);
    view->SetGridLineColor(clGreen);

    TvXYPlotChannel* curve = p.GetChannel(kCurveChannel);
    curve->SetColor(clWhite);
    curve->SetTraceLineWidth(2);
    curve->SetMarkersVisible(false);

    // The plot makes one channel; the operating point's is added here.
    TvXYPlotChannel* marker = p.GetChannel(p.AddChannel());
    marker->SetColor(kMarkerColour);
    marker->SetTraceLineStyle(iplsDot);
    marker->SetTraceLineWidth(5);
    marker->SetMarkersStyle(ipmsCircle);
    marker->SetMarkersVisible(true);
    marker->SetMarkersSize(5);
    marker->SetMarkersPenWidth(3);
    marker->SetMarkersAllowIndividual(true);
}

void TransferPlot::Show(const TransferCurve& shape) {
    TvXYPlotChannel* curve = FPlot->GetChannel(kCurveChannel);
    // AddXY appends, so without emptying the channel a second call would leave six corners. The
    // corners go in by array order, which is the order the trace joins them.
    curve->DeletePoints(curve->Count());
    for (const CurvePoint& corner : shape.corners) curve->AddXY(corner.x, corner.y);
    TvXYPlotChannel* marker = FPlot->GetChannel(kMarkerChannel);
    marker->DeletePoints(marker->Count());
    marker->AddXY(shape.marker.x, shape.marker.y);
}

TransferCurve TransferPlot::Shown() const {
    const TvXYPlotChannel* curve = FPlot->GetChannel(kCurveChannel);
    const TvXYPlotChannel* marker = FPlot->GetChannel(kMarkerChannel);
    TransferCurve shown;
    // Bounded by both the channel and the array; corners the channel lacks stay at (0, 0), as
    // before the first Show.
    for (int i = 0; i < curve->Count() && i < static_cast<int>(shown.corners.size()); ++i)
        shown.corners[static_cast<std::size_t>(i)] = {curve->GetXValue(i), curve->GetYValue(i)};
    if (marker->Count() > 0) shown.marker = {marker->GetXValue(0), marker->GetYValue(0)};
    return shown;
}

// The raw count, not capped at three as Shown is, so surplus points show up here.
int TransferPlot::CurvePointCount() const { return FPlot->GetChannel(kCurveChannel)->Count(); }

int TransferPlot::MarkerPointCount() const { return FPlot->GetChannel(kMarkerChannel)->Count(); }

}  // namespace qv8

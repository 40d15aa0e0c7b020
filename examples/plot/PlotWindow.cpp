#include "PlotWindow.h"

#include <QVBoxLayout>

#include <cmath>

#include "qv8/widgets/plot/vPlotAxis.h"
#include "qv8/widgets/plot/vPlotLabel.h"
#include "qv8/widgets/plot/vPlotXYChannel.h"

using namespace qv8::plot;

PlotWindow::PlotWindow() : FPlot(new TvXYPlot(this)) {
    setWindowTitle("Two channels");
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPlot);
    FPlot->GetLabel(0)->SetCaption("Sine and cosine");

    // Tracking would move the axes again with the next points: the ranges
    // set here hold only with it off. Turning it off keeps the range the
    // axis has then for the toolbar's Resume to go back to, so the range is
    // set first.
    FPlot->GetXAxis(0)->SetMinSpan(0, 10);
    FPlot->GetXAxis(0)->SetTrackingEnabled(false);
    FPlot->GetYAxis(0)->SetMinSpan(-1.2, 2.4);
    FPlot->GetYAxis(0)->SetTrackingEnabled(false);

    // A new plot has one channel; the second is added. Colours are 0x00BBGGRR.
    FPlot->AddChannel();
    FPlot->GetChannel(0)->SetTitleText("Sine");
    FPlot->GetChannel(0)->SetColor(0x000000FF);  // red
    FPlot->GetChannel(1)->SetTitleText("Cosine");
    FPlot->GetChannel(1)->SetColor(0x00FF0000);  // blue
    for (int i = 0; i <= 100; ++i) {
        const double x = i / 10.0;
        FPlot->GetChannel(0)->AddXY(x, std::sin(x));
        FPlot->GetChannel(1)->AddXY(x, std::cos(x));
    }
}

#include "PlotWindow.h"

#include <QVBoxLayout>

#include <cmath>

#include "widgets/plot/vPlotAxis.h"
#include "widgets/plot/vPlotXYChannel.h"

using namespace qv8::plot;

PlotWindow::PlotWindow() : FPlot(new TvXYPlot(this)) {
    setWindowTitle("Two channels");
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPlot);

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

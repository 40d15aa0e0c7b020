/*
 * Lays out a track bar above a progress bar and copies the track bar's position to the progress
 * bar, once here and then through OnChange.
 */
#include "GdiplusWindow.h"

using namespace qv8::gdiplus;

GdiplusWindow::GdiplusWindow() : FTrackBar(new TGpTrackBar(this)), FProgressBar(new TGpProgressBar(this)) {
    setWindowTitle("GDI+ controls");
    resize(260, 110);
    FTrackBar->setGeometry(10, 10, 240, 40);
    FTrackBar->SetMax(100);
    FProgressBar->setGeometry(10, 64, 240, 20);
    FProgressBar->SetMax(100);
    FProgressBar->SetPosition(FTrackBar->Position());  // a progress bar starts at 50
    FTrackBar->OnChange = [this](QObject*) { FProgressBar->SetPosition(FTrackBar->Position()); };
}

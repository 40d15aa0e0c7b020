/*
 * Declares a window that has both bars as child widgets and hands out references to them, good
 * while the window lives.
 */
#pragma once

#include <QWidget>

#include "qv8/widgets/gdiplus/GpProgressBar.h"
#include "qv8/widgets/gdiplus/GpTrackBar.h"

// A track bar driving a progress bar.
class GdiplusWindow : public QWidget {
public:
    GdiplusWindow();

    qv8::gdiplus::TGpTrackBar& TrackBar() { return *FTrackBar; }
    qv8::gdiplus::TGpProgressBar& ProgressBar() { return *FProgressBar; }

private:
    qv8::gdiplus::TGpTrackBar* FTrackBar;
    qv8::gdiplus::TGpProgressBar* FProgressBar;
};

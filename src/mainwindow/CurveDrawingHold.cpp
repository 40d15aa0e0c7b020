/*
 * Switches off automatic redrawing for the views that have it on and records just those, so the
 * destructor resumes none that were already held.
 */
#include "mainwindow/CurveDrawingHold.h"

#include "controls/LMyFFTDraw.h"

namespace qv8 {

CurveDrawingHold::CurveDrawingHold(std::span<LMyFFTDraw* const> views) {
    for (LMyFFTDraw* view : views) {
        if (view == nullptr || !view->AutoRedraw()) continue;
        view->SetAutoRedraw(false);
        FViews.push_back(view);
    }
}

CurveDrawingHold::~CurveDrawingHold() {
    for (LMyFFTDraw* view : FViews) view->ResumeAutoRedraw();
}

}  // namespace qv8

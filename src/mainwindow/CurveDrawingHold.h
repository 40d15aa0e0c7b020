#pragma once

#include <span>
#include <vector>

namespace qv8 {

class LMyFFTDraw;

// Holds back the curve views' own drawing while a burst of changes (a
// refresh, a preset file) recomputes their curves many times over (sums,
// handles, selections), and draws each view once, as it ends up, when the
// hold ends: the views on screen at once, the others at their next paint.
// A view already held by an outer hold is left to that one, so holds nest.
class CurveDrawingHold {
public:
    explicit CurveDrawingHold(std::span<LMyFFTDraw* const> views);
    ~CurveDrawingHold();
    CurveDrawingHold(const CurveDrawingHold&) = delete;
    CurveDrawingHold& operator=(const CurveDrawingHold&) = delete;

private:
    std::vector<LMyFFTDraw*> FViews;
};

}  // namespace qv8

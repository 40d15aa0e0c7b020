#pragma once

#include <functional>
#include <utility>

#include <QObject>

namespace qv8 {

class TTimer;

namespace RedrawTimer {
// The timer's tick runs tick; it is disarmed first.
void Attach(TTimer& timer, std::function<void()> tick);
// Enabling an enabled timer does not restart it.
void Arm(TTimer& timer);
bool Armed(const TTimer& timer);
}  // namespace RedrawTimer

// The edit a band slider leaves for tmEqCurve: kind 0 frequency, 1 Q, 2 gain.
struct EqSliderEdit {
    int kind = 0;
    int page = 0;
    float hz = 0;
    float qPosition = 0;
    double gainDb = 0;
};

// The edit a cut slider or a drag on a cut handle leaves for tmHpLpCurve:
// kind 1 low cut, 0 high cut; slope 0 bypassed, else the slope item + 1.
struct CutCurveEdit {
    int kind = 0;
    int page = 0;
    float hz = 0;
    int slope = 0;
};

// The band a drag on a curve view leaves for tmMouseEqCurve.
struct BandDragEdit {
    int page = 0;
    int band = 0;
    int type = 0;
    bool bypass = false;
    double gainDb = 0;
    float q = 0;
    float hz = 0;
};

// One of the window's 1 ms one-shot redraw timers with the edit it is to
// draw. Every change overwrites the edit and arms the timer; arming an armed
// timer does not postpone it, so a burst of changes within one pass of the
// event loop is drawn once, with the last edit. Each timer keeps its own
// edit, so a slider and a drag cannot overwrite each other's.
template <typename Edit>
class PendingRedraw {
public:
    PendingRedraw() = default;
    PendingRedraw(const PendingRedraw&) = delete;
    PendingRedraw& operator=(const PendingRedraw&) = delete;

    void Attach(TTimer& timer, std::function<void(const Edit&)> redraw) {
        FTimer = &timer;
        FRedraw = std::move(redraw);
        RedrawTimer::Attach(timer, [this] {
            if (FRedraw) FRedraw(FEdit);
        });
    }
    void Arm(const Edit& edit) {
        FEdit = edit;
        if (FTimer != nullptr) RedrawTimer::Arm(*FTimer);
    }
    bool Armed() const { return FTimer != nullptr && RedrawTimer::Armed(*FTimer); }
    const Edit& Pending() const { return FEdit; }

private:
    TTimer* FTimer = nullptr;
    std::function<void(const Edit&)> FRedraw;
    Edit FEdit{};
};

struct CurveRedraws {
    PendingRedraw<EqSliderEdit> eq;       // tmEqCurve
    PendingRedraw<CutCurveEdit> cut;      // tmHpLpCurve
    PendingRedraw<BandDragEdit> drag;     // tmMouseEqCurve
};

}  // namespace qv8

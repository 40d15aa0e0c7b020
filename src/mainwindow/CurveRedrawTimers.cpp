/*
 * Makes a timer fire once per arming: the tick disarms it before the work, so a redraw may arm it
 * again.
 */
#include "mainwindow/CurveRedrawTimers.h"

#include "qv8/platform/StdTimer.h"

namespace qv8::RedrawTimer {

void Attach(TTimer& timer, std::function<void()> tick) {
    timer.SetOnTimer([&timer, tick = std::move(tick)](QObject*) {
        timer.SetEnabled(false);
        tick();
    });
}

void Arm(TTimer& timer) { timer.SetEnabled(true); }

bool Armed(const TTimer& timer) { return timer.Enabled(); }

}  // namespace qv8::RedrawTimer

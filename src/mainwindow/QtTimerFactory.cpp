/*
 * Drives a callback from a QTimer: setters that change something, and Start, all end in Restart,
 * the one place that starts or stops it.
 */
#include "mainwindow/QtTimerFactory.h"

#include <utility>

namespace qv8 {

QtTimer::QtTimer(std::chrono::milliseconds interval, std::function<void()> onTick) : FInterval(interval) {
    // Precise: the classic timers tick at their interval, not 5 % late.
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, std::move(onTick));
}

void QtTimer::Start() {
    FEnabled = true;
    Restart();
}

void QtTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Restart();
}

void QtTimer::SetInterval(std::chrono::milliseconds interval) {
    if (interval == FInterval) return;
    FInterval = interval;
    Restart();
}

// QTimer fires an interval of 0 on each pass of the event loop, so it stays stopped; FEnabled
// remains true, and a later SetInterval(50) starts it.
void QtTimer::Restart() {
    FTimer.stop();
    if (FEnabled && FInterval.count() > 0) FTimer.start(FInterval);
}

std::unique_ptr<Timer> QtTimerFactory::CreateTimer(std::chrono::milliseconds interval, std::function<void()> onTick) {
    return std::make_unique<QtTimer>(interval, std::move(onTick));
}

}  // namespace qv8

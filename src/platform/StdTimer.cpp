/*
 * Wraps a QTimer and starts it from one place, UpdateTimer, which wants the component enabled, an
 * interval above 0 and a handler.
 */
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/StdTimer.h"

namespace qv8 {

TTimer::TTimer(QObject* owner) : QObject(owner), FTimer(new QTimer(this)) {
    FTimer->setTimerType(Qt::PreciseTimer);
    connect(FTimer, &QTimer::timeout, this, Guarded(this, [this] {
        if (FOnTimer) FOnTimer(this);
    }));
}

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(int value) {
    FInterval = value < 0 ? 0 : value;
    // UpdateTimer leaves a running timer alone, so without this stop the old period would stay in
    // force.
    FTimer->stop();
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value) {
    FOnTimer = std::move(value);
    // A timer without a handler does not tick; giving it one starts it.
    if (!FTimer->isActive()) UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FEnabled && FInterval > 0 && FOnTimer) {
        if (!FTimer->isActive()) FTimer->start(FInterval);
    } else {
        FTimer->stop();
    }
}

}  // namespace qv8

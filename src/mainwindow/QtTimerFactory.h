#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include "links/GuiThread.h"

namespace qv8 {

// A GUI-thread timer over QTimer with the classic timer's rules: Start runs
// a full interval from now; enabling a timer that runs already leaves it
// running from where it was; setting another interval on a running timer
// restarts it (the same interval changes nothing); an interval of 0 never
// ticks. Make and use it on the GUI
// thread.
class QtTimer : public Timer {
public:
    QtTimer(std::chrono::milliseconds interval, std::function<void()> onTick);

    void Start() override;
    void Stop() override { SetEnabled(false); }
    bool IsActive() const override { return FEnabled; }
    void SetInterval(std::chrono::milliseconds interval) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    std::chrono::milliseconds Interval() const { return FInterval; }
    // Until the next tick; -1 ms when the timer does not run.
    std::chrono::milliseconds RemainingTime() const { return std::chrono::milliseconds(FTimer.remainingTime()); }

private:
    void Restart();

    QTimer FTimer;
    std::chrono::milliseconds FInterval;
    bool FEnabled = false;
};

// Makes QtTimer objects for the links.
class QtTimerFactory : public TimerFactory {
public:
    std::unique_ptr<Timer> CreateTimer(std::chrono::milliseconds interval, std::function<void()> onTick) override;
};

}  // namespace qv8

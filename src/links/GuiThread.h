#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace qv8 {

// The GUI thread as the device side sees it. Worker threads hand frames and
// HID reports over synchronously, errors and trace lines asynchronously. The
// main window implements it on Qt's event loop; tests use a loop of their own.
class GuiThread {
public:
    virtual ~GuiThread() = default;

    // Runs fn on the GUI thread and waits until it has run: true. When stop is
    // requested first, gives up at once and fn never runs: false. Closing a
    // transport requests stop before it joins its worker, so a delivery in
    // flight can never deadlock the close. Called on the GUI thread itself,
    // fn runs at once.
    virtual bool InvokeSync(std::function<void()> fn, std::stop_token stop) = 0;
    // Queues fn to run on the GUI thread later.
    virtual void Post(std::function<void()> fn) = 0;
};

// A GUI-thread timer (the keep-alive and similar ticks). The callback runs
// on the GUI thread.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Start() = 0;            // (re)starts a full interval from now
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual void SetInterval(std::chrono::milliseconds interval) = 0;
};

class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> CreateTimer(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
};

}  // namespace qv8

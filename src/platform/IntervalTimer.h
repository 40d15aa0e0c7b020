#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace qv8 {

// A repeating timer that the libraries create through the timer source in
// force (hint delays, auto-repeat), so that tests drive it by advancing a
// manual clock rather than waiting. Starting a running timer starts its
// period anew.
class TIntervalTimer {
public:
    virtual ~TIntervalTimer() = default;
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int Interval() const = 0;
    void SetOnTimeout(std::function<void()> value) { FOnTimeout = std::move(value); }

protected:
    void Fire() {
        if (FOnTimeout) FOnTimeout();
    }

private:
    std::function<void()> FOnTimeout;
};

class TTimerSource {
public:
    virtual ~TTimerSource() = default;
    // A Qt timer on the calling thread's event loop.
    virtual std::unique_ptr<TIntervalTimer> CreateTimer();
};

TTimerSource& TimerSource();
inline std::unique_ptr<TIntervalTimer> CreateIntervalTimer() { return TimerSource().CreateTimer(); }

class TTimerSourceOverride {
public:
    explicit TTimerSourceOverride(TTimerSource& source);
    ~TTimerSourceOverride();
    TTimerSourceOverride(const TTimerSourceOverride&) = delete;
    TTimerSourceOverride& operator=(const TTimerSourceOverride&) = delete;

private:
    TTimerSource* FPrevious;
};

// Timers that run on a clock the test moves: Advance fires every timer that
// falls due, in order of its due time, as often as it falls due. A timer
// may be stopped, restarted or destroyed from any timeout.
class TManualTimerSource : public TTimerSource {
public:
    TManualTimerSource();
    ~TManualTimerSource() override;
    std::unique_ptr<TIntervalTimer> CreateTimer() override;
    void Advance(long long milliseconds);
    long long Now() const { return FNow; }
    int ActiveCount() const;

private:
    class TManualTimer;
    std::vector<TManualTimer*> FTimers;
    long long FNow = 0;
    // Shared with the timers, which may outlive the source: they stop
    // registering once it is gone.
    std::shared_ptr<TManualTimerSource*> FSelf;
};

}  // namespace qv8

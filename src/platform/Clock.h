#pragma once

#include "qv8/platform/DateTime.h"

namespace qv8 {

// The two clocks of the libraries:
// - a monotonic clock in milliseconds from an arbitrary start, which never
//   steps back when the wall clock is set, for measuring intervals (repaint
//   throttling);
// - Now(), the local wall-clock time as a date-time value, for what the user
//   sees (time stamps, time axes).
// Tests put another clock in force with TClockOverride.
class TClock {
public:
    virtual ~TClock() = default;
    virtual double MonotonicMilliseconds() const;
    virtual TDateTime Now() const;
};

// The clock in force.
const TClock& Clock();

inline double MonotonicMilliseconds() { return Clock().MonotonicMilliseconds(); }
inline TDateTime Now() { return Clock().Now(); }

// Puts a clock in force for its lifetime, then restores the previous one.
class TClockOverride {
public:
    explicit TClockOverride(const TClock& clock);
    ~TClockOverride();
    TClockOverride(const TClockOverride&) = delete;
    TClockOverride& operator=(const TClockOverride&) = delete;

private:
    const TClock* FPrevious;
};

// A clock that stands still until a test moves it.
class TManualClock : public TClock {
public:
    double MonotonicMilliseconds() const override { return FMilliseconds; }
    TDateTime Now() const override { return FNow; }
    void SetMilliseconds(double value) { FMilliseconds = value; }
    void Advance(double milliseconds) {
        FMilliseconds += milliseconds;
        FNow += milliseconds / 86400000.0;
    }
    void SetNow(TDateTime value) { FNow = value; }

private:
    double FMilliseconds = 0;
    TDateTime FNow = 0;
};

}  // namespace qv8

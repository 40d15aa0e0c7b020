#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "qv8/widgets/panels/PbCommon.h"

namespace qv8 {

// A control that takes part in the shared blinking.
class IBlinkingControl {
public:
    virtual ~IBlinkingControl() = default;
    // Asked on every tick; only a control that answers true is told the state.
    virtual bool IsBlinking() const = 0;
    virtual void BlinkStateChanged(TBlinkState listState) = 0;
};

// The clock of the shared blinking. The program runs it on a platform timer;
// tests put in one they fire by hand.
class TBlinkTimer {
public:
    virtual ~TBlinkTimer() = default;
    // Takes effect from the period that starts now.
    virtual void SetInterval(int milliseconds) = 0;
};

using TBlinkTimerFactory = std::function<std::unique_ptr<TBlinkTimer>(std::function<void()> onTick)>;

// One timer for every blinking control, so that they all blink in step. The
// timer runs for the list's whole life, also while nothing blinks.
class TPbBlinkingControlsList {
public:
    static constexpr std::uint16_t kDefaultInterval = 500;

    explicit TPbBlinkingControlsList(const TBlinkTimerFactory& makeTimer);
    TPbBlinkingControlsList(const TPbBlinkingControlsList&) = delete;
    TPbBlinkingControlsList& operator=(const TPbBlinkingControlsList&) = delete;

    void Add(IBlinkingControl* control);
    void Remove(IBlinkingControl* control);
    int GetCount() const { return static_cast<int>(FControls.size()); }

    TBlinkState State() const { return FState; }
    std::uint16_t IntervalOn() const { return FIntervalOn; }
    void SetIntervalOn(std::uint16_t milliseconds) { FIntervalOn = milliseconds; }
    std::uint16_t IntervalOff() const { return FIntervalOff; }
    void SetIntervalOff(std::uint16_t milliseconds) { FIntervalOff = milliseconds; }

    // The timer's tick: the state toggles, the timer is set to the next
    // phase's interval, and every blinking control, in list order, is told
    // the new state.
    void Tick();

private:
    TBlinkState FState = TBlinkState::bsOff;
    std::vector<IBlinkingControl*> FControls;  // not owned
    std::uint16_t FIntervalOff = kDefaultInterval;
    std::uint16_t FIntervalOn = kDefaultInterval;
    std::unique_ptr<TBlinkTimer> FTimer;
};

// The list all blinking controls share: none until the first control is
// added, freed when the last one is removed.
TPbBlinkingControlsList* BlinkingControlsList();
TPbBlinkingControlsList& AddBlinkingControl(IBlinkingControl* control);
void RemoveBlinkingControl(IBlinkingControl* control);

// The timer the next shared list is created with; an empty factory restores
// the platform timer.
void SetBlinkTimerFactory(TBlinkTimerFactory factory);

}  // namespace qv8

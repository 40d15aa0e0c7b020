/*
 * Keeps one process-wide list of blinking controls and one timer that flips their common state.
 * The first AddBlinkingControl creates the list with a timer from the current factory, or a QTimer
 * when the factory is empty, and removing the last control frees both. Each timer tick calls Tick,
 * which flips the state and passes it to the controls that say they are blinking.
 */
#include "qv8/platform/EventGuard.h"
#include "qv8/widgets/panels/PbBlink.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace qv8 {
namespace {

class TPlatformBlinkTimer : public TBlinkTimer {
public:
    explicit TPlatformBlinkTimer(std::function<void()> onTick) {
        // The connection belongs to FTimer, so it ends with this object and cannot call back into
        // a list that has freed its timer.
        QObject::connect(&FTimer, &QTimer::timeout, Guarded(nullptr, std::move(onTick)));
    }
    // Starts the timer the first time, restarts it with the new period after.
    void SetInterval(int milliseconds) override { FTimer.start(milliseconds); }

private:
    QTimer FTimer;
};

TBlinkTimerFactory& TimerFactory() {
    static TBlinkTimerFactory factory;
    return factory;
}

std::unique_ptr<TPbBlinkingControlsList>& SharedList() {
    static std::unique_ptr<TPbBlinkingControlsList> list;
    return list;
}

}  // namespace

TPbBlinkingControlsList::TPbBlinkingControlsList(const TBlinkTimerFactory& makeTimer) {
    std::function<void()> onTick = [this] { Tick(); };
    if (makeTimer)
        FTimer = makeTimer(std::move(onTick));
    else
        FTimer = std::make_unique<TPlatformBlinkTimer>(std::move(onTick));
    // The state starts as bsOff, so the first period is the off interval.
    FTimer->SetInterval(FIntervalOff);
}

void TPbBlinkingControlsList::Add(IBlinkingControl* control) {
    if (control != nullptr) FControls.push_back(control);
}

// Add does not look for duplicates, so a control added twice is in the list twice; this takes out
// all its entries at once.
void TPbBlinkingControlsList::Remove(IBlinkingControl* control) { std::erase(FControls, control); }

void TPbBlinkingControlsList::Tick() {
    if (FState == TBlinkState::bsOn) {
        FState = TBlinkState::bsOff;
        FTimer->SetInterval(FIntervalOn);
    } else {
        FState = TBlinkState::bsOn;
        FTimer->SetInterval(FIntervalOff);
    }
    // Indexed: a control may leave the list while it is being told.
    for (std::size_t i = 0; i < FControls.size(); ++i) {
        IBlinkingControl* control = FControls[i];
        if (control->IsBlinking()) control->BlinkStateChanged(FState);
    }
}

TPbBlinkingControlsList* BlinkingControlsList() { return SharedList().get(); }

TPbBlinkingControlsList& AddBlinkingControl(IBlinkingControl* control) {
    std::unique_ptr<TPbBlinkingControlsList>& list = SharedList();
    // The factory is read only here, so a new one does not touch a list that already exists.
    if (!list) list = std::make_unique<TPbBlinkingControlsList>(TimerFactory());
    list->Add(control);
    return *list;
}

void RemoveBlinkingControl(IBlinkingControl* control) {
    std::unique_ptr<TPbBlinkingControlsList>& list = SharedList();
    if (!list) return;
    list->Remove(control);
    if (list->GetCount() == 0) list.reset();
}

void SetBlinkTimerFactory(TBlinkTimerFactory factory) { TimerFactory() = std::move(factory); }

}  // namespace qv8

/*
 * Supplies repeating timers from a replaceable source: one kind runs on Qt's event loop, the other
 * on a clock moved by hand. Manual timers enter their source's list when created and leave it when
 * destroyed, and Advance picks the due ones from that list. Source and timers share a pointer cell
 * that the source nulls on destruction, so a timer that outlives it reaches nothing freed.
 */
#include "qv8/platform/EventGuard.h"
#include "qv8/platform/IntervalTimer.h"

#include <QTimer>

#include <algorithm>

namespace qv8 {
namespace {

TTimerSource* gSource = nullptr;

class TQtIntervalTimer : public TIntervalTimer {
public:
    TQtIntervalTimer() { QObject::connect(&FTimer, &QTimer::timeout, Guarded(nullptr, [this] { Fire(); })); }
    void Start(int milliseconds) override { FTimer.start(milliseconds); }
    void Stop() override { FTimer.stop(); }
    bool IsActive() const override { return FTimer.isActive(); }
    int Interval() const override { return FTimer.interval(); }

private:
    QTimer FTimer;
};

}  // namespace

std::unique_ptr<TIntervalTimer> TTimerSource::CreateTimer() { return std::make_unique<TQtIntervalTimer>(); }

TTimerSource& TimerSource() {
    static TTimerSource desktop;
    return gSource ? *gSource : desktop;
}

TTimerSourceOverride::TTimerSourceOverride(TTimerSource& source) : FPrevious(gSource) { gSource = &source; }

// Nested overrides must end in reverse order of creation, since each one puts back what it found.
TTimerSourceOverride::~TTimerSourceOverride() { gSource = FPrevious; }

// ---- Manual timers ----

class TManualTimerSource::TManualTimer : public TIntervalTimer {
public:
    explicit TManualTimer(std::shared_ptr<TManualTimerSource*> source) : FSource(std::move(source)) {
        if (*FSource) (*FSource)->FTimers.push_back(this);
    }
    ~TManualTimer() override {
        if (!*FSource) return;
        auto& timers = (*FSource)->FTimers;
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    }
    void Start(int milliseconds) override {
        FInterval = std::max(0, milliseconds);
        FActive = true;
        FDue = (*FSource ? (*FSource)->FNow : 0) + FInterval;
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }
    int Interval() const override { return FInterval; }

    long long Due() const { return FDue; }
    void Tick() {
        // The due time moves on before the timeout runs, so a Start or Stop made there has the
        // last word; Fire comes last because it may destroy this timer. The step is at least 1, or
        // an interval of 0 would keep Advance looping at one instant.
        FDue += std::max(1, FInterval);
        Fire();
    }

private:
    std::shared_ptr<TManualTimerSource*> FSource;
    int FInterval = 0;
    bool FActive = false;
    long long FDue = 0;
};

TManualTimerSource::TManualTimerSource() : FSelf(std::make_shared<TManualTimerSource*>(this)) {}

TManualTimerSource::~TManualTimerSource() { *FSelf = nullptr; }

std::unique_ptr<TIntervalTimer> TManualTimerSource::CreateTimer() { return std::make_unique<TManualTimer>(FSelf); }

void TManualTimerSource::Advance(long long milliseconds) {
    const long long until = FNow + std::max(0LL, milliseconds);
    for (;;) {
        // Searched afresh each round, as a timeout may change the list. A timer of 30 started at 0
        // fires at 30, 60 and 90 during Advance(100) and stays due at 120.
        TManualTimer* next = nullptr;
        for (TManualTimer* timer : FTimers)
            if (timer->IsActive() && timer->Due() <= until && (next == nullptr || timer->Due() < next->Due()))
                next = timer;
        if (next == nullptr) break;
        FNow = std::max(FNow, next->Due());
        next->Tick();  // may destroy next or any other timer
    }
    FNow = until;
}

int TManualTimerSource::ActiveCount() const {
    return static_cast<int>(std::count_if(FTimers.begin(), FTimers.end(), [](const TManualTimer* timer) {
        return timer->IsActive();
    }));
}

}  // namespace qv8

/*
 * Clock() returns the override in gClock when one is set and otherwise a shared clock built on
 * first use; each TClockOverride keeps the pointer it replaced, so nested overrides must end in
 * reverse order of their creation.
 */
#include "qv8/platform/Clock.h"

#include <QDateTime>

#include <chrono>

namespace qv8 {
namespace {

const TClock& SystemClock() {
    static const TClock clock;
    return clock;
}

const TClock* gClock = nullptr;

}  // namespace

double TClock::MonotonicMilliseconds() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(sinceStart).count();
}

TDateTime TClock::Now() const {
    const QDateTime now = QDateTime::currentDateTime();
    return EncodeDateTime(now.date(), now.time());
}

const TClock& Clock() { return gClock ? *gClock : SystemClock(); }

TClockOverride::TClockOverride(const TClock& clock) : FPrevious(gClock) { gClock = &clock; }

TClockOverride::~TClockOverride() { gClock = FPrevious; }

}  // namespace qv8

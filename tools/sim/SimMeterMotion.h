#pragma once

#include <chrono>

#include "sim/SimResponder.h"

namespace qv8::sim {

// Meter levels that move, for a person trying the editor by hand: each of
// the eight channels sweeps slowly between about -40 dB and -3 dB, each at
// its own pace, so every meter on the editor's pages rises and falls.
MeterLevels MovingMeterLevels(std::chrono::milliseconds elapsed);

// The level word the device reports for a level in dB (0 dB full scale).
std::uint32_t MeterLevelForDb(double db);

}  // namespace qv8::sim

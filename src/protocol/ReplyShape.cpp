/*
 * Decides from its length alone whether a reply's payload may be used. A table built at compile
 * time holds a least and a most length for each of the 256 possible code bytes, while the two
 * slot-page codes bypass it and are measured against the page that their first byte names. The
 * check keeps no state, so calls may come in any order.
 */
#include "ReplyShape.h"

#include <array>
#include <cstddef>
#include <limits>

#include "Commands.h"
#include "ImageLayout.h"

namespace qv8 {

namespace {

// Payload length limits per reply code; a page reply's exact length depends
// on its page byte and is checked apart.
constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();

struct LengthLimits {
    std::size_t least = 0;
    std::size_t most = kAnyLength;
};

constexpr std::size_t kMeterReplySize = 28;   // 8 levels of 3 bytes, 3 unused bytes, the lamp flags
constexpr std::size_t kSlotNameReplySize = 1 + kNameLength;
constexpr std::size_t kLockStatusLeast = 6;
constexpr std::size_t kModuleAddressSize = 4;

constexpr LengthLimits Exactly(std::size_t n) { return {n, n}; }

constexpr std::array<LengthLimits, 256> MakeLimits() {
    // A default entry runs from 0 to the largest size, so a code not set below accepts any length,
    // an empty payload included.
    std::array<LengthLimits, 256> limits{};
    limits[Code::AfterFlags] = Exactly(1);
    limits[Code::ReadEeprom] = Exactly(kSystemBlockSize);
    limits[Code::PresetFlags] = Exactly(kPresetFlagCount);
    limits[Code::Download] = Exactly(1);
    limits[Code::SlotName] = Exactly(kSlotNameReplySize);
    limits[Code::LockStatus] = {kLockStatusLeast, kAnyLength};
    limits[Code::PassSubmit] = Exactly(2);
    limits[Code::Meters] = Exactly(kMeterReplySize);
    limits[Code::Lamps] = Exactly(1);
    limits[Code::MicMute] = Exactly(1);
    limits[Code::NetworkModule] = Exactly(kModuleAddressSize);
    return limits;
}

constexpr std::array<LengthLimits, 256> kLimits = MakeLimits();

bool IsWellFormedPage(std::span<const std::uint8_t> payload) {
    // The order of the tests matters: the page byte can be read only from a non-empty payload, and
    // PageDataSize is asked only about pages up to kLastPage.
    return !payload.empty() && payload[0] <= kLastPage && payload.size() == 1 + PageDataSize(payload[0]);
}

}  // namespace

bool IsWellFormedReply(std::uint8_t code, std::span<const std::uint8_t> payload) {
    if (code == Code::SelectSlot || code == Code::ReadSlotPage) return IsWellFormedPage(payload);
    const LengthLimits& limits = kLimits[code];
    return payload.size() >= limits.least && payload.size() <= limits.most;
}

}  // namespace qv8

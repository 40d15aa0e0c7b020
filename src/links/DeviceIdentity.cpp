/*
 * Judges the device's identification and lock replies, and prepares and times a password check.
 * The identity verdict selects both the error text key and the address the release goes to. The
 * password wait combines a stored result with a tick count, which Submit must reset before each
 * new attempt.
 */
#include "DeviceIdentity.h"

#include <algorithm>
#include <string>

#include "ReplyPayload.h"
#include "qv8/platform/sys/AnsiCodePage.h"

namespace qv8 {

namespace {

constexpr std::size_t kLockFlagByte = 5;

bool StartsWith(std::span<const std::uint8_t> payload, std::string_view text) {
    // The size test comes first so that a short payload is never read past its end.
    return payload.size() >= text.size() && std::equal(text.begin(), text.end(), payload.begin(), [](char c, std::uint8_t b) {
               return static_cast<std::uint8_t>(c) == b;
           });
}

}  // namespace

IdentityCheck CheckIdentity(std::span<const std::uint8_t> payload) {
    // The accepted identity begins with the model, so the model is tested first: "QV-8 V011" gives
    // WrongVersion, "QV-9" WrongType. Bytes after the matched text are ignored.
    if (!StartsWith(payload, kAcceptedModel)) return IdentityCheck::WrongType;
    if (!StartsWith(payload, kAcceptedIdentity)) return IdentityCheck::WrongVersion;
    return IdentityCheck::Accepted;
}

std::string_view IdentityErrorKey(IdentityCheck check) {
    switch (check) {
        case IdentityCheck::WrongType:
            return "SID_INFO_ERROR_UNIT";
        case IdentityCheck::WrongVersion:
            return "SID_INFO_ERROR_VERSION";
        case IdentityCheck::Accepted:
            break;
    }
    return {};
}

std::uint8_t ReleaseAddress(IdentityCheck check, std::uint8_t deviceId) {
    return check == IdentityCheck::WrongVersion ? kAllDevicesAddress : deviceId;
}

bool IsDeviceLocked(std::span<const std::uint8_t> payload) { return ReplyPayload(payload).Byte(kLockFlagByte) != 0; }

Password PasswordBytes(std::string_view utf8) {
    const std::string ansi = ToAnsi(utf8);
    Password password{};
    std::copy_n(ansi.begin(), std::min(ansi.size(), password.size()), password.begin());
    return password;
}

UnlockVerdictWait::Step UnlockVerdictWait::Tick() {
    ++FTicks;
    switch (FResult) {
        case kRefused:
            return Step::PasswordError;
        case kAccepted:
            return Step::Accepted;
        case kPending:
            // A verdict wins even on a late tick; only a pending result times out, at tick 31.
            return FTicks > kTickLimit ? Step::TimedOut : Step::KeepWaiting;
        default:
            return Step::Stay;
    }
}

}  // namespace qv8

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/Commands.h"

namespace qv8 {

// The identification reply (82): the model name and firmware version the
// editor accepts, as text of one character per payload byte.
inline constexpr std::string_view kAcceptedModel = "QV-8";
inline constexpr std::string_view kAcceptedIdentity = "QV-8 V010";

enum class IdentityCheck { Accepted, WrongType, WrongVersion };

IdentityCheck CheckIdentity(std::span<const std::uint8_t> payload);
// The information window's text key of a refused identity ("" when accepted).
std::string_view IdentityErrorKey(IdentityCheck check);
// Where the release command 17 goes when the identity is refused: the device
// for a wrong model, every device (255) for a wrong version.
std::uint8_t ReleaseAddress(IdentityCheck check, std::uint8_t deviceId);

// Reply 44: byte 5 is the device lock. A short reply counts as unlocked.
bool IsDeviceLocked(std::span<const std::uint8_t> payload);

// The four password bytes of the lock and unlock commands: the text in the
// device's code page, its first four bytes, missing bytes filled with zero
// (the same way for locking and unlocking, so a short password set by one
// is the password the other submits).
Password PasswordBytes(std::string_view utf8);

// The unlock window's wait for the device's verdict on a submitted password:
// polled every 100 ms; the verdict arrives through reply 45.
class UnlockVerdictWait {
public:
    static constexpr std::uint8_t kRefused = 0;
    static constexpr std::uint8_t kAccepted = 1;
    static constexpr std::uint8_t kPending = 255;
    static constexpr int kTickLimit = 30;  // "Check Time Out!" on the 31st tick

    enum class Step {
        PasswordError,  // "Password Error!!"; the field is reset for another try
        Accepted,       // ask for the parameters and close
        TimedOut,       // "Check Time Out!", then as Cancel
        KeepWaiting,    // poll again
        Stay,           // a verdict the window does not know: nothing more happens
    };

    // OK sent the password.
    void Submit() {
        FTicks = 0;
        FResult = kPending;
    }
    // Reply 45 with payload byte 0 = 0: byte 1 is the verdict.
    void SetResult(std::uint8_t result) { FResult = result; }
    std::uint8_t Result() const { return FResult; }
    Step Tick();

private:
    int FTicks = 0;
    std::uint8_t FResult = kPending;
};

}  // namespace qv8

#pragma once

#include <stdexcept>
#include <string>

#include "links/hid/HidTypes.h"

namespace qv8 {

// Misuse of the HID layer and devices that cannot be opened or identified.
class EControllerError : public std::runtime_error {
public:
    explicit EControllerError(const std::string& message, int error = 0)
        : std::runtime_error(message), FError(error) {}
    // The errno behind it, when a system call failed.
    int Error() const { return FError; }

private:
    int FError;
};

// A HID status error raised through HidError.
class EHidClientError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "HID Error: ..." for a warning or error of the HID facility, else empty.
std::string HidErrorString(HidStatus status);
// Raises EHidClientError when HidErrorString names the status; returns it.
HidStatus HidError(HidStatus status);
// HidError for everything but success.
HidStatus HidCheck(HidStatus status);

}  // namespace qv8

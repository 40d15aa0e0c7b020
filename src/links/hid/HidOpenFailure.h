#pragma once

#include <cstdint>
#include <string>

namespace qv8 {

// A device that was found but could not be opened.
struct HidOpenFailure {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    int error = 0;  // errno of the open
};

// The message the user sees for it, e.g. "The QV-8 was found at /dev/hidraw3
// but cannot be opened: Permission denied. Install the udev rule with
// scripts/install-udev-rule.sh."
std::string DescribeOpenFailure(const HidOpenFailure& failure);

}  // namespace qv8

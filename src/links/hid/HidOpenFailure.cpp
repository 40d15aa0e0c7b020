/*
 * Builds the user's sentence for a failed open: the device's name, or its ids when it isn't the
 * QV-8, then the path and the errno's text.
 */
#include "links/hid/HidOpenFailure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "links/hid/Qv8HidDevice.h"

namespace qv8 {

std::string DescribeOpenFailure(const HidOpenFailure& failure) {
    std::string what;
    if (failure.vendorId == kQv8VendorId && failure.productId == kQv8ProductId) {
        what = "The QV-8";
    } else {
        char ids[48];
        std::snprintf(ids, sizeof ids, "The HID device %04x:%04x", failure.vendorId, failure.productId);
        what = ids;
    }
    std::string text = what + " was found at " + failure.path + " but cannot be opened: " + std::strerror(failure.error) + ".";
    // Only the two permission errors get the hint; ENOENT, for one, ends after its text.
    if (failure.error == EACCES || failure.error == EPERM)
        text += " Install the udev rule with scripts/install-udev-rule.sh.";
    return text;
}

}  // namespace qv8

// udev's HID_ID text: either three hexadecimal parts give the ids and the
// bus name, or nothing changes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "links/hid/HidId.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv8::HidAttributes attributes;
    attributes.VersionNumber = 7;
    std::string bus = "unset";
    const bool parsed = qv8::ParseHidId(text, attributes, bus);
    if (attributes.VersionNumber != 7) std::abort();
    if (!parsed && (bus != "unset" || attributes.VendorID != 0 || attributes.ProductID != 0)) std::abort();
    if (parsed && bus != "usb" && bus != "bluetooth" && bus != "virtual" && bus != "i2c" && bus != "other") std::abort();
    return 0;
}

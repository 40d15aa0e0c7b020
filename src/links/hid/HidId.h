#pragma once

#include <string>
#include <string_view>

#include "links/hid/HidTypes.h"

namespace qv8 {

// udev's HID_ID property, "bus:vendor:product" in hexadecimal as the kernel
// writes it ("0003:00000168:00000821"): the vendor and product ids (their
// low 16 bits) into attributes and the bus's name ("usb", "bluetooth",
// "virtual", "i2c", else "other") into busType. Each part is 1 to 8
// hexadecimal digits and nothing may follow; any other text changes nothing
// and gives false.
bool ParseHidId(std::string_view hidId, HidAttributes& attributes, std::string& busType);

}  // namespace qv8

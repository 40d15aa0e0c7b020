/*
 * Parses the three colon-separated hexadecimal numbers of a HID id. ParseHidId cuts the text at
 * its colons, HexPart converts each piece and BusName maps the first number to a name. The results
 * are stored only once all three pieces have parsed.
 */
#include "links/hid/HidId.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qv8 {
namespace {

constexpr std::size_t kMaxHexDigits = 8;

std::optional<std::uint32_t> HexPart(std::string_view text) {
    // Eight digits at four bits each fill the 32-bit value, so the shift below drops nothing.
    if (text.empty() || text.size() > kMaxHexDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

const char* BusName(std::uint32_t bus) {
    switch (bus) {
    case 0x03: return "usb";
    case 0x05: return "bluetooth";
    case 0x06: return "virtual";
    case 0x18: return "i2c";
    default: return "other";
    }
}

}  // namespace

bool ParseHidId(std::string_view hidId, HidAttributes& attributes, std::string& busType) {
    std::array<std::uint32_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t colon = hidId.find(':');
        const bool last = i + 1 == parts.size();
        // The first two parts need a colon after them and the third must have none, so "3:168" and
        // "3:168:821:1" both fail.
        if (last != (colon == std::string_view::npos)) return false;
        const auto part = HexPart(hidId.substr(0, colon));
        if (!part) return false;
        parts[i] = *part;
        hidId = last ? std::string_view{} : hidId.substr(colon + 1);
    }
    attributes.VendorID = static_cast<std::uint16_t>(parts[1]);
    attributes.ProductID = static_cast<std::uint16_t>(parts[2]);
    busType = BusName(parts[0]);
    return true;
}

}  // namespace qv8

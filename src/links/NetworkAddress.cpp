/*
 * Converts a device address between its packed form, four octets and dotted text, reads address
 * fields, and carries out OK in an address window. The per-field check and the final conversion
 * share one digit parser, so they agree on what counts as a number. Applying a window converts all
 * four fields before it stores or sends, so a bad field changes nothing.
 */
#include "NetworkAddress.h"

#include <algorithm>
#include <cstdio>

#include "protocol/Commands.h"

namespace qv8 {

namespace {

constexpr unsigned kOctetMaximum = 255;

}  // namespace

Octets AddressOctets(LanAddress address) {
    // Each cast keeps the low 8 bits: 0xC0A80001 gives 192, 168, 0, 1.
    return {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
            static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
}

LanAddress PackAddress(const Octets& octets) {
    // Widened before the shift, since an octet promoted to int would overflow at 192 << 24.
    return (LanAddress{octets[0]} << 24) | (LanAddress{octets[1]} << 16) | (LanAddress{octets[2]} << 8) |
           LanAddress{octets[3]};
}

std::string AddressText(LanAddress address) {
    const Octets o = AddressOctets(address);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", o[0], o[1], o[2], o[3]);
    return text;
}

namespace {

// The field's number, where anything above 255 reads as 256; no value when
// the text is empty or holds anything but digits.
std::optional<unsigned> FieldValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capping at each digit keeps the product small, so no run of digits overflows: "300" goes
        // 3, 30, 256.
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), kOctetMaximum + 1);
    }
    return value;
}

}  // namespace

std::optional<std::uint8_t> OctetOfField(std::string_view text) {
    const auto value = FieldValue(text);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(std::min(*value, kOctetMaximum));
}

std::string ConversionMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

FieldCheck CheckAddressField(std::string_view text) {
    const auto value = FieldValue(text);
    if (!value) return {std::nullopt, ConversionMessage(text)};
    if (*value > kOctetMaximum) return {std::to_string(kOctetMaximum), std::nullopt};
    // In range, the text stays as typed, so "007" is not rewritten.
    return {};
}

bool SendChangeIp(LanAddress address, NetworkAddressHost& host, CommandSink& sink) {
    // The result tells only whether a command went out; ApplyAddressWindow ignores it and
    // re-points the socket either way.
    if (address == host.GetLanAddress()) return false;
    host.SetLanAddress(address);
    const Octets o = AddressOctets(address);
    sink.SendCommand(CM_MCS_CMD(kNetworkModuleAddress, Code::SetNetworkAddress, o[0], o[1], o[2], o[3]), kNoMerge,
                     kFramed);
    return true;
}

bool ApplyAddressWindow(AddressWindow window, const std::array<std::string, 4>& fields, NetworkAddressHost& host,
                        CommandSink& sink) {
    Octets octets{};
    // Converted from the fourth field to the first, so the error shown is
    // that of the last bad field.
    for (std::size_t i = fields.size(); i-- > 0;) {
        const auto octet = OctetOfField(fields[i]);
        if (!octet) {
            host.ShowConversionError(ConversionMessage(fields[i]));
            return false;
        }
        octets[i] = *octet;
    }
    const LanAddress address = PackAddress(octets);
    // SendChangeIp stores a changed address itself.
    if (window == AddressWindow::ChangeDeviceAddress) {
        SendChangeIp(address, host, sink);
    } else {
        host.SetLanAddress(address);
    }
    host.RepointClientSocket(AddressText(address));
    host.SetLanAuto(0);
    return true;
}

}  // namespace qv8

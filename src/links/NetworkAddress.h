#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/CommandSink.h"

namespace qv8 {

// The device's IPv4 address as the editor keeps it: first octet in bits 24
// to 31. 0 means no address is set, and the search does not try the network.
using LanAddress = std::uint32_t;
using Octets = std::array<std::uint8_t, 4>;

Octets AddressOctets(LanAddress address);
LanAddress PackAddress(const Octets& octets);
// "%d.%d.%d.%d", first octet first.
std::string AddressText(LanAddress address);

// One address field (digits only, at most three typed). Empty or not a number:
// no value. A value above 255 is clamped to 255.
std::optional<std::uint8_t> OctetOfField(std::string_view text);
// The class library's message for a text that does not convert to a number.
std::string ConversionMessage(std::string_view text);

// Leaving a field or pressing Enter in it: the text to put back (and select)
// when the value is above 255, else nothing. Empty: the conversion message.
struct FieldCheck {
    std::optional<std::string> replacement;
    std::optional<std::string> error;
};
FieldCheck CheckAddressField(std::string_view text);

// What the two network address windows change in the main window.
class NetworkAddressHost {
public:
    virtual ~NetworkAddressHost() = default;
    virtual LanAddress GetLanAddress() const = 0;
    virtual void SetLanAddress(LanAddress address) = 0;
    virtual void SetLanAuto(int automatic) = 0;
    // Closes the TCP client socket, points it at ipv4 and opens it again.
    // Called after the change of the device's address was handed to the
    // link; when that link is the network link, the host closes the socket
    // only once the transport has written the frame.
    virtual void RepointClientSocket(const std::string& ipv4) = 0;
    virtual void ShowConversionError(const std::string& message) = 0;
};

enum class AddressWindow {
    ConnectAddress,       // sets the address the editor connects to
    ChangeDeviceAddress,  // also makes the device change its own address
};

// The change-address command: when the address differs from the one held,
// it is stored and 184 with its four octets goes to the network module (253),
// never merged. True when it was sent.
bool SendChangeIp(LanAddress address, NetworkAddressHost& host, CommandSink& sink);

// OK in a network address window, with the texts of the four fields. Any
// field that does not convert shows the conversion message and nothing is
// stored, sent or re-pointed (false: the window stays open). Octets above 255
// are clamped, as on leaving a field. The change of the device's address goes
// out on the link that is open now, before the socket is re-pointed at the
// new address, so that the device hears it over the connection it has.
bool ApplyAddressWindow(AddressWindow window, const std::array<std::string, 4>& fields, NetworkAddressHost& host,
                        CommandSink& sink);

}  // namespace qv8

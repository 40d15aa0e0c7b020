// The network address windows' typed text: each field's value and its check
// on leaving the field, and OK with four fields. A field's value is 0 to 255
// whatever is typed; a replacement is offered only for a number above 255,
// and it is "255". OK either shows the conversion message and changes
// nothing, or stores the address, re-points the socket at its text and, in
// the change window, sends 184 with its four octets to the network module.
//
// Input: the four fields' texts separated by '.' (missing fields empty).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "links/NetworkAddress.h"
#include "protocol/Commands.h"

namespace {

using namespace qv8;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckField(std::string_view text) {
    const auto octet = OctetOfField(text);
    const FieldCheck check = CheckAddressField(text);
    Check(!check.replacement || (octet && *octet == 255 && *check.replacement == "255"));
    Check(!(check.replacement && check.error));
    Check(!(octet && check.error));
}

class Recorder : public NetworkAddressHost, public CommandSink {
public:
    LanAddress GetLanAddress() const override { return address; }
    void SetLanAddress(LanAddress a) override { address = a; }
    void SetLanAuto(int) override {}
    void RepointClientSocket(const std::string& ipv4) override { socketText = ipv4; }
    void ShowConversionError(const std::string&) override { ++errors; }
    bool NoSend() const override { return false; }
    std::uint8_t DeviceId() const override { return kDeviceAddress; }
    void SendCommand(const LCmd& cmd, std::uint8_t, std::uint8_t) override {
        Check(cmd.Command() == Code::SetNetworkAddress && cmd.Address() == kNetworkModuleAddress);
        Check(cmd.Payload().size() == 4);
        ++sent;
    }
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) override {
        SendCommand(cmd, noMerge, framed);
    }

    LanAddress address = 0;
    std::string socketText;
    int errors = 0;
    int sent = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::array<std::string, 4> fields;
    for (std::size_t i = 0; i < fields.size() && !text.empty(); ++i) {
        const std::size_t dot = i + 1 < fields.size() ? text.find('.') : std::string_view::npos;
        fields[i] = std::string(text.substr(0, dot));
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    for (const std::string& field : fields) CheckField(field);
    for (const AddressWindow window : {AddressWindow::ConnectAddress, AddressWindow::ChangeDeviceAddress}) {
        Recorder host;
        const bool applied = ApplyAddressWindow(window, fields, host, host);
        Check(applied == (host.errors == 0));
        Check(applied ? host.socketText == AddressText(host.address) : host.socketText.empty() && host.sent == 0);
        Check(host.sent <= 1);
    }
    return 0;
}

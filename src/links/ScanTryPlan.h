#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "NetworkAddress.h"
#include "qv8/platform/sys/SerialPort.h"

namespace qv8 {

enum class TransportKind { None, Serial, Usb, Network };

// Texts of the scan window's label at the end of a search and after a failed link.
inline constexpr std::string_view kNoDeviceKey = "SID_NO_DEVICE";
inline constexpr std::string_view kLinkBrokenKey = "SID_LINK_BROKEN";

// One try of the device search.
struct ScanTry {
    static constexpr int kUsbOrNetworkLimitMs = 6000;
    static constexpr int kSerialLimitMs = 10000;

    TransportKind kind = TransportKind::None;
    int index = 0;  // from 1
    int total = 0;
    std::string portPath;  // serial: the device path the try opens, as listed when planned
    std::string portName;  // serial: the name the labels show

    int TimeLimitMs() const { return kind == TransportKind::Serial ? kSerialLimitMs : kUsbOrNetworkLimitMs; }
    // The try counter, "1/3".
    std::string Counter() const;
    // Key of the scan label's text: "SID_SCAN_USB", "SID_SCAN_NET" or "SID_SCAN".
    std::string_view LabelKey() const;
    // The scan label from the key's text: for a serial port the text, the port
    // name and " ......"; otherwise the text alone.
    std::string Label(std::string_view keyText) const;
};

// The name of a listed serial port as the labels and the caption show it:
// its path without the device folder ("ttyUSB0", "pts/3").
std::string SerialPortName(const SerialPortEntry& port);

// The order of the device search: the USB device when one is held, else the
// network when an address is set; then each listed serial port in the
// lister's order. A serial try keeps the path of its port: the list may
// change during a search (a try can last 10 s), and the try still opens the
// port it names.
class ScanTryPlan {
public:
    ScanTryPlan() = default;
    ScanTryPlan(bool usbHeld, LanAddress lanAddress, const std::vector<SerialPortEntry>& ports);

    int Total() const { return static_cast<int>(FTries.size()); }
    bool Empty() const { return FTries.empty(); }
    // Try index, from 1 to Total().
    const ScanTry& Try(int index) const { return FTries.at(static_cast<std::size_t>(index - 1)); }
    const std::vector<ScanTry>& Tries() const { return FTries; }

private:
    std::vector<ScanTry> FTries;
};

// Whether a serial try's port is still among the ports listed now; a port
// that went since the search was planned is passed over. Tries of other
// kinds are always there.
bool TryPortListed(const ScanTry& attempt, const std::vector<SerialPortEntry>& ports);

// The search as the scan window runs it: the current try, and the found flag
// that the reply dispatch sets on the identification reply and a failed try
// clears. The window's timers drive it.
class ScanSearch {
public:
    enum class Outcome {
        Found,      // the device answered: close the window
        NextTry,    // drop the transport, start Current()
        Exhausted,  // drop the transport; "No Device found.", buttons on
    };

    // Starts with the first try of plan. False when there is none: the window
    // shows "No Device found." at once and ends the search through its
    // connect timer.
    bool Start(ScanTryPlan plan);
    // The try under way (index 0 before Start).
    const ScanTry& Current() const;
    int TryIndex() const { return FTryIndex; }
    const ScanTryPlan& Plan() const { return FPlan; }

    void SetFound(bool found) { FFound = found; }
    bool Found() const { return FFound; }
    // A link failed: the search is not found.
    void LinkFailed() { FFound = false; }

    // The current try has ended (the window's connect timer).
    Outcome EndTry();

private:
    ScanTryPlan FPlan;
    int FTryIndex = 0;
    bool FFound = false;
};

}  // namespace qv8

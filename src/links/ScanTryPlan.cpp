/*
 * Lays out a device search as a numbered list of tries and steps through it. The plan is built
 * once from the transports at hand. ScanSearch then keeps a position in it, and EndTry moves that
 * on unless the found flag is set or the tries are used up.
 */
#include "ScanTryPlan.h"

#include <algorithm>

namespace qv8 {

namespace {

constexpr std::string_view kSerialLabelEnd = " ......";

// Lives as long as the program, so Current() can return a reference even when no try is under way.
const ScanTry kNoTry{};

}  // namespace

std::string ScanTry::Counter() const { return std::to_string(index) + "/" + std::to_string(total); }

std::string_view ScanTry::LabelKey() const {
    switch (kind) {
        case TransportKind::Usb:
            return "SID_SCAN_USB";
        case TransportKind::Network:
            return "SID_SCAN_NET";
        default:
            return "SID_SCAN";
    }
}

std::string ScanTry::Label(std::string_view keyText) const {
    std::string label(keyText);
    if (kind == TransportKind::Serial) {
        label += portName;
        label += kSerialLabelEnd;
    }
    return label;
}

// A path outside the device folder is shown whole.
std::string SerialPortName(const SerialPortEntry& port) {
    constexpr std::string_view kDeviceFolder = "/dev/";
    return port.path.starts_with(kDeviceFolder) ? port.path.substr(kDeviceFolder.size()) : port.path;
}

ScanTryPlan::ScanTryPlan(bool usbHeld, LanAddress lanAddress, const std::vector<SerialPortEntry>& ports) {
    if (usbHeld || lanAddress != 0) {
        ScanTry first;
        first.kind = usbHeld ? TransportKind::Usb : TransportKind::Network;
        FTries.push_back(first);
    }
    for (const SerialPortEntry& port : ports) {
        ScanTry serial;
        serial.kind = TransportKind::Serial;
        serial.portPath = port.path;
        serial.portName = SerialPortName(port);
        FTries.push_back(serial);
    }
    // Numbered in a second pass, since the total is known only once the list is complete: a held
    // USB device and two ports give 1/3, 2/3 and 3/3.
    for (std::size_t i = 0; i < FTries.size(); ++i) {
        FTries[i].index = static_cast<int>(i + 1);
        FTries[i].total = Total();
    }
}

bool TryPortListed(const ScanTry& attempt, const std::vector<SerialPortEntry>& ports) {
    if (attempt.kind != TransportKind::Serial) return true;
    return std::any_of(ports.begin(), ports.end(),
                       [&attempt](const SerialPortEntry& port) { return port.path == attempt.portPath; });
}

bool ScanSearch::Start(ScanTryPlan plan) {
    FPlan = std::move(plan);
    FFound = false;
    // Tries count from 1; 0 means none, and keeps Current() from asking an empty plan for a try.
    FTryIndex = FPlan.Empty() ? 0 : 1;
    return !FPlan.Empty();
}

const ScanTry& ScanSearch::Current() const { return FTryIndex >= 1 ? FPlan.Try(FTryIndex) : kNoTry; }

// The found flag is looked at first, so a device found on the last try still counts. Exhausted
// leaves the index where it is; an empty plan ends here at once (0 >= 0).
ScanSearch::Outcome ScanSearch::EndTry() {
    if (FFound) return Outcome::Found;
    if (FTryIndex >= FPlan.Total()) return Outcome::Exhausted;
    ++FTryIndex;
    return Outcome::NextTry;
}

}  // namespace qv8

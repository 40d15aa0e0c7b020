#pragma once

#include <optional>
#include <string>

struct udev;
struct udev_monitor;

namespace qv8 {

// One hidraw add, remove or change seen by the netlink "udev" monitor.
struct UdevEvent {
    std::string action;    // "add", "remove", "change", ...
    std::string devnode;   // /dev/hidrawN, empty when unknown
    std::string deviceId;  // the device's syspath
};

// Watches the "hidraw" subsystem. Needs libudev bound (it takes its own share
// of the binding); without it IsOpen() is false and Fd() is -1.
class UdevMonitor {
public:
    UdevMonitor();
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    bool IsOpen() const { return FMonitor != nullptr; }
    // Readable when events are waiting; poll it or hang it on the event loop.
    int Fd() const { return FFd; }
    // The next waiting event, or nothing when none waits (never blocks).
    std::optional<UdevEvent> Receive();

private:
    bool FBound = false;
    udev* FUdev = nullptr;
    udev_monitor* FMonitor = nullptr;
    int FFd = -1;
};

}  // namespace qv8

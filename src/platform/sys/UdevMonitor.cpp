/*
 * Listens for udev events of the hidraw subsystem and hands them out one at a time as plain
 * strings. The constructor sets up library, context and monitor in that order and stops at the
 * first failure; Receive then returns nothing.
 */
#include "qv8/platform/sys/UdevMonitor.h"

#include "qv8/platform/sys/LibUdev.h"

namespace qv8 {
namespace {

std::string Text(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

UdevMonitor::UdevMonitor() {
    FBound = LoadUdev();
    if (!FBound) return;
    const UdevFunctions& f = Udev();
    FUdev = f.udev_new();
    if (FUdev == nullptr) return;
    udev_monitor* monitor = f.udev_monitor_new_from_netlink(FUdev, "udev");
    if (monitor == nullptr) return;
    // The filter is added before receiving starts, so events of other subsystems are not queued in
    // between.
    if (f.udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        f.udev_monitor_enable_receiving(monitor) < 0) {
        f.udev_monitor_unref(monitor);
        return;
    }
    FMonitor = monitor;
    FFd = f.udev_monitor_get_fd(monitor);
}

UdevMonitor::~UdevMonitor() {
    if (!FBound) return;
    const UdevFunctions& f = Udev();
    // Released in reverse order; the library goes last because the unref functions come from it.
    if (FMonitor != nullptr) f.udev_monitor_unref(FMonitor);
    if (FUdev != nullptr) f.udev_unref(FUdev);
    UnloadUdev();
}

std::optional<UdevEvent> UdevMonitor::Receive() {
    if (FMonitor == nullptr) return std::nullopt;
    const UdevFunctions& f = Udev();
    udev_device* device = f.udev_monitor_receive_device(FMonitor);
    if (device == nullptr) return std::nullopt;
    // The strings belong to device, so Text copies them before the unref; a missing one becomes
    // empty.
    UdevEvent event{Text(f.udev_device_get_action(device)), Text(f.udev_device_get_devnode(device)),
                    Text(f.udev_device_get_syspath(device))};
    f.udev_device_unref(device);
    return event;
}

}  // namespace qv8

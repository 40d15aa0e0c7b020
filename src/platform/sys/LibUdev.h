#pragma once

#include <string>

// libudev's opaque types; declared here so the build needs no libudev headers.
struct udev;
struct udev_device;
struct udev_enumerate;
struct udev_list_entry;
struct udev_monitor;

namespace qv8 {

// libudev is bound at run time by name. Without it the program still runs; it
// just finds no HID device. Every pointer is null while the library is unbound.
struct UdevFunctions {
    udev* (*udev_new)() = nullptr;
    udev* (*udev_unref)(udev*) = nullptr;

    udev_enumerate* (*udev_enumerate_new)(udev*) = nullptr;
    udev_enumerate* (*udev_enumerate_unref)(udev_enumerate*) = nullptr;
    int (*udev_enumerate_add_match_subsystem)(udev_enumerate*, const char*) = nullptr;
    int (*udev_enumerate_scan_devices)(udev_enumerate*) = nullptr;
    udev_list_entry* (*udev_enumerate_get_list_entry)(udev_enumerate*) = nullptr;
    udev_list_entry* (*udev_list_entry_get_next)(udev_list_entry*) = nullptr;
    const char* (*udev_list_entry_get_name)(udev_list_entry*) = nullptr;

    udev_device* (*udev_device_new_from_syspath)(udev*, const char*) = nullptr;
    udev_device* (*udev_device_unref)(udev_device*) = nullptr;
    const char* (*udev_device_get_devnode)(udev_device*) = nullptr;
    const char* (*udev_device_get_syspath)(udev_device*) = nullptr;
    const char* (*udev_device_get_action)(udev_device*) = nullptr;
    const char* (*udev_device_get_driver)(udev_device*) = nullptr;
    const char* (*udev_device_get_property_value)(udev_device*, const char*) = nullptr;
    const char* (*udev_device_get_sysattr_value)(udev_device*, const char*) = nullptr;
    udev_device* (*udev_device_get_parent_with_subsystem_devtype)(udev_device*, const char*, const char*) = nullptr;

    udev_monitor* (*udev_monitor_new_from_netlink)(udev*, const char*) = nullptr;
    udev_monitor* (*udev_monitor_unref)(udev_monitor*) = nullptr;
    int (*udev_monitor_filter_add_match_subsystem_devtype)(udev_monitor*, const char*, const char*) = nullptr;
    int (*udev_monitor_enable_receiving)(udev_monitor*) = nullptr;
    int (*udev_monitor_get_fd)(udev_monitor*) = nullptr;
    udev_device* (*udev_monitor_receive_device)(udev_monitor*) = nullptr;
};

inline constexpr const char* kDefaultUdevLibrary = "libudev.so.1";

// Binds every function above, all or nothing. Users share one binding: each
// successful LoadUdev must be matched by one UnloadUdev, and the library is
// released with the last. A failed load leaves the counter at 0 and all
// pointers null, so a later call tries again.
bool LoadUdev();
void UnloadUdev();
bool IsUdevLoaded();
int UdevLoadCount();
// The bound functions; call only while IsUdevLoaded().
const UdevFunctions& Udev();
// Which library LoadUdev opens (tests name a missing one). Takes effect at the
// next load that actually opens the library.
void SetUdevLibraryName(std::string name);

}  // namespace qv8

/*
 * Keeps one process-wide, counted binding to the udev library. The first LoadUdev opens the module
 * and fills the function table, later ones only raise the count, and the UnloadUdev that brings it
 * to zero releases both. Callers reach the functions through Udev() between those two calls.
 */
#include "qv8/platform/sys/LibUdev.h"

#include "qv8/platform/sys/ModuleLoader.h"

namespace qv8 {
namespace {

struct UdevBinding {
    ModuleHandle module = nullptr;
    int loadCount = 0;
    std::string libraryName = kDefaultUdevLibrary;
    UdevFunctions functions;
};

UdevBinding& Binding() {
    static UdevBinding binding;
    return binding;
}

// The macro uses one name for both the symbol and the member, so the two cannot drift apart. A
// function added to UdevFunctions needs its line here, or its pointer stays null.
bool BindAll(ModuleHandle module, UdevFunctions& f) {
    bool accu = true;
#define QV8_BIND(name) BindModuleSymbol(module, #name, f.name, accu)
    QV8_BIND(udev_new);
    QV8_BIND(udev_unref);
    QV8_BIND(udev_enumerate_new);
    QV8_BIND(udev_enumerate_unref);
    QV8_BIND(udev_enumerate_add_match_subsystem);
    QV8_BIND(udev_enumerate_scan_devices);
    QV8_BIND(udev_enumerate_get_list_entry);
    QV8_BIND(udev_list_entry_get_next);
    QV8_BIND(udev_list_entry_get_name);
    QV8_BIND(udev_device_new_from_syspath);
    QV8_BIND(udev_device_unref);
    QV8_BIND(udev_device_get_devnode);
    QV8_BIND(udev_device_get_syspath);
    QV8_BIND(udev_device_get_action);
    QV8_BIND(udev_device_get_driver);
    QV8_BIND(udev_device_get_property_value);
    QV8_BIND(udev_device_get_sysattr_value);
    QV8_BIND(udev_device_get_parent_with_subsystem_devtype);
    QV8_BIND(udev_monitor_new_from_netlink);
    QV8_BIND(udev_monitor_unref);
    QV8_BIND(udev_monitor_filter_add_match_subsystem_devtype);
    QV8_BIND(udev_monitor_enable_receiving);
    QV8_BIND(udev_monitor_get_fd);
    QV8_BIND(udev_monitor_receive_device);
#undef QV8_BIND
    return accu;
}

}  // namespace

bool LoadUdev() {
    UdevBinding& b = Binding();
    ++b.loadCount;
    // Already bound: after two loads the count is 2, and the first unload leaves 1 and the table
    // intact.
    if (b.loadCount > 1) return true;
    if (!LoadModule(b.module, b.libraryName)) {
        b.loadCount = 0;
        return false;
    }
    const bool bound = BindAll(b.module, b.functions);
    // The count is 1 here, so this call drops it to 0 and clears the pointers that were found.
    if (!bound) UnloadUdev();  // never leave a half-bound library
    return bound;
}

void UnloadUdev() {
    UdevBinding& b = Binding();
    --b.loadCount;
    if (b.loadCount > 0) return;
    // An unload without a load would otherwise leave -1 and upset the next count.
    b.loadCount = 0;
    UnloadModule(b.module);
    b.functions = UdevFunctions{};
}

bool IsUdevLoaded() { return Binding().module != nullptr; }

int UdevLoadCount() { return Binding().loadCount; }

// The reference stays valid across reloads, but a pointer copied out of the table must not outlive
// the binding.
const UdevFunctions& Udev() { return Binding().functions; }

void SetUdevLibraryName(std::string name) { Binding().libraryName = std::move(name); }

}  // namespace qv8

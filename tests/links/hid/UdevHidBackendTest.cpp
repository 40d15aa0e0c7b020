/*
 * Runs the udev device search on the real machine, then again with a library name that cannot be
 * loaded. The first test drives the backend directly: enumerate, poll for changes, then an open
 * that must fail. The second goes through a controller on a GUI thread and expects no devices and
 * no change descriptor. The library name set there outlasts the test body, so its last step
 * restores the default.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "links/hid/THidDeviceController.h"
#include "links/hid/UdevHidBackend.h"
#include "qv8/platform/sys/LibUdev.h"
#include "support/TestGuiThread.h"

namespace qv8 {
namespace {

// With the error_code overload, a /dev that cannot be opened gives an empty range, so the answer
// is false.
bool MachineHasHidraw() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error))
        if (entry.path().filename().string().rfind("hidraw", 0) == 0) return true;
    return false;
}

// Most build machines and containers have no HID device: there the backend
// must come up, find nothing and fail nowhere.
TEST(UdevHidBackendTest, EnumeratesWhatTheMachineHas) {
    UdevHidBackend backend;
    if (!backend.IsAvailable()) {
        GTEST_SKIP() << "libudev cannot be loaded here";
    }
    const std::vector<HidDeviceInfo> devices = backend.Enumerate();
    if (!MachineHasHidraw()) {
        EXPECT_TRUE(devices.empty());
    }
    for (const HidDeviceInfo& device : devices) {
        EXPECT_FALSE(device.deviceId.empty());
        EXPECT_EQ(device.path.rfind("/dev/hidraw", 0), 0u) << device.path;
    }
    EXPECT_FALSE(backend.TakeChanges());
    const HidOpenResult missing = backend.Open({"/sys/none", "/dev/hidraw-none", {}, {}}, HidAccess::ReadWrite);
    EXPECT_EQ(missing.handle, nullptr);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(UdevHidBackendTest, WithoutLibudevNoDeviceIsFound) {
    SetUdevLibraryName("libudev-missing.so.0");
    {
        test::TestGuiThread gui;
        std::unique_ptr<THidDeviceController> ctl;
        int changes = 0;
        gui.Run([&] {
            ctl = std::make_unique<THidDeviceController>(std::make_unique<UdevHidBackend>(), gui);
            ctl->SetOnDeviceChange([&](THidDeviceController&) { ++changes; });
        });
        gui.Drain();
        gui.Run([&] { ctl->DeviceChange(); });
        EXPECT_EQ(ctl->DeviceCount(), 0);
        EXPECT_EQ(ctl->ChangeFd(), -1);
        EXPECT_EQ(changes, 0);
        // Destroyed on the GUI thread, where it was created, and before gui leaves its scope.
        gui.Run([&] { ctl.reset(); });
    }
    // Read after the inner scope, when controller and backend are gone.
    EXPECT_EQ(UdevLoadCount(), 0);
    SetUdevLibraryName(kDefaultUdevLibrary);
}

}  // namespace
}  // namespace qv8

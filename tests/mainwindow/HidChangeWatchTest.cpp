/*
 * Drives a HidChangeWatch over a THidDeviceController whose fake bus signals through an eventfd. A
 * plug or unplug writes to the descriptor, which wakes the Qt loop the test runs; the controller
 * then drains it and reports the arrival or removal. A second case uses the plain fake bus and
 * expects no watch.
 */
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <memory>

#include "../links/hid/HidTestDescriptors.h"
#include "EventLoopWait.h"
#include "links/hid/Qv8HidDevice.h"
#include "support/FakeHidBackend.h"
#include "links/hid/THidDeviceController.h"
#include "mainwindow/HidChangeWatch.h"
#include "mainwindow/QtGuiThread.h"

namespace qv8 {
namespace {

// The fake bus with a change descriptor, as the udev monitor gives one:
// readable after each plug or unplug until the controller drains it.
class MonitoredFakeBackend : public FakeHidBackend {
public:
    // Non-blocking, so a drain with nothing pending returns at once instead of stalling the GUI
    // thread.
    MonitoredFakeBackend() : FFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        OnChange = [this] {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(FFd, &one, sizeof one);
        };
    }
    ~MonitoredFakeBackend() override { ::close(FFd); }
    int ChangeFd() const override { return FFd; }
    bool TakeChanges() override {
        std::uint64_t count = 0;
        ++drains;
        // One read takes the whole counter and resets it to zero: three writes before a drain give
        // a single true, and the next read fails with -1, giving false.
        return ::read(FFd, &count, sizeof count) > 0;
    }
    int drains = 0;

private:
    int FFd;
};

FakeHidDeviceSpec Device(const std::string& id) {
    FakeHidDeviceSpec spec;
    // Unplug takes this full id, so "a" is removed as "/sys/devices/fake/a".
    spec.info.deviceId = "/sys/devices/fake/" + id;
    spec.info.path = "/dev/" + id;
    spec.info.attributes = {kQv8VendorId, kQv8ProductId, 0x0100};
    spec.reportDescriptor = test::kVendor64Descriptor;
    return spec;
}

TEST(HidChangeWatch, APlugOnTheMonitorRunsAChangePassOnTheGuiThread) {
    QtGuiThread gui;
    auto backend = std::make_unique<MonitoredFakeBackend>();
    // Taken before the move below, which empties the pointer but leaves the object where it is.
    MonitoredFakeBackend& bus = *backend;
    THidDeviceController controller(std::move(backend), gui);
    int arrivals = 0;
    int removals = 0;
    controller.OnArrival = [&](THidDevice&) { ++arrivals; };
    controller.OnRemoval = [&](THidDevice&) { ++removals; };
    HidChangeWatch watch(controller);
    ASSERT_TRUE(watch.IsWatching());
    test::RunLoopFor(std::chrono::milliseconds(20));  // the first pass, posted at creation

    bus.Plug(Device("a"));
    ASSERT_TRUE(test::RunLoopUntil([&] { return arrivals == 1; }));
    EXPECT_EQ(controller.DeviceCount(), 1);
    bus.Unplug("/sys/devices/fake/a");
    ASSERT_TRUE(test::RunLoopUntil([&] { return removals == 1; }));
    // Counted once the removal has been seen; a descriptor left readable would keep raising this
    // number.
    const int drains = bus.drains;
    test::RunLoopFor(std::chrono::milliseconds(30));
    EXPECT_EQ(bus.drains, drains) << "a drained monitor wakes nothing";
}

TEST(HidChangeWatch, WithoutAMonitorNothingIsWatched) {
    QtGuiThread gui;
    THidDeviceController controller(std::make_unique<FakeHidBackend>(), gui);
    const HidChangeWatch watch(controller);
    EXPECT_FALSE(watch.IsWatching());
}

}  // namespace
}  // namespace qv8

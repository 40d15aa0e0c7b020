#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HidTestDescriptors.h"
#include "support/FakeHidBackend.h"
#include "links/hid/Qv8HidDevice.h"
#include "links/hid/THidDeviceController.h"
#include "support/TestGuiThread.h"

namespace qv8::test {

inline FakeHidDeviceSpec HidSpec(const std::string& id, std::uint16_t vid = kQv8VendorId,
                                 std::uint16_t pid = kQv8ProductId) {
    FakeHidDeviceSpec spec;
    spec.info.deviceId = "/sys/devices/fake/" + id;
    spec.info.path = "/dev/" + id;
    spec.info.attributes = {vid, pid, 0x0100};
    spec.reportDescriptor = kVendor64Descriptor;
    return spec;
}

// The events a controller raised, in order, as "Event:device".
struct HidEventLog {
    std::vector<std::string> events;
    int deviceChanges = 0;

    void Add(const std::string& what, THidDevice& device) { events.push_back(what + ":" + device.PnPInfo().DevicePath()); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(events.begin(), events.end(), entry));
    }
};

// A controller over a fake backend, driven on a GUI thread of its own as the
// editor drives it on Qt's.
class HidControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_unique<FakeHidBackend>();
        fake = backend.get();
    }
    void TearDown() override { Destroy(); }

    // Runs f on the GUI thread once the controller exists. Until StartUp, it is
    // kept and run right after the controller's creation, in the same GUI
    // task, as the editor sets its handlers while it creates its window.
    void Configure(std::function<void()> f) {
        if (ctl) gui.Run(f);
        else beforeStart.push_back(std::move(f));
    }
    // Creates the controller and lets the start-up pass it posted run.
    void StartUp() {
        gui.Run([&] {
            ctl = std::make_unique<THidDeviceController>(std::move(backend), gui);
            for (auto& f : beforeStart) f();
            beforeStart.clear();
        });
        gui.Drain();
    }
    void Destroy() {
        gui.Run([&] { ctl.reset(); });
    }
    void Pass() {
        gui.Run([&] { ctl->DeviceChange(); });
    }
    template <typename F>
    auto OnGui(F f) {
        using Result = decltype(f());
        if constexpr (std::is_void_v<Result>) {
            gui.Run(f);
        } else {
            Result result{};
            gui.Run([&] { result = f(); });
            return result;
        }
    }
    void LogEvents() {
        Configure([this] {
            ctl->OnArrival = [this](THidDevice& d) { log.Add("Arrival", d); };
            ctl->OnRemoval = [this](THidDevice& d) { log.Add("Removal", d); };
            ctl->SetOnDeviceUnplug([this](THidDevice& d) { log.Add("Unplug", d); });
            ctl->SetOnDeviceChange([this](THidDeviceController&) { ++log.deviceChanges; });
        });
    }
    THidDevice* CheckOutIndex(int idx) {
        return OnGui([&] {
            THidDevice* device = nullptr;
            ctl->CheckOutByIndex(device, idx);
            return device;
        });
    }
    // Waits (bounded) until done() holds; the condition is read on the test thread.
    static bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    TestGuiThread gui;
    std::unique_ptr<FakeHidBackend> backend;  // until StartUp hands it over
    FakeHidBackend* fake = nullptr;
    std::vector<std::function<void()>> beforeStart;
    std::unique_ptr<THidDeviceController> ctl;
    HidEventLog log;
};

}  // namespace qv8::test

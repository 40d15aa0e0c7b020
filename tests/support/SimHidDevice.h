#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "../links/hid/HidTestDescriptors.h"
#include "support/FakeHidBackend.h"
#include "links/hid/Qv8HidDevice.h"
#include "sim/SimDevice.h"

namespace qv8::test {

// The simulated QV-8 on the fake HID backend, as it sits on the USB bus: the
// frame in each output report goes to the simulator, and every reply it
// writes comes back in input reports of report id 0 and 64 data bytes, one
// frame per report, zero-filled. Replies fall due at the simulator's time (a
// delayed one comes later), so a thread of its own queues them.
//
// How the simulator's faults look on USB: garbage before a reply arrives in
// an input report of its own, ahead of the frame's; a hang-up is the device
// leaving the bus. The simulator's unplugged flag, set on it directly, takes
// the device off the bus at the next output report (Unplug does it at once).
// A reply the simulator splits into chunks (a TCP fault) has no USB form:
// each chunk is then a report of its own.
//
// The backend calls back into this object on the writer's thread, so it must
// outlive every write; nothing reaches the backend once it is stopped.
class SimHidDevice {
public:
    static constexpr std::uint8_t kReportId = 0;
    static constexpr std::size_t kReportDataSize = 64;

    SimHidDevice(sim::SimDevice& device, FakeHidBackend& backend, std::string name = "qv8")
        : FDevice(device), FBackend(backend), FSpec(Spec(std::move(name))) {
        FDevice.SetWakeCallback([this] { Wake(); });
        FPump = std::jthread([this](std::stop_token stop) { Pump(stop); });
    }
    ~SimHidDevice() { Stop(); }
    SimHidDevice(const SimHidDevice&) = delete;
    SimHidDevice& operator=(const SimHidDevice&) = delete;

    // The QV-8 as the backend lists it: vendor 0x0168, product 0x0821, one
    // 64-byte input and one 64-byte output report without report ids.
    static FakeHidDeviceSpec Spec(const std::string& name) {
        FakeHidDeviceSpec spec;
        spec.info.deviceId = "/sys/devices/sim/" + name;
        spec.info.path = "/dev/" + name;
        spec.info.attributes = {kQv8VendorId, kQv8ProductId, 0x0100};
        spec.reportDescriptor = kVendor64Descriptor;
        spec.manufacturer = u"Simulator";
        spec.product = u"QV-8";
        return spec;
    }

    const std::string& DeviceId() const { return FSpec.info.deviceId; }

    // Puts the device on the bus (again: a fresh device for the backend).
    void Plug() {
        FDevice.SetUnplugged(false);
        {
            std::lock_guard lock(FMutex);
            FPlugged = true;
        }
        FBackend.Plug(FSpec);
        FBackend.SetResponder(DeviceId(), [this](std::span<const std::uint8_t> report) {
            OnOutputReport(report);
            return std::vector<HidBytes>{};
        });
    }

    // Takes the device off the bus: the simulator forgets what it was doing,
    // the backend no longer lists it and its open handles fail with ENODEV.
    void Unplug() {
        FDevice.SetUnplugged(true);
        LeaveBus();
    }

    // Ends the reply thread. Call it before the backend goes; nothing reaches
    // the backend afterwards.
    void Stop() {
        FPump.request_stop();
        if (FPump.joinable()) FPump.join();
        FDevice.SetWakeCallback(nullptr);
        std::lock_guard lock(FMutex);
        FStopped = true;
    }

private:
    // Called by the backend on the writer's thread.
    void OnOutputReport(std::span<const std::uint8_t> report) {
        if (FDevice.IsUnplugged()) {
            LeaveBus();
            return;
        }
        if (report.size() <= 1) return;
        const std::span<const std::uint8_t> data = report.subspan(1);
        // Byte 4 of the frame is its length byte: the frame is LEN + 8 bytes.
        const std::size_t length = data.size() > 4 ? std::min<std::size_t>(data[4] + sim::kFrameOverhead, data.size())
                                                   : data.size();
        FDevice.Receive(data.first(length));
    }

    void LeaveBus() {
        {
            std::lock_guard lock(FMutex);
            if (!FPlugged || FStopped) return;
            FPlugged = false;
        }
        FBackend.Unplug(DeviceId());
    }

    // Called by the simulator with its lock held: only wakes the pump.
    void Wake() {
        {
            std::lock_guard lock(FMutex);
            FWoken = true;
        }
        FWakeUp.notify_all();
    }

    void Pump(std::stop_token stop) {
        while (!stop.stop_requested()) {
            for (const sim::SimWrite& write : FDevice.TakeDueWrites()) Deliver(write);
            const auto untilNext = FDevice.TimeUntilNextWrite();
            std::unique_lock lock(FMutex);
            const auto woken = [this] { return FWoken; };
            if (!untilNext) {
                FWakeUp.wait(lock, stop, woken);
            } else if (untilNext->count() > 0) {
                FWakeUp.wait_for(lock, stop, *untilNext, woken);
            }
            FWoken = false;
        }
    }

    void Deliver(const sim::SimWrite& write) {
        if (write.hangUp) {
            Unplug();
            return;
        }
        const std::span<const std::uint8_t> bytes(write.bytes);
        const std::size_t frameStart = FrameStart(bytes);
        QueueReports(bytes.first(frameStart));
        QueueReports(bytes.subspan(frameStart));
    }

    // Where the frame at the end of a write begins: garbage may come before it.
    // The size of the write when it holds no whole frame.
    static std::size_t FrameStart(std::span<const std::uint8_t> bytes) {
        for (std::size_t start = 0; start < bytes.size(); ++start) {
            if (sim::DecodeFrame(bytes.subspan(start))) return start;
        }
        return bytes.size();
    }

    void QueueReports(std::span<const std::uint8_t> bytes) {
        for (std::size_t offset = 0; offset < bytes.size(); offset += kReportDataSize) {
            const std::size_t count = std::min(kReportDataSize, bytes.size() - offset);
            HidBytes report(1 + kReportDataSize, 0);
            report[0] = kReportId;
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, report.begin() + 1);
            FBackend.QueueInput(DeviceId(), std::move(report));
        }
    }

    sim::SimDevice& FDevice;
    FakeHidBackend& FBackend;
    const FakeHidDeviceSpec FSpec;
    std::mutex FMutex;
    std::condition_variable_any FWakeUp;
    bool FWoken = false;
    bool FPlugged = false;
    bool FStopped = false;
    std::jthread FPump;  // last: it goes first
};

}  // namespace qv8::test

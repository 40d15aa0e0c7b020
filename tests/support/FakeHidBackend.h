#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "links/hid/HidBackend.h"

namespace qv8 {

// A device as a test describes it.
struct FakeHidDeviceSpec {
    HidDeviceInfo info;
    HidBytes reportDescriptor;
    std::u16string manufacturer;
    std::u16string product;
    std::u16string serialNumber;
    std::map<std::uint8_t, std::u16string> indexedStrings;  // index 0: language ids
    std::vector<std::uint16_t> physicalDescriptor;
    bool hasPhysicalDescriptor = false;
    bool readWriteAccess = true;  // false: opens for queries only
    int openError = 0;            // non-zero: every open fails with it
    bool identifiable = true;     // false: the attributes cannot be read
};

// In-memory HID devices that tests plug in and pull out. Each output report
// written goes to the device's responder, whose answers queue as input
// reports. Thread-safe: reads block on another thread.
class FakeHidBackend : public HidBackend {
public:
    using Responder = std::function<std::vector<HidBytes>(std::span<const std::uint8_t> outputReport)>;

    bool IsAvailable() const override { return FAvailable; }
    std::vector<HidDeviceInfo> Enumerate() override;
    HidOpenResult Open(const HidDeviceInfo& device, HidAccess access) override;

    void SetAvailable(bool available) { FAvailable = available; }
    void Plug(FakeHidDeviceSpec spec);
    // The device vanishes: it is no longer enumerated and its open handles
    // fail with ENODEV.
    void Unplug(const std::string& deviceId);
    void SetResponder(const std::string& deviceId, Responder responder);
    // Queues an input report (byte 0 the report id) for every open handle.
    void QueueInput(const std::string& deviceId, HidBytes report);
    // The next reads fail with error, count times.
    void FailReads(const std::string& deviceId, int error, int count);
    std::vector<HidBytes> Written(const std::string& deviceId) const;
    int ReadAttempts(const std::string& deviceId) const;
    // Input reports that reads have taken from the device.
    int ReportsRead(const std::string& deviceId) const;
    int OpenHandles(const std::string& deviceId) const;
    int PhysicalDescriptorAttempts(const std::string& deviceId) const;
    // Called after each Plug and Unplug (the change notification).
    std::function<void()> OnChange;

    struct DeviceState;

private:
    std::shared_ptr<DeviceState> Find(const std::string& deviceId) const;

    bool FAvailable = true;
    mutable std::mutex FMutex;
    // Every device ever plugged, in plug order; a replug adds a new entry and
    // the queries above find the latest one with the id.
    std::vector<std::shared_ptr<DeviceState>> FDevices;
};

}  // namespace qv8

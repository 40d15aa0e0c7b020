#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "links/hid/HidTypes.h"

namespace qv8 {

// Where a device sits in the system, as far as the system tells.
struct HidPnPProperties {
    // Linux keeps no counterpart of the device-setup records behind the ones
    // without a comment: they stay empty or 0.
    std::uint32_t Capabilities = 0;
    std::string ClassDescr;        // "hidraw"
    std::string ClassGUID;
    std::vector<std::string> CompatibleIDs;
    std::uint32_t ConfigFlags = 0;
    std::string DeviceDescr;       // the product text
    std::string Driver;            // the HID driver bound to the device
    std::string FriendlyName;      // "Manufacturer Product"
    std::vector<std::string> HardwareID;      // the HID modalias
    std::vector<std::string> LowerFilters;
    std::string Mfg;               // the manufacturer text
    std::vector<std::string> UpperFilters;
    std::string Service;           // the driver again, as the service that runs it
    std::string Address;           // the USB device's address on its bus (sysfs devnum)
    std::uint32_t BusNumber = 0;
    std::string BusType;           // "usb", "bluetooth", ...
    std::string Characteristics;
    std::uint32_t DevType = 0;
    std::string EnumeratorName;    // the subsystem above the HID device
    std::uint32_t Exclusive = 0;
    std::uint32_t LegacyBusType = 0;
    std::string LocationInfo;      // the physical location ("usb-0000:00:14.0-1/input0")
    std::string PhysDevObjName;    // the HID device's syspath
    std::string SecuritySDS;
    std::uint32_t UINumber = 0;
    std::string UINumberFormat;
};

// A device present, as the backend enumerates it.
struct HidDeviceInfo {
    std::string deviceId;     // stable while the device stays plugged in (its syspath)
    std::string path;         // the node to open (/dev/hidrawN)
    HidAttributes attributes; // as far as known without opening the device
    HidPnPProperties pnp;
};

enum class HidAccess { ReadWrite, Read, Write, QueryOnly };

enum class HidStringKind { Manufacturer, Product, SerialNumber };

// The outcome of one I/O call: ok with a byte count, or the errno that failed it.
struct HidIoResult {
    enum class Kind { Done, TimedOut, Stopped, Failed };
    Kind kind = Kind::Failed;
    std::size_t count = 0;
    int error = 0;

    static HidIoResult Done(std::size_t n) { return {Kind::Done, n, 0}; }
    static HidIoResult Failed(int e) { return {Kind::Failed, 0, e}; }
    bool Ok() const { return kind == Kind::Done; }
};

// One open handle on a device. Reports carry the report id in byte 0 in both
// directions, also for devices without numbered reports (then it is 0).
// Read may run on one thread while the others run on another.
class HidDeviceHandle {
public:
    virtual ~HidDeviceHandle() = default;

    virtual std::optional<HidAttributes> GetAttributes() = 0;
    virtual std::optional<HidBytes> GetReportDescriptor() = 0;
    // Waits at most timeout (negative: no limit) for one input report; returns
    // Stopped as soon as stop is requested.
    virtual HidIoResult Read(std::span<std::uint8_t> report, std::chrono::milliseconds timeout,
                             std::stop_token stop) = 0;
    virtual HidIoResult Write(std::span<const std::uint8_t> report) = 0;
    virtual HidIoResult GetFeature(std::span<std::uint8_t> report) = 0;
    virtual HidIoResult SetFeature(std::span<const std::uint8_t> report) = 0;
    virtual HidIoResult GetInputReport(std::span<std::uint8_t> report) = 0;
    virtual HidIoResult SetOutputReport(std::span<const std::uint8_t> report) = 0;
    virtual std::optional<std::u16string> GetString(HidStringKind kind) = 0;
    // String descriptor by index; index 0 is the list of language ids.
    virtual std::optional<std::u16string> GetIndexedString(std::uint8_t index) = 0;
    // Fills words with the physical descriptor; Failed with ENOBUFS when too
    // short, another error when the device has none or cannot tell.
    virtual HidIoResult GetPhysicalDescriptor(std::span<std::uint16_t> words) = 0;
    // Drops the input reports queued for this handle.
    virtual bool FlushQueue() = 0;
    // A device-specific control request on the handle.
    virtual HidIoResult IoControl(unsigned long request, void* argument) = 0;
};

struct HidOpenResult {
    std::unique_ptr<HidDeviceHandle> handle;
    int error = 0;  // errno when handle is null
};

// The system's HID devices: enumeration, opening and change notification.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    // False when the system services the backend needs are missing; it then
    // finds nothing.
    virtual bool IsAvailable() const = 0;
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    virtual HidOpenResult Open(const HidDeviceInfo& device, HidAccess access) = 0;
    // Readable when devices may have come or gone (-1: the backend has none).
    virtual int ChangeFd() const { return -1; }
    // Drains the pending change notifications; true when any concerned HID.
    virtual bool TakeChanges() { return false; }
};

}  // namespace qv8

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "links/hid/HidBackend.h"

namespace qv8 {

// What the system says about one device, read once when the device is found.
// DeviceID identifies the device across change passes (its syspath). The
// properties come from udev and sysfs where Linux has the information; the
// device-setup records it has no counterpart for (Capabilities, ClassGUID,
// ConfigFlags, the filter lists, Characteristics, DevType, Exclusive,
// LegacyBusType, SecuritySDS, UINumber, UINumberFormat) are empty or 0.
class THidPnPInfo {
public:
    explicit THidPnPInfo(const HidDeviceInfo& info);

    const std::string& DeviceID() const { return FDeviceID; }
    const std::string& DevicePath() const { return FDevicePath; }
    std::uint32_t Capabilities() const { return FProperties.Capabilities; }
    const std::string& ClassDescr() const { return FProperties.ClassDescr; }
    const std::string& ClassGUID() const { return FProperties.ClassGUID; }
    const std::vector<std::string>& CompatibleIDs() const { return FProperties.CompatibleIDs; }
    std::uint32_t ConfigFlags() const { return FProperties.ConfigFlags; }
    const std::string& DeviceDescr() const { return FProperties.DeviceDescr; }
    const std::string& Driver() const { return FProperties.Driver; }
    const std::string& FriendlyName() const { return FProperties.FriendlyName; }
    const std::vector<std::string>& HardwareID() const { return FProperties.HardwareID; }
    const std::vector<std::string>& LowerFilters() const { return FProperties.LowerFilters; }
    const std::string& Mfg() const { return FProperties.Mfg; }
    const std::vector<std::string>& UpperFilters() const { return FProperties.UpperFilters; }
    const std::string& Service() const { return FProperties.Service; }
    const std::string& Address() const { return FProperties.Address; }
    std::uint32_t BusNumber() const { return FProperties.BusNumber; }
    const std::string& BusType() const { return FProperties.BusType; }
    const std::string& Characteristics() const { return FProperties.Characteristics; }
    std::uint32_t DevType() const { return FProperties.DevType; }
    const std::string& EnumeratorName() const { return FProperties.EnumeratorName; }
    std::uint32_t Exclusive() const { return FProperties.Exclusive; }
    std::uint32_t LegacyBusType() const { return FProperties.LegacyBusType; }
    const std::string& LocationInfo() const { return FProperties.LocationInfo; }
    const std::string& PhysDevObjName() const { return FProperties.PhysDevObjName; }
    const std::string& SecuritySDS() const { return FProperties.SecuritySDS; }
    std::uint32_t UINumber() const { return FProperties.UINumber; }
    const std::string& UINumberFormat() const { return FProperties.UINumberFormat; }

    // The enumeration record the device was built from (to open it again).
    const HidDeviceInfo& Info() const { return FInfo; }

private:
    HidDeviceInfo FInfo;
    std::string FDeviceID;
    std::string FDevicePath;
    HidPnPProperties FProperties;
};

}  // namespace qv8

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "links/hid/HidBackend.h"

namespace qv8 {

// What the system says about one device, read once when the device is found.
// DeviceID identifies the device across change passes (its syspath).
class THidPnPInfo {
public:
    explicit THidPnPInfo(const HidDeviceInfo& info);

    const std::string& DeviceID() const { return FDeviceID; }
    const std::string& DevicePath() const { return FDevicePath; }
    const std::string& ClassDescr() const { return FProperties.ClassDescr; }
    const std::vector<std::string>& CompatibleIDs() const { return FProperties.CompatibleIDs; }
    const std::string& DeviceDescr() const { return FProperties.DeviceDescr; }
    const std::string& Driver() const { return FProperties.Driver; }
    const std::string& FriendlyName() const { return FProperties.FriendlyName; }
    const std::vector<std::string>& HardwareID() const { return FProperties.HardwareID; }
    const std::string& Mfg() const { return FProperties.Mfg; }
    const std::string& Service() const { return FProperties.Service; }
    std::uint32_t BusNumber() const { return FProperties.BusNumber; }
    const std::string& BusType() const { return FProperties.BusType; }
    const std::string& EnumeratorName() const { return FProperties.EnumeratorName; }
    const std::string& LocationInfo() const { return FProperties.LocationInfo; }
    const std::string& PhysDevObjName() const { return FProperties.PhysDevObjName; }

    // The enumeration record the device was built from (to open it again).
    const HidDeviceInfo& Info() const { return FInfo; }

private:
    HidDeviceInfo FInfo;
    std::string FDeviceID;
    std::string FDevicePath;
    HidPnPProperties FProperties;
};

}  // namespace qv8

#pragma once

#include <memory>

#include "links/hid/HidBackend.h"

struct udev;

namespace qv8 {

class UdevMonitor;

// The system's hidraw devices: found and watched through libudev (bound at
// run time), opened and read through hidraw. Without libudev it is not
// available and finds nothing.
class UdevHidBackend : public HidBackend {
public:
    UdevHidBackend();
    ~UdevHidBackend() override;
    UdevHidBackend(const UdevHidBackend&) = delete;
    UdevHidBackend& operator=(const UdevHidBackend&) = delete;

    bool IsAvailable() const override { return FUdev != nullptr; }
    std::vector<HidDeviceInfo> Enumerate() override;
    HidOpenResult Open(const HidDeviceInfo& device, HidAccess access) override;
    int ChangeFd() const override;
    bool TakeChanges() override;

private:
    bool FBound = false;
    udev* FUdev = nullptr;
    std::unique_ptr<UdevMonitor> FMonitor;
};

}  // namespace qv8

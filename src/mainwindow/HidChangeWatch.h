#pragma once

#include <memory>

#include "mainwindow/DescriptorWatch.h"

namespace qv8 {

class THidDeviceController;

// Runs the HID controller's change passes on Qt's event loop: whenever the
// device monitor reports that devices came or went, the controller looks
// again. Without a monitor (no libudev) it watches nothing. GUI thread; delete
// it before the controller.
class HidChangeWatch {
public:
    explicit HidChangeWatch(THidDeviceController& controller);

    bool IsWatching() const { return FWatch && FWatch->IsWatching(); }

private:
    std::unique_ptr<DescriptorWatch> FWatch;
};

}  // namespace qv8

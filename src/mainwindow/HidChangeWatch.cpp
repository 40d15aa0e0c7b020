/*
 * Connects the controller's change descriptor to its change pass; a negative descriptor leaves
 * FWatch null, so IsWatching returns false.
 */
#include "mainwindow/HidChangeWatch.h"

#include "links/hid/THidDeviceController.h"

namespace qv8 {

HidChangeWatch::HidChangeWatch(THidDeviceController& controller) {
    const int fd = controller.ChangeFd();
    if (fd < 0) return;
    FWatch = std::make_unique<DescriptorWatch>(fd, [&controller] {
        controller.DeviceChange();  // drains the monitor
        return true;
    });
}

}  // namespace qv8

#pragma once

#include "EventLink.h"
#include "LinkProc.h"

namespace qv8 {

// The USB link's lower half: frames go out as HID output reports through the
// owner's UsbWriteReport; the owner pushes each input report's bytes in.
class LUsb : public EventLink {
public:
    static constexpr std::uint8_t kKeepAliveAddress = 1;

    LUsb(LinkOwner& owner, GuiThread& gui, TimerFactory& timers, LinkCore::Clock clock = {})
        : EventLink(kUsbProfile, owner, gui, timers,
                    [&owner](const std::uint8_t* bytes, std::size_t length) { owner.UsbWriteReport(bytes, length); },
                    kKeepAliveAddress, std::move(clock)) {}
};

// The USB transport as the main window uses it.
class LUsbProc : public LinkProc<LUsb> {
public:
    using LinkProc::LinkProc;
};

}  // namespace qv8

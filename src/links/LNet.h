#pragma once

#include <cstdint>

#include "EventLink.h"
#include "LinkProc.h"

namespace qv8 {

// The TCP port of the device's network module.
inline constexpr std::uint16_t kDeviceTcpPort = 5000;

// The network link's lower half: frames go out through the owner's NetWrite
// (a socket send); the owner pushes the bytes it reads from the socket in.
class LNet : public EventLink {
public:
    // keepAliveAddress: the device address when the transport is made.
    LNet(LinkOwner& owner, GuiThread& gui, TimerFactory& timers, std::uint8_t keepAliveAddress,
         LinkCore::Clock clock = {})
        : EventLink(kNetProfile, owner, gui, timers,
                    [&owner](const std::uint8_t* bytes, std::size_t length) { owner.NetWrite(bytes, length); },
                    keepAliveAddress, std::move(clock)) {}
};

// The network transport as the main window uses it.
class LNetProc : public LinkProc<LNet> {
public:
    using LinkProc::LinkProc;
};

}  // namespace qv8

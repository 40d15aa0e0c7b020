#pragma once

#include <cstdint>

#include "GuiThread.h"
#include "LinkOwner.h"
#include "LinkSendPath.h"
#include "ScanTryPlan.h"
#include "qv8/platform/sys/SerialPort.h"

namespace qv8 {

// Makes the transport of one try of the device search: every transport that
// exists is dropped first (not only one of the same kind), so a connection
// never has two; the new one is opened and, when it opened, handed to the
// send path. GUI thread.
class LinkConnector {
public:
    static constexpr unsigned kBaudRate = 115200;

    LinkConnector(LinkSendPath& path, LinkOwner& owner, GuiThread& gui, TimerFactory& timers,
                  const SerialPortLister& ports);

    // False when the transport did not open; then no transport exists. The
    // network try needs the client socket activated beforehand.
    bool Open(const ScanTry& attempt, std::uint8_t deviceId);
    // Drops every transport (TfmMain::Disconnect drops the only one).
    void DropAll();

    // The kind of the transport that exists (serial before USB before network).
    static TransportKind Active(const LinkSendPath& path);

private:
    LinkSendPath& FPath;
    LinkOwner& FOwner;
    GuiThread& FGui;
    TimerFactory& FTimers;
    const SerialPortLister& FPorts;
};

}  // namespace qv8

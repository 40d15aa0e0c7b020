/*
 * Opens one transport for a search try and hands it to the send path. Open first drops whatever is
 * there, then builds the kind asked for and stores it only once it has opened; Active reads the
 * kind back from which pointer is set.
 */
#include "LinkConnector.h"

#include <memory>

namespace qv8 {

LinkConnector::LinkConnector(LinkSendPath& path, LinkOwner& owner, GuiThread& gui, TimerFactory& timers,
                             const SerialPortLister& ports)
    : FPath(path), FOwner(owner), FGui(gui), FTimers(timers), FPorts(ports) {}

void LinkConnector::DropAll() {
    FPath.DropCommProc();
    FPath.DropUsbProc();
    FPath.DropNetProc();
}

bool LinkConnector::Open(const ScanTry& attempt, std::uint8_t deviceId) {
    // Also runs when the try then fails or its kind is None, so a false result leaves the path
    // empty.
    DropAll();
    switch (attempt.kind) {
        case TransportKind::Serial: {
            auto proc = std::make_unique<LCommProc>(FOwner, FGui, FTimers, FPorts);
            // 8 data bits, no parity, one stop bit.
            if (!proc->Open(attempt.portPath, kBaudRate, 8, 0, 0)) return false;
            FPath.SetCommProc(std::move(proc));
            return true;
        }
        case TransportKind::Usb: {
            auto proc = std::make_unique<LUsbProc>(FOwner, FGui, FTimers);
            if (!proc->Open()) return false;
            FPath.SetUsbProc(std::move(proc));
            return true;
        }
        case TransportKind::Network: {
            auto proc = std::make_unique<LNetProc>(FOwner, FGui, FTimers, deviceId);
            if (!proc->Open()) return false;
            FPath.SetNetProc(std::move(proc));
            return true;
        }
        case TransportKind::None:
            break;
    }
    return false;
}

TransportKind LinkConnector::Active(const LinkSendPath& path) {
    if (path.CommProc() != nullptr) return TransportKind::Serial;
    if (path.UsbProc() != nullptr) return TransportKind::Usb;
    if (path.NetProc() != nullptr) return TransportKind::Network;
    return TransportKind::None;
}

}  // namespace qv8

#pragma once

// The simulator on a pseudo-terminal as the whole editor's only serial port,
// for the tests that drive the editor against the device.
#include <QString>

#include <memory>

#include "../mainwindow/EventLoopWait.h"
#include "ConnectTestSupport.h"
#include "mainwindow/TfmMain.h"
#include "qv8/platform/StdTimer.h"
#include "sim/PtyServer.h"

namespace qv8::test {

// Lists the simulator as port 1 and switches the editor's search at start-up
// off, so that each test connects when it chooses, with a scan that waits
// long enough for a simulator on a loaded machine. Declared after the window
// it serves: going first, it drops the link before the simulator stops.
class SimulatorOnPort {
public:
    SimulatorOnPort(sim::SimDevice& device, TfmMain& main)
        : FServer(std::make_unique<sim::PtyServer>(device)), FMain(main) {
        FPorts.ports = {{1, FServer->Path()}};
        FMain.SetPortLister(&FPorts);
        FMain.ControlAs<TTimer>(QStringLiteral("tmStartConnect"))->SetEnabled(false);
        FMain.Connection().SetScanTimeout(kLoadedScanTimeoutMs);
    }
    ~SimulatorOnPort() {
        FMain.Disconnect();
        FServer.reset();
    }
    SimulatorOnPort(const SimulatorOnPort&) = delete;
    SimulatorOnPort& operator=(const SimulatorOnPort&) = delete;

    // Linked, with the level meters being polled.
    bool Ready() const {
        return FMain.IsConnected() && FMain.ControlAs<TTimer>(QStringLiteral("tmInLevelDet"))->Enabled();
    }
    // Starts a search and waits until the editor is ready. The port is the
    // simulator's pty of now: a hang-up makes a new one.
    bool Connect() {
        FPorts.ports = {{1, FServer->Path()}};
        FMain.LinkButtonClick();
        return RunLoopUntil([this] { return Ready(); });
    }

private:
    std::unique_ptr<sim::PtyServer> FServer;
    TfmMain& FMain;
    PortList FPorts;
};

}  // namespace qv8::test

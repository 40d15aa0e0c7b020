#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

#include "LinkLower.h"
#include "LinkProc.h"
#include "qv8/platform/sys/SerialPort.h"

namespace qv8 {

// The serial link's lower half: opens a serial port by its number in the
// system's list or by its path, and runs a worker that reads the port, writes the pending
// frame and resends it on time-out.
class LComm : public LinkLower {
public:
    static constexpr unsigned kLinkBaudRate = 115200;  // frames at other rates are not handed on
    // How long a close lets written output leave the port: the longest frame
    // takes 89 ms at the link's rate.
    static constexpr std::chrono::milliseconds kSendingLimit{100};

    LComm(LinkOwner& owner, GuiThread& gui, TimerFactory& timers, const SerialPortLister& ports,
          LinkCore::Clock clock = {});
    ~LComm() override;

    // Port numbers 1 to 98 and 1200 to 128000 baud; parity 0 none, 1 odd,
    // 2 even; stop bits 0 one, 1 one and a half, 2 two. False when already
    // open, outside those ranges, not listed, or the port cannot be opened.
    bool Open(int portNo, unsigned baudRate, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits);
    // The port at a device path, as a search planned it: the system's list
    // may have changed since (an adapter plugged or unplugged), so a number
    // could name another port by now. The same ranges and results.
    bool Open(const std::string& path, unsigned baudRate, std::uint8_t byteSize, std::uint8_t parity,
              std::uint8_t stopBits);
    // Time-outs to come that resend without being counted.
    void SetSkipCount(int n) { FCore.SetSkipCount(n); }

protected:
    // Closes the port once the worker is gone.
    void ReleasePort() override { ClosePort(); }

private:
    void Run(std::stop_token stop);
    // Reads what the port holds into the assembler; false on a port error.
    bool ReadAvailable(std::stop_token stop);
    void ClosePort();

    const SerialPortLister& FPorts;
    SerialPort FPort;
    unsigned FBaudRate = 0;
};

// The serial transport as the main window uses it.
class LCommProc : public LinkProc<LComm> {
public:
    using LinkProc::LinkProc;
};

}  // namespace qv8

/*
 * Runs a serial port with one worker that polls the port, the transmit event and the stop event
 * together. Both forms of Open end in the one that takes a path, which checks the settings, opens
 * the port and starts Run. Run drains the port through ReadAvailable, which feeds the link core
 * and serves pending transmits between blocks. The port must outlive the worker, which uses its
 * descriptor on every pass.
 */
#include "LComm.h"

#include <poll.h>

#include <cerrno>
#include <optional>
#include <string>

namespace qv8 {

namespace {

std::optional<Parity> ParityOf(std::uint8_t code) {
    // Checked before the cast, so a code past the last enumerator, such as 3, yields nothing
    // instead of an unnamed value.
    if (code > static_cast<std::uint8_t>(Parity::Even)) return std::nullopt;
    return static_cast<Parity>(code);
}

std::optional<StopBits> StopBitsOf(std::uint8_t code) {
    if (code > static_cast<std::uint8_t>(StopBits::Two)) return std::nullopt;
    return static_cast<StopBits>(code);
}

bool WithinBaudRange(unsigned baudRate) { return baudRate >= 1200 && baudRate <= 128000; }

bool WithinPrecondition(int portNo, unsigned baudRate) {
    return portNo > 0 && portNo < 99 && WithinBaudRange(baudRate);
}

}  // namespace

LComm::LComm(LinkOwner& owner, GuiThread& gui, TimerFactory& timers, const SerialPortLister& ports, LinkCore::Clock clock)
    : LinkLower(kSerialProfile, owner, gui, timers,
                Transport{[this](const Bytes& frame) { FPort.Write(frame.data(), frame.size()); },
                          [this] { return FBaudRate == kLinkBaudRate; }},
                kDeviceAddress, std::move(clock)),
      FPorts(ports) {}

LComm::~LComm() { Close(); }

bool LComm::Open(int portNo, unsigned baudRate, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits) {
    // Out of range or not listed: no path, which the open refuses.
    std::string path;
    if (WithinPrecondition(portNo, baudRate)) {
        for (const SerialPortEntry& entry : FPorts.ListPorts()) {
            // No early exit: if two entries share a number, the last one listed is used.
            if (entry.number == portNo) path = entry.path;
        }
    }
    return Open(path, baudRate, byteSize, parity, stopBits);
}

bool LComm::Open(const std::string& path, unsigned baudRate, std::uint8_t byteSize, std::uint8_t parity,
                 std::uint8_t stopBits) {
    if (FPort.IsOpen() || HasWorker()) return false;
    OnOpening();
    const std::optional<Parity> parityCode = ParityOf(parity);
    const std::optional<StopBits> stopCode = StopBitsOf(stopBits);
    if (!WithinBaudRange(baudRate) || !parityCode || !stopCode || path.empty()) return false;
    if (!FPort.Open(path, SerialSettings{baudRate, byteSize, *parityCode, *stopCode})) return false;

    // Set before the worker starts, because the transport's second callback compares it: a port at
    // 9600 baud opens, but that callback then answers false.
    FBaudRate = baudRate;
    if (StartWorker([this](std::stop_token stop) { Run(stop); })) return true;
    // Without this the port would stay open and the next Open would be refused.
    ClosePort();
    return false;
}

void LComm::ClosePort() {
    if (FPort.IsOpen()) {
        // The last frames written are on their way to the device: what the
        // line has not taken by then is discarded as the port closes.
        FPort.WaitSent(kSendingLimit);
        FPort.Close();
    }
}

void LComm::Run(std::stop_token stop) {
    enum { kPortFd, kTransmitFd, kStopFd };
    while (!stop.stop_requested()) {
        pollfd fds[] = {{FPort.Fd(), POLLIN, 0}, {TransmitEvent().Fd(), POLLIN, 0}, {StopEvent().Fd(), POLLIN, 0}};
        const int ready = ::poll(fds, 3, FCore.Timeout());
        if (ready < 0) {
            // A signal only interrupted the wait; the loop tests stop again and asks for the
            // time-out afresh.
            if (errno == EINTR) continue;
            FCore.OnFailure(LinkErrorCode::WaitFailed);
            return;
        }
        if (ready == 0) {
            FCore.OnTimeout();
        } else if (fds[kPortFd].revents != 0) {
            const bool hungUp = (fds[kPortFd].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
            // The read comes first in the test so that bytes which arrived before a hang-up still
            // reach the core.
            if (!ReadAvailable(stop) || hungUp) {
                FCore.OnFailure(LinkErrorCode::PortError);
                return;
            }
        } else if (fds[kTransmitFd].revents != 0) {
            ServeTransmit();
        } else {
            break;
        }
    }
    FCore.SetOpen(false);
}

bool LComm::ReadAvailable(std::stop_token stop) {
    std::uint8_t buffer[256];
    for (;;) {
        const long n = FPort.Read(buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        if (!FCore.OnBytes(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)), stop)) return false;
        if (stop.stop_requested()) return true;
        ServeTransmit();
    }
}

}  // namespace qv8

#pragma once

#include <poll.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "links/LinkSendPath.h"
#include "protocol/Commands.h"
#include "qv8/platform/sys/SerialPort.h"

namespace qv8::test {

// The traffic monitor: lines as they were added on the GUI thread.
class RecordingTrace : public TraceSink {
public:
    std::atomic<bool> visible{false};
    bool IsVisible() const override { return visible.load(); }
    void AddLine(const std::string& line) override {
        std::lock_guard lock(FMutex);
        FLines.push_back(line);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(FMutex);
        return FLines;
    }

private:
    mutable std::mutex FMutex;
    std::vector<std::string> FLines;
};

// Lists one port: the simulator's pseudo-terminal as port 1.
class OnePortLister : public SerialPortLister {
public:
    std::string path;
    std::vector<SerialPortEntry> ListPorts() const override { return {{1, path}}; }
};

// The main window's part in the tests: a send path that owns the transport,
// an owner that records frames and errors and forwards the raw writes and the
// serial trace to the send path, and a GUI thread that runs it all.
struct LinkRig {
    TestGuiThread gui;
    ManualTimerFactory timers;
    RecordingOwner owner;
    RecordingTrace trace;
    std::unique_ptr<LinkSendPath> path;

    explicit LinkRig(std::uint16_t tcpPort = kDeviceTcpPort) : path(std::make_unique<LinkSendPath>(gui, trace, tcpPort)) {
        owner.netWrite = [this](const std::uint8_t* b, std::size_t n) { path->NetWrite(b, n); };
        owner.usbWrite = [this](const std::uint8_t* b, std::size_t n) { path->UsbWriteReport(b, n); };
        owner.comWriteTrace = [this](const std::uint8_t* b, std::size_t n) { path->TraceComWrite(b, n); };
        owner.comReadTrace = [this](const std::uint8_t* b, std::size_t n) { path->TraceComRead(b, n); };
    }
    ~LinkRig() {
        if (FWatchedFd >= 0) gui.Unwatch(FWatchedFd);
        gui.Run([this] { path.reset(); });
    }

    // Reads the client socket on the GUI thread whenever it is readable and
    // the network transport has room, and lets it take what waits to be sent
    // whenever it is writable.
    void WatchClientSocket() {
        FWatchedFd = path->ClientSocketFd();
        gui.Run([this] {
            path->SetClientSocketHoldHandler([this, fd = FWatchedFd](bool hold) { gui.PauseWatch(fd, hold); });
            path->SetClientSocketOutputHandler([this, fd = FWatchedFd] {
                gui.WatchWritable(fd, [this] { return path->ClientSocketWrite(); });
            });
        });
        gui.Watch(FWatchedFd, [this] { return path->ClientSocketRead(); });
    }

    void Send(const LCmd& cmd, std::uint8_t noMerge = kNoMerge) {
        gui.Run([&] { path->SendCommand(cmd, noMerge, kFramed); });
    }
    // Sends, waits for one more frame and lets the GUI thread finish what it
    // was handed; false when no frame came.
    bool SendAndAwaitReply(const LCmd& cmd) {
        const std::size_t before = owner.Frames().size();
        Send(cmd);
        if (!owner.WaitForFrames(before + 1)) return false;
        gui.Drain();
        return true;
    }

    // Opens a serial link on port 1 of ports for the send path; false when it
    // cannot be opened.
    bool OpenSerial(const SerialPortLister& ports, unsigned baud = LComm::kLinkBaudRate) {
        bool opened = false;
        gui.Run([&] {
            auto proc = std::make_unique<LCommProc>(owner, gui, timers, ports);
            opened = proc->Open(1, baud, 8, 0, 0);
            if (opened) path->SetCommProc(std::move(proc));
        });
        return opened;
    }

    // Connects the client socket to the device's TCP port and reads it from
    // then on; false when no connection is made in time.
    bool ConnectSocket() {
        bool started = false;
        gui.Run([&] { started = path->ActivateClientSocket("127.0.0.1"); });
        if (!started) return false;
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < deadline) {
            bool connected = false;
            gui.Run([&] { connected = path->ClientSocketConnect(); });
            if (connected) {
                WatchClientSocket();
                return true;
            }
            pollfd p{path->ClientSocketFd(), POLLOUT, 0};
            ::poll(&p, 1, 100);
        }
        return false;
    }

    // Opens a network link for the send path; false when it cannot be opened.
    bool OpenNet() {
        bool opened = false;
        gui.Run([&] {
            auto proc = std::make_unique<LNetProc>(owner, gui, timers, kDeviceAddress);
            opened = proc->Open();
            if (opened) path->SetNetProc(std::move(proc));
        });
        return opened;
    }

private:
    int FWatchedFd = -1;
};

// One command of each command class, with the code of the simulator's reply.
inline std::vector<std::pair<std::shared_ptr<LCmd>, std::uint8_t>> OneCommandOfEachClass() {
    const std::uint8_t d = 1;
    const std::array<std::uint8_t, 50> page{};
    const std::array<std::uint8_t, 14> name{'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0, 'G', 0};
    const EchoWords echo{};
    return {
        {std::make_shared<CM_MCS_CMD>(d, Code::Scan), Code::Scan},
        {std::make_shared<CM_MCS_CMD>(d, Code::Identify), Code::Identify},
        {std::make_shared<CM_MCS_CMD>(d, Code::LockStatus), Code::LockStatus},
        {std::make_shared<CM_MCS_CMD>(d, Code::PresetFlags), Code::PresetFlags},
        {std::make_shared<CM_MCS_CMD>(d, Code::AfterFlags), Code::AfterFlags},
        {std::make_shared<CM_MCS_CMD>(d, Code::SlotName, std::uint8_t{0}), Code::SlotName},
        {std::make_shared<CM_MCS_CMD>(d, Code::ReadPage, std::uint8_t{3}), Code::SelectSlot},
        {std::make_shared<CM_MCS_CMD>(d, Code::Meters), Code::Meters},
        {std::make_shared<CM_MCS_MCU_RESET>(d), Code::Edit},
        {std::make_shared<CM_MCS_READ_EEPROM>(d, 0, 4), Code::ReadEeprom},
        {std::make_shared<CM_MCS_WRITE_EEPROM>(d, 0, std::span<const std::uint8_t>(page.data(), 4)), Code::Ack},
        {std::make_shared<CM_MCS_DOWNLOAD>(d, 0, 0, page), Code::Download},
        {std::make_shared<CM_MCS_PRESETNAME>(d, name), Code::Ack},
        {std::make_shared<CM_MCS_IN_SEL>(d, 1), Code::Edit},
        {std::make_shared<CM_MCS_PASS_SUBMIT>(d, 0, Password{'1', '2', '3', '4'}), Code::PassSubmit},
        {std::make_shared<CM_MCS_COMP>(d, 2, 1, 2, 3, 4), Code::Edit},
        {std::make_shared<CM_MCS_GATE>(d, 0, 1, 2, 3, 4), Code::Edit},
        {std::make_shared<CM_MCS_LOW_PASS>(d, 2, 100, 3), Code::Edit},
        {std::make_shared<CM_MCS_HIGH_PASS>(d, 2, 100, 3), Code::Edit},
        {std::make_shared<CM_MCS_PEQ>(d, 0, 1, 120, 170, 30, 0), Code::Edit},
        {std::make_shared<CM_MCS_GAIN>(d, 2, 50, 0), Code::Edit},
        {std::make_shared<CM_MCS_MUTE>(d, 1, 1), Code::Edit},
        {std::make_shared<CM_MCS_POLARITY>(d, 2, 1, 0), Code::Edit},
        {std::make_shared<CM_MCS_LIMIT>(d, 2, 5), Code::Edit},
        {std::make_shared<CM_MCS_DELAY>(d, 2, 10), Code::Edit},
        {std::make_shared<CM_MCS_WORK_MODE>(d, 0, 0), Code::Edit},
        {std::make_shared<CM_MCS_ECHO>(d, echo), Code::Edit},
        {std::make_shared<CM_MCS_ECHO2>(d, echo), Code::Edit},
        {std::make_shared<CM_MCS_RVB>(d, 5), Code::Edit},
        {std::make_shared<CM_MCS_AUTO_MUTE>(d, 0, 1), Code::Edit},
        {std::make_shared<CM_MCS_RVB_PREDLY>(d, 5), Code::Edit},
        {std::make_shared<CM_MCS_RVB_TIME>(d, 5), Code::Edit},
        {std::make_shared<CM_MCS_VOL_PERCENT>(d, 0, 50), Code::Edit},
        {std::make_shared<CM_MCS_FBT>(d, 0, 5), Code::Edit},
        {std::make_shared<CM_MCS_RVB_STEREO>(d, 1), Code::Edit},
        {std::make_shared<CM_MCS_RVB_HP>(d, 100), Code::Edit},
        {std::make_shared<CM_MCS_RVB_LP>(d, 200), Code::Edit},
        {std::make_shared<CM_MCS_PRE_GAIN>(d, 0, 5), Code::Edit},
        {std::make_shared<CM_MCS_MIC_GAIN>(d, 0, 5), Code::Edit},
        {std::make_shared<CM_MCS_SET_LOCK>(d, Password{'1', '2', '3', '4'}), Code::Edit},
    };
}

}  // namespace qv8::test

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GuiThread.h"
#include "LComm.h"
#include "LNet.h"
#include "LUsb.h"
#include "SocketOutput.h"
#include "SourceHold.h"
#include "protocol/LCmd.h"
#include "qv8/platform/sys/TcpClient.h"

namespace qv8 {

// The traffic monitor as the send path sees it.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    // Whether the monitor is showing; asked from any thread.
    virtual bool IsVisible() const = 0;
    // Adds one line and selects it; GUI thread only.
    virtual void AddLine(const std::string& line) = 0;
};

// The HID device's output side while one is held: its output report length
// and its write. Injected, so the send path needs no HID layer.
struct HidOutput {
    std::size_t outputReportLength = 0;
    std::function<void(const Bytes& report)> write;
};

// The main window's send path and link control: it holds the transports (at
// most one in normal use) and the TCP client socket, sends every command
// through the first transport that exists in the order serial, USB, network,
// sets the link's time-out, resends and keep-alive hold, does the raw USB and
// network writes, and makes the traffic monitor's lines. GUI thread, except
// where noted.
class LinkSendPath {
public:
    static constexpr std::size_t kLastNetFrameCapacity = 70;
    static constexpr std::size_t kSocketReadSize = 100;
    // Bytes of written frames that may wait for the socket to take them.
    static constexpr std::size_t kSocketSendBacklog = SocketOutput::kBound;

    LinkSendPath(GuiThread& gui, TraceSink& trace, std::uint16_t tcpPort = kDeviceTcpPort);
    ~LinkSendPath();
    LinkSendPath(const LinkSendPath&) = delete;
    LinkSendPath& operator=(const LinkSendPath&) = delete;

    // --- The transports. Setting one closes and deletes the one it replaces;
    // dropping closes it (its worker is joined) before it is deleted. From
    // inside that transport's own frame delivery it is closed at once and
    // deleted on the GUI thread once the delivery has returned.
    LCommProc* CommProc() const { return FCommProc.get(); }
    LUsbProc* UsbProc() const { return FUsbProc.get(); }
    LNetProc* NetProc() const { return FNetProc.get(); }
    void SetCommProc(std::unique_ptr<LCommProc> proc);
    void SetUsbProc(std::unique_ptr<LUsbProc> proc);
    void SetNetProc(std::unique_ptr<LNetProc> proc);
    void DropCommProc() { SetCommProc(nullptr); }
    void DropUsbProc() { SetUsbProc(nullptr); }
    void DropNetProc() { SetNetProc(nullptr); }
    bool AnyTransport() const { return FCommProc || FUsbProc || FNetProc; }
    // Drops every transport (serial, USB, network), each writing first what
    // it still owed the device.
    void DropAllAfterSending();

    // --- Sending (TfmMain::SendCommand and SendMute): the frame goes to the
    // first transport that exists; with none it is dropped.
    void SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed);
    void SendMute(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) { SendCommand(cmd, noMerge, framed); }
    void SetLinkTimeout(int ms);
    void SetLinkResends(int n);
    // The sending transport's frames still to be answered (the one awaiting
    // its reply and those queued); none without a transport.
    std::size_t FramesUnanswered() const;
    void SetLinkFlag(std::uint8_t hold);

    // --- Back-pressure: a source of received bytes is held while its
    // transport has no room for more. The handler is called on the GUI
    // thread with true when the source must stop and with false when it may
    // go on: the transport has caught up, or it has gone.
    void SetClientSocketHoldHandler(SourceHold::Handler handler) { FSocketHold.SetHandler(std::move(handler)); }
    void SetUsbInputHoldHandler(SourceHold::Handler handler) { FUsbInputHold.SetHandler(std::move(handler)); }
    // The frame of an input report, for the USB transport; nothing while no
    // USB transport exists.
    void UsbReceive(const std::uint8_t* bytes, std::size_t length);

    // --- The HID device held (arrival, removal); any thread.
    void SetHidOutput(std::optional<HidOutput> output);
    // How to see whether the held device has read an input report that the
    // GUI thread has not taken in yet; empty while none is held. The USB
    // transport's reply time-outs ask it (UsbReportWaiting), as the network
    // transport's ask the socket: a reply read but not handed on is the
    // program being behind, not the device being silent.
    void SetUsbSourceCheck(std::function<bool()> reportWaiting);
    // The held device has read a report the GUI thread has not taken in. Any thread.
    bool UsbReportWaiting() const;
    // The USB transport's raw write (its worker thread): an output report of
    // the device's output report length, report id 0, the frame, zeros. A
    // frame that does not fit one report is not written, and nothing is
    // written while no USB transport exists.
    void UsbWriteReport(const std::uint8_t* bytes, std::size_t length);

    // --- The TCP client socket (ClientSocket).
    // Starts connecting to ipv4 at the device's TCP port.
    bool ActivateClientSocket(const std::string& ipv4);
    void DeactivateClientSocket();
    int ClientSocketFd() const;
    TcpClient::State ClientSocketState() const;
    // The socket became writable while connecting: true once connected.
    bool ClientSocketConnect();
    // The socket became readable: every byte read goes to the network
    // transport; while it has no room, nothing is read. False once the
    // socket has closed (peer gone or error); a peer that closed or reset
    // the connection hangs the transport up.
    bool ClientSocketRead();
    // The socket holds bytes (or the end of the connection) not yet read:
    // the GUI thread is behind. Any thread.
    bool ClientSocketHasUnreadBytes() const;
    // The network transport's raw write (its worker thread): keeps the frame
    // as the last one written, then sends it behind what the socket has not
    // yet taken of the frames before it. What the socket does not take
    // waits, whole and in order, and goes first once it can take more (the
    // output handler's part); a frame that would take the bytes waiting past
    // kSocketSendBacklog is refused whole, nothing more is sent on that
    // connection, and the network transport is hung up: it ends with its
    // port error. Other send errors are swallowed.
    void NetWrite(const std::uint8_t* bytes, std::size_t length);
    // Called on the GUI thread when bytes of written frames wait for the
    // socket: the owner then watches it for writing and calls
    // ClientSocketWrite whenever it is writable, until that returns false.
    void SetClientSocketOutputHandler(std::function<void()> onWaiting) { FOutputHandler = std::move(onWaiting); }
    // The socket became writable: sends what waits; true while some still waits.
    bool ClientSocketWrite();
    // Bytes of written frames the socket has not yet taken.
    std::size_t ClientSocketSendBacklog() const;
    Bytes LastNetFrame() const;

    // --- Trace lines of the serial transport (any thread) and of HID input reports.
    void TraceComWrite(const std::uint8_t* bytes, std::size_t length);
    void TraceComRead(const std::uint8_t* bytes, std::size_t length);
    void TraceUsbRead(const std::uint8_t* report, std::size_t length);

private:
    enum class Kind { Serial, Usb, Net };

    // Hands the line to the GUI thread, where it is added if the monitor is
    // still showing and the transport of that kind still exists.
    void Trace(Kind kind, std::string_view tag, const std::uint8_t* bytes, std::size_t count);
    bool Exists(Kind kind) const;
    // "W 00  " / "R 00  " and the frame inside the report.
    void TraceReport(char direction, const std::uint8_t* report, std::size_t length);
    template <class Proc>
    void Replace(std::unique_ptr<Proc>& slot, std::unique_ptr<Proc> proc);
    // Deletes the retired transports whose delivery has returned.
    void DeleteRetired();
    // Traces a read and hands it to the network transport.
    void PassOnSocketBytes(const std::uint8_t* buffer, std::size_t count);
    // What a transport runs when it has room again for the source hold's bytes.
    std::function<void()> RoomHandler(SourceHold& hold);
    // From the network worker: the output handler is to run.
    void PostOutputWaiting();
    // From the network worker: the connection took no more; the transport
    // using it is hung up, unless a new connection has been made meanwhile.
    void PostOutputRefused(std::uint64_t connection);
    // Forgets what the last connection had not sent; FNetGuard held.
    void StartConnection();

    GuiThread& FGui;
    TraceSink& FTrace;
    const std::uint16_t FTcpPort;
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);

    std::unique_ptr<LCommProc> FCommProc;
    std::unique_ptr<LUsbProc> FUsbProc;
    std::unique_ptr<LNetProc> FNetProc;
    // Closed transports dropped from inside their own delivery.
    std::vector<std::unique_ptr<LinkLower>> FRetired;
    SourceHold FSocketHold;
    SourceHold FUsbInputHold;

    std::mutex FHidGuard;
    std::optional<HidOutput> FHidOutput;
    // Apart from FHidGuard, which a write to the device holds.
    mutable std::mutex FUsbCheckGuard;
    std::function<bool()> FUsbReportWaiting;
    bool FUsbTransportExists = false;  // mirrors FUsbProc for the worker's writes

    // The socket and the last frame written to it, shared by the network
    // worker's writes and the GUI thread's reads.
    mutable std::mutex FNetGuard;
    TcpClient FClientSocket;
    std::array<std::uint8_t, kLastNetFrameCapacity> FLastNetFrame{};
    std::size_t FLastNetLength = 0;
    SocketOutput FNetOutput;
    bool FNetOutputRefused = false;  // this connection takes no more frames
    std::uint64_t FConnection = 0;   // counts the connections made and closed
    std::function<void()> FOutputHandler;  // GUI thread only
};

// A trace line: the tag, then each byte as "%02X ".
std::string FormatTraceLine(std::string_view tag, const std::uint8_t* bytes, std::size_t count);

}  // namespace qv8

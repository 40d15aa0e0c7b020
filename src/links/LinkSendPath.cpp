#include "LinkSendPath.h"

#include <algorithm>
#include <cstdio>

namespace qv8 {

std::string FormatTraceLine(std::string_view tag, const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line(tag);
    line.reserve(tag.size() + count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        line += kHex[bytes[i] >> 4];
        line += kHex[bytes[i] & 0x0F];
        line += ' ';
    }
    return line;
}

LinkSendPath::LinkSendPath(GuiThread& gui, TraceSink& trace, std::uint16_t tcpPort)
    : FGui(gui), FTrace(trace), FTcpPort(tcpPort) {}

LinkSendPath::~LinkSendPath() {
    // Serial, then USB, then network, each closed before it goes.
    DropCommProc();
    DropUsbProc();
    DropNetProc();
}

void LinkSendPath::DropAllAfterSending() {
    if (FCommProc) FCommProc->CloseAfterSending();
    if (FUsbProc) FUsbProc->CloseAfterSending();
    if (FNetProc) FNetProc->CloseAfterSending();
    DropCommProc();
    DropUsbProc();
    DropNetProc();
}

template <class Proc>
void LinkSendPath::Replace(std::unique_ptr<Proc>& slot, std::unique_ptr<Proc> proc) {
    if (slot) {
        // Join the worker before the pointer changes: the worker's raw writes
        // and traces may still run until then.
        slot->Close();
        if (slot->InDelivery()) {
            // Its worker waits for this handler to return, and it uses the
            // transport until then; stopped by the close, it writes nothing more.
            FRetired.push_back(std::move(slot));
            FGui.Post([this, alive = std::weak_ptr<int>(FAlive)] {
                if (alive.lock()) DeleteRetired();
            });
        }
        slot.reset();
    }
    slot = std::move(proc);
}

void LinkSendPath::DeleteRetired() {
    std::erase_if(FRetired, [](const std::unique_ptr<LinkLower>& link) { return !link->InDelivery(); });
    if (FRetired.empty()) return;
    FGui.Post([this, alive = std::weak_ptr<int>(FAlive)] {
        if (alive.lock()) DeleteRetired();
    });
}

void LinkSendPath::SetCommProc(std::unique_ptr<LCommProc> proc) { Replace(FCommProc, std::move(proc)); }
void LinkSendPath::SetUsbProc(std::unique_ptr<LUsbProc> proc) {
    const bool exists = proc != nullptr;
    if (proc) {
        proc->SetRoomHandler(RoomHandler(FUsbInputHold));
        // The transport is this object's, and its worker is joined before it goes.
        proc->SetSourceCheck([this] { return UsbReportWaiting(); });
    }
    Replace(FUsbProc, std::move(proc));
    std::lock_guard lock(FHidGuard);
    FUsbTransportExists = exists;
}
void LinkSendPath::SetNetProc(std::unique_ptr<LNetProc> proc) {
    if (proc) {
        proc->SetRoomHandler(RoomHandler(FSocketHold));
        // The transport is this object's, and its worker is joined before it goes.
        proc->SetSourceCheck([this] { return ClientSocketHasUnreadBytes(); });
    }
    Replace(FNetProc, std::move(proc));
}

std::function<void()> LinkSendPath::RoomHandler(SourceHold& hold) {
    return [&hold, alive = std::weak_ptr<int>(FAlive)] {
        if (alive.lock()) hold.Release();
    };
}

void LinkSendPath::UsbReceive(const std::uint8_t* bytes, std::size_t length) {
    if (FUsbProc && !FUsbProc->OnReceive(bytes, length)) FUsbInputHold.Hold();
}

void LinkSendPath::SendCommand(const LCmd& cmd, std::uint8_t noMerge, std::uint8_t framed) {
    if (!AnyTransport()) return;
    const Bytes frame = cmd.ToBytes(framed);
    if (FCommProc) {
        FCommProc->Send(frame, noMerge);
    } else if (FUsbProc) {
        FUsbProc->Send(frame, noMerge);
    } else {
        FNetProc->Send(frame, noMerge);
    }
}

void LinkSendPath::SetLinkTimeout(int ms) {
    if (FCommProc) {
        FCommProc->SetTimeout(ms);
    } else if (FUsbProc) {
        FUsbProc->SetTimeout(ms);
    } else if (FNetProc) {
        FNetProc->SetTimeout(ms);
    }
}

void LinkSendPath::SetLinkResends(int n) {
    if (FCommProc) {
        FCommProc->SetMaxResends(n);
    } else if (FUsbProc) {
        FUsbProc->SetMaxResends(n);
    } else if (FNetProc) {
        FNetProc->SetMaxResends(n);
    }
}

std::size_t LinkSendPath::FramesUnanswered() const {
    if (FCommProc) return FCommProc->FramesUnanswered();
    if (FUsbProc) return FUsbProc->FramesUnanswered();
    if (FNetProc) return FNetProc->FramesUnanswered();
    return 0;
}

void LinkSendPath::SetLinkFlag(std::uint8_t hold) {
    if (FCommProc) {
        FCommProc->SetHold(hold != 0);
    } else if (FUsbProc) {
        FUsbProc->SetHold(hold != 0);
    } else if (FNetProc) {
        FNetProc->SetHold(hold != 0);
    }
}

void LinkSendPath::SetHidOutput(std::optional<HidOutput> output) {
    std::lock_guard lock(FHidGuard);
    FHidOutput = std::move(output);
}

void LinkSendPath::SetUsbSourceCheck(std::function<bool()> reportWaiting) {
    std::lock_guard lock(FUsbCheckGuard);
    FUsbReportWaiting = std::move(reportWaiting);
}

bool LinkSendPath::UsbReportWaiting() const {
    std::function<bool()> reportWaiting;
    {
        std::lock_guard lock(FUsbCheckGuard);
        reportWaiting = FUsbReportWaiting;
    }
    return reportWaiting && reportWaiting();
}

void LinkSendPath::UsbWriteReport(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(FHidGuard);
    if (!FUsbTransportExists || !FHidOutput || !FHidOutput->write) return;
    const std::size_t size = FHidOutput->outputReportLength;
    if (size == 0 || length > size - 1) return;
    Bytes report(size, 0);
    std::copy_n(bytes, length, report.begin() + 1);
    // Traced before the write: the reply may reach the GUI thread, and its
    // "R" line the monitor, before the write returns.
    TraceReport('W', report.data(), report.size());
    FHidOutput->write(report);
}

void LinkSendPath::TraceUsbRead(const std::uint8_t* report, std::size_t length) { TraceReport('R', report, length); }

void LinkSendPath::TraceReport(char direction, const std::uint8_t* report, std::size_t length) {
    if (length == 0 || !FTrace.IsVisible()) return;
    char tag[8];
    std::snprintf(tag, sizeof tag, "%c %02X  ", direction, report[0]);
    // Report byte 5 is the frame's length byte: bytes 1 to LEN + 8 are the frame.
    const std::size_t frameEnd = length > 5 ? std::min<std::size_t>(report[5] + kFrameOverhead, length - 1) : length - 1;
    Trace(Kind::Usb, tag, report + 1, frameEnd);
}

bool LinkSendPath::ActivateClientSocket(const std::string& ipv4) {
    std::lock_guard lock(FNetGuard);
    FClientSocket.Close();
    StartConnection();
    return FClientSocket.Connect(ipv4, FTcpPort);
}

void LinkSendPath::DeactivateClientSocket() {
    std::lock_guard lock(FNetGuard);
    FClientSocket.Close();
    StartConnection();
}

void LinkSendPath::StartConnection() {
    FNetOutput.Clear();
    FNetOutputRefused = false;
    ++FConnection;
}

int LinkSendPath::ClientSocketFd() const {
    std::lock_guard lock(FNetGuard);
    return FClientSocket.Fd();
}

TcpClient::State LinkSendPath::ClientSocketState() const {
    std::lock_guard lock(FNetGuard);
    return FClientSocket.GetState();
}

bool LinkSendPath::ClientSocketConnect() {
    std::lock_guard lock(FNetGuard);
    if (FClientSocket.GetState() == TcpClient::State::Connected) return true;
    return FClientSocket.GetState() == TcpClient::State::Connecting && FClientSocket.FinishConnect();
}

bool LinkSendPath::ClientSocketHasUnreadBytes() const {
    std::lock_guard lock(FNetGuard);
    return FClientSocket.InputWaiting();
}

bool LinkSendPath::ClientSocketRead() {
    if (FSocketHold.IsHeld()) {
        // A read already on its way when the hold began: the bytes stay in
        // the socket, and TCP holds the peer back meanwhile.
        FSocketHold.Hold();
        return ClientSocketState() == TcpClient::State::Connected;
    }
    std::uint8_t buffer[kSocketReadSize];
    long n = 0;
    bool open = false;
    bool peerClosed = false;
    {
        std::lock_guard lock(FNetGuard);
        if (FClientSocket.GetState() != TcpClient::State::Connected) return false;
        n = FClientSocket.Receive(buffer, sizeof buffer);
        open = FClientSocket.GetState() == TcpClient::State::Connected;
        peerClosed = !open && FClientSocket.PeerClosed();
    }
    if (n > 0) PassOnSocketBytes(buffer, static_cast<std::size_t>(n));
    // A device that closed or reset the connection is gone at once, as a
    // serial port that hangs up, once what it sent before has been handed
    // on; the other socket errors stay silent, left to the link's time-outs.
    if (peerClosed && FNetProc) FNetProc->HangUp();
    return open;
}

void LinkSendPath::PassOnSocketBytes(const std::uint8_t* buffer, std::size_t count) {
    // The trace lists the bytes up to the length the first frame announces.
    const std::size_t traced = count > 4 ? std::min<std::size_t>(count, buffer[4] + kFrameOverhead) : count;
    Trace(Kind::Net, "NET R ", buffer, traced);
    // TCP is a stream: every byte goes on, however few, so that a frame split
    // across reads is still assembled. Knowingly there is no "NET RW": the
    // classic handler took a read of 5 bytes or fewer for a prompt and wrote
    // the last frame again, which dropped the start or end of a split reply
    // and sent the device a command twice.
    if (FNetProc && !FNetProc->OnReceive(buffer, count)) FSocketHold.Hold();
}

void LinkSendPath::NetWrite(const std::uint8_t* bytes, std::size_t length) {
    // Listed before the send, so the reply's line can never come first.
    Trace(Kind::Net, "NET W ", bytes, length);
    SocketOutput::Result result = SocketOutput::Result::Sent;
    std::uint64_t connection = 0;
    {
        std::lock_guard lock(FNetGuard);
        if (length <= FLastNetFrame.size()) {
            std::copy_n(bytes, length, FLastNetFrame.begin());
            FLastNetLength = length;
        }
        // After a refused frame, a later one would follow a gap.
        if (FClientSocket.GetState() != TcpClient::State::Connected || FNetOutputRefused) return;
        result = FNetOutput.Write(FClientSocket, bytes, length);
        FNetOutputRefused = result == SocketOutput::Result::Refused;
        connection = FConnection;
    }
    if (result == SocketOutput::Result::Waiting) PostOutputWaiting();
    if (result == SocketOutput::Result::Refused) PostOutputRefused(connection);
}

void LinkSendPath::PostOutputWaiting() {
    FGui.Post([this, alive = std::weak_ptr<int>(FAlive)] {
        if (alive.lock() && FOutputHandler) FOutputHandler();
    });
}

void LinkSendPath::PostOutputRefused(std::uint64_t connection) {
    FGui.Post([this, alive = std::weak_ptr<int>(FAlive), connection] {
        if (!alive.lock() || !FNetProc) return;
        {
            std::lock_guard lock(FNetGuard);
            if (connection != FConnection) return;
        }
        // A device that takes nothing more is as gone as one that hung up.
        FNetProc->HangUp();
    });
}

bool LinkSendPath::ClientSocketWrite() {
    std::lock_guard lock(FNetGuard);
    return FNetOutput.Flush(FClientSocket);
}

std::size_t LinkSendPath::ClientSocketSendBacklog() const {
    std::lock_guard lock(FNetGuard);
    return FNetOutput.Size();
}

Bytes LinkSendPath::LastNetFrame() const {
    std::lock_guard lock(FNetGuard);
    return Bytes(FLastNetFrame.begin(), FLastNetFrame.begin() + static_cast<std::ptrdiff_t>(FLastNetLength));
}

void LinkSendPath::TraceComWrite(const std::uint8_t* bytes, std::size_t length) {
    Trace(Kind::Serial, "COM W ", bytes, length);
}

void LinkSendPath::TraceComRead(const std::uint8_t* bytes, std::size_t length) {
    Trace(Kind::Serial, "COM R ", bytes, length);
}

void LinkSendPath::Trace(Kind kind, std::string_view tag, const std::uint8_t* bytes, std::size_t count) {
    if (!FTrace.IsVisible()) return;
    // Posted even from the GUI thread, so lines keep the order they were made in.
    FGui.Post([this, alive = std::weak_ptr<int>(FAlive), kind, line = FormatTraceLine(tag, bytes, count)] {
        if (alive.lock() && Exists(kind) && FTrace.IsVisible()) FTrace.AddLine(line);
    });
}

bool LinkSendPath::Exists(Kind kind) const {
    switch (kind) {
    case Kind::Serial:
        return FCommProc != nullptr;
    case Kind::Usb:
        return FUsbProc != nullptr;
    case Kind::Net:
        return FNetProc != nullptr;
    }
    return false;
}

}  // namespace qv8

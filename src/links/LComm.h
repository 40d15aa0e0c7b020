#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <thread>

#include "LinkCore.h"
#include "LinkProc.h"
#include "platform/sys/AutoResetEvent.h"
#include "platform/sys/SerialPort.h"

namespace qv8 {

// The serial link's lower half: opens a serial port by its number in the
// system's list and runs a worker that reads the port, writes the pending
// frame and resends it on time-out.
class LComm {
public:
    static constexpr unsigned kLinkBaudRate = 115200;  // frames at other rates are not handed on

    LComm(LinkOwner& owner, GuiThread& gui, TimerFactory& timers, const SerialPortLister& ports,
          LinkCore::Clock clock = {});
    virtual ~LComm();
    LComm(const LComm&) = delete;
    LComm& operator=(const LComm&) = delete;

    // Port numbers 1 to 98 and 1200 to 128000 baud; parity 0 none, 1 odd,
    // 2 even; stop bits 0 one, 1 one and a half, 2 two. False when already
    // open, outside those ranges, not listed, or the port cannot be opened.
    bool Open(int portNo, unsigned baudRate, std::uint8_t byteSize, std::uint8_t parity, std::uint8_t stopBits);
    // Stops the worker (a frame hand-over in flight is abandoned) and closes the port.
    virtual void Close();
    virtual void Write(const Bytes& frame) { FCore.Write(frame); }
    virtual void Write(const std::uint8_t* bytes, int length);
    void SetTimeout(int ms) { FCore.SetTimeout(ms); }
    int Timeout() const { return FCore.Timeout(); }
    void SetMaxResends(int n) { FCore.SetMaxResends(n); }
    // Time-outs to come that resend without being counted.
    void SetSkipCount(int n) { FCore.SetSkipCount(n); }

    bool IsOpen() const { return FCore.IsOpen(); }
    LinkId Id() const { return FCore.Id(); }

protected:
    // Around the port: the protocol layer starts and stops its keep-alive here.
    virtual void OnOpening() {}
    virtual void OnClosing() {}

private:
    // The worker's view of the link. A member rather than a base, so that the
    // worker's calls never read this object's vtable, which a derived class's
    // destructor changes before the worker has been joined.
    class Port : public LinkPort {
    public:
        explicit Port(LComm& link) : FLink(link) {}
        void WakeTransmit() override { FLink.WakeTransmit(); }
        void WriteFrame(const Bytes& frame) override { FLink.WriteFrame(frame); }
        bool DeliversFrames() const override { return FLink.DeliversFrames(); }

    private:
        LComm& FLink;
    };
    Port FPortView{*this};

protected:
    LinkCore FCore;

private:
    void WakeTransmit();
    void WriteFrame(const Bytes& frame);
    bool DeliversFrames() const { return FBaudRate == kLinkBaudRate; }

    void Run(std::stop_token stop);
    // Reads what the port holds into the assembler; false on a port error.
    bool ReadAvailable(std::stop_token stop);
    void CloseHandles();

    const SerialPortLister& FPorts;
    SerialPort FPort;
    unsigned FBaudRate = 0;
    std::optional<AutoResetEvent> FTransmit;
    std::optional<AutoResetEvent> FStop;
    std::jthread FWorker;  // last: it goes first
};

// The serial transport as the main window uses it.
class LCommProc : public LinkProc<LComm> {
public:
    using LinkProc::LinkProc;
};

}  // namespace qv8

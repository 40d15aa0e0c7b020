#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "LinkCore.h"
#include "platform/sys/AutoResetEvent.h"

namespace qv8 {

// The lower half of a link that owns no device (USB, network): frames go out
// through the owner's raw write on the worker thread, and received bytes are
// pushed in by the owner on the GUI thread. Pushed bytes are queued, never
// overwritten by a later push.
class EventLink {
public:
    using RawWrite = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    EventLink(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, RawWrite rawWrite,
              std::uint8_t keepAliveAddress, LinkCore::Clock clock = {});
    virtual ~EventLink();
    EventLink(const EventLink&) = delete;
    EventLink& operator=(const EventLink&) = delete;

    // Starts the worker; false when already open or it cannot be started.
    bool Open();
    // Stops the worker (a frame hand-over in flight is abandoned) and joins it.
    virtual void Close();
    virtual void Write(const Bytes& frame) { FCore.Write(frame); }
    virtual void Write(const std::uint8_t* bytes, int length);
    // Received bytes, from the GUI thread; nothing when not open.
    void OnReceive(const std::uint8_t* bytes, std::size_t length);
    void SetTimeout(int ms) { FCore.SetTimeout(ms); }
    int Timeout() const { return FCore.Timeout(); }
    void SetMaxResends(int n) { FCore.SetMaxResends(n); }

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
        explicit Port(EventLink& link) : FLink(link) {}
        void WakeTransmit() override { FLink.WakeTransmit(); }
        void WriteFrame(const Bytes& frame) override { FLink.WriteFrame(frame); }
        bool DeliversFrames() const override { return FLink.DeliversFrames(); }

    private:
        EventLink& FLink;
    };
    Port FPortView{*this};

protected:
    LinkCore FCore;

private:
    void WakeTransmit();
    void WriteFrame(const Bytes& frame) { FRawWrite(frame.data(), frame.size()); }
    bool DeliversFrames() const { return true; }
    void Run(std::stop_token stop);
    Bytes TakeReceived();
    void CloseEvents();

    RawWrite FRawWrite;
    std::mutex FReceiveGuard;
    Bytes FReceived;
    std::optional<AutoResetEvent> FReceive;
    std::optional<AutoResetEvent> FTransmit;
    std::optional<AutoResetEvent> FStop;
    std::jthread FWorker;  // last: it goes first
};

}  // namespace qv8

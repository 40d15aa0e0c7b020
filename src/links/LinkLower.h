#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "LinkCore.h"
#include "qv8/platform/sys/AutoResetEvent.h"

namespace qv8 {

// What the lower halves of all links share: the protocol core, the worker
// thread with its transmit and stop events, and the operations that only
// forward to the core. The transport supplies the raw write, whether received
// frames are handed on, and the worker's loop; a transport's destructor calls
// Close, since the worker uses the transport's members.
class LinkLower {
public:
    // Called on the worker thread; they must not call the transport's virtuals.
    struct Transport {
        std::function<void(const Bytes& frame)> writeFrame;
        std::function<bool()> deliversFrames;
        // Received bytes wait that the worker has not been given; none: never.
        std::function<bool()> inputWaiting = {};
    };

    virtual ~LinkLower() = default;
    LinkLower(const LinkLower&) = delete;
    LinkLower& operator=(const LinkLower&) = delete;

    // Stops the worker (a frame hand-over in flight is abandoned) and joins it.
    // Called from inside this link's own frame delivery it never waits for
    // the worker that is delivering: the link is closed at once, and the join
    // and the release of the port are finished once the delivery has
    // returned (on the GUI thread, or by the next Close or the destructor).
    // The transport itself must outlive that delivery.
    virtual void Close();
    // Closes as Close does, after writing what the link still owed the
    // device: a frame made pending but not yet written and the frames queued
    // behind a reply still awaited. For the program's end, where the user's
    // last edits must reach the device although their turn had not come.
    void CloseAfterSending();
    virtual void Write(const Bytes& frame) { FCore.Write(frame); }
    virtual void Write(const std::uint8_t* bytes, int length);
    void SetTimeout(int ms) { FCore.SetTimeout(ms); }
    int Timeout() const { return FCore.Timeout(); }
    void SetMaxResends(int n) { FCore.SetMaxResends(n); }

    bool IsOpen() const { return FCore.IsOpen(); }
    LinkId Id() const { return FCore.Id(); }
    // True inside the owner's frame handler called by this link's worker.
    bool InDelivery() const { return FCore.DeliveringOnThisThread(); }

protected:
    LinkLower(const LinkProfile& profile, LinkOwner& owner, GuiThread& gui, TimerFactory& timers, Transport transport,
              std::uint8_t keepAliveAddress, LinkCore::Clock clock);

    // Around the port: the protocol layer starts and stops its keep-alive here.
    virtual void OnOpening() {}
    virtual void OnClosing() {}
    // After the worker has been joined: the transport lets go of its device.
    virtual void ReleasePort() {}

    // True from a started worker until Close, even once its loop has ended.
    bool HasWorker() const { return FWorker.joinable(); }
    // Makes the events, marks the link open and runs loop on the worker; false
    // (closed, no events) when the events or the thread cannot be made.
    bool StartWorker(std::function<void(std::stop_token)> loop);
    AutoResetEvent& TransmitEvent() { return *FTransmit; }
    AutoResetEvent& StopEvent() { return *FStop; }
    // Worker: writes a frame made pending meanwhile, between the slices of
    // received bytes, so that a peer that keeps sending holds nothing back.
    void ServeTransmit() {
        if (FTransmit->TryConsume()) FCore.OnTransmitEvent();
    }

private:
    // The worker's view of the link. A member rather than a base, so that the
    // worker's calls never read this object's vtable, which a derived class's
    // destructor changes before the worker has been joined.
    class Port : public LinkPort {
    public:
        Port(LinkLower& link, Transport transport) : FLink(link), FTransport(std::move(transport)) {}
        void WakeTransmit() override { FLink.WakeTransmit(); }
        void WriteFrame(const Bytes& frame) override { FTransport.writeFrame(frame); }
        bool DeliversFrames() const override { return FTransport.deliversFrames(); }
        bool InputWaiting() const override { return FTransport.inputWaiting && FTransport.inputWaiting(); }

    private:
        LinkLower& FLink;
        const Transport FTransport;
    };
    Port FPortView;

protected:
    LinkCore FCore;

private:
    void WakeTransmit();
    void CloseEvents();
    // Stops the worker; false when the join has to wait for the delivery in flight.
    bool StopWorker();
    void FinishClose();
    void FinishDeferredClose();

    std::optional<AutoResetEvent> FTransmit;
    std::optional<AutoResetEvent> FStop;
    bool FJoinDeferred = false;  // GUI thread only
    // A deferred join posted to the GUI thread runs only while this lives.
    std::shared_ptr<int> FAlive = std::make_shared<int>(0);
    std::jthread FWorker;  // last: it goes first
};

}  // namespace qv8

#pragma once

#include <cstdint>

#include "protocol/CommandSink.h"
#include "protocol/LCmd.h"

namespace qv8 {

// The protocol layer over a transport's lower half (LComm, LUsb, LNet): the
// send operation with its queue and merging, the keep-alive and its hold. The
// logic is the lower half's LinkCore; this layer only opens and closes the
// keep-alive around the port and takes frames through the queue.
template <class Lower>
class LinkProc : public Lower {
public:
    using Lower::Lower;

    // The send operation: written at once on an idle link, else queued;
    // noMerge 0 lets it replace the last queued frame of the same command.
    void Send(const Bytes& frame, std::uint8_t noMerge) { this->FCore.Send(frame, noMerge); }
    // Writing through this layer is sending with merging allowed.
    void Write(const Bytes& frame) override { Send(frame, kMayMerge); }
    void Write(const std::uint8_t* bytes, int length) override {
        if (bytes == nullptr || length <= 0) return;
        Send(Bytes(bytes, bytes + length), kMayMerge);
    }

    void KeepAliveTick() { this->FCore.KeepAliveTick(); }
    // While set, the keep-alive sends nothing.
    void SetHold(bool hold) { this->FCore.SetHold(hold); }
    bool Busy() const { return this->FCore.Busy(); }
    std::size_t QueuedFrames() const { return this->FCore.QueuedFrames(); }
    std::size_t FramesUnanswered() const { return this->FCore.FramesUnanswered(); }

protected:
    // The keep-alive runs from Open (even one that fails) to Close.
    void OnOpening() override { this->FCore.StartKeepAlive(); }
    void OnClosing() override {
        this->FCore.StopKeepAlive();
        this->FCore.ClearQueue();
    }
};

}  // namespace qv8

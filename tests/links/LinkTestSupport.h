#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/TestGuiThread.h"
#include "links/LinkCore.h"
#include "links/LinkOwner.h"
#include "protocol/Commands.h"

namespace qv8::test {

// Generous: the tests must pass on a loaded two-core machine.
inline constexpr std::chrono::seconds kWait{10};

// Waits until done holds; false on time-out.
template <class F>
inline bool WaitUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Header, length, code, payload, end and check, the payload as it is.
inline Bytes RawFrame(std::uint8_t sender, std::uint8_t receiver, std::uint8_t command, const Bytes& payload) {
    Bytes out;
    out.reserve(payload.size() + 9);
    out.assign({kDle, kStx, sender, receiver, static_cast<std::uint8_t>(payload.size() + 1), command});
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(kDle);
    out.push_back(kEtx);
    out.push_back(FrameCheck(out.data(), out.size()));
    return out;
}

inline Bytes Frame(std::uint8_t command, Bytes payload = {}, std::uint8_t receiver = kDeviceAddress) {
    if (payload.empty()) return LCmd(receiver, command).ToBytes(kFramed);
    return RawFrame(kEditorAddress, receiver, command, payload);
}

// A reply as the device sends it: from address 1 to the editor.
inline Bytes Reply(std::uint8_t command, Bytes payload = {}) {
    return RawFrame(kDeviceAddress, kEditorAddress, command, payload);
}

// Meter reply number i: its levels carry i, so each frame of a burst is told apart.
inline Bytes NumberedReply(std::uint16_t i) {
    Bytes payload(28, 0x20);
    payload[0] = static_cast<std::uint8_t>(i >> 8);
    payload[1] = static_cast<std::uint8_t>(i);
    return Reply(Code::Meters, payload);
}

// Numbered replies 0 to count - 1, one after another.
inline Bytes NumberedBurst(int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        const Bytes frame = NumberedReply(static_cast<std::uint16_t>(i));
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// Stands in for the main window: records what the transports hand over.
// Thread-safe, with waits on conditions.
class RecordingOwner : public LinkOwner {
public:
    struct ReceivedFrame {
        LinkId link = 0;
        Bytes bytes;
        std::uint32_t roundTripMs = 0;
    };

    // Runs inside the frame delivery (a reply handler).
    std::function<void(const Bytes&)> onFrame;
    // The raw writes, when a test wants them to go somewhere.
    std::function<void(const std::uint8_t*, std::size_t)> usbWrite;
    std::function<void(const std::uint8_t*, std::size_t)> netWrite;
    std::function<void(const std::uint8_t*, std::size_t)> comWriteTrace;
    std::function<void(const std::uint8_t*, std::size_t)> comReadTrace;

    void OnLinkFrame(LinkId link, const Bytes& frame, std::uint32_t roundTripMs) override {
        if (onFrame) onFrame(frame);
        Record([&] { FFrames.push_back({link, frame, roundTripMs}); });
    }
    void OnLinkError(const LinkError& error) override {
        Record([&] { FErrors.push_back(error); });
    }
    // The write is recorded once it has been passed on, so a test that
    // waits for it sees what the write did.
    void UsbWriteReport(const std::uint8_t* bytes, std::size_t length) override {
        if (usbWrite) usbWrite(bytes, length);
        Record([&] { FUsbWrites.emplace_back(bytes, bytes + length); });
    }
    void NetWrite(const std::uint8_t* bytes, std::size_t length) override {
        if (netWrite) netWrite(bytes, length);
        Record([&] { FNetWrites.emplace_back(bytes, bytes + length); });
    }
    void TraceComWrite(const std::uint8_t* bytes, std::size_t length) override {
        if (comWriteTrace) comWriteTrace(bytes, length);
    }
    void TraceComRead(const std::uint8_t* bytes, std::size_t length) override {
        if (comReadTrace) comReadTrace(bytes, length);
    }

    std::vector<ReceivedFrame> Frames() const { return Copy(FFrames); }
    std::vector<LinkError> Errors() const { return Copy(FErrors); }
    std::vector<Bytes> UsbWrites() const { return Copy(FUsbWrites); }
    std::vector<Bytes> NetWrites() const { return Copy(FNetWrites); }
    void Clear() {
        Record([&] {
            FFrames.clear();
            FErrors.clear();
            FUsbWrites.clear();
            FNetWrites.clear();
        });
    }

    // Waits until the predicate over this owner holds; false on time-out.
    bool WaitFor(const std::function<bool(const RecordingOwner&)>& done, std::chrono::milliseconds timeout = kWait) {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, timeout, [&] { return done(*this); });
    }
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = kWait) {
        return WaitFor([count](const RecordingOwner& o) { return o.Frames().size() >= count; }, timeout);
    }
    bool WaitForErrors(std::size_t count) {
        return WaitFor([count](const RecordingOwner& o) { return o.Errors().size() >= count; });
    }

private:
    template <class F>
    void Record(F&& change) {
        {
            std::lock_guard lock(FMutex);
            change();
        }
        FChanged.notify_all();
    }
    template <class T>
    T Copy(const T& value) const {
        std::lock_guard lock(FMutex);
        return value;
    }

    // Recursive, so that a wait's predicate can read the records it waits on.
    mutable std::recursive_mutex FMutex;
    std::condition_variable_any FChanged;
    std::vector<ReceivedFrame> FFrames;
    std::vector<LinkError> FErrors;
    std::vector<Bytes> FUsbWrites;
    std::vector<Bytes> FNetWrites;
};

// The shared link core on a virtual clock, single-threaded: the test plays
// the worker's wake-ups (a frame to write, received bytes, time-outs measured
// from the last wake-up) and the GUI thread's timers, in time order.
class VirtualLink : public LinkPort {
public:
    using Ms = std::chrono::milliseconds;

    struct Write {
        long long atMs;
        Bytes bytes;
    };
    struct TimedError {
        long long atMs;
        LinkError error;
    };

    explicit VirtualLink(const LinkProfile& profile, std::uint8_t keepAliveAddress = kDeviceAddress)
        : core(profile, owner, gui, timers, *this, keepAliveAddress, [this] { return timers.Now().count() * 1'000'000; }) {
        core.SetOpen(true);
    }

    RecordingOwner owner;
    ManualGuiThread gui;
    ManualTimerFactory timers;
    LinkCore core;
    std::vector<Write> writes;
    // Received bytes wait at the source: the GUI thread is behind and has not
    // pushed them yet.
    bool bytesAtTheSource = false;

    long long Now() const { return timers.Now().count(); }

    void Send(const Bytes& frame, std::uint8_t noMerge = kMayMerge) {
        core.Send(frame, noMerge);
        Settle();
    }
    // False when the core ends the link (the worker then reports a port error).
    bool Receive(const Bytes& bytes) {
        FLastWake = timers.Now();
        const bool goOn = core.OnBytes(bytes, {});
        Settle();
        return goOn;
    }
    // The whole program is held up (stopped, or starved of the processor):
    // time passes, and neither the worker nor the GUI thread runs.
    void HoldUp(Ms by) { timers.AdvanceTo(timers.Now() + by); }
    // Lets virtual time pass, with the worker's time-outs and the timers.
    void Advance(Ms by) {
        const Ms target = timers.Now() + by;
        for (;;) {
            Settle();
            // After a hold-up the worker's time-out is overdue: it comes at once.
            const Ms timeoutAt = std::max(FLastWake + Ms(core.Timeout()), timers.Now());
            const std::optional<Ms> timerAt = timers.NextDue();
            if (timerAt && *timerAt <= timeoutAt && *timerAt <= target) {
                timers.AdvanceTo(*timerAt);
            } else if (timeoutAt <= target) {
                timers.AdvanceTo(timeoutAt);
                FLastWake = timeoutAt;
                core.OnTimeout();
            } else {
                break;
            }
        }
        timers.AdvanceTo(target);
        Settle();
    }

    std::vector<TimedError> Errors() const { return FErrors; }
    std::vector<long long> WriteTimes() const {
        std::vector<long long> times;
        for (const Write& w : writes) times.push_back(w.atMs);
        return times;
    }

private:
    void WakeTransmit() override { FTransmitSignalled = true; }
    void WriteFrame(const Bytes& frame) override { writes.push_back({Now(), frame}); }
    bool InputWaiting() const override { return bytesAtTheSource; }

    void Settle() {
        while (FTransmitSignalled) {
            FTransmitSignalled = false;
            FLastWake = timers.Now();
            core.OnTransmitEvent();
        }
        const std::size_t before = owner.Errors().size();
        gui.RunPosted();
        const auto errors = owner.Errors();
        for (std::size_t i = before; i < errors.size(); ++i) FErrors.push_back({Now(), errors[i]});
    }

    bool FTransmitSignalled = false;
    Ms FLastWake{0};
    std::vector<TimedError> FErrors;
};

}  // namespace qv8::test

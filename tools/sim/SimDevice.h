#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SimFaults.h"
#include "SimFrame.h"
#include "SimFrameAssembler.h"
#include "SimResponder.h"

namespace qv8::sim {

using SimClock = std::function<std::chrono::steady_clock::time_point()>;

// One received frame as the device saw it.
struct SimLogEntry {
    std::chrono::steady_clock::time_point time;
    Bytes bytes;           // the frame as it arrived
    SimFrame frame;
    bool checkOk = false;  // wrong check bytes are answered all the same, but noted
    SimOutcome outcome = SimOutcome::Answered;
};

// Something for the transport to do: write bytes, or close the link.
struct SimWrite {
    Bytes bytes;
    bool hangUp = false;
};

// The simulated QV-8, independent of any transport: bytes go in, the replies
// come out as writes that fall due at their time (faults may delay or split
// them), and every received frame is logged with its time. All operations are
// thread-safe; one transport adapter serves a device at a time.
class SimDevice {
public:
    static constexpr std::size_t kLogCapacity = 10000;  // older entries are forgotten

    explicit SimDevice(SimClock clock = {});

    // --- The transport's side ---
    // Takes received bytes (a stream chunk or one report) and answers every
    // complete frame in them.
    void Receive(std::span<const std::uint8_t> bytes);
    // The writes that are due now, in order.
    std::vector<SimWrite> TakeDueWrites();
    // Time until the next write falls due (zero or less: due now); none when
    // nothing is waiting.
    std::optional<std::chrono::nanoseconds> TimeUntilNextWrite() const;
    // The link went down: a partial frame and the writes not yet done are forgotten.
    void OnLinkClosed();
    // Called, with the device locked, whenever a write is queued; it must only
    // wake the transport's thread.
    void SetWakeCallback(std::function<void()> wake);
    // Called for every received frame on the thread that passed it in, with
    // the device unlocked.
    void SetFrameListener(std::function<void(const SimLogEntry&)> listener);

    // --- Scripting ---
    void Inject(SimFault fault);
    void ClearFaults();
    void SetIdentity(std::string text);
    void Lock(std::string_view password);
    void SetMeterLevels(const MeterLevels& levels);
    void SetCompressorFlags(std::uint8_t flags);
    // Unsolicited replies: lamp states (65) and input colours (66).
    void SendCompressorLamps(std::uint8_t flags);
    void SendInputColours(std::uint8_t flags);
    // Closes the link now; writes not yet done are dropped.
    void HangUp();
    // An unplugged device takes no bytes and answers nothing; a USB adapter
    // reports it as removed.
    void SetUnplugged(bool unplugged);
    bool IsUnplugged() const;

    // --- Inspection ---
    std::vector<SimLogEntry> ReceivedFrames() const;
    void ClearLog();
    SimSettingBlock CurrentBlock() const;
    SlotData Slot(int slot) const;  // 1 to 17
    SystemBlock GetSystemBlock() const;
    std::uint8_t PresetNumber() const;
    bool IsLocked() const;

private:
    struct PendingWrite {
        std::chrono::steady_clock::time_point due;
        SimWrite write;
    };

    // All with the mutex held.
    SimLogEntry Handle(const Bytes& bytes, std::chrono::steady_clock::time_point now);
    void Queue(std::chrono::steady_clock::time_point due, SimWrite write);
    void QueueShaped(const ShapedReply& shaped, std::chrono::steady_clock::time_point now);
    void QueueUnsolicited(std::uint8_t code, std::uint8_t flags);
    std::chrono::steady_clock::time_point Now() const { return FClock(); }

    SimClock FClock;
    mutable std::mutex FMutex;
    SimFrameAssembler FAssembler;
    SimResponder FResponder;
    SimFaultPlan FFaults;
    std::deque<PendingWrite> FWrites;
    std::deque<SimLogEntry> FLog;
    bool FUnplugged = false;
    std::function<void()> FWake;
    std::function<void(const SimLogEntry&)> FListener;
};

}  // namespace qv8::sim

/*
 * Turns received bytes into logged requests and timed replies. Receive passes the bytes through
 * the assembler, Handle decodes each frame and gets its answer, the fault plan shapes the reply,
 * and Queue puts the pieces in FWrites with a due time. A transport is woken through FWake, can
 * ask TimeUntilNextWrite how long to wait, and collects the work with TakeDueWrites. One mutex
 * guards the queue, the log, the faults and the responder: public methods take it, and the private
 * ones expect it to be held.
 */
#include "SimDevice.h"

#include <algorithm>

namespace qv8::sim {

using Clock = std::chrono::steady_clock;

SimDevice::SimDevice(SimClock clock) : FClock(clock ? std::move(clock) : SimClock(&Clock::now)) {}

// Frames are handled and logged under the lock, but the listener runs after its release, so a
// listener can call the device's methods without deadlock.
void SimDevice::Receive(std::span<const std::uint8_t> bytes) {
    std::vector<SimLogEntry> received;
    std::function<void(const SimLogEntry&)> listener;
    {
        std::lock_guard lock(FMutex);
        if (FUnplugged) return;
        // One reading serves the whole chunk, so all its frames carry the same time and their
        // replies' delays count from it.
        const Clock::time_point now = Now();
        for (const Bytes& frame : FAssembler.Push(bytes)) received.push_back(Handle(frame, now));
        for (const SimLogEntry& entry : received) {
            if (FLog.size() == kLogCapacity) FLog.pop_front();
            FLog.push_back(entry);
        }
        listener = FListener;
    }
    if (listener) {
        for (const SimLogEntry& entry : received) listener(entry);
    }
}

SimLogEntry SimDevice::Handle(const Bytes& bytes, Clock::time_point now) {
    SimLogEntry entry;
    entry.time = now;
    entry.bytes = bytes;
    // The assembler only passes buffers with a valid length and end bytes.
    const DecodedFrame decoded = DecodeFrame(bytes).value();
    entry.frame = decoded.frame;
    entry.checkOk = decoded.checkOk;

    // Refuses uses up a count of the fault, so it is asked only for frames addressed to the
    // device; others leave the fault for later.
    const bool refused = SimResponder::IsAddressed(entry.frame) && FFaults.Refuses(entry.frame.command);
    SimAnswer answer = refused ? SimResponder::Refusal(entry.frame) : FResponder.Answer(entry.frame);
    entry.outcome = answer.outcome;
    if (answer.reply) {
        SimFrame reply{kDeviceAddress, kEditorAddress, answer.reply->command, std::move(answer.reply->payload)};
        // Faults are matched by the command of the request, not by the code of the reply.
        QueueShaped(FFaults.Shape(std::move(reply), entry.frame.command), now);
    }
    return entry;
}

// Example: 10 bytes with chunks {3, 4} and a gap of 5 ms go out as 3 bytes after the delay, 4
// bytes 5 ms later and the remaining 3 another 5 ms later.
void SimDevice::QueueShaped(const ShapedReply& shaped, Clock::time_point now) {
    switch (shaped.action) {
        case ShapedReply::Action::Drop: return;
        case ShapedReply::Action::HangUp: Queue(now, SimWrite{{}, true}); return;
        case ShapedReply::Action::Send: break;
    }
    Clock::time_point due = now + shaped.delay;
    std::size_t offset = 0;
    for (std::size_t size : shaped.chunks) {
        size = std::min(size, shaped.bytes.size() - offset);
        if (size == 0) continue;
        const auto begin = shaped.bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        Queue(due, SimWrite{Bytes(begin, begin + static_cast<std::ptrdiff_t>(size)), false});
        offset += size;
        due += shaped.gap;
    }
    if (offset < shaped.bytes.size()) {
        Queue(due, SimWrite{Bytes(shaped.bytes.begin() + static_cast<std::ptrdiff_t>(offset), shaped.bytes.end()), false});
    }
}

// Due times in FWrites never decrease from front to back, so the readers need to look only at the
// front.
void SimDevice::Queue(Clock::time_point due, SimWrite write) {
    // Writes leave in the order they were made: a delayed reply holds back the ones after it.
    if (!FWrites.empty()) due = std::max(due, FWrites.back().due);
    FWrites.push_back({due, std::move(write)});
    if (FWake) FWake();
}

std::vector<SimWrite> SimDevice::TakeDueWrites() {
    std::lock_guard lock(FMutex);
    const Clock::time_point now = Now();
    std::vector<SimWrite> due;
    while (!FWrites.empty() && FWrites.front().due <= now) {
        due.push_back(std::move(FWrites.front().write));
        FWrites.pop_front();
    }
    return due;
}

std::optional<std::chrono::nanoseconds> SimDevice::TimeUntilNextWrite() const {
    std::lock_guard lock(FMutex);
    if (FWrites.empty()) return std::nullopt;
    return FWrites.front().due - Now();
}

// The responder's state, the faults and the log stay as they are for the next link.
void SimDevice::OnLinkClosed() {
    std::lock_guard lock(FMutex);
    FAssembler.Reset();
    FWrites.clear();
}

void SimDevice::SetWakeCallback(std::function<void()> wake) {
    std::lock_guard lock(FMutex);
    FWake = std::move(wake);
}

void SimDevice::SetFrameListener(std::function<void(const SimLogEntry&)> listener) {
    std::lock_guard lock(FMutex);
    FListener = std::move(listener);
}

void SimDevice::Inject(SimFault fault) {
    std::lock_guard lock(FMutex);
    FFaults.Add(std::move(fault));
}

void SimDevice::ClearFaults() {
    std::lock_guard lock(FMutex);
    FFaults.Clear();
}

void SimDevice::SetIdentity(std::string text) {
    std::lock_guard lock(FMutex);
    FResponder.SetIdentity(std::move(text));
}

void SimDevice::Lock(std::string_view password) {
    std::lock_guard lock(FMutex);
    FResponder.Lock(password);
}

void SimDevice::SetMeterLevels(const MeterLevels& levels) {
    std::lock_guard lock(FMutex);
    FResponder.SetMeterLevels(levels);
}

void SimDevice::SetCompressorFlags(std::uint8_t flags) {
    std::lock_guard lock(FMutex);
    FResponder.SetCompressorFlags(flags);
}

// These frames bypass the fault plan, so no fault changes them or loses a count to them.
void SimDevice::QueueUnsolicited(std::uint8_t code, std::uint8_t flags) {
    Queue(Now(), SimWrite{EncodeFrame({kDeviceAddress, kEditorAddress, code, {flags}}), false});
}

void SimDevice::SendCompressorLamps(std::uint8_t flags) {
    std::lock_guard lock(FMutex);
    QueueUnsolicited(ReplyCode::CompLamps, flags);
}

void SimDevice::SendInputColours(std::uint8_t flags) {
    std::lock_guard lock(FMutex);
    QueueUnsolicited(ReplyCode::InputColours, flags);
}

void SimDevice::HangUp() {
    std::lock_guard lock(FMutex);
    // Without the clearing, Queue would put the hang-up behind the last delayed write: one due in
    // 2 s would hold the link open for 2 s.
    FWrites.clear();
    Queue(Now(), SimWrite{{}, true});
}

void SimDevice::SetUnplugged(bool unplugged) {
    std::lock_guard lock(FMutex);
    // Plugging in again only lowers the flag; bytes passed in meanwhile are lost, because Receive
    // returns before the assembler sees them.
    FUnplugged = unplugged;
    if (unplugged) {
        FAssembler.Reset();
        FWrites.clear();
    }
}

bool SimDevice::IsUnplugged() const {
    std::lock_guard lock(FMutex);
    return FUnplugged;
}

std::vector<SimLogEntry> SimDevice::ReceivedFrames() const {
    std::lock_guard lock(FMutex);
    // A copy, which the caller can walk while new frames are being logged.
    return {FLog.begin(), FLog.end()};
}

void SimDevice::ClearLog() {
    std::lock_guard lock(FMutex);
    FLog.clear();
}

SimSettingBlock SimDevice::CurrentBlock() const {
    std::lock_guard lock(FMutex);
    return FResponder.CurrentBlock();
}

SlotData SimDevice::Slot(int slot) const {
    std::lock_guard lock(FMutex);
    return FResponder.Slot(slot);
}

SystemBlock SimDevice::GetSystemBlock() const {
    std::lock_guard lock(FMutex);
    return FResponder.GetSystemBlock();
}

std::uint8_t SimDevice::PresetNumber() const {
    std::lock_guard lock(FMutex);
    return FResponder.PresetNumber();
}

bool SimDevice::IsLocked() const {
    std::lock_guard lock(FMutex);
    return FResponder.IsLocked();
}

}  // namespace qv8::sim

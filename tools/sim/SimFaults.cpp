/*
 * Builds scripted faults and applies them to the device's replies. The named constructors fill a
 * SimFault, ForCommand and Times return narrowed copies, and SimFaultPlan holds the faults until
 * Shape or Refuses draws on them through Take. Shape first changes the frame's fields, then
 * encodes it, then changes the raw bytes, and last sets how they are split and delayed.
 */
#include "SimFaults.h"

#include <algorithm>

namespace qv8::sim {

namespace {

SimFault Make(SimFaultKind kind) {
    SimFault fault;
    fault.kind = kind;
    return fault;
}

bool IsPageReply(std::uint8_t code) { return code == 36 || code == 37 || code == 40; }

}  // namespace

SimFault SimFault::Drop() { return Make(SimFaultKind::Drop); }

SimFault SimFault::Delay(std::chrono::milliseconds delay) {
    SimFault fault = Make(SimFaultKind::Delay);
    fault.delay = delay;
    return fault;
}

SimFault SimFault::Garbage(Bytes bytes) {
    SimFault fault = Make(SimFaultKind::Garbage);
    fault.garbage = std::move(bytes);
    return fault;
}

SimFault SimFault::Trailer(Bytes bytes) {
    SimFault fault = Make(SimFaultKind::Trailer);
    fault.garbage = std::move(bytes);
    return fault;
}

SimFault SimFault::WrongCheck() { return Make(SimFaultKind::WrongCheck); }

SimFault SimFault::OtherSender(std::uint8_t sender) {
    SimFault fault = Make(SimFaultKind::OtherSender);
    fault.sender = sender;
    return fault;
}

SimFault SimFault::ShortPayload(std::size_t length) {
    SimFault fault = Make(SimFaultKind::ShortPayload);
    fault.payloadLength = length;
    return fault;
}

SimFault SimFault::PageNumber(std::uint8_t page) {
    SimFault fault = Make(SimFaultKind::PageNumber);
    fault.page = page;
    return fault;
}

SimFault SimFault::Split(std::vector<std::size_t> chunks, std::chrono::milliseconds gap) {
    SimFault fault = Make(SimFaultKind::Split);
    fault.chunks = std::move(chunks);
    fault.gap = gap;
    return fault;
}

SimFault SimFault::HangUp() { return Make(SimFaultKind::HangUp); }

SimFault SimFault::Refuse() { return Make(SimFaultKind::Refuse); }

SimFault SimFault::ForCommand(std::uint8_t code) const {
    SimFault fault = *this;
    fault.command = code;
    return fault;
}

SimFault SimFault::Times(int n) const {
    SimFault fault = *this;
    fault.count = n;
    return fault;
}

// The first matching fault wins, and an unset command matches any request. Example:
// Drop().ForCommand(39).Times(2) goes from 2 to 1 to 0 and is erased, so it no longer touches the
// third reply to 39. A negative count is never lowered, so that fault stays until Clear.
std::optional<SimFault> SimFaultPlan::Take(SimFaultKind kind, std::uint8_t requestCommand) {
    const auto it = std::find_if(FFaults.begin(), FFaults.end(), [&](const SimFault& f) {
        return f.kind == kind && (!f.command || *f.command == requestCommand) && f.count != 0;
    });
    if (it == FFaults.end()) return std::nullopt;
    // Copied first, because erase invalidates the iterator.
    SimFault fault = *it;
    if (it->count > 0 && --it->count == 0) FFaults.erase(it);
    return fault;
}

ShapedReply SimFaultPlan::Shape(SimFrame reply, std::uint8_t requestCommand) {
    ShapedReply shaped;
    if (Take(SimFaultKind::HangUp, requestCommand)) {
        shaped.action = ShapedReply::Action::HangUp;
        return shaped;
    }
    if (Take(SimFaultKind::Drop, requestCommand)) {
        shaped.action = ShapedReply::Action::Drop;
        return shaped;
    }
    if (auto f = Take(SimFaultKind::ShortPayload, requestCommand)) {
        // The cut comes before the encoding, so the length and check bytes fit the shorter
        // payload. A length above the payload's size changes nothing.
        reply.payload.resize(std::min(reply.payload.size(), f->payloadLength));
    }
    // Tested before Take, so a reply without a page number doesn't use up the fault.
    if (IsPageReply(reply.command) && !reply.payload.empty()) {
        if (auto f = Take(SimFaultKind::PageNumber, requestCommand)) reply.payload[0] = f->page;
    }
    if (auto f = Take(SimFaultKind::OtherSender, requestCommand)) reply.sender = f->sender;

    shaped.bytes = EncodeFrame(reply);
    // The last byte is the check byte only until a trailer is added, so this has to come first.
    // Flipping all eight bits always gives a different value.
    if (Take(SimFaultKind::WrongCheck, requestCommand)) shaped.bytes.back() ^= 0xFF;
    if (auto f = Take(SimFaultKind::Garbage, requestCommand)) {
        shaped.bytes.insert(shaped.bytes.begin(), f->garbage.begin(), f->garbage.end());
    }
    if (auto f = Take(SimFaultKind::Trailer, requestCommand)) {
        shaped.bytes.insert(shaped.bytes.end(), f->garbage.begin(), f->garbage.end());
    }
    if (auto f = Take(SimFaultKind::Split, requestCommand)) {
        // The sizes count from the first byte of any garbage, not from the start of the frame.
        shaped.chunks = f->chunks;
        shaped.gap = f->gap;
    }
    if (auto f = Take(SimFaultKind::Delay, requestCommand)) shaped.delay = f->delay;
    return shaped;
}

}  // namespace qv8::sim

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "SimFrame.h"

namespace qv8::sim {

enum class SimFaultKind {
    Drop,          // no reply at all
    Delay,         // the reply goes out later
    Garbage,       // bytes before the reply frame
    Trailer,       // bytes after the reply frame, in the same write (a second frame, say)
    WrongCheck,    // the check byte is wrong
    OtherSender,   // the reply claims another sender address
    ShortPayload,  // the payload is cut short (the length byte agrees)
    PageNumber,    // page replies (36, 37, 40) carry this page number instead
    Split,         // the reply is written in chunks of these sizes
    HangUp,        // the link is closed instead of answering
    Refuse,        // the command is not carried out: answered with code 2, as one out of range
};

// One fault for the replies to come. Built with the named constructors and
// narrowed with ForCommand and Times, e.g.
//   SimFault::Drop().ForCommand(39).Times(2)
struct SimFault {
    static constexpr int kAlways = -1;

    SimFaultKind kind = SimFaultKind::Drop;
    std::optional<std::uint8_t> command;  // only replies to this command code; none: every reply
    int count = 1;                        // how many replies it spoils; kAlways: all of them
    std::chrono::milliseconds delay{0};   // Delay
    Bytes garbage;                        // Garbage, Trailer
    std::uint8_t sender = 2;              // OtherSender
    std::size_t payloadLength = 0;        // ShortPayload
    std::uint8_t page = 9;                // PageNumber
    std::vector<std::size_t> chunks;      // Split: the sizes of the first writes; the rest goes in one more
    std::chrono::milliseconds gap{0};     // Split: time between two writes

    static SimFault Drop();
    static SimFault Delay(std::chrono::milliseconds delay);
    static SimFault Garbage(Bytes bytes);
    static SimFault Trailer(Bytes bytes);
    static SimFault WrongCheck();
    static SimFault OtherSender(std::uint8_t sender);
    static SimFault ShortPayload(std::size_t length);
    static SimFault PageNumber(std::uint8_t page);
    static SimFault Split(std::vector<std::size_t> chunks, std::chrono::milliseconds gap = {});
    static SimFault HangUp();
    static SimFault Refuse();

    SimFault ForCommand(std::uint8_t code) const;
    SimFault Times(int n) const;
    SimFault Always() const { return Times(kAlways); }
};

// What becomes of one reply.
struct ShapedReply {
    enum class Action { Send, Drop, HangUp };
    Action action = Action::Send;
    Bytes bytes;                       // the frame, with any garbage before it and trailer after it
    std::vector<std::size_t> chunks;   // write sizes; empty: one write
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds gap{0};
};

// The faults waiting to be applied, in the order they were added. Each reply
// uses up one count of the first matching fault of every kind; a hang-up or a
// drop takes precedence and leaves the other faults for later replies.
class SimFaultPlan {
public:
    void Add(SimFault fault) { FFaults.push_back(std::move(fault)); }
    void Clear() { FFaults.clear(); }
    bool Empty() const { return FFaults.empty(); }

    ShapedReply Shape(SimFrame reply, std::uint8_t requestCommand);
    // Whether the command is to be refused (uses up one count of a Refuse
    // fault); the other faults then shape the refusal like any reply.
    bool Refuses(std::uint8_t requestCommand) { return Take(SimFaultKind::Refuse, requestCommand).has_value(); }

private:
    std::optional<SimFault> Take(SimFaultKind kind, std::uint8_t requestCommand);

    std::vector<SimFault> FFaults;
};

}  // namespace qv8::sim

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "protocol/LCmd.h"

namespace qv8 {

// One reply pending at a time: the frames given while a reply is awaited wait
// here, oldest first. A frame given with merging allowed replaces the last
// waiting frame when that one has the same command code and was itself the
// previous call's, given with merging allowed; every other call ends that
// chance. Not thread-safe: its owner guards it.
class SendQueue {
public:
    // Takes a frame: true when it is to be written now (nothing was pending),
    // false when it waits.
    bool Offer(const Bytes& frame, std::uint8_t noMerge);
    // After a reply: the next frame to write, or none (the link is idle).
    std::optional<Bytes> TakeNext();
    // Empties the queue; a pending reply stays pending.
    void Clear();

    bool Busy() const { return FBusy; }
    bool Empty() const { return FFrames.empty(); }
    std::size_t Size() const { return FFrames.size(); }
    const std::deque<Bytes>& Frames() const { return FFrames; }

private:
    static std::optional<std::uint8_t> CommandOf(const Bytes& frame);

    std::deque<Bytes> FFrames;
    bool FBusy = false;
    bool FLastMarked = false;  // the last entry may still be replaced
    std::optional<std::uint8_t> FLastCommand;
};

}  // namespace qv8

/*
 * Lets one frame out at a time: Offer releases a frame only when idle, and TakeNext, called after
 * each reply, releases the next or makes the link idle again.
 */
#include "SendQueue.h"

namespace qv8 {

std::optional<std::uint8_t> SendQueue::CommandOf(const Bytes& frame) {
    // The command code is byte 5; a shorter frame has none and is never merged.
    if (frame.size() <= 5) return std::nullopt;
    return frame[5];
}

bool SendQueue::Offer(const Bytes& frame, std::uint8_t noMerge) {
    const std::optional<std::uint8_t> command = CommandOf(frame);
    bool writeNow = false;
    if (!FBusy) {
        FBusy = true;
        writeNow = true;
        FLastMarked = false;
    } else if (noMerge != 0) {
        FFrames.push_back(frame);
        FLastMarked = false;
    } else if (FLastMarked && command && command == FLastCommand) {
        // The newer frame takes over the old one's place, and the mark stays for a further merge.
        FFrames.back() = frame;
    } else {
        FFrames.push_back(frame);
        FLastMarked = true;
    }
    FLastCommand = command;
    return writeNow;
}

std::optional<Bytes> SendQueue::TakeNext() {
    if (FFrames.empty()) {
        FBusy = false;
        return std::nullopt;
    }
    Bytes next = std::move(FFrames.front());
    FFrames.pop_front();
    // Only the last entry is ever marked, so taking the only one takes the mark.
    if (FFrames.empty()) FLastMarked = false;
    // FBusy stays set, as this frame now awaits its own reply.
    return next;
}

void SendQueue::Clear() {
    FFrames.clear();
    FLastMarked = false;
}

}  // namespace qv8

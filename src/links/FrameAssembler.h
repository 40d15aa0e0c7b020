#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/LCmd.h"

namespace qv8 {

// Gathers received bytes into frames: 10 02, then bytes up to the length that
// byte 4 announces (LEN + 8). The check byte is not looked at, so a reply
// with a wrong one is still taken; the parser and the dispatch decide.
//
// It resynchronises: bytes before 10 02 are dropped; a candidate whose end
// bytes are not 10 03 (its start was garbage, or the length byte was), or
// that is shorter than the link's minimum, is not taken, and the bytes after
// its first are searched again for a frame, so the buffer never grows past
// the length it announced; and
// Reset, which the worker calls at each reply time-out that finds no
// received byte still waiting, drops a partial frame.
//
// Both depart knowingly from the classic assembler, which took any candidate
// of the announced length and kept a partial frame across time-outs: a
// spoiled length byte or a stray 10 02 then swallowed the real reply that
// followed (the link stalled until its resends ran out), and the remains of
// a frame cut off by the line were glued to the next reply.
class FrameAssembler {
public:
    // The serial link takes a frame at 5 bytes or more, the USB and network
    // links at 9 or more.
    explicit FrameAssembler(std::size_t minimumLength) : FMinimum(minimumLength) {}

    // Feeds bytes; onFrame(const Bytes&) runs for each complete frame, in order.
    template <class OnFrame>
    void Feed(std::span<const std::uint8_t> bytes, OnFrame&& onFrame) {
        for (const std::uint8_t b : bytes) Push(b, onFrame);
    }

    void Reset() { FBuffer.clear(); }
    std::size_t Buffered() const { return FBuffer.size(); }

private:
    template <class OnFrame>
    void Push(std::uint8_t b, OnFrame& onFrame) {
        if (!Accepts(b)) return;
        FBuffer.push_back(b);
        if (!HasAnnouncedLength()) return;
        if (FBuffer.size() >= FMinimum && HasEndBytes()) {
            onFrame(static_cast<const Bytes&>(FBuffer));
            FBuffer.clear();
        } else {
            Resynchronise(onFrame);
        }
    }

    bool Accepts(std::uint8_t b) const {
        if (FBuffer.empty()) return b == kDle;
        if (FBuffer.size() == 1) return b == kStx;
        return true;
    }
    bool HasAnnouncedLength() const {
        return FBuffer.size() >= 5 && FBuffer.size() == FBuffer[4] + kFrameOverhead;
    }
    bool HasEndBytes() const {
        const std::size_t n = FBuffer.size();
        return FBuffer[n - 3] == kDle && FBuffer[n - 2] == kEtx;
    }
    // Drops the candidate's first byte and feeds the rest again.
    template <class OnFrame>
    void Resynchronise(OnFrame& onFrame) {
        Bytes rest(FBuffer.begin() + 1, FBuffer.end());
        FBuffer.clear();
        for (const std::uint8_t b : rest) Push(b, onFrame);
    }

    std::size_t FMinimum;
    Bytes FBuffer;
};

}  // namespace qv8

#pragma once

namespace qv8 {

// The link watchdog: ticks of the 1000 ms link check since the last accepted
// reply. A serial or USB link that stays silent for more ticks than the limit
// is dropped: with the normal limit 5 on the 6th silent second, with the
// long limit 15 (factory reset, store, download) not before the 16th. The
// network link is not watched.
class LinkWatchdog {
public:
    static constexpr int kNormalLimit = 5;
    static constexpr int kLongLimit = 15;

    int Count() const { return FCount; }
    int Limit() const { return FLimit; }
    // Every accepted reply, each serial or USB connect, a resize or page change.
    void Reset() { FCount = 0; }
    void SetLimit(int ticks) { FLimit = ticks; }

    // One tick of the link check. watched: a serial or USB transport exists.
    // True when the linked device has been silent too long and the link must
    // be dropped.
    bool Tick(bool watched, bool linked) {
        if (!watched) return false;
        ++FCount;
        return FCount > FLimit && linked;
    }

private:
    int FCount = 0;
    int FLimit = kNormalLimit;
};

}  // namespace qv8

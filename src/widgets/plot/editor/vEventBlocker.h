#pragma once

namespace qv8::plot {

// Sets a widget's event-blocking flag for the life of a code write and
// restores it afterwards, also when the write raises.
class TvEventBlocker {
public:
    explicit TvEventBlocker(bool& flag) : FFlag(flag), FPrevious(flag) { FFlag = true; }
    ~TvEventBlocker() { FFlag = FPrevious; }
    TvEventBlocker(const TvEventBlocker&) = delete;
    TvEventBlocker& operator=(const TvEventBlocker&) = delete;

private:
    bool& FFlag;
    bool FPrevious;
};

}  // namespace qv8::plot

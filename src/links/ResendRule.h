#pragma once

#include <cstdint>

namespace qv8 {

// What the worker does when the reply time-out passes without any event.
// Only a frame that is still unanswered is resent or reported: a time-out
// with nothing pending does nothing (but uses up a serial skip).
//
// Two knowing departures from the classic links, whose transmit buffer kept
// the last frame (even the received reply) and resent it at every time-out:
// an answered frame is never resent, since the device would take a second
// copy of a command as a new one (or get its own reply back); and once a
// frame has been reported as unanswered its frame is gone, so further
// time-outs stay silent until a new frame is written instead of repeating
// the report every few seconds.
class ResendRule {
public:
    enum class Kind {
        Serial,   // after the counted resends, the next time-out reports; a skip count bridges time-outs
        Counted,  // USB and network: after the counted resends, four more time-outs pass
                  // (none for command code 5), and the next one reports
    };
    enum class Action { None, Resend, Report };

    // The pending frame as the rule sees it.
    struct Pending {
        bool present = false;
        std::uint8_t command = 0;
    };

    explicit ResendRule(Kind kind) : FKind(kind) {}

    // A new frame was written: it gets its full number of resends.
    void OnNewFrame() { FResends = 0; }
    // skipCount is the serial link's count of uncounted resends; it is used up here.
    Action OnTimeout(Pending pending, int maxResends, int& skipCount);

private:
    static constexpr int kExtraTimeouts = 3;   // reported once the extra count is above this
    static constexpr std::uint8_t kReportAtOnceCode = 5;

    Action SerialTimeout(Pending pending, int maxResends, int& skipCount);
    Action CountedTimeout(Pending pending, int maxResends);

    Kind FKind;
    int FResends = 0;
    int FExtra = 0;  // restarts only at a counted resend, not at a new frame
};

}  // namespace qv8

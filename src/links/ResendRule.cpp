/*
 * Decides at each reply time-out whether the pending frame is resent, reported or left alone, by
 * one path per link kind.
 */
#include "ResendRule.h"

namespace qv8 {

ResendRule::Action ResendRule::OnTimeout(Pending pending, int maxResends, int& skipCount) {
    return FKind == Kind::Serial ? SerialTimeout(pending, maxResends, skipCount) : CountedTimeout(pending, maxResends);
}

ResendRule::Action ResendRule::SerialTimeout(Pending pending, int maxResends, int& skipCount) {
    // Skips leave FResends alone, so their resends use up none of maxResends.
    if (skipCount > 0) {
        --skipCount;
        return pending.present ? Action::Resend : Action::None;
    }
    if (!pending.present) return Action::None;
    if (FResends < maxResends) {
        ++FResends;
        return Action::Resend;
    }
    FResends = 0;
    return Action::Report;
}

// With maxResends 2, a new frame is resent at time-outs 1 and 2, time-outs 3 to 6 raise FExtra to
// 4, and the seventh reports.
ResendRule::Action ResendRule::CountedTimeout(Pending pending, int maxResends) {
    if (!pending.present) return Action::None;
    if (FResends < maxResends) {
        FExtra = 0;
        ++FResends;
        return Action::Resend;
    }
    if (FExtra > kExtraTimeouts || pending.command == kReportAtOnceCode) {
        FResends = 0;
        return Action::Report;
    }
    ++FExtra;
    return Action::None;
}

}  // namespace qv8

#pragma once

#include <cstdint>
#include <optional>

#include "LCmd.h"

namespace qv8 {

// The one request of a multi-step exchange whose reply is awaited. A reply
// that is refused (wrong length, another page or slot than asked for) is not
// an answer: the request is sent again, and once the tries are used up the
// exchange has failed. Without this, a device that keeps answering the wrong
// page would be asked for "its page + 1" for ever.
class AwaitedReply {
public:
    // The first send and two more, as the link resends an unanswered frame.
    static constexpr int kTries = 3;

    void Await(std::uint8_t replyCode, const LCmd& request) {
        FReplyCode = replyCode;
        FRequest = request;
        FTries = 1;
    }
    void Clear() { FReplyCode.reset(); }
    bool Awaits(std::uint8_t replyCode) const { return FReplyCode == replyCode; }
    bool Waiting() const { return FReplyCode.has_value(); }
    const LCmd& Request() const { return FRequest; }

    // A refused reply: resend(Request()) while tries remain, failed() once
    // they are used up; nothing when no request waits for the code.
    template <class Resend, class Failed>
    void Refuse(std::uint8_t replyCode, Resend&& resend, Failed&& failed) {
        switch (OnRefused(replyCode)) {
            case Refusal::NotAwaited:
                return;
            case Refusal::AskAgain:
                resend(FRequest);
                return;
            case Refusal::Failed:
                failed();
                return;
        }
    }

private:
    enum class Refusal {
        NotAwaited,  // no request waits for this code: nothing to do
        AskAgain,    // send Request() again
        Failed,      // the tries are used up; nothing is awaited any more
    };

    Refusal OnRefused(std::uint8_t replyCode) {
        if (!Awaits(replyCode)) return Refusal::NotAwaited;
        if (FTries >= kTries) {
            Clear();
            return Refusal::Failed;
        }
        ++FTries;
        return Refusal::AskAgain;
    }

    std::optional<std::uint8_t> FReplyCode;
    LCmd FRequest;
    int FTries = 0;
};

}  // namespace qv8

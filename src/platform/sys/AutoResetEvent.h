#pragma once

#include <chrono>
#include <cstddef>
#include <initializer_list>

namespace qv8 {

// An unnamed auto-reset event on an eventfd: Set wakes one wait, which
// resets it. Usable from any thread; the fd can sit in a poll set.
class AutoResetEvent {
public:
    AutoResetEvent();   // throws std::system_error when no eventfd can be made
    ~AutoResetEvent();
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void Set();
    // Resets the event; true when it was set.
    bool TryConsume();
    int Fd() const { return FFd; }

private:
    int FFd = -1;
};

// The result of waiting for several events.
struct WaitResult {
    enum class Kind { Signalled, Timeout, Failed };
    Kind kind = Kind::Failed;
    std::size_t index = 0;  // the event that fired, for Signalled
    int error = 0;          // errno, for Failed
};

// Waits at most timeout for the first of the events, in the order given (the
// earlier event wins when several are set), and resets the one it returns.
// A negative timeout waits without limit.
WaitResult WaitForAny(std::initializer_list<AutoResetEvent*> events, std::chrono::milliseconds timeout);

}  // namespace qv8

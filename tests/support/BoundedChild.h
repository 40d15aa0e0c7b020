#pragma once

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>

#include "AddressSpaceCap.h"

namespace qv8::test {

// How an action run in a child process ended.
enum class TChildEnd { Passed, Failed, OutOfMemory, TimedOut, Crashed };

// The bounds a child runs under: seconds of processor time before it is
// stopped (0: none), and the address space it may take beyond what it uses
// when it starts (0: none; not under the address sanitizer, see
// TAddressSpaceCap).
struct TChildBounds {
    unsigned Seconds = 0;
    long AddressSpaceHeadroom = 0;
};

// Runs action in a forked child under the bounds, so that a run that takes
// all memory or never ends fails the test instead of ending the test
// program. The action reports success by its result; an allocation the cap
// refuses ends it as OutOfMemory.
inline TChildEnd RunInBoundedChild(const std::function<bool()>& action, TChildBounds bounds) {
    const pid_t child = fork();
    if (child < 0) return TChildEnd::Crashed;
    if (child == 0) {
        if (bounds.Seconds > 0) {
            // The bound is on the processor time the child takes, which a
            // loaded machine does not stretch; a child that waits for ever
            // is ended by the wall clock, at ten times the bound, and in
            // any case before the test's own time-out would end the test
            // program and leave the child running.
            const rlimit processorTime{bounds.Seconds, bounds.Seconds + 1};
            setrlimit(RLIMIT_CPU, &processorTime);
            constexpr unsigned kWallSecondsAtMost = 100;
            alarm(std::min(bounds.Seconds * 10, kWallSecondsAtMost));
        }
        int code = 1;
        std::optional<TAddressSpaceCap> cap;
        if (bounds.AddressSpaceHeadroom > 0) cap.emplace(bounds.AddressSpaceHeadroom);
        try {
            code = action() ? 0 : 1;
        } catch (const std::bad_alloc&) {
            code = 2;
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const bool timedOut = signal == SIGXCPU || signal == SIGALRM;
        return timedOut ? TChildEnd::TimedOut : TChildEnd::Crashed;
    }
    switch (WEXITSTATUS(status)) {
        case 0: return TChildEnd::Passed;
        case 2: return TChildEnd::OutOfMemory;
        default: return TChildEnd::Failed;
    }
}

inline const char* ChildEndName(TChildEnd end) {
    switch (end) {
        case TChildEnd::Passed: return "passed";
        case TChildEnd::Failed: return "failed";
        case TChildEnd::OutOfMemory: return "ran out of memory";
        case TChildEnd::TimedOut: return "timed out";
        case TChildEnd::Crashed: return "crashed";
    }
    return "?";
}

}  // namespace qv8::test

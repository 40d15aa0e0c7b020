#pragma once

#include <optional>
#include <string>

namespace qv8 {

// Names the sequence and step that runs, and the calls made so far, where a
// crash or a hang still prints them: the note is formatted as the run goes,
// and a handler of the fatal signals (on a stack of its own, so that a stack
// overflow reaches it) writes it out with write(2) alone, then hands the
// signal on to the handler it found (the sanitizer's report) or to the
// default one. A sanitizer that ends the program without a signal runs the
// same writer through its death callback. An alarm stops a run of a
// sequence that hangs, with the same note, before the case's own time runs
// out.
class TSequenceCrashNote {
public:
    // A case begins; secondsAllowed, where given, is how long it may run
    // before something else (CTest) stops it without a word.
    static void BeginCase(std::optional<unsigned> secondsAllowed);
    // What is running, and the command that replays it.
    static void Begin(const std::string& sequence, const std::string& replay);
    // A run of the sequence, or of a shorter one, starts from its first
    // step, with an alarm of its own.
    static void StartRun();
    static void Step(int step, const char* phase);
    // A call, as code, before it is made.
    static void Call(const std::string& described);
    static void End();
};

}  // namespace qv8

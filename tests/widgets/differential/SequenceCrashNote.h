#pragma once

#include <string>

namespace qv8 {

// Names the sequence and step that runs, where a crash or a hang still
// prints it: the note is formatted before each step, and a handler of the
// fatal signals (on a stack of its own, so that a stack overflow reaches
// it) writes it out with write(2) alone, then hands the signal on to the
// handler it found (the sanitizer's report) or to the default one. A
// sanitizer that ends the program without a signal runs the same writer
// through its death callback. An alarm per sequence stops a sequence that
// hangs, with the same note.
class TSequenceCrashNote {
public:
    // What is running, and the command that replays it.
    static void Begin(const std::string& sequence, const std::string& replay);
    static void Step(int step, const char* phase);
    static void End();
};

}  // namespace qv8

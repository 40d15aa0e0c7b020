#include "SequenceCrashNote.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace qv8 {
namespace {

// Long enough for the slowest sequence under the sanitizers on a loaded
// machine; a sequence that takes longer hangs.
constexpr unsigned kSecondsPerSequence = 120;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

char gSequence[1024];
char gNote[1536];
volatile sig_atomic_t gNoteLength = 0;
struct sigaction gPrevious[NSIG];
alignas(16) char gSignalStack[1 << 16];

void WriteNote() {
    const sig_atomic_t length = gNoteLength;
    if (length > 0) static_cast<void>(write(STDERR_FILENO, gNote, static_cast<std::size_t>(length)));
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    WriteNote();
    gNoteLength = 0;
    const struct sigaction& previous = gPrevious[signal];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        sigaction(signal, &previous, nullptr);
        return previous.sa_sigaction(signal, info, context);
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
        sigaction(signal, &previous, nullptr);
        return previous.sa_handler(signal);
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void OnAlarm(int) {
    static const char hung[] = "\nthe sequence below hangs: stopped by its alarm\n";
    static_cast<void>(write(STDERR_FILENO, hung, sizeof hung - 1));
    WriteNote();
    gNoteLength = 0;
    std::signal(SIGABRT, SIG_DFL);
    abort();
}

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    stack_t stack{};
    stack.ss_sp = gSignalStack;
    stack.ss_size = sizeof gSignalStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals) sigaction(signal, &action, &gPrevious[signal]);
    struct sigaction alarm{};
    alarm.sa_handler = &OnAlarm;
    alarm.sa_flags = SA_ONSTACK;
    sigemptyset(&alarm.sa_mask);
    sigaction(SIGALRM, &alarm, nullptr);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(&WriteNote);
}

}  // namespace

void TSequenceCrashNote::Begin(const std::string& sequence, const std::string& replay) {
    Install();
    std::snprintf(gSequence, sizeof gSequence, "%s\n    replay: %s\n", sequence.c_str(), replay.c_str());
    Step(0, "setting up");
    alarm(kSecondsPerSequence);
}

void TSequenceCrashNote::Step(int step, const char* phase) {
    gNoteLength = 0;
    const int length = std::snprintf(gNote, sizeof gNote,
                                     "\nthe combo box differential test stopped at step %d (%s) of %s", step, phase,
                                     gSequence);
    gNoteLength = length < 0 ? 0 : std::min<int>(length, sizeof gNote - 1);
}

void TSequenceCrashNote::End() {
    alarm(0);
    gNoteLength = 0;
}

}  // namespace qv8

#include "SequenceCrashNote.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace qv8 {
namespace {

// A run of a sequence takes tens of milliseconds, a few hundred under the
// sanitizers: one that takes longer than this on a loaded machine hangs.
constexpr unsigned kSecondsPerSequence = 20;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

char gSequence[1024];
char gNote[1536];
volatile sig_atomic_t gNoteLength = 0;
// The calls of the run so far, a line each, as many as fit.
constexpr char kCallsHeading[] = "    the calls made so far:\n";
char gCalls[1 << 16];
volatile sig_atomic_t gCallsLength = 0;
// When the case's time runs out, where it has a limit.
std::optional<std::chrono::steady_clock::time_point> gCaseDeadline;
struct sigaction gPrevious[NSIG];
alignas(16) char gSignalStack[1 << 16];

// Once: a sanitizer's death callback writes it, then its abort reaches the
// signal handler.
void WriteNote() {
    const sig_atomic_t length = gNoteLength;
    if (length <= 0) return;
    gNoteLength = 0;
    static_cast<void>(write(STDERR_FILENO, gNote, static_cast<std::size_t>(length)));
    const sig_atomic_t calls = gCallsLength;
    if (calls <= 0) return;
    static_cast<void>(write(STDERR_FILENO, kCallsHeading, sizeof kCallsHeading - 1));
    static_cast<void>(write(STDERR_FILENO, gCalls, static_cast<std::size_t>(calls)));
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
    WriteNote();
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
    static const char hung[] =
        "\nthe sequence below hangs, or its case has run out of its time: stopped by its alarm\n";
    static_cast<void>(write(STDERR_FILENO, hung, sizeof hung - 1));
    WriteNote();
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

// A run's own limit, or the time its case has left if that is shorter,
// and at least a second.
unsigned SecondsForRun() {
    if (!gCaseDeadline) return kSecondsPerSequence;
    const auto left = std::chrono::ceil<std::chrono::seconds>(*gCaseDeadline - std::chrono::steady_clock::now());
    return static_cast<unsigned>(std::clamp<long long>(left.count(), 1, kSecondsPerSequence));
}

}  // namespace

void TSequenceCrashNote::BeginCase(std::optional<unsigned> secondsAllowed) {
    gCaseDeadline.reset();
    if (secondsAllowed) gCaseDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(*secondsAllowed);
}

void TSequenceCrashNote::Begin(const std::string& sequence, const std::string& replay) {
    Install();
    std::snprintf(gSequence, sizeof gSequence, "%s\n    replay: %s\n", sequence.c_str(), replay.c_str());
    StartRun();
    Step(0, "setting up");
}

void TSequenceCrashNote::StartRun() {
    gCallsLength = 0;
    alarm(SecondsForRun());
}

// A call that no longer fits is left out, with the calls after it.
void TSequenceCrashNote::Call(const std::string& described) {
    const sig_atomic_t length = gCallsLength;
    const std::size_t line = described.size() + 9;
    if (static_cast<std::size_t>(length) + line >= sizeof gCalls) return;
    std::snprintf(gCalls + length, sizeof gCalls - static_cast<std::size_t>(length), "        %s\n", described.c_str());
    gCallsLength = static_cast<sig_atomic_t>(static_cast<std::size_t>(length) + line);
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
    gCallsLength = 0;
}

}  // namespace qv8

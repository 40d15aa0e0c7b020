// Start-up benchmark: the editor against a bare Qt window of the same size.
//
// Each program is started (alternating, so both see the same machine) with
// the first-paint probe loaded through Qt's generic-plugin variables, and
// the time from the spawn to the end of its window's first frame is read
// from the probe's line on stderr. Five seconds after the spawn the
// program's resident memory is read from /proc, then it is ended and reaped
// before the next run starts, so the editor's single-copy rule never sees an
// earlier run (each run has a runtime folder of its own as well).
//
// Usage: startup_bench <qv8-editor> <bare-window> <plugin dir> [runs [seconds to the memory reading]]
// Run it on the timing cores with the platform of choice, e.g.
//   QT_QPA_PLATFORM=offscreen taskset -c 6,7 build/bench/startup/startup_bench ...
// (the CMake target startup_bench_run passes the paths).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kMarker = "qv8-first-paint ";
double memoryAfterSeconds = 5.0;  // a 0 skips the memory reading (quick runs)
constexpr double kPaintTimeoutSeconds = 20.0;

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct RunResult {
    double firstPaintMs = -1;
    double cpuMs = -1;  // the program's CPU time up to its first paint (all threads)
    double residentMb = -1;
};

struct Subject {
    std::string name;
    std::string program;
    std::string windowClass;
    std::vector<RunResult> runs;
};

double ResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return -1;
}

std::vector<std::string> ChildEnvironment(const Subject& subject, const std::string& pluginDir,
                                          const std::string& runtimeDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_GENERIC_PLUGINS=", 0) == 0 || entry.rfind("QT_PLUGIN_PATH=", 0) == 0 ||
            entry.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("QT_QPA_GENERIC_PLUGINS=qv8firstpaint:" + subject.windowClass);
    env.push_back("QT_PLUGIN_PATH=" + pluginDir);
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    return env;
}

// Reads what the child writes to stderr until the deadline; returns the
// probe's timestamp once it has been seen.
class StderrReader {
public:
    explicit StderrReader(int fd) : FFd(fd) {}

    void ReadUntil(long long deadline) {
        while (true) {
            const long long left = deadline - MonotonicNanoseconds();
            if (left <= 0 || (FStamp && FStopAtStamp)) return;
            pollfd p{FFd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left / 1000000 + 1)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(FFd, buffer, sizeof buffer);
            if (n <= 0) return;  // the program ended
            FPending.append(buffer, static_cast<size_t>(n));
            TakeLines();
        }
    }
    void StopAtStamp(bool stop) { FStopAtStamp = stop; }
    std::optional<long long> Stamp() const { return FStamp; }
    std::optional<long long> CpuTime() const { return FCpu; }

private:
    void TakeLines() {
        size_t end;
        while ((end = FPending.find('\n')) != std::string::npos) {
            const std::string line = FPending.substr(0, end);
            FPending.erase(0, end + 1);
            const size_t at = line.find(kMarker);
            if (at == std::string::npos || FStamp) continue;
            char* stampEnd = nullptr;
            FStamp = std::strtoll(line.c_str() + at + std::strlen(kMarker), &stampEnd, 10);
            FCpu = std::strtoll(stampEnd, nullptr, 10);
        }
    }

    int FFd;
    std::string FPending;
    std::optional<long long> FStamp;
    std::optional<long long> FCpu;
    bool FStopAtStamp = true;
};

RunResult RunOnce(const Subject& subject, const std::string& pluginDir) {
    char runtimeTemplate[] = "/tmp/qv8-startup-bench-XXXXXX";
    const std::string runtimeDir = ::mkdtemp(runtimeTemplate);
    std::vector<std::string> env = ChildEnvironment(subject, pluginDir, runtimeDir);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = subject.program;
    char* argv[] = {program.data(), nullptr};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, STDOUT_FILENO);

    pid_t pid = 0;
    const long long spawned = MonotonicNanoseconds();
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ::close(devNull);

    StderrReader reader(pipeFds[0]);
    reader.ReadUntil(spawned + static_cast<long long>(kPaintTimeoutSeconds * 1e9));
    RunResult result;
    if (reader.Stamp()) {
        result.firstPaintMs = static_cast<double>(*reader.Stamp() - spawned) / 1e6;
        result.cpuMs = static_cast<double>(*reader.CpuTime()) / 1e6;
    }
    reader.StopAtStamp(false);
    if (memoryAfterSeconds > 0) {
        reader.ReadUntil(spawned + static_cast<long long>(memoryAfterSeconds * 1e9));
        result.residentMb = ResidentMegabytes(pid);
    }

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    std::string cleanup = "rm -rf '" + runtimeDir + "'";
    if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", runtimeDir.c_str());
    return result;
}

double Median(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void Report(const std::vector<Subject>& subjects) {
    std::printf("%-12s %17s %18s %13s %21s\n", "program", "first paint (ms)", "min..max (ms)", "CPU to it (ms)",
                "resident at 5 s (MB)");
    std::vector<double> medians, cpuMedians;
    for (const Subject& s : subjects) {
        std::vector<double> paints, cpu, memory;
        for (const RunResult& r : s.runs) {
            paints.push_back(r.firstPaintMs);
            cpu.push_back(r.cpuMs);
            memory.push_back(r.residentMb);
        }
        const auto [lo, hi] = std::minmax_element(paints.begin(), paints.end());
        medians.push_back(Median(paints));
        cpuMedians.push_back(Median(cpu));
        std::printf("%-12s %17.1f %8.1f..%-9.1f %13.1f %21.1f\n", s.name.c_str(), medians.back(), *lo, *hi,
                    cpuMedians.back(), Median(memory));
    }
    if (medians.size() == 2 && medians[1] > 0 && cpuMedians[1] > 0)
        std::printf("ratio editor / bare window: %.1f (first paint), %.1f (CPU)\n", medians[0] / medians[1],
                    cpuMedians[0] / cpuMedians[1]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <qv8-editor> <bare-window> <plugin dir> [runs [seconds]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;
    if (argc > 5) memoryAfterSeconds = std::atof(argv[5]);
    std::vector<Subject> subjects = {{"qv8-editor", argv[1], "QMainWindow", {}},
                                     {"bare window", argv[2], "QWidget", {}}};
    for (int i = 0; i < runs; ++i) {
        for (Subject& s : subjects) {
            s.runs.push_back(RunOnce(s, argv[3]));
            std::fprintf(stderr, "%s run %d: %.1f ms (CPU %.1f ms), %.1f MB\n", s.name.c_str(), i + 1,
                         s.runs.back().firstPaintMs, s.runs.back().cpuMs, s.runs.back().residentMb);
        }
    }
    Report(subjects);
    return 0;
}

// qv8-sim: a simulated QV-8 on a pseudo-terminal or a TCP port, for tests
// and manual trials of the editor's links. Runs until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/PtyServer.h"
#include "sim/SimDevice.h"
#include "sim/SimMeterMotion.h"
#include "sim/SimOptions.h"
#include "sim/TcpServer.h"

namespace {

using namespace qv8::sim;

// The seconds and the milliseconds come from a single reading of the clock, so they belong to the
// same moment.
std::string WallClockStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return text;
}

std::string LogLine(const SimLogEntry& entry) {
    std::string line = WallClockStamp() + " R";
    // Room for a space, two hex digits and the terminating null: byte 0x0A becomes " 0A".
    char hex[4];
    for (std::uint8_t b : entry.bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        line += hex;
    }
    line += "  cmd " + std::to_string(entry.frame.command);
    if (!entry.checkOk) line += " (bad check byte)";
    if (entry.outcome == SimOutcome::Rejected) line += " (rejected)";
    if (entry.outcome == SimOutcome::NotAddressed) line += " (not addressed to the device)";
    return line;
}

// The main thread and the pty server's thread both print here, so the mutex keeps their lines
// whole, and the flush lets a program reading through a pipe see a path at once.
void PrintLine(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// An IPv6 address contains colons itself, so brackets set it off from the port: ::1 with port 7000
// is printed as [::1]:7000.
std::string HostForDisplay(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<SimOptions> options = ParseSimOptions(args, error);
    if (!options) {
        std::cerr << "qv8-sim: " << error << "\n" << SimUsage();
        return 2;
    }
    if (options->help) {
        std::cout << SimUsage();
        return 0;
    }

    std::ofstream logFile;
    if (!options->logFile.empty()) {
        logFile.open(options->logFile, std::ios::app);
        if (!logFile) {
            std::cerr << "qv8-sim: cannot open " << options->logFile << "\n";
            return 1;
        }
    }
    // The listener below keeps a reference to this stream, so logFile has to outlive the device
    // and the server that feeds it.
    std::ostream& log = options->logFile.empty() ? std::cerr : logFile;

    SimDevice device;
    ApplySimOptions(*options, device);
    device.SetFrameListener([&log](const SimLogEntry& entry) { log << LogLine(entry) << std::endl; });

    // The server threads inherit this mask, so only sigwait below sees the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A signal that arrives between two waits stays pending while it is blocked, and the next
    // sigtimedwait picks it up.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared after the device, so that on an early return too the server is destroyed before the
    // device it refers to.
    std::unique_ptr<TcpServer> tcp;
    std::unique_ptr<PtyServer> pty;
    try {
        if (options->transport == SimOptions::Transport::Tcp) {
            tcp = std::make_unique<TcpServer>(device, options->host, options->port);
            PrintLine("tcp " + HostForDisplay(tcp->Host()) + ":" + std::to_string(tcp->Port()));
        } else {
            pty = std::make_unique<PtyServer>(device, [](const std::string& path) { PrintLine("pty " + path); });
            PrintLine("pty " + pty->Path());
        }
    } catch (const std::system_error& e) {
        std::cerr << "qv8-sim: " << e.what() << "\n";
        return 1;
    }

    // Until a stop signal: the meter levels move, so that a person trying the
    // editor sees its meters work.
    const auto start = std::chrono::steady_clock::now();
    // 100,000,000 ns is 100 ms, so the levels are set about ten times a second.
    const timespec tick{0, 100'000'000};
    for (;;) {
        // The levels follow the elapsed time, not a count of ticks, so a late tick doesn't slow
        // the movement.
        device.SetMeterLevels(MovingMeterLevels(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)));
        // The result is the signal number, or -1 when the tick runs out or the wait is
        // interrupted, and then the loop goes on.
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) break;
    }
    tcp.reset();
    pty.reset();
    return 0;
}

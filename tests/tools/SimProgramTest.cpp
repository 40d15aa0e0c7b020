/*
 * Runs the simulator as a real child process and also tests its command-line parser directly.
 * Program starts the child and captures its standard output, whose first line names the endpoint,
 * so a test reads that line before it connects. It then exchanges a frame, stops the child with a
 * signal and looks at the wait status and, for TCP, the log file. The parser tests need no
 * process: they compare the fields, faults and error text that ParseSimOptions produces.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/SimIo.h"
#include "sim/SimOptions.h"

extern char** environ;

namespace qv8::sim {
namespace {

using test::ReadFrame;
using test::Request;

// qv8-sim started with the given arguments; its standard output is a pipe,
// its log goes to a file.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int out[2];
        // On failure FPid stays -1 and FLog stays empty, so the object holds no child. O_CLOEXEC
        // keeps both pipe ends from leaking into the child under their own numbers.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        FOut.Reset(out[0]);
        // The parent's write end closes when the constructor returns. If it stayed open, reading
        // the pipe would not reach end of file after the child exits.
        UniqueFd writeEnd(out[1]);
        // The name depends only on the test process, so Programs of one process share a log path
        // and the destructor has to remove the file between tests.
        FLog = ::testing::TempDir() + "qv8-sim-test-" + std::to_string(::getpid()) + ".log";
        args.insert(args.begin(), QV8_SIM_PROGRAM);
        args.insert(args.end(), {"--log", FLog});
        std::vector<char*> argv;
        // The pointers are taken after both inserts, because an insert can move the strings and
        // leave earlier pointers dangling.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The duplicate on standard output does not inherit close-on-exec, so this one descriptor
        // survives into the child.
        posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The call returns an error number, and FPid has no defined value after a failure, so it
        // is set back to -1. argv[0] is used as a path, without a search through PATH.
        if (::posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) FPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        // The test for a positive pid matters: kill with -1 would signal every process the user
        // may signal.
        if (FPid > 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        ::unlink(FLog.c_str());
    }

    // The next line of standard output, without its newline.
    std::string Line() {
        std::string line;
        for (;;) {
            // Reading single bytes leaves whatever follows the newline in the pipe for the next
            // call. An empty read also ends the line, so the caller gets the partial text and its
            // prefix check fails.
            const Bytes b = test::ReadBytes(FOut.Get(), 1);
            if (b.empty() || b[0] == '\n') return line;
            line += static_cast<char>(b[0]);
        }
    }
    // Sends the signal and returns the exit status.
    int Stop(int signal) {
        ::kill(FPid, signal);
        // This is the raw wait status, so callers must take it apart with WIFEXITED and
        // WEXITSTATUS.
        int status = 0;
        ::waitpid(FPid, &status, 0);
        // The child is reaped and its pid may be reused, so the destructor must not signal it
        // again.
        FPid = -1;
        return status;
    }
    const std::string& LogPath() const { return FLog; }

private:
    pid_t FPid = -1;
    UniqueFd FOut;
    std::string FLog;
};

// Gives an empty string if the file cannot be opened; a read error ends the text early.
std::string ReadFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while (fd && (n = ::read(fd.Get(), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(SimProgram, ServesTcpUntilTerminatedAndLogsFrames) {
    // Port 0 lets the system choose a free port, which the printed line then reveals after its
    // last colon.
    Program sim({"--tcp", "127.0.0.1:0", "--identity", "QV-8 V011"});
    const std::string line = sim.Line();
    ASSERT_EQ(line.rfind("tcp 127.0.0.1:", 0), 0u) << line;
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    UniqueFd client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(test::WriteAll(client.Get(), Request(82)));
    const Bytes reply = ReadFrame(client.Get());
    // The payload starts at index 6, behind the start pair, two addresses, length and command.
    // Nine identity characters therefore end at index 15.
    ASSERT_GE(reply.size(), 15u);
    EXPECT_EQ(std::string(reply.begin() + 6, reply.begin() + 15), "QV-8 V011");

    const int status = sim.Stop(SIGTERM);
    // A child that died from the signal itself would fail WIFEXITED, so this demands an orderly
    // exit with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The log is read after the child has exited, so no more lines can come. 0x52 is command 82,
    // and 0x53 is its check byte.
    EXPECT_NE(ReadFile(sim.LogPath()).find(" R 10 02 00 01 01 52 10 03 53  cmd 82"), std::string::npos)
        << ReadFile(sim.LogPath());
}

TEST(SimProgram, ServesAPtyUntilInterrupted) {
    Program sim({"--pty", "--locked", "8061"});
    const std::string line = sim.Line();
    ASSERT_EQ(line.rfind("pty /dev/", 0), 0u) << line;
    // The device path follows the four characters "pty ". O_NOCTTY keeps the port from becoming
    // the controlling terminal of the test.
    UniqueFd port(::open(line.substr(4).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(port);
    ASSERT_TRUE(test::WriteAll(port.Get(), Request(44)));
    const Bytes reply = ReadFrame(port.Get());
    ASSERT_EQ(reply.size(), 15u);
    // Index 11 is the sixth payload byte, since the payload starts at 6.
    EXPECT_EQ(reply[11], 1) << "locked";
    const int status = sim.Stop(SIGINT);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(SimProgram, RefusesABadCommandLine) {
    // The address has no port, so the program must end by itself with status 2.
    Program sim({"--tcp", "127.0.0.1"});
    const int status = sim.Stop(0);  // no signal: just wait for it
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

// A caller that passes no error string has the reason discarded in a local one.
std::optional<SimOptions> Parse(std::vector<std::string_view> args, std::string* error = nullptr) {
    std::string ignored;
    return ParseSimOptions(args, error ? *error : ignored);
}

TEST(SimOptions, ParsesTransportsAndDeviceSettings) {
    // The brackets keep the colons of an IPv6 host apart from the one before the port, and they
    // are not part of the host.
    auto options = Parse({"--tcp", "[::1]:5000", "--log", "/tmp/x.log", "--locked", "8061", "--identity", "QX-9"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->transport, SimOptions::Transport::Tcp);
    EXPECT_EQ(options->host, "::1");
    EXPECT_EQ(options->port, 5000);
    EXPECT_EQ(options->logFile, "/tmp/x.log");
    EXPECT_EQ(options->password, "8061");
    EXPECT_EQ(options->identity, "QX-9");

    options = Parse({"--pty"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->transport, SimOptions::Transport::Pty);
}

TEST(SimOptions, FaultFlagsBecomeFaults) {
    using std::chrono::milliseconds;
    // Faults come out in the order of their flags. Thirteen flags give twelve faults, because
    // --split-gap sets the gap of the split instead of adding a fault.
    const auto options = Parse({"--pty", "--drop", "3", "--drop-code", "39", "--delay", "40", "--delay-code", "64:250",
                                "--garbage", "55aA10", "--bad-check", "--sender", "2", "--short", "36:1", "--page", "9",
                                "--split", "3,4", "--split-gap", "15", "--hang-up-on", "41", "--refuse-code", "32"});
    ASSERT_TRUE(options);
    const std::vector<SimFault>& f = options->faults;
    ASSERT_EQ(f.size(), 12u);
    EXPECT_TRUE(f[0].kind == SimFaultKind::Drop && !f[0].command && f[0].count == 3);
    EXPECT_TRUE(f[1].kind == SimFaultKind::Drop && f[1].command == 39 && f[1].count == SimFault::kAlways);
    EXPECT_TRUE(f[2].kind == SimFaultKind::Delay && f[2].delay == milliseconds(40) && f[2].count == SimFault::kAlways);
    EXPECT_TRUE(f[3].kind == SimFaultKind::Delay && f[3].command == 64 && f[3].delay == milliseconds(250));
    EXPECT_TRUE(f[4].kind == SimFaultKind::Garbage && f[4].garbage == (Bytes{0x55, 0xAA, 0x10}));
    EXPECT_EQ(f[5].kind, SimFaultKind::WrongCheck);
    EXPECT_TRUE(f[6].kind == SimFaultKind::OtherSender && f[6].sender == 2);
    EXPECT_TRUE(f[7].kind == SimFaultKind::ShortPayload && f[7].command == 36 && f[7].payloadLength == 1);
    EXPECT_TRUE(f[8].kind == SimFaultKind::PageNumber && f[8].page == 9);
    EXPECT_TRUE(f[9].kind == SimFaultKind::Split && f[9].chunks == (std::vector<std::size_t>{3, 4}) &&
                f[9].gap == milliseconds(15));
    EXPECT_TRUE(f[10].kind == SimFaultKind::HangUp && f[10].command == 41 && f[10].count == 1);
    EXPECT_TRUE(f[11].kind == SimFaultKind::Refuse && f[11].command == 32 && f[11].count == SimFault::kAlways);
}

TEST(SimOptions, RefusesMistakesWithAReason) {
    // Several values sit just past a limit: code 256 does not fit one byte, port 70000 exceeds
    // 65535, and "5" is half a hex byte. The empty list fails for want of a transport, and --tcp
    // with --pty for having two.
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"--tcp", "127.0.0.1:0", "--pty"},
        {"--tcp", "127.0.0.1"},
        {"--tcp", ":5000"},
        {"--tcp", "127.0.0.1:70000"},
        {"--pty", "--drop"},
        {"--pty", "--drop", "0"},
        {"--pty", "--drop-code", "256"},
        {"--pty", "--refuse-code", "256"},
        {"--pty", "--refuse-code"},
        {"--pty", "--delay-code", "64"},
        {"--pty", "--garbage", "5"},
        {"--pty", "--garbage", "zz"},
        {"--pty", "--split", "3,,4"},
        {"--pty", "--locked", "12345"},
        {"--pty", "--frobnicate"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qv8::sim

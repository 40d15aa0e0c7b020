#include "qv8/platform/sys/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace qv8 {

namespace {

struct BaudCode {
    unsigned rate;
    speed_t code;
};

constexpr BaudCode kBaudCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

std::optional<speed_t> BaudCodeOf(unsigned rate) {
    for (const BaudCode& baud : kBaudCodes)
        if (baud.rate == rate) return baud.code;
    return std::nullopt;
}

unsigned BaudRateOf(speed_t code) {
    for (const BaudCode& baud : kBaudCodes)
        if (baud.code == code) return baud.rate;
    return 0;
}

std::optional<tcflag_t> CharacterSizeFlag(std::uint8_t byteSize) {
    switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return std::nullopt;
    }
}

// A reason a port cannot be used, in the user's words.
std::string Reason(int error) {
    switch (error) {
    case EBUSY:
    case EWOULDBLOCK: return "the port is in use by another program";
    case ENOTTY: return "it is not a serial port";
    default: return std::strerror(error);
    }
}

// Checks the settings before anything is opened; an empty text when valid.
std::string SettingsProblem(const SerialSettings& settings) {
    if (!BaudCodeOf(settings.baudRate)) return "unsupported baud rate " + std::to_string(settings.baudRate);
    if (!CharacterSizeFlag(settings.byteSize)) return "unsupported data bits " + std::to_string(settings.byteSize);
    // A UART sends 1.5 stop bits only for 5-bit characters, where CSTOPB means it.
    if (settings.stopBits == StopBits::OnePointFive && settings.byteSize != 5)
        return "1.5 stop bits need 5 data bits";
    return {};
}

constexpr int kWriteStallMs = 1000;

}  // namespace

void ApplySerialSettings(termios& tio, const SerialSettings& settings) {
    cfmakeraw(&tio);
    // cfmakeraw leaves these as they were; each would let the line alter or
    // hold back the byte stream.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY | INPCK);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CharacterSizeFlag(settings.byteSize).value_or(CS8) | CLOCAL | CREAD;
    if (settings.parity == Parity::Odd) tio.c_cflag |= PARENB | PARODD;
    if (settings.parity == Parity::Even) tio.c_cflag |= PARENB;
    if (settings.stopBits != StopBits::One) tio.c_cflag |= CSTOPB;
    // One byte minimum: a non-blocking read then answers EAGAIN when nothing
    // is there, so that a read of 0 bytes can only mean a hang-up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = BaudCodeOf(settings.baudRate).value_or(B115200);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& path, const SerialSettings& settings) {
    if (IsOpen()) {
        FError = "the port is already open";
        return false;
    }
    FError = SettingsProblem(settings);
    if (!FError.empty()) return false;

    FFd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (FFd < 0) {
        FError = "cannot open " + path + ": " + Reason(errno);
        return false;
    }
    // TIOCEXCL turns away other opens, except from root; the lock also keeps
    // out a second open by root (the editor's own or another program's).
    termios tio{};
    if (ioctl(FFd, TIOCEXCL) != 0 || flock(FFd, LOCK_EX | LOCK_NB) != 0 || tcgetattr(FFd, &tio) != 0) {
        FError = "cannot open " + path + ": " + Reason(errno);
        CloseDescriptor();
        return false;
    }
    ApplySerialSettings(tio, settings);
    if (tcsetattr(FFd, TCSANOW, &tio) != 0) {
        FError = "cannot configure " + path + ": " + Reason(errno);
        CloseDescriptor();
        return false;
    }
    tcflush(FFd, TCIOFLUSH);
    FError.clear();
    return true;
}

void SerialPort::Close() {
    if (!IsOpen()) return;
    // Unsent output would make close wait for the line to drain. Only what
    // is still queued is discarded: on a pseudo-terminal a flush would also
    // take back what was written but not yet read on the other side.
    if (!WaitSent(std::chrono::milliseconds(0))) tcflush(FFd, TCIOFLUSH);
    CloseDescriptor();
}

void SerialPort::CloseDescriptor() {
    ioctl(FFd, TIOCNXCL);
    close(FFd);
    FFd = -1;
}

bool SerialPort::Write(const std::uint8_t* bytes, std::size_t count) {
    if (!IsOpen()) {
        FError = "the port is not open";
        return false;
    }
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = write(FFd, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            FError = std::string("write failed: ") + std::strerror(errno);
            return false;
        }
        if (!WaitWritable()) return false;
    }
    return true;
}

bool SerialPort::WaitWritable() {
    pollfd fd{FFd, POLLOUT, 0};
    int ready;
    while ((ready = poll(&fd, 1, kWriteStallMs)) < 0 && errno == EINTR) {
    }
    if (ready < 0) {
        FError = std::string("write failed: ") + std::strerror(errno);
        return false;
    }
    if (ready == 0) {
        FError = "write timed out: the port takes no data";
        return false;
    }
    if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        FError = "write failed: the port hung up";
        return false;
    }
    return true;
}

long SerialPort::Read(std::uint8_t* buffer, std::size_t capacity) {
    if (!IsOpen()) return -1;
    if (capacity == 0) return 0;
    for (;;) {
        const ssize_t n = read(FFd, buffer, capacity);
        if (n > 0) return static_cast<long>(n);
        if (n == 0) {
            // With VMIN 1 an idle port answers EAGAIN; end of file is a hang-up
            // (the device was unplugged or the other end of a pty closed).
            FError = "the port hung up";
            return -1;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;
        FError = std::string("read failed: ") + std::strerror(errno);
        return -1;
    }
}

bool SerialPort::WaitSent(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int queued = 0;
        if (!IsOpen() || ioctl(FFd, TIOCOUTQ, &queued) != 0) return false;
        if (queued == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // A byte takes under 0.1 ms at the link's rate; a frame a few ms.
        usleep(1000);
    }
}

void SerialPort::Purge() {
    if (IsOpen()) tcflush(FFd, TCIOFLUSH);
}

unsigned SerialPort::BaudRate() const {
    termios tio{};
    if (!IsOpen() || tcgetattr(FFd, &tio) != 0) return 0;
    return BaudRateOf(cfgetospeed(&tio));
}

namespace {

namespace fs = std::filesystem;

// ttyS ports exist for every slot the 8250 driver reserves; a slot without a
// UART behind it has the type "unknown" (0).
bool IsPlaceholderPort(const fs::path& entry) {
    const std::string name = entry.filename().string();
    if (name.rfind("ttyS", 0) != 0) return false;
    std::error_code error;
    const fs::path driver = fs::read_symlink(entry / "device" / "driver", error);
    if (error || driver.filename() != "serial8250") return false;
    std::ifstream typeFile(entry / "type");
    int type = -1;
    return typeFile >> type && type == 0;
}

bool HasDevice(const fs::path& entry) {
    std::error_code error;
    return fs::exists(entry / "device", error);
}

// The number a name ends with; none sorts first.
std::optional<unsigned long long> TrailingNumber(const std::string& name) {
    const std::size_t digits = name.find_last_not_of("0123456789") + 1;
    if (digits == name.size()) return std::nullopt;
    unsigned long long number = 0;
    const auto [end, error] = std::from_chars(name.data() + digits, name.data() + name.size(), number);
    if (error == std::errc::result_out_of_range) return ~0ULL;
    return number;
}

}  // namespace

SystemSerialPortLister::SystemSerialPortLister(std::string sysClassTty, std::vector<std::string> extraPaths)
    : FRoot(std::move(sysClassTty)), FExtraPaths(std::move(extraPaths)) {}

std::vector<SerialPortEntry> SystemSerialPortLister::ListPorts() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(FRoot, error), end; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        if (HasDevice(entry) && !IsPlaceholderPort(entry)) names.push_back(entry.filename());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::pair(TrailingNumber(a), a) < std::pair(TrailingNumber(b), b);
    });
    std::vector<SerialPortEntry> ports;
    for (const std::string& name : names) ports.push_back({static_cast<int>(ports.size()) + 1, "/dev/" + name});
    for (const std::string& path : FExtraPaths) {
        const bool listed =
            std::any_of(ports.begin(), ports.end(), [&](const SerialPortEntry& port) { return port.path == path; });
        if (!listed) ports.push_back({static_cast<int>(ports.size()) + 1, path});
    }
    return ports;
}

std::vector<std::string> SplitSerialPortPaths(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(':'), list.size());
        if (end > 0) paths.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return paths;
}

std::vector<std::string> ExtraSerialPortsFromEnvironment() {
    const char* list = std::getenv(kExtraSerialPortsVariable);
    return list != nullptr ? SplitSerialPortPaths(list) : std::vector<std::string>{};
}

}  // namespace qv8

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct termios;

namespace qv8 {

enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };
enum class StopBits : std::uint8_t { One = 0, OnePointFive = 1, Two = 2 };

struct SerialSettings {
    unsigned baudRate = 115200;
    std::uint8_t byteSize = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

// A serial port opened raw (cfmakeraw, no flow control), non-blocking and
// exclusive (TIOCEXCL, which root passes, plus an flock that root does not),
// with both queues flushed after opening. Not thread-safe by itself.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False with Error() set in plain words ("cannot open /dev/ttyUSB0:
    // Permission denied") when the port is missing, busy, not a serial port
    // or refuses the settings. Baud rates are the standard termios ones;
    // 1.5 stop bits need 5 data bits.
    bool Open(const std::string& path, const SerialSettings& settings);
    void Close();
    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    const std::string& Error() const { return FError; }

    // Writes all bytes (waiting for the port to drain what it cannot take at
    // once); false on a port error or when the port takes nothing for 1 s.
    bool Write(const std::uint8_t* bytes, std::size_t count);
    // Reads what is available without waiting: the count, 0 when nothing is
    // there, -1 on a port error (the port vanished or hung up).
    long Read(std::uint8_t* buffer, std::size_t capacity);
    // Waits until the output written so far has left the port, at most
    // limit; false when some is still queued (or the port cannot tell).
    bool WaitSent(std::chrono::milliseconds limit);
    // Discards what is queued in both directions.
    void Purge();
    // The port's current output baud rate; 0 when closed.
    unsigned BaudRate() const;

private:
    void CloseDescriptor();
    bool WaitWritable();

    int FFd = -1;
    std::string FError;
};

// Makes tio the raw line SerialPort::Open sets: no translation, no flow
// control, no signals, the given speed and format. The settings must be ones
// Open accepts.
void ApplySerialSettings(termios& tio, const SerialSettings& settings);

// One serial port of the system: its number in the editor's scan order
// (1 = first) and its device path.
struct SerialPortEntry {
    int number = 0;
    std::string path;
};

// Lists the serial ports; injectable so tests can add a pseudo-terminal.
class SerialPortLister {
public:
    virtual ~SerialPortLister() = default;
    virtual std::vector<SerialPortEntry> ListPorts() const = 0;
};

// The system's ports from /sys/class/tty: entries with a device link,
// placeholder ttyS ports (no real UART behind them) dropped, sorted by
// trailing number then name, numbered from 1; then the extra device paths in
// their given order (a pseudo-terminal never appears under /sys/class/tty),
// each once.
class SystemSerialPortLister : public SerialPortLister {
public:
    explicit SystemSerialPortLister(std::string sysClassTty = "/sys/class/tty",
                                    std::vector<std::string> extraPaths = {});
    std::vector<SerialPortEntry> ListPorts() const override;

private:
    std::string FRoot;
    std::vector<std::string> FExtraPaths;
};

// The environment variable of device paths, separated by ':', that the
// editor appends to the system's serial ports, so that the device
// simulator's pseudo-terminal can be tried by hand. It is the only thing the
// editor reads from the environment.
inline constexpr const char* kExtraSerialPortsVariable = "QV8_EXTRA_SERIAL_PORTS";

// The paths of such a list, empty entries dropped.
std::vector<std::string> SplitSerialPortPaths(std::string_view list);
// The paths the variable holds; none when it is not set.
std::vector<std::string> ExtraSerialPortsFromEnvironment();

}  // namespace qv8

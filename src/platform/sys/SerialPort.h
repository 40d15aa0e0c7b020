#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv8 {

enum class Parity : std::uint8_t { None = 0, Odd = 1, Even = 2 };
enum class StopBits : std::uint8_t { One = 0, OnePointFive = 1, Two = 2 };

struct SerialSettings {
    unsigned baudRate = 115200;
    std::uint8_t byteSize = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

// A serial port opened raw (cfmakeraw), non-blocking and exclusive (TIOCEXCL),
// with both queues flushed after opening. Not thread-safe by itself.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False with error() set when the port is missing, busy or refuses the settings.
    bool Open(const std::string& path, const SerialSettings& settings);
    void Close();
    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    const std::string& Error() const { return FError; }

    // Writes all bytes (waiting for the port to drain what it cannot take at
    // once); false on a port error.
    bool Write(const std::uint8_t* bytes, std::size_t count);
    // Reads what is available without waiting: the count, 0 when nothing is
    // there, -1 on a port error (the port vanished or hung up).
    long Read(std::uint8_t* buffer, std::size_t capacity);
    // Discards what is queued in both directions.
    void Purge();
    unsigned BaudRate() const;

private:
    int FFd = -1;
    std::string FError;
};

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
// trailing number then name, numbered from 1.
class SystemSerialPortLister : public SerialPortLister {
public:
    explicit SystemSerialPortLister(std::string sysClassTty = "/sys/class/tty");
    std::vector<SerialPortEntry> ListPorts() const override;

private:
    std::string FRoot;
};

}  // namespace qv8

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv8 {

// A non-blocking TCP client socket. The owner watches Fd() (for writing while
// connecting, for reading once connected) and calls the matching operation.
class TcpClient {
public:
    enum class State { Closed, Connecting, Connected };

    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Starts connecting to an IPv4 address ("192.168.2.1") and port. False
    // with Error() set when the address is invalid or no socket can be made.
    bool Connect(const std::string& ipv4, std::uint16_t port);
    // Called when Fd() becomes writable while connecting: true once connected,
    // false when the connection failed (the socket is then closed).
    bool FinishConnect();
    // Reads what is available: the count, 0 when nothing is there, -1 when
    // the peer closed or the socket failed (then closed).
    long Receive(std::uint8_t* buffer, std::size_t capacity);
    // Sends without blocking; the count sent or -1.
    long Send(const std::uint8_t* bytes, std::size_t count);
    void Close();

    State GetState() const { return FState; }
    int Fd() const { return FFd; }
    const std::string& RemoteAddress() const { return FRemote; }
    const std::string& Error() const { return FError; }

private:
    int FFd = -1;
    State FState = State::Closed;
    std::string FRemote;
    std::string FError;
};

}  // namespace qv8

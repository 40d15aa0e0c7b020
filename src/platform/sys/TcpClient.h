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

    // Closes any earlier connection and starts connecting to an IPv4 address
    // ("192.168.2.1") and port: Connecting, or Connected when that was
    // immediate. False with Error() set (and Closed) when the address is
    // invalid, no socket can be made or the connect was refused at once.
    bool Connect(const std::string& ipv4, std::uint16_t port);
    // Called when Fd() becomes writable while connecting: true once connected,
    // false when the connection failed (the socket is then closed, Error()
    // set). A call before the outcome is known returns false and stays
    // Connecting.
    bool FinishConnect();
    // Reads what is available: the count, 0 when nothing is there, -1 when
    // not connected, the peer closed or the socket failed (then closed).
    long Receive(std::uint8_t* buffer, std::size_t capacity);
    // True while connected and a Receive would find something: bytes, or the
    // end of the connection. Reads nothing.
    bool InputWaiting() const;
    // True once the other side ended the connection, by an orderly close or
    // a reset, until the next Connect; false after any other failure.
    bool PeerClosed() const { return FPeerClosed; }
    // Sends without blocking (no SIGPIPE): the count taken, which may be less
    // than count (0 when the send buffer is full), or -1 when not connected or
    // the socket failed (then closed).
    long Send(const std::uint8_t* bytes, std::size_t count);
    void Close();

    State GetState() const { return FState; }
    int Fd() const { return FFd; }
    // The address given to the last Connect, kept after Close.
    const std::string& RemoteAddress() const { return FRemote; }
    const std::string& Error() const { return FError; }

private:
    void Fail(const std::string& error);

    int FFd = -1;
    State FState = State::Closed;
    std::string FRemote;
    std::string FError;
    bool FPeerClosed = false;
};

}  // namespace qv8

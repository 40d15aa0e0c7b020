#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "SimDevice.h"
#include "SimIo.h"

namespace qv8::sim {

// Serves a device on a listening TCP socket, as the network module would:
// one client at a time; when it goes (or the device hangs up) the next
// connection is accepted. Connections that arrive meanwhile wait in the
// backlog.
class TcpServer {
public:
    // Listens on host:port (port 0 picks a free one). Throws std::system_error
    // when the address cannot be resolved or bound.
    TcpServer(SimDevice& device, const std::string& host, std::uint16_t port);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // The address actually bound, numeric.
    const std::string& Host() const { return FHost; }
    std::uint16_t Port() const { return FPort; }
    // Ends the thread and closes any client; the destructor does it too.
    void Stop();

private:
    void Listen(const std::string& host, std::uint16_t port);
    void Run();
    // Waits for a client; an invalid descriptor when stopping.
    UniqueFd Accept();

    SimDevice& FDevice;
    WakeEvent FWake;
    std::atomic<bool> FStopping{false};
    UniqueFd FListener;
    std::string FHost;
    std::uint16_t FPort = 0;
    std::thread FThread;
};

}  // namespace qv8::sim

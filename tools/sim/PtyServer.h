#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "SimDevice.h"
#include "SimIo.h"

namespace qv8::sim {

// Serves a device on a pseudo-terminal in raw mode, as a serial port would.
// The server keeps a slave descriptor of its own open, so the pty survives
// the editor closing and reopening the port. A hang-up closes the pty (every
// slave descriptor sees it) and opens a fresh one, whose path is reported
// through the callback and Path(). Bytes written while no client has the
// port open wait in the pty for the next client to read them.
class PtyServer {
public:
    using PathCallback = std::function<void(const std::string& path)>;

    // Throws std::system_error when no pty can be made.
    explicit PtyServer(SimDevice& device, PathCallback onNewPath = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // The slave's path, e.g. /dev/pts/7.
    std::string Path() const;
    // Ends the thread; the destructor does it too.
    void Stop();

private:
    void OpenPty();
    void Run();

    SimDevice& FDevice;
    PathCallback FOnNewPath;
    WakeEvent FWake;
    std::atomic<bool> FStopping{false};
    UniqueFd FMaster;
    UniqueFd FSlave;  // held open so the master never sees the last slave close
    mutable std::mutex FPathMutex;
    std::string FPath;
    std::thread FThread;
};

}  // namespace qv8::sim

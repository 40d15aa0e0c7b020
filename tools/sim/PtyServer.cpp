/*
 * Serves a SimDevice over a pseudo-terminal from one background thread. The constructor opens the
 * pty, ties the device's wake callback to FWake and starts Run, which hands the master to a
 * SimConnection until the link ends, then opens a new pty and serves again. FPathMutex guards the
 * path, which other threads may read while Run replaces it.
 */
#include "PtyServer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>

#include <climits>

namespace qv8::sim {

PtyServer::PtyServer(SimDevice& device, PathCallback onNewPath)
    : FDevice(device), FOnNewPath(std::move(onNewPath)) {
    OpenPty();
    FDevice.SetWakeCallback([this] { FWake.Signal(); });
    FThread = std::thread(&PtyServer::Run, this);
}

PtyServer::~PtyServer() { Stop(); }

// The flag is set before the wake, so the woken thread finds it set. The callback is removed
// because it points into this object, which the device may outlive.
void PtyServer::Stop() {
    FStopping = true;
    FWake.Signal();
    if (FThread.joinable()) FThread.join();
    FDevice.SetWakeCallback(nullptr);
}

std::string PtyServer::Path() const {
    std::lock_guard lock(FPathMutex);
    return FPath;
}

// The members are assigned only once every system call has worked; a throw before that closes the
// new descriptors through the locals.
void PtyServer::OpenPty() {
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master) throw SystemError("posix_openpt");
    if (::grantpt(master.Get()) != 0) throw SystemError("grantpt");
    if (::unlockpt(master.Get()) != 0) throw SystemError("unlockpt");
    char name[PATH_MAX];
    if (::ptsname_r(master.Get(), name, sizeof name) != 0) throw SystemError("ptsname_r");

    UniqueFd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave) throw SystemError("open pty slave");
    termios tio{};
    if (::tcgetattr(slave.Get(), &tio) != 0) throw SystemError("tcgetattr");
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B115200);
    if (::tcsetattr(slave.Get(), TCSANOW, &tio) != 0) throw SystemError("tcsetattr");

    const int flags = ::fcntl(master.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(master.Get(), F_SETFL, flags | O_NONBLOCK) != 0) throw SystemError("fcntl");

    FMaster = std::move(master);
    FSlave = std::move(slave);
    std::lock_guard lock(FPathMutex);
    FPath = name;
}

void PtyServer::Run() {
    SimConnection connection(FDevice, FWake, FStopping);
    for (;;) {
        const SimConnection::End end = connection.Serve(FMaster.Get(), false);
        FDevice.OnLinkClosed();
        if (end == SimConnection::End::Stopped) return;
        // Hung up (or the master failed): closing the master hangs up every slave.
        FMaster.Reset();
        FSlave.Reset();
        try {
            OpenPty();
        } catch (const std::system_error&) {
            return;  // no pty to serve any more; Path() keeps the dead one
        }
        if (FOnNewPath) FOnNewPath(Path());
    }
}

}  // namespace qv8::sim

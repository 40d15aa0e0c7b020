/*
 * Lets one copy run per lock file and passes a later copy's start on to the first. Acquire tries
 * the lock without waiting: the winner listens on a local socket in the same folder, and a loser
 * connects there, sends one line and waits for the answer. The lock alone decides who is first;
 * the socket only carries the request. If the lock file cannot be opened or locked for some other
 * reason, the program starts without listening.
 */
#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <cerrno>

namespace qv8 {

namespace {

// What a later copy sends, and the first copy's answer.
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseAnswer[] = "ok\n";
constexpr qint64 kLongestRequest = 64;
// A first copy that has just taken the lock may not listen yet.
constexpr int kConnectWindowMs = 3000;
constexpr int kAnswerWaitMs = 2000;

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : FName(name),
      FFolder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder) {}

SingleInstance::~SingleInstance() {
    if (FServer) FServer->close();
    if (FLockFd >= 0) ::close(FLockFd);  // releases the lock
}

QString SingleInstance::LockPath() const { return QDir(FFolder).filePath(FName + QStringLiteral(".lock")); }

QString SingleInstance::SocketPath() const { return QDir(FFolder).filePath(FName + QStringLiteral(".socket")); }

bool SingleInstance::Acquire() {
    const QByteArray lockPath = QFile::encodeName(LockPath());
    // Close-on-exec keeps a started child process from inheriting the descriptor, which would hold
    // the lock after this copy ends.
    FLockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FLockFd < 0) {
        qWarning("Cannot create the lock file %s; running without the single-copy check.", lockPath.constData());
        return true;
    }
    if (::flock(FLockFd, LOCK_EX | LOCK_NB) == 0) {
        Listen();
        return true;
    }
    // Kept before close, which may overwrite errno. EWOULDBLOCK means another copy holds the lock;
    // with any other error the start goes on.
    const int error = errno;
    ::close(FLockFd);
    FLockFd = -1;
    if (error != EWOULDBLOCK) {
        qWarning("Cannot lock %s; running without the single-copy check.", lockPath.constData());
        return true;
    }
    if (!AskFirstCopyToRaise()) qWarning("The editor is already running but did not answer.");
    return false;
}

void SingleInstance::Listen() {
    // The lock is ours, so a socket file left there is a dead copy's.
    QLocalServer::removeServer(SocketPath());
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(FServer.get(), &QLocalServer::newConnection, [this] { OnConnection(); });
    if (!FServer->listen(SocketPath())) {
        qWarning("Cannot listen on %s: %s", qPrintable(SocketPath()), qPrintable(FServer->errorString()));
    }
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* client = FServer->nextPendingConnection()) {
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Runs again on each arrival until a whole line is there, so "rai" followed by "se\n" is
        // answered on the second call. Without a line end, 64 bytes still wait and 65 drop the
        // connection.
        const auto serve = [this, client] {
            if (!client->canReadLine()) {
                // Nothing we know is that long: a stranger's stream is not kept.
                if (client->bytesAvailable() > kLongestRequest) client->abort();
                return;
            }
            if (client->readLine() != kRaiseRequest) {
                client->disconnectFromServer();
                return;
            }
            client->write(kRaiseAnswer);
            // Sent before the handler runs, so the waiting copy does not depend on how long
            // raising the window takes.
            client->flush();
            if (OnRaiseRequest) OnRaiseRequest();
        };
        QObject::connect(client, &QLocalSocket::readyRead, client, serve);
        serve();  // the request may have come with the connection
    }
}

// Blocking waits serve here because the event loop is not running yet during the start. The
// deadline is checked after a failed attempt, so at least one is made.
bool SingleInstance::AskFirstCopyToRaise() const {
    QLocalSocket socket;
    const QDeadlineTimer deadline(kConnectWindowMs);
    for (;;) {
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(200)) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(kAnswerWaitMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerWaitMs)) return false;
    }
    return socket.readLine() == kRaiseAnswer;
}

void RaiseWindow(QWidget& window) {
    // show() alone would leave a minimized window minimized.
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace qv8

#pragma once

#include <QLocalServer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qv8 {

// Keeps the editor to one running copy per user. The first copy holds a lock
// file in the user's runtime folder ($XDG_RUNTIME_DIR) and listens on a local
// socket beside it; a later copy finds the lock taken, asks the first copy
// through the socket to raise its window, and ends.
//
// Only the lock decides: no window is looked for, so a window of another
// program whose title contains the editor's never passes for a running copy.
// The kernel drops the lock when its holder ends, however it ends, so a copy
// that crashed never blocks the next one.
class SingleInstance {
public:
    // name: the file names' stem; folder: where lock and socket live (the
    // user's runtime folder when empty).
    explicit SingleInstance(const QString& name = QStringLiteral("qv8-editor"), const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first copy: it then keeps the lock for its whole
    // run and calls OnRaiseRequest for each later copy (on the GUI thread,
    // from the event loop). False when another copy holds the lock: it has
    // been asked to raise its window, and this copy should end with exit
    // code 0. When no lock can be made at all the copy runs (true): a copy
    // too many is better than no editor.
    bool Acquire();

    std::function<void()> OnRaiseRequest;

    QString LockPath() const;
    QString SocketPath() const;

private:
    void Listen();
    void OnConnection();
    bool AskFirstCopyToRaise() const;

    QString FName;
    QString FFolder;
    int FLockFd = -1;
    std::unique_ptr<QLocalServer> FServer;
};

// Brings a window to the front: restored if minimised, shown, raised and
// activated.
void RaiseWindow(QWidget& window);

}  // namespace qv8

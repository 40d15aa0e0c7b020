/*
 * Three notifiers follow one socket through its life: FConnecting until the connect settles,
 * FReading while connected and not held, FWriting while output is left over. The path opens and
 * closes the descriptor and keeps the state; this class switches the notifiers and reports the
 * outcome.
 */
#include "mainwindow/ClientSocketWatch.h"

#include "links/LinkSendPath.h"

namespace qv8 {

ClientSocketWatch::ClientSocketWatch(LinkSendPath& path) : FPath(path) {
    QObject::connect(&FConnecting, &QSocketNotifier::activated, [this] { OnWritable(); });
    QObject::connect(&FReading, &QSocketNotifier::activated, [this] { OnReadable(); });
    QObject::connect(&FWriting, &QSocketNotifier::activated, [this] { OnWritableForOutput(); });
    FPath.SetClientSocketHoldHandler([this](bool hold) { OnHold(hold); });
    FPath.SetClientSocketOutputHandler([this] { OnOutputWaiting(); });
}

// The handlers capture this, so the path must outlive this object and be left without them.
ClientSocketWatch::~ClientSocketWatch() {
    FPath.SetClientSocketHoldHandler(nullptr);
    FPath.SetClientSocketOutputHandler(nullptr);
}

// When the connection is made at once, OnConnect runs before this returns; otherwise true means
// just that the connect is under way.
bool ClientSocketWatch::Activate(const std::string& ipv4) {
    Deactivate();
    if (!FPath.ActivateClientSocket(ipv4)) return false;
    if (FPath.ClientSocketState() == TcpClient::State::Connected) {
        WatchReading();
        if (OnConnect) OnConnect();
        return true;
    }
    FConnecting.setSocket(FPath.ClientSocketFd());
    FConnecting.setEnabled(true);
    return true;
}

void ClientSocketWatch::Deactivate() {
    // The notifiers go off while the descriptor is still open, since its number may be reused once
    // closed.
    StopWatching();
    FPath.DeactivateClientSocket();
}

bool ClientSocketWatch::IsConnected() const { return FPath.ClientSocketState() == TcpClient::State::Connected; }

// A socket turns writable on failure as well as success, so the state decides; in any other state
// the notifier stays on.
void ClientSocketWatch::OnWritable() {
    if (FPath.ClientSocketConnect()) {
        FConnecting.setEnabled(false);
        WatchReading();
        if (OnConnect) OnConnect();
    } else if (FPath.ClientSocketState() == TcpClient::State::Closed) {
        FConnecting.setEnabled(false);
        if (OnClose) OnClose();
    }
}

void ClientSocketWatch::OnReadable() {
    if (FPath.ClientSocketRead()) return;
    // The send path has closed the socket: its descriptor is no longer ours.
    FReading.setEnabled(false);
    // Called last, so a handler that activates again keeps its new notifiers.
    if (OnClose) OnClose();
}

void ClientSocketWatch::OnHold(bool hold) {
    if (hold) {
        FReading.setEnabled(false);
    } else if (IsConnected()) {
        FReading.setEnabled(true);
    }
}

void ClientSocketWatch::OnOutputWaiting() {
    if (!IsConnected()) return;
    FWriting.setSocket(FPath.ClientSocketFd());
    FWriting.setEnabled(true);
}

void ClientSocketWatch::OnWritableForOutput() {
    if (!FPath.ClientSocketWrite()) FWriting.setEnabled(false);
}

void ClientSocketWatch::WatchReading() {
    FReading.setSocket(FPath.ClientSocketFd());
    FReading.setEnabled(true);
}

void ClientSocketWatch::StopWatching() {
    FConnecting.setEnabled(false);
    FReading.setEnabled(false);
    FWriting.setEnabled(false);
}

}  // namespace qv8

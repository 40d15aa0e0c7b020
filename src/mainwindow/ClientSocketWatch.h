#pragma once

#include <QSocketNotifier>

#include <functional>
#include <string>

namespace qv8 {

class LinkSendPath;

// Runs the send path's TCP client socket on Qt's event loop: it follows a
// connect in progress until it succeeds or fails, and once connected hands
// every readable moment to the send path, which reads the bytes into the
// network transport; while the transport has no room, the socket is not
// watched. While bytes of written frames wait for the socket, every
// writable moment goes to the send path too, which sends them. A peer that closes or resets the connection hangs the transport
// up (the send path does that); other errors are not reported (the link
// notices the silence). OnClose only tells that the socket has gone.
// GUI thread.
class ClientSocketWatch {
public:
    explicit ClientSocketWatch(LinkSendPath& path);
    // Stops watching; the socket stays as it is.
    ~ClientSocketWatch();
    ClientSocketWatch(const ClientSocketWatch&) = delete;
    ClientSocketWatch& operator=(const ClientSocketWatch&) = delete;

    // Closes any earlier socket and starts connecting to ipv4 at the
    // device's TCP port: false when that fails at once.
    bool Activate(const std::string& ipv4);
    // Stops watching, then closes the socket.
    void Deactivate();
    bool IsConnected() const;

    // Called inside the notification: they must not delete this object.
    std::function<void()> OnConnect;  // the connection is made
    std::function<void()> OnClose;    // the connect failed, or the peer or an error ended it

private:
    void OnWritable();
    void OnReadable();
    // The network transport is full (hold) or has room again.
    void OnHold(bool hold);
    // Bytes of written frames wait for the socket to take them.
    void OnOutputWaiting();
    void OnWritableForOutput();
    void WatchReading();
    void StopWatching();

    LinkSendPath& FPath;
    QSocketNotifier FConnecting{QSocketNotifier::Write};
    QSocketNotifier FReading{QSocketNotifier::Read};
    QSocketNotifier FWriting{QSocketNotifier::Write};
};

}  // namespace qv8

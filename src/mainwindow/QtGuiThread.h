#pragma once

#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

#include "links/GuiThread.h"

namespace qv8 {

// The links' GUI thread on Qt's event loop: work handed over from a worker
// thread runs in the thread that made this object, through queued calls.
// Make it on the GUI thread, before any transport, and delete it after the
// last transport has been closed.
class QtGuiThread : public GuiThread {
public:
    QtGuiThread();
    // A worker still waiting in InvokeSync is released with false (a call it
    // handed over is dropped), and has left before this returns.
    ~QtGuiThread() override;
    QtGuiThread(const QtGuiThread&) = delete;
    QtGuiThread& operator=(const QtGuiThread&) = delete;

    bool InvokeSync(std::function<void()> fn, std::stop_token stop) override;
    void Post(std::function<void()> fn) override;

    bool IsGuiThread() const;

private:
    struct SyncCall {
        enum class State { Queued, Running, Done, Cancelled };
        std::function<void()> fn;
        State state = State::Queued;
    };

    void RunSync(const std::shared_ptr<SyncCall>& call);

    std::mutex FMutex;
    std::condition_variable_any FChanged;
    std::set<std::shared_ptr<SyncCall>> FWaiting;  // queued or running
    bool FClosing = false;
    // Last: deleted first, which drops the queued calls it would still receive.
    QObject FContext;
};

}  // namespace qv8

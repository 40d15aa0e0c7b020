#include "mainwindow/QtGuiThread.h"

#include <QThread>

#include <utility>

namespace qv8 {

QtGuiThread::QtGuiThread() = default;

QtGuiThread::~QtGuiThread() {
    std::unique_lock lock(FMutex);
    FClosing = true;
    for (const auto& call : FWaiting) {
        if (call->state == SyncCall::State::Queued) call->state = SyncCall::State::Cancelled;
    }
    FChanged.notify_all();
    // The released workers leave before the members they wait on go.
    FChanged.wait(lock, [&] { return FWaiting.empty(); });
}

bool QtGuiThread::IsGuiThread() const { return QThread::currentThread() == FContext.thread(); }

bool QtGuiThread::InvokeSync(std::function<void()> fn, std::stop_token stop) {
    if (IsGuiThread()) {
        fn();
        return true;
    }
    auto call = std::make_shared<SyncCall>(SyncCall{std::move(fn)});
    std::unique_lock lock(FMutex);
    if (FClosing || stop.stop_requested()) return false;
    FWaiting.insert(call);
    QMetaObject::invokeMethod(&FContext, [this, call] { RunSync(call); }, Qt::QueuedConnection);
    const auto finished = [&] {
        return call->state == SyncCall::State::Done || call->state == SyncCall::State::Cancelled;
    };
    if (!FChanged.wait(lock, stop, finished) && call->state == SyncCall::State::Queued) {
        // Stop came first: the call never runs.
        call->state = SyncCall::State::Cancelled;
    }
    // A call already running uses the caller's data, so it is waited for.
    FChanged.wait(lock, finished);
    FWaiting.erase(call);
    FChanged.notify_all();
    return call->state == SyncCall::State::Done;
}

void QtGuiThread::Post(std::function<void()> fn) {
    QMetaObject::invokeMethod(&FContext, std::move(fn), Qt::QueuedConnection);
}

void QtGuiThread::RunSync(const std::shared_ptr<SyncCall>& call) {
    {
        std::lock_guard lock(FMutex);
        if (call->state != SyncCall::State::Queued) return;
        call->state = SyncCall::State::Running;
    }
    // The worker is released however fn ends, an exception included.
    struct Finish {
        QtGuiThread& gui;
        SyncCall& call;
        ~Finish() {
            std::lock_guard lock(gui.FMutex);
            call.state = SyncCall::State::Done;
            gui.FChanged.notify_all();
        }
    } finish{*this, *call};
    call->fn();
}

}  // namespace qv8

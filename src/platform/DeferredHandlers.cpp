#include "qv8/platform/DeferredHandlers.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <iterator>
#include <utility>

#include "qv8/platform/EventGuard.h"

namespace qv8 {
namespace {

const QEvent::Type kRunEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct TDeferredHandler {
    QPointer<QObject> Control;
    // Of a focus crossing, the widget the focus moved to: the handlers of one
    // focus change share it. None for the rest, which keep their order (Qt
    // sends the pointer's leave before its enter).
    const QWidget* FocusedTo = nullptr;
    bool Leaves = false;
    std::function<void()> Handler;
    // Its turn: a run takes the handlers whose turn had come when it began.
    std::uint64_t Turn = 0;
};

class TDeferredHandlerQueue : public QObject {
public:
    using QObject::QObject;

    // The queue of the running application, once a handler has waited.
    static QPointer<TDeferredHandlerQueue>& Current() {
        static QPointer<TDeferredHandlerQueue> queue;
        return queue;
    }

    static TDeferredHandlerQueue& Instance() {
        auto& queue = Current();
        if (queue.isNull()) queue = new TDeferredHandlerQueue(QCoreApplication::instance());
        return *queue;
    }

    // Of one focus change, the control left exits before the control
    // entered enters, whichever of their focus events came first: an exit
    // goes before the enters of its change waiting at the end, in their turn.
    void Add(TDeferredHandler handler) {
        handler.Turn = FNextTurn++;
        auto at = FWaiting.end();
        if (handler.FocusedTo != nullptr && handler.Leaves) {
            while (at != FWaiting.begin()) {
                const auto before = std::prev(at);
                if (before->FocusedTo != handler.FocusedTo || before->Leaves) break;
                at = before;
            }
            if (at != FWaiting.end()) handler.Turn = at->Turn;
        }
        FWaiting.insert(at, std::move(handler));
        if (FRunPosted) return;
        FRunPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kRunEvent));
    }

    // Runs the handlers waiting now, in order; those they raise wait for the
    // next turn, so handlers that move the focus to and fro never hang the
    // program. A run inside a handler (its own focus call) first runs what
    // the outer run had still to run.
    void Run() {
        const std::uint64_t end = FNextTurn;
        while (!FWaiting.empty() && FWaiting.front().Turn < end) {
            const TDeferredHandler due = std::move(FWaiting.front());
            FWaiting.pop_front();
            if (due.Control.isNull()) continue;
            RunGuarded(due.Control.data(), due.Handler);
        }
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != kRunEvent) return QObject::event(event);
        FRunPosted = false;
        Run();
        return true;
    }

private:
    std::deque<TDeferredHandler> FWaiting;
    std::uint64_t FNextTurn = 0;
    bool FRunPosted = false;
};

}  // namespace

void AfterQtHandling(QObject* control, std::function<void()> handler) {
    TDeferredHandlerQueue::Instance().Add({control, nullptr, false, std::move(handler)});
}

void AfterCrossing(QObject* control, TCrossing crossing, std::function<void()> handler) {
    const bool focus = crossing == TCrossing::FocusLeave || crossing == TCrossing::FocusEnter;
    const bool leaves = crossing == TCrossing::FocusLeave || crossing == TCrossing::PointerLeave;
    TDeferredHandlerQueue::Instance().Add(
        {control, focus ? QApplication::focusWidget() : nullptr, leaves, std::move(handler)});
}

void RunDeferredHandlers() {
    if (auto* queue = TDeferredHandlerQueue::Current().data()) queue->Run();
}

}  // namespace qv8

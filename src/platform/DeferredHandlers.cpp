#include "platform/DeferredHandlers.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/EventGuard.h"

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
};

// Within each run of handlers of one focus change, exits go first.
void OrderExitsFirst(std::vector<TDeferredHandler>& handlers) {
    auto begin = handlers.begin();
    while (begin != handlers.end()) {
        if (begin->FocusedTo == nullptr) {
            ++begin;
            continue;
        }
        const auto end = std::find_if(begin, handlers.end(),
                                      [&](const TDeferredHandler& h) { return h.FocusedTo != begin->FocusedTo; });
        std::stable_partition(begin, end, [](const TDeferredHandler& h) { return h.Leaves; });
        begin = end;
    }
}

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

    void Add(TDeferredHandler handler) {
        FWaiting.push_back(std::move(handler));
        if (FRunPosted) return;
        FRunPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kRunEvent));
    }

    // Runs the handlers waiting now; those they raise wait for the next turn,
    // so handlers that move the focus to and fro never hang the program.
    void Run() {
        std::vector<TDeferredHandler> due;
        due.swap(FWaiting);
        OrderExitsFirst(due);
        for (const auto& waiting : due) {
            if (waiting.Control.isNull()) continue;
            RunGuarded(waiting.Control.data(), waiting.Handler);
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
    std::vector<TDeferredHandler> FWaiting;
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

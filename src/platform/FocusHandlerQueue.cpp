#include "platform/FocusHandlerQueue.h"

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

struct TWaitingHandler {
    QPointer<QObject> Control;
    TFocusMove Move;
    // The widget the focus moved to: the handlers of one focus change share it.
    QWidget* FocusedTo;
    std::function<void()> Handler;
};

// Within each run of handlers of one focus change, exits go first.
void OrderExitsFirst(std::vector<TWaitingHandler>& handlers) {
    auto begin = handlers.begin();
    while (begin != handlers.end()) {
        const auto end = std::find_if(begin, handlers.end(),
                                      [&](const TWaitingHandler& h) { return h.FocusedTo != begin->FocusedTo; });
        std::stable_partition(begin, end, [](const TWaitingHandler& h) { return h.Move == TFocusMove::Exit; });
        begin = end;
    }
}

class TFocusHandlerQueue : public QObject {
public:
    using QObject::QObject;

    // The queue of the running application, once a handler has waited.
    static QPointer<TFocusHandlerQueue>& Current() {
        static QPointer<TFocusHandlerQueue> queue;
        return queue;
    }

    static TFocusHandlerQueue& Instance() {
        auto& queue = Current();
        if (queue.isNull()) queue = new TFocusHandlerQueue(QCoreApplication::instance());
        return *queue;
    }

    void Add(TWaitingHandler handler) {
        FWaiting.push_back(std::move(handler));
        if (FRunPosted) return;
        FRunPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kRunEvent));
    }

    // Runs the handlers waiting now; those their own focus moves add wait for
    // the next turn, so handlers that move the focus to and fro never hang
    // the program.
    void Run() {
        std::vector<TWaitingHandler> due;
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
    std::vector<TWaitingHandler> FWaiting;
    bool FRunPosted = false;
};

}  // namespace

void AfterFocusChange(QObject* control, TFocusMove move, std::function<void()> handler) {
    TFocusHandlerQueue::Instance().Add({control, move, QApplication::focusWidget(), std::move(handler)});
}

void RunWaitingFocusHandlers() {
    if (auto* queue = TFocusHandlerQueue::Current().data()) queue->Run();
}

}  // namespace qv8

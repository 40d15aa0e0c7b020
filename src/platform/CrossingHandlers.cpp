#include "platform/CrossingHandlers.h"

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
    TCrossing Crossing;
    // Of a focus crossing, the widget the focus moved to: the handlers of one
    // focus change share it. None for the pointer, whose leave Qt always
    // sends before its enter.
    const QWidget* FocusedTo;
    std::function<void()> Handler;
};

// Within each run of handlers of one focus change, exits go first.
void OrderExitsFirst(std::vector<TWaitingHandler>& handlers) {
    auto begin = handlers.begin();
    while (begin != handlers.end()) {
        if (begin->FocusedTo == nullptr) {
            ++begin;
            continue;
        }
        const auto end = std::find_if(begin, handlers.end(),
                                      [&](const TWaitingHandler& h) { return h.FocusedTo != begin->FocusedTo; });
        std::stable_partition(begin, end,
                              [](const TWaitingHandler& h) { return h.Crossing == TCrossing::FocusLeave; });
        begin = end;
    }
}

bool IsFocusCrossing(TCrossing crossing) {
    return crossing == TCrossing::FocusLeave || crossing == TCrossing::FocusEnter;
}

class TCrossingHandlerQueue : public QObject {
public:
    using QObject::QObject;

    // The queue of the running application, once a handler has waited.
    static QPointer<TCrossingHandlerQueue>& Current() {
        static QPointer<TCrossingHandlerQueue> queue;
        return queue;
    }

    static TCrossingHandlerQueue& Instance() {
        auto& queue = Current();
        if (queue.isNull()) queue = new TCrossingHandlerQueue(QCoreApplication::instance());
        return *queue;
    }

    void Add(TWaitingHandler handler) {
        FWaiting.push_back(std::move(handler));
        if (FRunPosted) return;
        FRunPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kRunEvent));
    }

    // Runs the handlers waiting now; those their own crossings add wait for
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

void AfterCrossing(QObject* control, TCrossing crossing, std::function<void()> handler) {
    const QWidget* focusedTo = IsFocusCrossing(crossing) ? QApplication::focusWidget() : nullptr;
    TCrossingHandlerQueue::Instance().Add({control, crossing, focusedTo, std::move(handler)});
}

void RunWaitingCrossingHandlers() {
    if (auto* queue = TCrossingHandlerQueue::Current().data()) queue->Run();
}

}  // namespace qv8

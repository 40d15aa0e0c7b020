#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "qv8/platform/DeferredHandlers.h"
#include "qv8/platform/DragDock.h"

namespace qv8 {

// Where Qt events enter the libraries (their widgets' event handling, their
// timers, menus and signal connections, and the user handlers they fire from
// there), an error raised inside must not end the program: the application
// object a program brings catches nothing, and an exception that unwinds
// into Qt's event loop ends the process. Each entry runs its work through
// RunGuarded, which reports the error once, the way the class library's
// application object reports an error a handler raises: a message box with
// the error's text, here one that does not block, over the window the error
// arose in. The program goes on.

// Reports an error raised by work done for source (a widget, or an object
// owned by one; may be null). A second error with the same text while its
// box over the same window is still open adds no second box.
void ReportHandlerError(QObject* source, const QString& message);

// The same for an error raised while a window is being painted: its box
// opens once the painting is over. A window opened in the middle of a paint
// breaks the flush of the painted window's picture to the screen.
void ReportHandlerErrorAfterPaint(QObject* source, const QString& message);

// The text a caught error shows.
QString HandlerErrorText(const std::exception& error);

namespace detail {
template <class Action, class Report>
bool RunReporting(Action&& action, Report&& report) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::exception& error) {
        report(HandlerErrorText(error));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return false;
}
}  // namespace detail

// Runs action; an error it raises is reported instead of leaving. True when
// the action ran to its end.
template <class Action>
bool RunGuarded(QObject* source, Action&& action) noexcept {
    return detail::RunReporting(std::forward<Action>(action),
                                [source](const QString& message) { ReportHandlerError(source, message); });
}

// Runs painting work guarded (a widget's paint event, an item drawn by a
// list's delegate): its error is reported once the painting is over.
template <class Action>
bool RunGuardedPainting(QObject* source, Action&& action) noexcept {
    return detail::RunReporting(std::forward<Action>(action), [source](const QString& message) {
        ReportHandlerErrorAfterPaint(source, message);
    });
}

// An event filter's work (a library object watching its inner widgets or
// its window, and the handlers it fires from there), guarded like the
// object's own events. When the work raises, the event goes on to the
// watched object as if it had only been watched, so that object's own state
// (focus, caret, pressed button) stays whole.
template <class Filter>
bool FilterGuarded(QObject* source, Filter&& filter) noexcept {
    bool filtered = false;
    RunGuarded(source, [&] { filtered = std::forward<Filter>(filter)(); });
    return filtered;
}

// Calls handler(sender, arguments...) when one is set; false when the call
// freed sender. A handler may free the control it was fired from (or the
// control's parent): the control's own work after the call must then stop.
// The handler runs from a copy, as freeing the control frees the handler
// the control holds.
template <class Handler, class... Arguments>
[[nodiscard]] bool FireSurvived(QObject* sender, const Handler& handler, Arguments&&... arguments) {
    if (!handler) return true;
    const QPointer<QObject> alive(sender);
    const Handler running = handler;
    running(sender, std::forward<Arguments>(arguments)...);
    return !alive.isNull();
}

// Fires handler, a handler member of sender read when it runs, once Qt's
// handling of the crossing under way is over (see AfterCrossing).
template <class Handler>
void FireAfterCrossing(QObject* sender, TCrossing crossing, const Handler& handler) {
    AfterCrossing(sender, crossing, [sender, &handler] { static_cast<void>(FireSurvived(sender, handler)); });
}

// A slot for a signal connection the libraries make (timer ticks, menu
// items, buttons of their dialogs, signals of their inner Qt widgets):
// runs action guarded. It can be called only with arguments action takes,
// so a connection passes as many of the signal's arguments as action wants
// (none, for a plain action).
template <class Action>
class TGuardedSlot {
public:
    TGuardedSlot(QObject* source, Action action) : FSource(source), FAction(std::move(action)) {}

    template <class... Arguments>
        requires std::is_invocable_v<Action&, Arguments...>
    void operator()(Arguments&&... arguments) {
        RunGuarded(FSource.data(), [&] { FAction(std::forward<Arguments>(arguments)...); });
    }

private:
    QPointer<QObject> FSource;
    Action FAction;
};

template <class Action>
TGuardedSlot<Action> Guarded(QObject* source, Action action) {
    return {source, std::move(action)};
}

// A library widget's event handling, guarded as a whole: mouse, key, focus,
// timer and paint handling, calls queued to the widget (they arrive as its
// events) and every handler fired from inside them.
//
// Every control of the libraries stands on it, and so has the drag-and-dock
// model, once: a control built on another control of the libraries (a
// standard edit the plot editor extends) keeps the model its base has.
template <class Base>
using TWithDragDock = std::conditional_t<std::is_base_of_v<TDragDockControl, Base>, Base, TDragDockEvents<Base>>;

//
// A handler may free the widget it was fired from. Work the widget fires
// from a Qt signal raised in the middle of Qt's own handling of an event (a
// line edit's text change during a typed key, a combo box's pick during an
// arrow key) goes through AfterEvent: it runs once that handling has
// returned, so Qt's code never goes on in a freed widget.
template <class Base>
class TGuardedEvents : public TWithDragDock<Base> {
    using Inherited = TWithDragDock<Base>;

public:
    using Inherited::Inherited;
    ~TGuardedEvents() override {
        if (FFreedFlag != nullptr) *FFreedFlag = true;
    }

    // Runs action now outside this widget's events, else once the event
    // being handled has been; what is left when an action frees the widget
    // is dropped.
    void AfterEvent(std::function<void()> action) {
        if (FFreedFlag == nullptr)
            RunGuarded(this, action);
        else
            FAfterEvent.push_back(std::move(action));
    }

protected:
    bool event(QEvent* event) override {
        // The deferred handlers of what this input follows (a click moved
        // the focus here, a move brought the pointer) run before the input
        // is handled; those it raised itself (Tab) once it has been.
        const bool input = FFreedFlag == nullptr && IsInput(event->type());
        if (input) {
            const QPointer<QObject> alive(this);
            RunDeferredHandlers();
            if (alive.isNull()) return true;
        }
        const bool handled = HandleGuarded(event);
        if (input) RunDeferredHandlers();
        return handled;
    }

private:
    static bool IsInput(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel: return true;
            default: return false;
        }
    }

    bool HandleGuarded(QEvent* event) {
        bool handled = true;
        bool freed = false;
        bool* const outer = std::exchange(FFreedFlag, &freed);
        const auto handle = [&] { handled = Inherited::event(event); };
        if (event->type() == QEvent::Paint)
            RunGuardedPainting(this, handle);
        else
            RunGuarded(this, handle);
        if (freed) {
            if (outer != nullptr) *outer = true;
            return handled;
        }
        FFreedFlag = outer;
        if (outer == nullptr && !FAfterEvent.empty()) RunAfterEvent();
        return handled;
    }

    void RunAfterEvent() {
        const QPointer<QObject> alive(this);
        std::vector<std::function<void()>> actions;
        actions.swap(FAfterEvent);
        for (const auto& action : actions) {
            if (alive.isNull()) return;
            RunGuarded(this, action);
        }
    }

    // Set while an event is handled: the flag the destructor raises.
    bool* FFreedFlag = nullptr;
    std::vector<std::function<void()>> FAfterEvent;
};

}  // namespace qv8

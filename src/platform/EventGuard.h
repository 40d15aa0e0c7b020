#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/DragDock.h"

class QEvent;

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

// The text a caught error shows.
QString HandlerErrorText(const std::exception& error);

// Runs action; an error it raises is reported instead of leaving. True when
// the action ran to its end.
template <class Action>
bool RunGuarded(QObject* source, Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::exception& error) {
        ReportHandlerError(source, HandlerErrorText(error));
    } catch (...) {
        ReportHandlerError(source, QStringLiteral("Unknown error"));
    }
    return false;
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

template <class Base>
class TGuardedEvents : public TWithDragDock<Base> {
    using Inherited = TWithDragDock<Base>;

public:
    using Inherited::Inherited;

protected:
    bool event(QEvent* event) override {
        bool handled = true;
        RunGuarded(this, [&] { handled = Inherited::event(event); });
        return handled;
    }
};

}  // namespace qv8

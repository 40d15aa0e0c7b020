#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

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

// Calls action with the arguments when it takes them, otherwise without.
template <class Action, class... Arguments>
void CallWithArgumentsIfTaken(Action& action, Arguments&&... arguments) {
    if constexpr (std::is_invocable_v<Action&, Arguments...>)
        action(std::forward<Arguments>(arguments)...);
    else
        action();
}

// A slot for a signal connection the libraries make (timer ticks, menu
// items, buttons of their dialogs): runs action guarded, with the signal's
// arguments when it takes them. (The choice is made outside any lambda:
// clang 14 compiles a lambda's discarded branch all the same.)
template <class Action>
auto Guarded(QObject* source, Action action) {
    return [source = QPointer<QObject>(source), action = std::move(action)](auto&&... arguments) mutable {
        RunGuarded(source.data(),
                   [&] { CallWithArgumentsIfTaken(action, std::forward<decltype(arguments)>(arguments)...); });
    };
}

// A library widget's event handling, guarded as a whole: mouse, key, focus,
// timer and paint handling and every handler fired from inside them.
template <class Base>
class TGuardedEvents : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent* event) override {
        bool handled = true;
        RunGuarded(this, [&] { handled = Base::event(event); });
        return handled;
    }
};

}  // namespace qv8

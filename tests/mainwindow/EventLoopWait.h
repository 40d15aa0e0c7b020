#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <functional>

namespace qv8::test {

// Runs the GUI thread's event loop until done holds: false when it does not
// within the time given (generous: the machine may be loaded).
inline bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    QDeadlineTimer deadline(within);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for a while, whatever happens.
inline void RunLoopFor(std::chrono::milliseconds duration) {
    QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

}  // namespace qv8::test

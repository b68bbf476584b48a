#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>

// Waits until `condition` holds, looking every few milliseconds, for at most `withinMs`:
// whether it came to hold. A bound for a test that would otherwise wait for ever, not a time
// the test expects anything to take. Its result is to be asserted.
[[nodiscard]] inline bool waitFor(const std::function<bool()>& condition, int withinMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition()) return true;
        if (clock.elapsed() >= withinMs) return false;
        QThread::msleep(10);
    }
}

// As waitFor, handling the events of the window's thread meanwhile, the deletions a window's
// close asked for included.
[[nodiscard]] inline bool handleEventsUntil(const std::function<bool()>& condition, int withinMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition()) return true;
        if (clock.elapsed() >= withinMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

#include "lib/QUBRAonGuiThread.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <memory>

#include "lib/QUBRAtransaction.h"

void QUBRArunOnGuiThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    const auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        app,
        [&work, done] {
            // Let go however the work ends: the worker never waits on work that threw.
            struct Release {
                QSemaphore& done;
                ~Release() { done.release(); }
            } release{*done};
            work();
        },
        Qt::QueuedConnection);
    // (A blocking hand-over would leave the worker's unit idle for as long as the person reads.)
    while (!done->tryAcquire(1, QUBRAtransaction::keepBusyEveryMs))
        QUBRAtransaction::keepThisThreadsUnitBusy();
}

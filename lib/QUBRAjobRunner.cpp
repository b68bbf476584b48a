#include "lib/QUBRAjobRunner.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QVector>

#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwaitSign.h"
#include "lib/QUBRAwindowWait.h"

namespace {
QMutex registryMutex;
QVector<QUBRAjobRunner*> registry;

// A job's connection waiting for a slow greeting, counted down to the greeting's bound.
void sayConnectWait(QUBRAserverWaitCount& count) {
    const qint64 left = QUBRAstatementWatch::connectLeftMs();
    if (left < 0)
        count.clear();
    else
        count.say(left);
}

// While the end of a run is handled (a box may be open in it), neither the runner nor
// anything that owns it (its window, closed meanwhile) is deleted: a deletion asked for
// then happens once the handlers have returned.
class KeptWhileHandled : public QObject {
public:
    explicit KeptWhileHandled(QObject* runner) {
        for (QObject* o = runner; o; o = o->parent()) {
            kept_.append(o);
            o->installEventFilter(this);
        }
    }
    ~KeptWhileHandled() override {
        for (const QPointer<QObject>& o : std::as_const(kept_))
            if (o) o->removeEventFilter(this);
        for (const QPointer<QObject>& o : std::as_const(asked_))
            if (o) o->deleteLater();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DeferredDelete) return false;
        if (!asked_.contains(watched)) asked_.append(watched);
        return true;
    }

private:
    QVector<QPointer<QObject>> kept_, asked_;
};
}  // namespace

class QUBRAjobRunner::Context : public QUBRAjobContext {
public:
    explicit Context(QUBRAjobRunner* runner) : runner_(runner) {}
    bool stopRequested() const override { return runner_->stop_.load(); }
    void setProgress(int value, int maximum) override {
        QMetaObject::invokeMethod(
            runner_,
            [r = QPointer<QUBRAjobRunner>(runner_), value, maximum] {
                if (r) emit r->progress(value, maximum);
            },
            Qt::QueuedConnection);
    }

private:
    QUBRAjobRunner* runner_;
};

QUBRAjobRunner::QUBRAjobRunner(QObject* parent) : QObject(parent) {
    QMutexLocker lock(&registryMutex);
    registry.append(this);
}

QUBRAjobRunner::~QUBRAjobRunner() {
    {
        QMutexLocker lock(&registryMutex);
        registry.removeAll(this);
    }
    requestStop();
    // Nothing is handed on from here: its owner may be going too.
    if (thread_) {
        QUBRAserverWaitCount count;
        do sayConnectWait(count);
        while (!thread_->wait(QDeadlineTimer(50)));
    }
    delete thread_;
}

bool QUBRAjobRunner::start(Work work) {
    if (running()) return false;
    delete thread_;
    stop_ = false;
    finishDue_ = true;
    thread_ = QThread::create([this, work = std::move(work)] {
        Context context(this);
        QUBRAresult result;
        try {
            result = work(context);
        } catch (const std::exception& e) {
            result = QUBRAresult::failure(QString(), QString::fromLocal8Bit(e.what()));
        }
        const bool ok = result.ok();
        const QString message = result.reported() ? QString() : result.message();
        QMetaObject::invokeMethod(
            this,
            [r = QPointer<QUBRAjobRunner>(this), ok, message] {
                if (!r) return;
                r->finishDue_ = false;
                const KeptWhileHandled kept(r);
                emit r->finished(ok, message);
            },
            Qt::QueuedConnection);
    });
    thread_->start();
    return true;
}

bool QUBRAjobRunner::running() const {
    return thread_ && thread_->isRunning();
}

void QUBRAjobRunner::requestStop() {
    stop_ = true;
}

void QUBRAjobRunner::wait() {
    if (!thread_) return;
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        thread_->wait();
        return;
    }
    // A job whose connection waits for a slow greeting holds the window's thread that long: the
    // windows are drawn and the wait said, counted down to the greeting's bound, the window
    // system answered meanwhile.
    QUBRAserverWaitCount count;
    sayConnectWait(count);
    if (thread_->wait(QDeadlineTimer(50))) return;
    const QPointer<QUBRAjobRunner> self(this);
    QThread* const thread = thread_;
    QUBRAwindowWait answering(QUBRAwindowWait::Keys::Refused, QUBRAwindowWait::Connection::Free);
    do {
        sayConnectWait(count);
        answering.answer(50);
        // (What was handed on meanwhile may have ended the runner with its thread.)
    } while (self && thread == thread_ && !thread->isFinished());
}

void QUBRAjobRunner::waitForFinished() {
    if (!finishDue_) return;
    const QPointer<QUBRAjobRunner> self(this);
    QUBRAwindowWait answering(QUBRAwindowWait::Keys::Refused, QUBRAwindowWait::Connection::Free);
    while (self && finishDue_) answering.answer(50);
}

void QUBRAjobRunner::stopAll() {
    QVector<QPointer<QUBRAjobRunner>> runners;
    {
        QMutexLocker lock(&registryMutex);
        for (QUBRAjobRunner* r : registry) runners.append(r);
    }
    for (QUBRAjobRunner* r : runners) r->requestStop();
    // (One ended while another was waited for is not waited for.)
    for (const QPointer<QUBRAjobRunner>& r : runners)
        if (r) r->wait();
}

bool QUBRAjobRunner::anyRunning() {
    QMutexLocker lock(&registryMutex);
    for (QUBRAjobRunner* r : registry)
        if (r->running()) return true;
    return false;
}

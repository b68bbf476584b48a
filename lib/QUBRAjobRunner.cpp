#include "lib/QUBRAjobRunner.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <optional>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwaitSign.h"
#include "lib/QUBRAwindowWait.h"

namespace {
QMutex registryMutex;
QVector<QUBRAjobRunner*> registry;
// A close is under way (QUBRAjobRunner::hurryAll): a job started meanwhile is hurried from its start.
std::atomic<bool> hurryingAll{false};

// A wait for the server counted down to its bound, `left` ms away; none when below 0.
void sayLeft(QUBRAserverWaitCount& count, qint64 left) {
    if (left < 0)
        count.clear();
    else
        count.say(left);
}

// What the window's thread waits for on a job: the server, counted down (a slow greeting, or
// the hurried job's statement), or `meanwhile`.
class JobWaitLine {
public:
    explicit JobWaitLine(const QString& meanwhile) : meanwhile_(meanwhile) {}
    void say(Qt::HANDLE worker, bool hurried) {
        // Hurried work is waited for to the close's deadline: another thread's connect (one made
        // as the server answers again) is not what this wait is for, and its fresh greeting's
        // bound is not counted.
        // Nor is it said over a wait for work that is not hurried: the job's own connects are.
        const qint64 left = hurried ? qMax(QUBRAstatementWatch::connectLeftMs(worker),
                                           QUBRAstatementWatch::hurriedLeftMs(worker))
                                    : QUBRAstatementWatch::connectLeftMs(worker);
        if (left >= 0 || meanwhile_.isEmpty()) {
            line_.reset();
            sayLeft(count_, left);
            return;
        }
        count_.clear();
        if (line_)
            line_->keepDrawn();
        else
            line_.emplace(meanwhile_);
    }

private:
    QString meanwhile_;
    QUBRAserverWaitCount count_;
    std::optional<QUBRAwaitSign> line_;
};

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
        runner_->workLeft_ = value < maximum;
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

// The kept thread's hand-over: the job it is given, whether one runs, and its end.
struct QUBRAjobRunner::Kept {
    QMutex mutex;
    QWaitCondition changed;
    std::optional<Work> given;
    bool busy = false;
    bool quit = false;
};

QUBRAjobRunner::QUBRAjobRunner(QObject* parent, Worker worker) : QObject(parent) {
    if (worker == Worker::Kept) kept_ = std::make_unique<Kept>();
    QMutexLocker lock(&registryMutex);
    registry.append(this);
}

QUBRAjobRunner::~QUBRAjobRunner() {
    {
        QMutexLocker lock(&registryMutex);
        registry.removeAll(this);
    }
    // Its thread is waited for here: a job still at work is ended as at a close, its statement
    // given up with the server's silence and not connected again.
    requestStop();
    hurry();
    if (kept_) {
        {
            QMutexLocker lock(&kept_->mutex);
            kept_->quit = true;
        }
        kept_->changed.wakeAll();
    }
    // Nothing is handed on from here: its owner may be going too.
    if (thread_) {
        JobWaitLine line{QString()};
        do line.say(worker_.load(), hurried_.load());
        while (!thread_->wait(QDeadlineTimer(50)));
    }
    delete thread_;
}

void QUBRAjobRunner::runJob(const Work& work) {
    worker_ = QThread::currentThreadId();
    // A hurry that came as the last job ended is not this one's; one that came before this one
    // ran (its thread not yet known) is.
    if (hurried_.load())
        QUBRAstatementWatch::hurry(QThread::currentThreadId());
    else if (QUBRAstatementWatch::hurriedHere())
        (void)QUBRAstatementWatch::endHurryHere();
    Context context(this);
    QUBRAresult result;
    try {
        result = work(context);
    } catch (const std::exception& e) {
        result = QUBRAresult::failure(QString(), QString::fromLocal8Bit(e.what()));
    }
    if (hurried_.exchange(false)) gaveUp_ = QUBRAstatementWatch::endHurryHere();
    const bool ok = result.ok();
    const QString message = result.reported() ? QString() : result.message();
    // The job counts as ended before its end is handled: a handler asking running() (is
    // another job of the owner still going?) must not see this one.
    if (kept_) {
        QMutexLocker lock(&kept_->mutex);
        kept_->busy = false;
        kept_->changed.wakeAll();
    } else {
        perJobBusy_ = false;
    }
    QMetaObject::invokeMethod(
        this,
        [r = QPointer<QUBRAjobRunner>(this), ok, message] {
            if (!r) return;
            --r->finishesDue_;
            const KeptWhileHandled kept(r);
            emit r->finished(ok, message);
        },
        Qt::QueuedConnection);
}

bool QUBRAjobRunner::start(Work work) {
    if (running()) return false;
    stop_ = false;
    hurried_ = hurryingAll.load();
    gaveUp_ = false;
    workLeft_ = false;
    ++finishesDue_;
    if (kept_) {
        {
            QMutexLocker lock(&kept_->mutex);
            kept_->given = std::move(work);
            kept_->busy = true;
        }
        kept_->changed.wakeAll();
        if (!thread_) {
            thread_ = QThread::create([this, kept = kept_.get()] {
                QMutexLocker lock(&kept->mutex);
                bool connected = false;  // a job has run since the connection was last closed
                for (;;) {
                    while (!kept->given && !kept->quit) {
                        if (!connected) {
                            kept->changed.wait(&kept->mutex);
                        } else if (!kept->changed.wait(&kept->mutex,
                                                       QDeadlineTimer(QUBRAidleConnectionMs())) &&
                                   !kept->given && !kept->quit) {
                            // No job for a while: its connection is not held open on the
                            // server meanwhile; the next job opens one again.
                            lock.unlock();
                            QUBRAdbEndThreadConnection();
                            lock.relock();
                            connected = false;
                        }
                    }
                    if (kept->quit) {
                        QUBRAdbEndThreadConnection();
                        return;
                    }
                    const Work job = std::move(*kept->given);
                    kept->given.reset();
                    lock.unlock();
                    runJob(job);
                    lock.relock();
                    connected = true;
                }
            });
            thread_->start();
        }
        return true;
    }
    // The last job has ended; its thread is only returning.
    if (thread_) thread_->wait();
    delete thread_;
    perJobBusy_ = true;
    thread_ = QThread::create([this, work = std::move(work)] {
        runJob(work);
        QUBRAdbEndThreadConnection();
    });
    thread_->start();
    return true;
}

bool QUBRAjobRunner::running() const {
    if (kept_) {
        QMutexLocker lock(&kept_->mutex);
        return kept_->busy;
    }
    return perJobBusy_.load();
}

bool QUBRAjobRunner::waitJob(int ms) {
    if (!kept_) return !thread_ || thread_->wait(QDeadlineTimer(ms));
    QMutexLocker lock(&kept_->mutex);
    if (kept_->busy) kept_->changed.wait(&kept_->mutex, QDeadlineTimer(ms));
    return !kept_->busy;
}

void QUBRAjobRunner::requestStop() {
    stop_ = true;
}

void QUBRAjobRunner::hurry() {
    hurryTogether({this});
}

void QUBRAjobRunner::hurryTogether(const QList<QUBRAjobRunner*>& runners) {
    QList<Qt::HANDLE> workers;
    for (QUBRAjobRunner* r : runners) {
        if (!r->running()) continue;
        r->hurried_ = true;
        workers.append(r->worker_.load());
    }
    QUBRAstatementWatch::hurry(workers);
}

void QUBRAjobRunner::wait(const QString& meanwhile) {
    if (!thread_) return;
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        while (!waitJob(1000)) {
        }
        return;
    }
    // A job whose connection waits for a slow greeting, or whose statement the server leaves
    // unanswered, holds the window's thread that long: the windows are drawn and the wait said,
    // counted down to its bound, the window system answered meanwhile.
    JobWaitLine line(meanwhile);
    if (QUBRAstatementWatch::connectLeftMs(worker_.load()) >= 0) line.say(worker_.load(), hurried_.load());
    if (waitJob(50)) return;
    const QPointer<QUBRAjobRunner> self(this);
    QThread* const thread = thread_;
    QUBRAwindowWait answering(QUBRAwindowWait::Keys::Refused, QUBRAwindowWait::Connection::Free);
    do {
        line.say(worker_.load(), hurried_.load());
        answering.answer(50);
        // (What was handed on meanwhile may have ended the runner with its thread.)
    } while (self && thread == thread_ && !waitJob(0));
}

void QUBRAjobRunner::waitForFinished() {
    if (finishesDue_ == 0) return;
    const QPointer<QUBRAjobRunner> self(this);
    QUBRAwindowWait answering(QUBRAwindowWait::Keys::Refused, QUBRAwindowWait::Connection::Free);
    while (self && self->finishesDue_ > 0) answering.answer(50);
}

void QUBRAjobRunner::leaveToEnd() {
    requestStop();
    hurry();
    setParent(nullptr);
    if (running() || finishesDue_ > 0)
        connect(this, &QUBRAjobRunner::finished, this, &QObject::deleteLater);
    else
        deleteLater();
}

void QUBRAjobRunner::hurryAll() {
    hurryingAll = true;
    QList<QUBRAjobRunner*> all;
    {
        QMutexLocker lock(&registryMutex);
        for (QUBRAjobRunner* r : registry) all.append(r);
    }
    // (Runners go only on the window's thread, which this is.)
    hurryTogether(all);
}

void QUBRAjobRunner::endHurryAll() {
    hurryingAll = false;
}

void QUBRAjobRunner::stopAll() {
    QVector<QPointer<QUBRAjobRunner>> runners;
    {
        QMutexLocker lock(&registryMutex);
        for (QUBRAjobRunner* r : registry) runners.append(r);
    }
    QList<QUBRAjobRunner*> all;
    for (QUBRAjobRunner* r : runners) {
        r->requestStop();
        all.append(r);
    }
    hurryTogether(all);
    // (One ended while another was waited for is not waited for.)
    for (const QPointer<QUBRAjobRunner>& r : runners)
        if (r) r->wait();
}

bool QUBRAjobRunner::endRun(int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    QMutexLocker lock(&registryMutex);
    // (A fatal end on a job's own thread cannot wait for that job.)
    const auto joined = [](const QUBRAjobRunner* r) {
        return r->thread_ && r->thread_ != QThread::currentThread();
    };
    for (QUBRAjobRunner* r : std::as_const(registry)) {
        r->requestStop();
        if (!r->kept_ || !joined(r)) continue;
        QMutexLocker keptLock(&r->kept_->mutex);
        r->kept_->quit = true;
        r->kept_->changed.wakeAll();
    }
    bool ended = true;
    for (QUBRAjobRunner* r : std::as_const(registry)) {
        if (!joined(r)) continue;
        if (!r->thread_->wait(deadline)) {
            ended = false;
            continue;
        }
        delete r->thread_;
        r->thread_ = nullptr;
        if (!r->kept_) continue;
        QMutexLocker keptLock(&r->kept_->mutex);
        r->kept_->quit = false;
        r->kept_->busy = false;
        // A job handed over but not taken up before the end never runs: no end of it is due.
        if (r->kept_->given) {
            r->kept_->given.reset();
            --r->finishesDue_;
        }
    }
    if (!ended)
        qWarning("a background job did not stop within %d ms; the program ends without waiting for it",
                 waitMs);
    return ended;
}

bool QUBRAjobRunner::anyRunning() {
    QMutexLocker lock(&registryMutex);
    for (QUBRAjobRunner* r : registry)
        if (r->running()) return true;
    return false;
}

// The end of a run reaches a window that is still there: a window closed as its run ends
// stays until the end's handlers have returned, a box of theirs included, and goes then.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QSqlDatabase>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAjobRunner.h"
#include "lib/QUBRAserverSession.h"
#include "testsupport/CompanyTest.h"
#include "testsupport/WaitFor.h"

namespace {

// What the loop of a box does: the events waiting are handled in it.
void boxLoop() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// A window that stops its run as it closes and waits for its end, as a run window does.
class RunWindow : public QWidget {
public:
    std::atomic<bool> closing{false};
    QUBRAjobRunner* runner = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override {
        closing = true;
        runner->wait();
        event->accept();
    }
};

TEST(JobRunnerEnd, AWindowClosedAsItsRunEndsStaysUntilTheEndsHandlerHasReturned) {
    struct Case {
        const char* name;
        bool inPage;  // the runner belongs to a page of the window, not to the window itself
    };
    for (const Case& c : {Case{"the window's runner", false}, Case{"a page's runner", true}}) {
        SCOPED_TRACE(c.name);
        auto* window = new RunWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject* owner = c.inPage ? new QWidget(window) : window;
        auto* runner = window->runner = new QUBRAjobRunner(owner);
        const QPointer<QWidget> alive(window);
        bool handled = false, aliveAfterBox = false;
        QObject::connect(runner, &QUBRAjobRunner::finished, owner, [&](bool ok, const QString& message) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(message, QStringLiteral("中止しました"));
            boxLoop();
            aliveAfterBox = !alive.isNull();
            // The end as the window shows it, after its box.
            window->setWindowTitle(message);
            handled = true;
        });
        window->show();
        ASSERT_TRUE(runner->start([window](QUBRAjobContext& context) {
            EXPECT_TRUE(waitFor([window] { return window->closing.load(); }));
            return QUBRAresult::failure(QString(),
                                        context.stopRequested() ? QStringLiteral("中止しました") : QString());
        }));
        // Closed from the window's modal wait, which then ends.
        QEventLoop modal;
        QTimer::singleShot(0, window, [&] {
            window->runner->requestStop();
            window->close();
            modal.quit();
        });
        modal.exec();
        ASSERT_TRUE(handleEventsUntil([&] { return alive.isNull(); }));
        EXPECT_TRUE(handled);
        EXPECT_TRUE(aliveAfterBox);
    }
}

// A finished handler that asks whether its runner still runs (is the owner's work all done, so
// its gauge goes?) hears that its job has ended, on either worker. The window's thread here looks
// for the end without pause, so it handles it as soon as it is posted.
TEST(JobRunnerEnd, AFinishedHandlerSeesItsJobEnded) {
    for (const auto worker : {QUBRAjobRunner::Worker::PerJob, QUBRAjobRunner::Worker::Kept}) {
        SCOPED_TRACE(worker == QUBRAjobRunner::Worker::Kept ? "kept worker" : "a thread per job");
        QUBRAjobRunner runner(nullptr, worker);
        int handled = 0, seenRunning = 0;
        QObject::connect(&runner, &QUBRAjobRunner::finished, [&](bool ok, const QString&) {
            EXPECT_TRUE(ok);
            if (runner.running()) ++seenRunning;
            ++handled;
        });
        constexpr int jobs = 200;
        // (A start refused is a job still counted as running once its end was handled.)
        [&] {
            for (int i = 0; i < jobs; ++i) {
                ASSERT_TRUE(runner.start([](QUBRAjobContext&) { return QUBRAresult(); })) << "job " << i;
                QElapsedTimer clock;
                clock.start();
                while (handled <= i && clock.elapsed() < 30000) QCoreApplication::processEvents();
                ASSERT_EQ(handled, i + 1);
            }
        }();
        EXPECT_EQ(seenRunning, 0) << "of " << jobs << " ends";
    }
}

// The kept worker's thread is the same for each job, and goes with its runner.
TEST(JobRunnerEnd, TheKeptWorkersThreadServesEveryJobAndEndsWithItsRunner) {
    auto* runner = new QUBRAjobRunner(nullptr, QUBRAjobRunner::Worker::Kept);
    QList<QThread*> threads;
    std::atomic<bool> threadEnded{false};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(runner->start([&, i](QUBRAjobContext&) {
            threads << QThread::currentThread();
            if (i == 0)
                QObject::connect(QThread::currentThread(), &QThread::finished, [&] { threadEnded = true; });
            return QUBRAresult();
        }));
        runner->waitForFinished();
    }
    ASSERT_EQ(threads.size(), 3);
    EXPECT_EQ(threads.count(threads.first()), 3);
    EXPECT_NE(threads.first(), QThread::currentThread());
    EXPECT_FALSE(threadEnded.load());
    // A runner whose thread waited for ever would hold the test: it is failed instead.
    std::mutex m;
    std::condition_variable cv;
    bool deleted = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return deleted; })) {
            std::fprintf(stderr, "FAILED: the kept worker's runner did not end its thread\n");
            std::abort();
        }
    });
    delete runner;
    {
        std::lock_guard lock(m);
        deleted = true;
    }
    cv.notify_all();
    watchdog.join();
    EXPECT_TRUE(threadEnded.load());
}

// The run's end stops a job at work and joins every runner's thread, an idle kept worker's too,
// before the database layer goes; a job started after runs on a thread of its own again.
TEST(JobRunnerEnd, TheRunsEndStopsEveryJobAndJoinsItsThread) {
    QUBRAjobRunner perJob, kept(nullptr, QUBRAjobRunner::Worker::Kept),
        idle(nullptr, QUBRAjobRunner::Worker::Kept);
    std::atomic<int> atWork{0}, threadsEnded{0};
    // (Bounded, so that a run without the end's stop still ends.)
    const auto untilStopped = [&](QUBRAjobContext& context) {
        QObject::connect(QThread::currentThread(), &QThread::finished, [&] { ++threadsEnded; });
        ++atWork;
        QElapsedTimer clock;
        clock.start();
        while (!context.stopRequested() && clock.elapsed() < 60000) QThread::msleep(1);
        return QUBRAresult();
    };
    ASSERT_TRUE(idle.start([&](QUBRAjobContext&) {
        QObject::connect(QThread::currentThread(), &QThread::finished, [&] { ++threadsEnded; });
        return QUBRAresult();
    }));
    idle.waitForFinished();
    ASSERT_TRUE(perJob.start(untilStopped));
    ASSERT_TRUE(kept.start(untilStopped));
    ASSERT_TRUE(waitFor([&] { return atWork.load() == 2; }, 30000));
    ASSERT_TRUE(QUBRAserverSession::endRun());
    EXPECT_FALSE(perJob.running());
    EXPECT_FALSE(kept.running());
    EXPECT_EQ(threadsEnded.load(), 3);
    for (QUBRAjobRunner* r : {&perJob, &kept, &idle}) {
        std::atomic<bool> ran{false};
        ASSERT_TRUE(r->start([&](QUBRAjobContext&) {
            ran = true;
            return QUBRAresult();
        }));
        ASSERT_TRUE(waitFor([&] { return ran.load(); }, 30000));
        r->waitForFinished();
    }
}

// A worker's own connection is closed on it before it says it has ended, on either worker: left
// to the thread's own end, it would close after whoever waited for the thread had gone on, at the
// program's end after the database layer had gone.
class JobRunnerConnection : public CompanyTest {};

TEST_P(JobRunnerConnection, AWorkersConnectionIsClosedBeforeItsThreadSaysItHasEnded) {
    const auto workersConnections = [] {
        return int(QSqlDatabase::connectionNames().filter(QStringLiteral("talvex_thread_")).size());
    };
    for (const auto worker : {QUBRAjobRunner::Worker::PerJob, QUBRAjobRunner::Worker::Kept}) {
        SCOPED_TRACE(worker == QUBRAjobRunner::Worker::Kept ? "kept worker" : "a thread per job");
        auto runner = std::make_unique<QUBRAjobRunner>(nullptr, worker);
        std::atomic<int> atItsEnd{-1};
        std::atomic<bool> read{false};
        ASSERT_TRUE(runner->start([&](QUBRAjobContext&) {
            QObject::connect(QThread::currentThread(), &QThread::finished,
                             [&] { atItsEnd = workersConnections(); });
            read = QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok();
            return QUBRAresult();
        }));
        runner->waitForFinished();
        runner.reset();
        EXPECT_TRUE(read.load());
        EXPECT_EQ(atItsEnd.load(), 0);
    }
}

// A job left to end on its own (its window gone): what owned the runner goes at once, the job
// is asked to stop, and the runner goes once the job has ended.
TEST_P(JobRunnerConnection, AJobLeftToEndOnItsOwnStopsAndItsRunnerGoesOnceItEnds) {
    for (const auto worker : {QUBRAjobRunner::Worker::PerJob, QUBRAjobRunner::Worker::Kept}) {
        SCOPED_TRACE(worker == QUBRAjobRunner::Worker::Kept ? "kept worker" : "a thread per job");
        auto owner = std::make_unique<QObject>();
        const QPointer<QUBRAjobRunner> runner = new QUBRAjobRunner(owner.get(), worker);
        std::atomic<bool> reading{false}, release{false}, stopped{false};
        ASSERT_TRUE(runner->start([&](QUBRAjobContext& job) {
            reading = QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok();
            while (!release) QThread::msleep(2);
            stopped = job.stopRequested();
            return QUBRAresult();
        }));
        ASSERT_TRUE(waitFor([&] { return reading.load(); }, 30000));
        runner->leaveToEnd();
        owner.reset();
        ASSERT_TRUE(runner) << "the runner goes with its job, not with its owner";
        release = true;
        ASSERT_TRUE(handleEventsUntil([&] { return !runner; }, 30000));
        EXPECT_TRUE(stopped.load());
    }
}

TALVEX_BOTH_ENGINES(JobRunnerConnection);

}  // namespace

#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "lib/QUBRAresult.h"

class QThread;

// What a running job sees of its runner: whether it should stop, and where to report progress.
class QUBRAjobContext {
public:
    virtual ~QUBRAjobContext() = default;
    virtual bool stopRequested() const = 0;
    virtual void setProgress(int value, int maximum) = 0;
};

// Runs long work (ledger recalculation, backup, restore, dictionary loading) on a
// worker thread with its own database connection. Progress and the end are sent
// to the owner's thread as queued signals. Every running job can be stopped, and
// stopAll() stops them in order before a company switch or quit.
class QUBRAjobRunner : public QObject {
    Q_OBJECT
public:
    // The work's result; a failure's message is what the finished signal carries.
    using Work = std::function<QUBRAresult(QUBRAjobContext&)>;

    // PerJob: each job on a thread (and connection) of its own. Kept: one thread for every job
    // of the runner, its connection kept between them: for work started every few seconds,
    // which would otherwise connect and set up a server session each time. A connection left
    // unused for QUBRAidleConnectionMs() is closed, and the next job opens one again.
    enum class Worker { PerJob, Kept };
    explicit QUBRAjobRunner(QObject* parent = nullptr, Worker worker = Worker::PerJob);
    ~QUBRAjobRunner() override;

    // False when a job of this runner is still running.
    bool start(Work work);
    // A job counts as ended before its finished is handled.
    bool running() const;
    void requestStop();
    // The window's thread waits for the job to end (a company switch, the quit): its statements
    // are waited for as the window's thread's own, and one the server leaves without an answer
    // that long is given up with its connection, which ends the job (QUBRAstatementWatch::hurry).
    void hurry();
    // The same for each of `runners` at one moment (one close): their waits have one deadline.
    static void hurryTogether(const QList<QUBRAjobRunner*>& runners);
    // Every running job, at one moment (a close asked for): what the server leaves unanswered is
    // given up at the close's one deadline, and nothing of them connects again. So is every job
    // started from then on (a window's look on its timer), until endHurryAll().
    static void hurryAll();
    // The close is over (done, or refused after all): jobs start as before.
    static void endHurryAll();
    // The last job ended on a statement given up while hurried.
    bool gaveUp() const { return gaveUp_.load(); }
    // The last job's last progress left work to do (a pass with ledgers in hand); false while
    // it has reported none.
    bool workLeft() const { return workLeft_.load(); }
    // Waits until the job has ended (its finished signal may still be queued). On the window's
    // thread, once it has waited a moment, a line over the window in front says what it waits
    // for: the server, counted down to the bound of what the job waits for there where that
    // is known, else `meanwhile` (nothing when empty).
    void wait(const QString& meanwhile = {});
    // Waits, handling events, until the last job's finished signal has been sent and
    // handled by the receivers connected before; returns at once when none is due.
    void waitForFinished();

    // The job is asked to stop and left to end on its own, the runner going with it: what it
    // worked for (a window) goes without waiting for the server. Hurried, a statement the
    // server leaves unanswered is given up as the window's would be, and not connected again.
    // The caller lets go of the runner, and of its own connections to it first.
    void leaveToEnd();

    // Asks every running job to stop and waits for each.
    static void stopAll();
    // The run ends (the program's, a test binary's), before the database layer goes: every
    // job is asked to stop, and every runner's thread (a kept one's too) is joined, waiting
    // up to `waitMs` in all without handling events (an end handed on is not handled). False,
    // and told on the log, when one still runs then. A runner started after starts afresh.
    [[nodiscard]] static bool endRun(int waitMs);
    static bool anyRunning();

signals:
    void progress(int value, int maximum);
    // `message`: what the user still needs to be told; empty when the library told them.
    // While its handlers run (a box of theirs open), neither the runner nor what owns it is
    // deleted: a window closed meanwhile goes once they have returned.
    void finished(bool ok, const QString& message);

private:
    class Context;
    struct Kept;
    // The job's run on its thread, its end handed to the owner's thread.
    void runJob(const Work& work);
    // Waits up to `ms` for the job to end: true when none runs.
    bool waitJob(int ms);
    QThread* thread_ = nullptr;
    std::unique_ptr<Kept> kept_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> perJobBusy_{false};      // PerJob: from start() until the job has ended
    std::atomic<Qt::HANDLE> worker_{nullptr};  // the job's thread, once it runs
    std::atomic<bool> hurried_{false};
    std::atomic<bool> gaveUp_{false};
    std::atomic<bool> workLeft_{false};
    // Started jobs whose finished is not sent yet: a job may start before the last one's is.
    int finishesDue_ = 0;
};

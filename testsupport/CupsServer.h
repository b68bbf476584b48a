#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

// A private print server for one test process: cupsd with its own configuration,
// spool and state in a temporary folder, listening only on the socket that the test
// main names in CUPS_SERVER (so no test reaches the machine's own print server), and
// stopped at exit. Its queues, raw or with a driver, keep each job's file as it was sent.
class CupsServer {
public:
    // Starts the server on first use; running() says whether it did, error() why not.
    static CupsServer& instance();
    static void stopIfRunning();

    bool running() const { return running_; }
    QString error() const { return error_; }

    // Adds an enabled, accepting raw queue whose jobs are kept in a folder of their
    // own; false (error() says why) when lpadmin refuses.
    bool addKeepingQueue(const QString& name);
    // The same queue with a printer driver (a small generic PPD that takes PDF as it is)
    // offering one paper only, "Letter" or "A4", as its default; `rewritten`, the job's PDF
    // is rewritten by the system's PDF filter first, as for most printers' drivers.
    bool addDriverQueue(const QString& name, const QString& paper, bool rewritten = false);
    // Makes the queue refuse new jobs.
    bool rejectJobs(const QString& name);
    // The file of the queue's next job not read yet (job-N.pdf), waiting up to `ms`
    // for it; empty when none came.
    QString nextJob(const QString& name, int ms = 20000);
    // What the queue's backend was given with that job: its copies and options.
    static QString optionsOf(const QString& jobFile);
    // The job's name as the queue was given it.
    static QString titleOf(const QString& jobFile);
    // The name the job's document was given (its document-name-supplied), as the server
    // answers for it; empty when it does not.
    QString documentNameOf(const QString& jobFile);

    CupsServer();
    ~CupsServer();

private:
    bool start();
    void stop();
    bool admin(const QString& program, const QStringList& args);

    bool running_ = false;
    QString error_;
    std::unique_ptr<QTemporaryDir> dir_;
    QProcess* process_ = nullptr;
    QHash<QString, int> jobsRead_;  // per queue
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QProcess;

// A private MariaDB server for one test process: installed into a temporary
// folder, listening on a free loopback port, stopped and removed at exit. The
// account the program uses is created on it and handed over through the
// environment (TALVEX_DB_USER, TALVEX_DB_PASSWORD, TALVEX_DB_PORT).
class MariaDbServer {
public:
    // Starts the server on first use; fails the calling test when it cannot.
    static MariaDbServer& instance();
    static void stopIfRunning();
    // Whether a test of this process has started it.
    static bool started();

    bool running() const { return running_; }
    QString error() const { return error_; }
    int port() const { return port_; }
    // Names the program's account on it in the environment, as its start does.
    void nameAccountInEnvironment() const;

    // Drops and re-creates a database (utf8mb4) as the server's administrator.
    bool recreateDatabase(const QString& name);
    // Runs one statement as the administrator (for tests that need what the program may not do).
    bool adminExec(const QString& sql);
    // The first value of a query run as the administrator; invalid when it fails or gives no row.
    QVariant adminValue(const QString& sql);
    // Stops the server and starts it again on the same data and port, as a server
    // restarted by its administrator; every open connection to it is lost.
    bool restart();
    // Ends the connection `id` after `ms` milliseconds, from a thread of its own, so
    // that it dies while the test's own thread is in the middle of a statement.
    void killLater(qint64 id, int ms);
    // Stops the server's process (SIGSTOP) as a hung machine would: connections stay
    // open and statements get no answer until resume() (SIGCONT). Each returns once every
    // thread of the server has stopped, or goes on again: whether it did.
    [[nodiscard]] bool pause();
    [[nodiscard]] bool resume();
    // Waits until the server no longer holds the session `id` (it has finished what it was
    // sent and let go of it): whether it came to that within `withinMs`.
    [[nodiscard]] bool sessionEnds(qint64 id, int withinMs = 30000);

    MariaDbServer();
    ~MariaDbServer();

private:
    bool start();
    void stop();

    bool running_ = false;
    QString error_;
    QString dir_;
    QString socket_;
    int port_ = 0;
    QString password_;  // the program's account's
    QProcess* process_ = nullptr;
    QString program_;
    QStringList args_;
    bool launch();
    void endProcess();
};

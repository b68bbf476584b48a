/*
 * Installs a MariaDB data folder, runs mariadbd on it as a child process and controls that process
 * for the tests. The first call of instance() does the installing, launching and account set-up,
 * and later calls return the same object. Administration goes through one named Qt connection over
 * the Unix socket, opened by launch() and used by adminExec() and adminValue(). Both of these
 * refuse to work unless running_ is set, which launch() does and endProcess() undoes. Restarting
 * reuses the stored program and arguments, so data, socket and port stay the same.
 */
#include "testsupport/MariaDbServer.h"

#include <thread>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

#include "testsupport/ServerPrograms.h"
#include "testsupport/WaitFor.h"

namespace {
std::unique_ptr<MariaDbServer> server;
std::unique_ptr<QTemporaryDir> serverDir;
const QString kAdmin = QStringLiteral("talvex_test_admin");

// Port 0 lets the system choose a free one. The probe closes on return, so another process may
// take the port before mariadbd binds it; start() therefore tries several times.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}  // namespace

// The object is kept even when start() fails, so later calls do not try again until
// stopIfRunning() has cleared it; running() and error() tell how it went.
MariaDbServer& MariaDbServer::instance() {
    if (!server) {
        server.reset(new MariaDbServer);
        server->start();
    }
    return *server;
}

bool MariaDbServer::started() {
    return bool(server);
}

// The process has to end before its folder is removed. The destructor calls stop() a second time,
// which finds nothing left to do.
void MariaDbServer::stopIfRunning() {
    if (server) server->stop();
    server.reset();
    serverDir.reset();
}

MariaDbServer::MariaDbServer() = default;
MariaDbServer::~MariaDbServer() {
    stop();
}

bool MariaDbServer::start() {
    const QString installDb = serverProgram(QStringLiteral("mariadb-install-db"));
    const QString mariadbd = serverProgram(QStringLiteral("mariadbd"));
    if (installDb.isEmpty() || mariadbd.isEmpty()) {
        error_ = QStringLiteral("mariadb-install-db or mariadbd not found");
        return false;
    }
    serverDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/talvex-mariadb-XXXXXX"));
    dir_ = serverDir->path();
    const QString data = dir_ + QStringLiteral("/data");
    socket_ = dir_ + QStringLiteral("/mysqld.sock");
    QDir().mkpath(data);
    const bool asRoot = ::geteuid() == 0;

    QProcess install;
    const QString tmp = dir_ + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    // --no-defaults must be the first argument; it keeps the machine's own option files out. The
    // "normal" method gives root an empty password, which is why the administrator's connections
    // set none.
    QStringList installArgs{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                            QStringLiteral("--tmpdir=") + tmp,
                            QStringLiteral("--auth-root-authentication-method=normal"),
                            QStringLiteral("--skip-test-db")};
    // MariaDB refuses to run as root unless told so by name.
    if (asRoot) installArgs << QStringLiteral("--user=root");
    install.start(installDb, installArgs);
    if (!install.waitForFinished(180000) || install.exitCode() != 0) {
        error_ = QStringLiteral("mariadb-install-db failed: ") +
                 QString::fromLocal8Bit(install.readAllStandardError());
        return false;
    }

    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freePort();
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--datadir=") + data,
                         QStringLiteral("--tmpdir=") + tmp,
                         QStringLiteral("--socket=") + socket_,
                         QStringLiteral("--port=%1").arg(port_),
                         QStringLiteral("--bind-address=127.0.0.1"),
                         QStringLiteral("--pid-file=") + dir_ + QStringLiteral("/mysqld.pid"),
                         QStringLiteral("--log-error=") + dir_ + QStringLiteral("/error.log"),
                         QStringLiteral("--skip-log-bin"),
                         QStringLiteral("--innodb-buffer-pool-size=64M"),
                         QStringLiteral("--innodb-log-file-size=16M"),
                         QStringLiteral("--innodb-flush-log-at-trx-commit=2"),
                         QStringLiteral("--character-set-server=utf8mb4"),
                         QStringLiteral("--collation-server=utf8mb4_general_ci"),
                         // As the README sets a shop's server up: a dead client's session goes
                         // within two minutes.
                         QStringLiteral("--tcp-keepalive-time=60"),
                         QStringLiteral("--tcp-keepalive-interval=10"),
                         QStringLiteral("--tcp-keepalive-probes=5")};
        if (asRoot) args << QStringLiteral("--user=root");
        // Kept for restart(), which launches with exactly these.
        program_ = mariadbd;
        args_ = args;
        // A null process_ means the program could not be started at all, and launch() has already
        // set the error. Otherwise it started without answering, so the end of its log becomes the
        // error and the process is cleared away before the next attempt takes a new port.
        if (!launch() && process_) {
            QFile log(dir_ + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            error_ = QStringLiteral("mariadbd did not answer: ") +
                     QString::fromLocal8Bit(log.readAll().right(2000));
            process_->kill();
            process_->waitForFinished(5000);
            delete process_;
            process_ = nullptr;
        }
    }
    if (!running_) return false;

    // The program's own account, as an administrator would set it up for a shop.
    password_ = QString::number(QRandomGenerator::system()->generate64(), 36);
    // The password is a number in base 36, so it holds just digits and lower-case letters and
    // needs no escaping between the quotes.
    adminExec(QStringLiteral("CREATE USER 'qubra'@'127.0.0.1' IDENTIFIED BY '%1'").arg(password_));
    // In a grant an underscore matches any character, hence the backslash; % matches any ending.
    // So qubra_talvex and qubra_talvex_2 are covered, but qubraXtalvex is not.
    adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `qubra\\_talvex%`.* TO 'qubra'@'127.0.0.1'"));
    nameAccountInEnvironment();
    return true;
}

void MariaDbServer::nameAccountInEnvironment() const {
    qputenv("TALVEX_DB_USER", "qubra");
    qputenv("TALVEX_DB_PASSWORD", password_.toUtf8());
    qputenv("TALVEX_DB_PORT", QByteArray::number(port_));
}

// Starts mariadbd with the arguments chosen at the first start and waits until the
// administrator can connect.
bool MariaDbServer::launch() {
    process_ = new QProcess;
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->setStandardOutputFile(QProcess::nullDevice());
    // The server goes down with the test process, even when that one crashes.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Linux ties the parent-death signal to the thread that started the child, so that thread has
    // to live as long as the server is needed.
    process_->start(program_, args_);
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("mariadbd did not start");
        delete process_;
        process_ = nullptr;
        return false;
    }
    for (int i = 0; i < 300; ++i) {  // up to 30 s
        QThread::msleep(100);
        // A server that has already ended, for example because its port was taken, is given up at
        // once instead of after the full wait.
        if (process_->state() != QProcess::Running) break;
        if (!QFile::exists(socket_)) continue;
        // After a restart or a failed attempt the connection name is already registered and is
        // reused; false keeps Qt from opening it before the options are set.
        QSqlDatabase admin = QSqlDatabase::contains(kAdmin)
                                 ? QSqlDatabase::database(kAdmin, false)
                                 : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kAdmin);
        admin.setUserName(QStringLiteral("root"));
        admin.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket_);
        if (admin.open()) {
            running_ = true;
            return true;
        }
    }
    return false;
}

bool MariaDbServer::restart() {
    if (!running_ || !process_) return false;
    { QSqlDatabase::database(kAdmin, false).close(); }
    // Clears running_, which launch() sets again once the administrator's connection is open.
    endProcess();
    return launch();
}

// Asks for an orderly shutdown first and kills only after 15 seconds without an end. Does no harm
// when there is no process.
void MariaDbServer::endProcess() {
    if (process_) {
        process_->terminate();
        if (!process_->waitForFinished(15000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
        delete process_;
        process_ = nullptr;
    }
    running_ = false;
}

// Whether every thread of process `pid` is stopped (true) or none is (false), as the system
// says of each in /proc.
static bool threadsAre(qint64 pid, bool stopped) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task) + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;  // a thread that has just ended
        const QByteArray line = stat.readAll();
        // The state follows the name, which is in parentheses and may hold any character.
        const qsizetype end = line.lastIndexOf(')');
        if (end < 0 || end + 2 >= line.size()) continue;
        // In "17 (mariadbd) S 1" the last parenthesis is at index 12 and the state S at 14.
        const char state = line.at(end + 2);
        // T is a thread stopped by a signal, t one stopped by a tracer.
        if ((state == 'T' || state == 't') != stopped) return false;
    }
    return true;
}

bool MariaDbServer::pause() {
    if (!running_ || !process_ || ::kill(pid_t(process_->processId()), SIGSTOP) != 0) return false;
    const qint64 pid = process_->processId();
    // kill() returns once the signal is sent, which can be before the threads have stopped, so
    // their states are polled.
    return waitFor([pid] { return threadsAre(pid, true); });
}

bool MariaDbServer::resume() {
    if (!running_ || !process_ || ::kill(pid_t(process_->processId()), SIGCONT) != 0) return false;
    const qint64 pid = process_->processId();
    return waitFor([pid] { return threadsAre(pid, false); });
}

bool MariaDbServer::sessionEnds(qint64 id, int withinMs) {
    return waitFor(
        [&] {
            // A failed query gives an invalid value and counts as not yet ended, so the polling
            // goes on until the time is up.
            const QVariant held = adminValue(
                QStringLiteral("select count(*) from information_schema.PROCESSLIST where ID=%1").arg(id));
            return held.isValid() && held.toInt() == 0;
        },
        withinMs);
}

void MariaDbServer::killLater(qint64 id, int ms) {
    // Copied because the detached thread may outlive this object.
    const QString socket = socket_;
    std::thread([socket, id, ms] {
        const QString name = QStringLiteral("talvex_killer_%1").arg(id);
        {
            // A Qt database connection belongs to the thread that made it, so the administrator's
            // cannot be used here; the session number keeps the names of several such threads
            // apart.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            db.setUserName(QStringLiteral("root"));
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
            if (db.open()) {
                // Waits with the connection already open, so the time to connect does not add to
                // the delay before the kill.
                QThread::msleep(ms);
                QSqlQuery(db).exec(QStringLiteral("KILL CONNECTION %1").arg(id));
                db.close();
            }
        }
        // Comes after the inner block because Qt wants no QSqlDatabase copy left when a connection
        // is removed.
        QSqlDatabase::removeDatabase(name);
    }).detach();
}

bool MariaDbServer::adminExec(const QString& sql) {
    if (!running_) return false;
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    if (!q.exec(sql)) {
        error_ = q.lastError().text();
        return false;
    }
    return true;
}

QVariant MariaDbServer::adminValue(const QString& sql) {
    if (!running_) return {};
    QSqlQuery q(QSqlDatabase::database(kAdmin));
    // A query without a row ends here too, so callers cannot tell it from a failed one by the
    // value.
    if (!q.exec(sql) || !q.next()) {
        error_ = q.lastError().text();
        return {};
    }
    return q.value(0);
}

bool MariaDbServer::recreateDatabase(const QString& name) {
    return adminExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name)) &&
           adminExec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                         .arg(name));
}

void MariaDbServer::stop() {
    if (QSqlDatabase::contains(kAdmin)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kAdmin, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kAdmin);
    }
    endProcess();
}

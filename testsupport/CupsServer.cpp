#include "testsupport/CupsServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>

#include "testsupport/ServerPrograms.h"

namespace {
std::unique_ptr<CupsServer> server;

bool write(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// The backend of the keeping queues: each job's file is kept whole as job-N.pdf in the
// folder its device URI names, beside what the job was given (copies and options).
const char* const kKeepBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Keeps each job"'; exit 0; fi
dir=${DEVICE_URI#keep:}
printf '%s %s\n' "$4" "$5" > "$dir/job-$1.options"
if [ -n "$6" ]; then cp "$6" "$dir/job-$1.part"; else cat > "$dir/job-$1.part"; fi || exit 1
mv "$dir/job-$1.part" "$dir/job-$1.pdf"
)";
}  // namespace

CupsServer& CupsServer::instance() {
    if (!server) {
        server.reset(new CupsServer);
        server->start();
    }
    return *server;
}

void CupsServer::stopIfRunning() {
    server.reset();
}

CupsServer::CupsServer() = default;
CupsServer::~CupsServer() {
    stop();
}

bool CupsServer::start() {
    const QString cupsd = serverProgram(QStringLiteral("cupsd"));
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    if (cupsd.isEmpty() || serverProgram(QStringLiteral("lpadmin")).isEmpty()) {
        error_ = QStringLiteral("cupsd or lpadmin not found");
        return false;
    }
    if (!socket.startsWith(u'/')) {
        error_ = QStringLiteral("CUPS_SERVER names no private socket");
        return false;
    }
    QString serverBin;
    for (const char* d : {"/usr/lib/cups", "/usr/libexec/cups"})
        if (QFile::exists(QString::fromLatin1(d) + QStringLiteral("/daemon")))
            serverBin = QString::fromLatin1(d);
    if (serverBin.isEmpty()) {
        error_ = QStringLiteral("the print server's helper programs were not found");
        return false;
    }
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/talvex-cups-XXXXXX"));
    const QString d = dir_->path();
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "bin/backend"})
        QDir().mkpath(d + u'/' + QString::fromLatin1(sub));
    // The server's own helpers, with the keeping backend in place of the system's backends.
    for (const QString& entry : QDir(serverBin).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry != QStringLiteral("backend"))
            QFile::link(serverBin + u'/' + entry, d + QStringLiteral("/bin/") + entry);
    const QString backend = d + QStringLiteral("/bin/backend/keep");
    // Owner-only, as the server requires of a backend it runs.
    if (!write(backend, kKeepBackend) ||
        !QFile::setPermissions(backend,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        error_ = QStringLiteral("the keeping backend could not be written");
        return false;
    }
    const QByteArray conf = QByteArrayLiteral("Listen ") + socket.toUtf8() +
                            QByteArrayLiteral(
                                "\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
    const QByteArray root = d.toUtf8();
    const QByteArray files = "FileDevice No\nServerRoot " + root + "\nServerBin " + root +
                             "/bin\nRequestRoot " + root + "/spool\nTempDir " + root + "/tmp\nCacheDir " +
                             root + "/cache\nStateDir " + root + "/state\nPrintcap " + root +
                             "/printcap\nAccessLog " + root + "/log/access_log\nErrorLog " + root +
                             "/log/error_log\nPageLog " + root + "/log/page_log\n";
    if (!write(d + QStringLiteral("/cupsd.conf"), conf) ||
        !write(d + QStringLiteral("/cups-files.conf"), files)) {
        error_ = QStringLiteral("the print server's configuration could not be written");
        return false;
    }
    process_ = new QProcess;
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // The server goes down with the test process, even when that one crashes.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                            QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd did not start: ") + process_->errorString();
        return false;
    }
    for (int i = 0; i < 100 && !running_; ++i) {
        if (process_->state() != QProcess::Running) break;
        QProcess probe;
        probe.start(serverProgram(QStringLiteral("lpstat")), {QStringLiteral("-r")});
        running_ = probe.waitForFinished(5000) && probe.exitCode() == 0 &&
                   probe.readAllStandardOutput().contains("is running");
        if (!running_) QThread::msleep(100);
    }
    if (!running_) {
        QFile log(d + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        error_ = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(process_->readAll()) +
                 QString::fromLocal8Bit(log.readAll().right(2000));
    }
    return running_;
}

void CupsServer::stop() {
    if (process_) {
        process_->terminate();
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
        delete process_;
        process_ = nullptr;
    }
    running_ = false;
    dir_.reset();
}

bool CupsServer::admin(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serverProgram(program), args);
    if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
}

bool CupsServer::addKeepingQueue(const QString& name) {
    const QString jobs = dir_->path() + QStringLiteral("/jobs-") + name;
    QDir().mkpath(jobs);
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"),
                                             QStringLiteral("-v"), QStringLiteral("keep:") + jobs});
}

bool CupsServer::rejectJobs(const QString& name) {
    return admin(QStringLiteral("cupsreject"), {name});
}

QString CupsServer::nextJob(const QString& name, int ms) {
    const QDir jobs(dir_->path() + QStringLiteral("/jobs-") + name);
    for (int waited = 0; waited <= ms; waited += 100) {
        const QStringList files =
            jobs.entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        if (files.size() > jobsRead_.value(name)) return jobs.filePath(files.at(jobsRead_[name]++));
        QThread::msleep(100);
    }
    return {};
}

QString CupsServer::optionsOf(const QString& jobFile) {
    QFile f(QString(jobFile).replace(QStringLiteral(".pdf"), QStringLiteral(".options")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

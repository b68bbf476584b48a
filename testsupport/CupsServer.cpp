/*
 * Runs a private cupsd for the test process and lets a test read back what its print jobs
 * delivered. The first use builds a temporary folder with the server's settings, spool and
 * backend, starts cupsd on the socket in CUPS_SERVER and waits until it answers. Queues added
 * afterwards print to the `keep` backend, which leaves each job as files in the queue's `jobs-`
 * folder, where nextJob() finds them for the other readers. One shared object holds the process,
 * the folder and the read counts, so a queue must be added before its jobs are asked for.
 */
#include "testsupport/CupsServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testsupport/ServerPrograms.h"

namespace {
// One server serves the whole process; it lives from the first instance() call until
// stopIfRunning() or the end of the program.
std::unique_ptr<CupsServer> server;

// False also when fewer bytes were taken than given, so a cut-off file is reported like one that
// did not open.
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
printf '%s\n' "$3" > "$dir/job-$1.title"
if [ -n "$6" ]; then cp "$6" "$dir/job-$1.part"; else cat > "$dir/job-$1.part"; fi || exit 1
mv "$dir/job-$1.part" "$dir/job-$1.pdf"
)";
// A generic driver of one paper: the queue takes PDF unfiltered, so the job's file is
// what the program sent; or, `rewritten`, as the system's PDF filter rewrites it for a
// printer's driver.
QByteArray driver(const QString& paper, bool rewritten) {
    // Any paper name other than "A4" gets the Letter figures.
    const bool a4 = paper == QLatin1String("A4");
    const QByteArray name = a4 ? "A4" : "Letter";
    const QByteArray size = a4 ? "595 842" : "612 792";
    // Left, bottom, right and top in points. Both papers keep 18 at the sides and 36 above and
    // below: for A4, 595 - 577 = 18 and 842 - 806 = 36.
    const QByteArray area = a4 ? "18 36 577 806" : "18 36 594 756";
    // The filter lines decide what reaches the backend. The program named "-" means no printer
    // filter of its own; asking for application/vnd.cups-pdf makes the server run its PDF filter
    // first, while plain application/pdf lets the job through as sent.
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TALVEXT.PPD\"\n"
           "*Manufacturer: \"Test\"\n*Product: \"(Test Driver)\"\n*ModelName: \"Test Driver\"\n"
           "*ShortNickName: \"Test Driver\"\n*NickName: \"Test Driver\"\n*PSVersion: \"(3010.000) 0\"\n"
           "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n"
           "*Throughput: \"1\"\n" +
           QByteArray(rewritten ? "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
                                : "*cupsFilter: \"application/pdf 0 -\"\n") +
           "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: " + name +
           "\n*PageSize " + name + ": \"<</PageSize[" + size +
           "]>>setpagedevice\"\n*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: " +
           name + "\n*PageRegion " + name + ": \"<</PageSize[" + size +
           "]>>setpagedevice\"\n*CloseUI: *PageRegion\n*DefaultImageableArea: " + name + "\n*ImageableArea " +
           name + ": \"" + area + "\"\n*DefaultPaperDimension: " + name + "\n*PaperDimension " + name +
           ": \"" + size + "\"\n";
}
// Whether a user other than the owner may pass through every folder of `path` down to it.
bool othersPassThrough(const QString& path) {
    // Climbs one folder at a time and stops before the root: for /tmp/a it looks at /tmp/a, then
    // /tmp. A folder that cannot be examined counts as closed.
    for (QFileInfo folder(path); !folder.isRoot(); folder = QFileInfo(folder.absolutePath())) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &info) != 0 ||
            !(info.st_mode & S_IXOTH))
            return false;
    }
    return true;
}

// Where the server's folder goes. Started as root, the server runs its filters as its own user
// (lp: it will not run them as root), which must reach the spooled job and the filters' links
// there: a temporary folder only its owner may enter (TMPDIR at mode 700) would have every job
// through a filter fail. The server's folder itself is private all the same; empty when no
// temporary folder will do.
QString parentOfServerFolder() {
    const QString temp = QDir::tempPath();
    if (::geteuid() != 0) return temp;
    // The configured temporary folder comes first, so the fixed ones are used only when it is
    // closed to other users.
    for (const QString& folder : {temp, QStringLiteral("/tmp"), QStringLiteral("/var/tmp")})
        if (othersPassThrough(folder)) return folder;
    return {};
}
}  // namespace

// A failed start is kept, not tried again: later calls return the same stopped object with its
// error(), so callers check running() before adding queues. After stopIfRunning() the next call
// starts a new server with new folders.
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

// Both are defined here because the header only declares QTemporaryDir, and the unique_ptr needs
// the whole type to delete it.
CupsServer::CupsServer() = default;
CupsServer::~CupsServer() {
    stop();
}

// Every early return leaves its reason in error_ and running_ false. What was already made, such
// as the folder or the process, stays until stop() clears it.
bool CupsServer::start() {
    const QString cupsd = serverProgram(QStringLiteral("cupsd"));
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    if (cupsd.isEmpty() || serverProgram(QStringLiteral("lpadmin")).isEmpty()) {
        error_ = QStringLiteral("cupsd or lpadmin not found");
        return false;
    }
    // Only an absolute path, a local socket, is accepted. An unset variable reads as an empty text
    // and is refused here too, before any client program could turn to the machine's own server.
    if (!socket.startsWith(u'/')) {
        error_ = QStringLiteral("CUPS_SERVER names no private socket");
        return false;
    }
    QString serverBin;
    // The search does not stop at the first hit, so /usr/libexec/cups wins when both folders hold
    // a `daemon` entry.
    for (const char* d : {"/usr/lib/cups", "/usr/libexec/cups"})
        if (QFile::exists(QString::fromLatin1(d) + QStringLiteral("/daemon")))
            serverBin = QString::fromLatin1(d);
    if (serverBin.isEmpty()) {
        error_ = QStringLiteral("the print server's helper programs were not found");
        return false;
    }
    const QString parent = parentOfServerFolder();
    if (parent.isEmpty()) {
        error_ = QStringLiteral(
                     "the print server runs its filters as its own user, who can pass through "
                     "no temporary folder (%1, /tmp, /var/tmp)")
                     .arg(QDir::tempPath());
        return false;
    }
    dir_ = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/talvex-cups-XXXXXX"));
    if (!dir_->isValid()) {
        error_ = QStringLiteral("no folder for the print server in ") + parent;
        return false;
    }
    const QString d = dir_->path();
    // Making bin/backend also makes bin, which must exist before the links below are put in it.
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "bin/backend"})
        QDir().mkpath(d + u'/' + QString::fromLatin1(sub));
    // The server's own helpers, with the keeping backend in place of the system's backends.
    for (const QString& entry : QDir(serverBin).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry != QStringLiteral("backend"))
            QFile::link(serverBin + u'/' + entry, d + QStringLiteral("/bin/") + entry);
    // The server picks a backend by the scheme of the device URI, so this file name must stay the
    // same as the "keep:" the queues are added with.
    const QString backend = d + QStringLiteral("/bin/backend/keep");
    // Owner-only, as the server requires of a backend it runs.
    if (!write(backend, kKeepBackend) ||
        !QFile::setPermissions(backend,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        error_ = QStringLiteral("the keeping backend could not be written");
        return false;
    }
    // The policy asks for no login, so that lpadmin and cupsreject can work without a password
    // prompt. The socket is the only Listen line.
    const QByteArray conf = QByteArrayLiteral("Listen ") + socket.toUtf8() +
                            QByteArrayLiteral(
                                "\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
    const QByteArray root = d.toUtf8();
    // All paths lie under the temporary folder, so removing it removes every trace of the server.
    // ServerBin is the folder of links made above, where `keep` is the only backend.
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
    // With -f cupsd stays in the foreground and remains this object's child. Otherwise it would
    // detach, and state() and terminate() would no longer speak of the real server.
    process_->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                            QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    if (!process_->waitForStarted(10000)) {
        error_ = QStringLiteral("cupsd did not start: ") + process_->errorString();
        return false;
    }
    // Being started does not mean it takes requests yet, so lpstat is asked up to 100 times, with
    // a 100 ms pause after each failure. The loop ends early if cupsd has exited.
    for (int i = 0; i < 100 && !running_; ++i) {
        if (process_->state() != QProcess::Running) break;
        QProcess probe;
        probe.start(serverProgram(QStringLiteral("lpstat")), {QStringLiteral("-r")});
        // The words "is running" tell the two replies apart, since "is not running" does not
        // contain them.
        running_ = probe.waitForFinished(5000) && probe.exitCode() == 0 &&
                   probe.readAllStandardOutput().contains("is running");
        if (!running_) QThread::msleep(100);
    }
    if (!running_) {
        QFile log(d + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        // Combines what cupsd printed with the last 2000 bytes of its log, because the folder
        // holding that log is removed later.
        error_ = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(process_->readAll()) +
                 QString::fromLocal8Bit(log.readAll().right(2000));
    }
    return running_;
}

// The process must be gone before the folder is removed, as it still writes its spool and logs
// there. It gets 10 seconds to end by itself before it is killed. Calling this after a failed
// start is fine: a null process is skipped.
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

// Runs one client program to its end and counts only a normal exit with code 0 as success. The
// channels are merged so that the program's own complaint lands in error_, which a success leaves
// as it was.
bool CupsServer::admin(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serverProgram(program), args);
    if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    error_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
}

// Needs a started server, since dir_ is null when start() gave up early. The folder name `jobs-`
// plus the queue's name is shared with nextJob() and documentNameOf(); change it in all of them
// together.
bool CupsServer::addKeepingQueue(const QString& name) {
    const QString jobs = dir_->path() + QStringLiteral("/jobs-") + name;
    QDir().mkpath(jobs);
    // The -E must follow -p: there it enables the queue and makes it accept jobs, whereas before
    // -p it asks for encryption. No driver is given, which makes the queue raw.
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"),
                                             QStringLiteral("-v"), QStringLiteral("keep:") + jobs});
}

// Keeps its jobs in the same kind of folder as a raw queue, so nextJob() reads both alike; only
// the PPD passed with -P differs.
bool CupsServer::addDriverQueue(const QString& name, const QString& paper, bool rewritten) {
    const QString jobs = dir_->path() + QStringLiteral("/jobs-") + name;
    const QString ppd = dir_->path() + u'/' + name + QStringLiteral(".ppd");
    QDir().mkpath(jobs);
    if (!write(ppd, driver(paper, rewritten))) {
        error_ = QStringLiteral("the driver could not be written");
        return false;
    }
    return admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("keep:") + jobs, QStringLiteral("-P"), ppd});
}

// The queue itself stays, and jobs it has already taken are not withdrawn.
bool CupsServer::rejectJobs(const QString& name) {
    return admin(QStringLiteral("cupsreject"), {name});
}

// Hands out each file once by counting those already returned for the queue. With one job there,
// the first call returns it and raises the count to 1; the second waits until two files exist. An
// `ms` of 0 still looks once.
QString CupsServer::nextJob(const QString& name, int ms) {
    const QDir jobs(dir_->path() + QStringLiteral("/jobs-") + name);
    for (int waited = 0; waited <= ms; waited += 100) {
        // Oldest first by file time, because by name job-10 would come before job-9. The backend
        // writes to a .part file and renames it when complete, so a half-written job never matches
        // the pattern.
        const QStringList files =
            jobs.entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        if (files.size() > jobsRead_.value(name)) return jobs.filePath(files.at(jobsRead_[name]++));
        QThread::msleep(100);
    }
    return {};
}

// The backend writes the title before the .pdf appears, so it is there for any path nextJob()
// returned. Trimming drops the line end the backend adds; a missing file gives an empty text.
QString CupsServer::titleOf(const QString& jobFile) {
    QFile f(QString(jobFile).replace(QStringLiteral(".pdf"), QStringLiteral(".title")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString CupsServer::documentNameOf(const QString& jobFile) {
    // job-N.pdf in the folder jobs-QUEUE.
    const QFileInfo job(jobFile);
    // Takes everything after the first dash, so a queue name may hold dashes itself: jobs-a-b
    // gives a-b, and job-12 gives 12.
    const QString queue = job.dir().dirName().section(u'-', 1);
    const QString id = job.completeBaseName().section(u'-', 1);
    // The request file is written once and reused; the queue and job vary through ipptool's $uri
    // and $job.
    const QString test = dir_->path() + QStringLiteral("/document-name.test");
    if (!QFile::exists(test) &&
        !write(test,
               "{\nNAME \"document name\"\nOPERATION Get-Job-Attributes\nGROUP operation-attributes-tag\n"
               "ATTR charset attributes-charset utf-8\nATTR naturalLanguage attributes-natural-language en\n"
               "ATTR uri printer-uri $uri\nATTR integer job-id $job\n"
               "ATTR keyword requested-attributes document-name-supplied\nSTATUS successful-ok\n"
               "DISPLAY document-name-supplied\n}\n"))
        return {};
    // The server's socket as the host of the queue's address.
    const QString uri = QStringLiteral("ipp://") +
                        QString::fromLatin1(QUrl::toPercentEncoding(qEnvironmentVariable("CUPS_SERVER"))) +
                        QStringLiteral("/printers/") + queue;
    QProcess p;
    p.start(serverProgram(QStringLiteral("ipptool")),
            {QStringLiteral("-c"), QStringLiteral("-d"), QStringLiteral("job=") + id, uri, test});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    // A heading line, then the value.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // An empty value leaves only the heading, because empty lines are skipped, and so gives an
    // empty name.
    return lines.size() >= 2 ? lines.at(1).trimmed() : QString();
}

// One line, the copies first and then the options: two copies without options read as "2" once
// trimmed.
QString CupsServer::optionsOf(const QString& jobFile) {
    QFile f(QString(jobFile).replace(QStringLiteral(".pdf"), QStringLiteral(".options")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

#include "ledger/LedgerClaimJournal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QThread>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/MSTcolumnNames.h"
#include "data/MSTcust.h"
#include "data/MSTdirtyMark.h"
#include "data/MSTprod.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAlib.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAsessionLease.h"
#include "lib/QUBRAwindowWait.h"

const QString LedgerClaimJournal::kTakenBack = QStringLiteral("1900-01-01 00:00:01");

namespace {

const QString& kFree = MSTdirtyMark::kNoMark;
const int kCodesPerStatement = 500;

// The queue tables a journal may name; anything else in a journal file is not read.
QString stampSet(const QString& table) {
    if (table == MSTcust::tableSchema().table())
        return MSTsetClause<DMSTcust>({&DMSTcust::X_updateDateStart});
    if (table == MSTprod::tableSchema().table())
        return MSTsetClause<DMSTprod>({&DMSTprod::X_updateDateStart});
    return {};
}

// The company the calling thread's connection is open on, as one text.
QString companyKey() {
    const QSqlDatabase db = QUBRAdbConnection();
    if (QUBRAdbFLGrealSQL) {
        const QFileInfo file(db.databaseName());
        return QStringLiteral("file\t") +
               (file.exists() ? file.canonicalFilePath() : file.absoluteFilePath());
    }
    return QStringLiteral("server\t%1\t%2\t%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
}

QString folderOf(const QString& key) {
    return QUBRAsettingsFolderPath() + QStringLiteral("ledger-claims/") +
           QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20)) +
           u'/';
}

// A lock on the first byte of `fd`, without waiting. The lock belongs to the open file
// itself (F_OFD_SETLK), so the system lets go of it however the process ends, and two
// opens lock apart even within one process.
bool lockByte(int fd, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    while (::fcntl(fd, F_OFD_SETLK, &range) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Who has a local-file company open, whichever settings folder each run reads (two users
// of one computer, a data folder on a share): every run holds a shared lock on one file
// beside the data file while it has the company open (lockByte). A run that can take it
// alone knows that no other run has the company open.
class FileOpenLock {
public:
    enum class Hold { None, Shared, Alone };

    // Alone where `alone` asks for it and no other run holds the lock, else shared; a run
    // that holds it alone for its start is waited for up to `waitMs`. None where the lock
    // cannot be had (a share without locks, a file this user may not open): then others
    // may have the company open for all this run knows.
    Hold take(const QString& dataFile, int waitMs, bool alone) {
        if (fd_ >= 0 && !stillAt(dataFile)) release();  // the file was replaced or removed
        if (fd_ < 0) fd_ = openBeside(dataFile);
        if (fd_ < 0) return hold_;
        if (alone && lockAs(F_WRLCK)) return hold_ = Hold::Alone;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (lockAs(F_RDLCK)) return hold_ = Hold::Shared;
            if ((errno != EAGAIN && errno != EACCES) || waited.elapsed() >= waitMs) return hold_;
            QThread::msleep(20);
        }
    }
    // From alone to shared in one step: the run never shows as gone in between.
    void share() {
        if (hold_ == Hold::Alone && lockAs(F_RDLCK)) hold_ = Hold::Shared;
    }
    Hold hold() const { return hold_; }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        hold_ = Hold::None;
    }

private:
    static QByteArray pathBeside(const QString& dataFile) {
        return QFile::encodeName(dataFile + QStringLiteral(".lock"));
    }
    static int openBeside(const QString& dataFile) {
        const QByteArray path = pathBeside(dataFile);
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Whoever may write the data may take the lock alone.
            struct stat data {};
            if (::stat(QFile::encodeName(dataFile).constData(), &data) == 0)
                (void)::fchmod(fd, data.st_mode & 0666);
            return fd;
        }
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        // Read only, the lock is still shared; it is never had alone.
        return fd >= 0 ? fd : ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    bool stillAt(const QString& dataFile) const {
        struct stat held {};
        struct stat named {};
        return ::fstat(fd_, &held) == 0 && ::stat(pathBeside(dataFile).constData(), &named) == 0 &&
               held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }
    bool lockAs(short type) const { return lockByte(fd_, type); }

    int fd_ = -1;
    Hold hold_ = Hold::None;
};

// The local data file the calling thread's connection is open on.
QString dataFileName() {
    return QUBRAdbConnection().databaseName();
}

// Each run of the program with a local-file company open keeps its journal in a file of
// its own beside the data file, "TALVEX.rsd.<run>.run", locked alone for as long as it
// lives. Whoever can lock such a file, from whatever settings folder, knows that its run
// has ended, and takes back what its journal still holds at once.
QString runFilePattern(const QString& dataFile) {
    return QFileInfo(dataFile).fileName() + QStringLiteral(".*.run");
}

class RunFile {
public:
    // Created under another name and locked before it takes its own, so no other run
    // ever finds it unlocked while this one lives. False where the folder takes no file
    // or no lock (a share without locks): then the journal stays in the settings folder.
    bool create(const QString& dataFile, const QString& base) {
        const QString stem = dataFile + u'.' + base;
        const QByteArray making = QFile::encodeName(stem + QStringLiteral(".new"));
        const QByteArray path = QFile::encodeName(stem + QStringLiteral(".run"));
        const int fd = ::open(making.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        if (!lockByte(fd, F_WRLCK) || ::rename(making.constData(), path.constData()) != 0) {
            ::unlink(making.constData());
            ::close(fd);
            return false;
        }
        fd_ = fd;
        path_ = QFile::decodeName(path);
        return true;
    }
    // Still the file of that name: no one removed or replaced it.
    bool stillThere() const {
        struct stat held {};
        struct stat named {};
        return fd_ >= 0 && ::fstat(fd_, &held) == 0 &&
               ::stat(QFile::encodeName(path_).constData(), &named) == 0 && held.st_dev == named.st_dev &&
               held.st_ino == named.st_ino;
    }
    // The run has let go of every claim: its file goes.
    void remove() {
        if (fd_ >= 0 && stillThere()) ::unlink(QFile::encodeName(path_).constData());
        close();
    }
    // Unlocked: the run counts as ended.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }
    const QString& path() const { return path_; }

private:
    int fd_ = -1;
    QString path_;
};

// This run's journal for one company: on the local file in its file beside the data file,
// with the lock beside the data file while the company is open; on the server (and on a
// local file where no lock can be had) in the settings folder, with its lock held while
// the program lives.
struct Run {
    QString folder;
    QString base;
    std::unique_ptr<QLockFile> lock;
    RunFile beside;
    QFile file;
    QHash<QString, QSet<qint32>> open;  // "table\tstamp": the codes held under it
    QSet<QString> sessions;             // "id:mark" of the server sessions written down since the start
    FileOpenLock onFile;
};

QMutex mutex;
// By company key. Never destroyed: a lock of a run that still holds a claim is held to the
// process's very end, and what such a run leaves behind is cleared by the next start.
QHash<QString, std::shared_ptr<Run>>& runs = *new QHash<QString, std::shared_ptr<Run>>;

// The journal in the run's file beside the data file.
bool openBeside(Run& run) {
    run.file.close();
    run.beside.remove();
    if (!run.beside.create(dataFileName(), run.base)) return false;
    if (run.file.open(run.beside.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return true;
    run.beside.remove();
    return false;
}

// The runs' files beside their data files closed; with `keepHolders`, a run still holding
// a claim is left as it is.
void closeRuns(bool keepHolders) {
    for (auto run = runs.begin(); run != runs.end();) {
        Run& closed = **run;
        if (closed.beside.fd() < 0) {
            // In the settings folder: a journal that holds nothing goes, and its lock with
            // it; one that holds a claim stays locked to the process's end, for the next
            // start to take that claim back.
            if (!closed.open.isEmpty() || !closed.lock || !closed.lock->isLocked()) {
                ++run;
                continue;
            }
            closed.file.close();
            if (!closed.file.fileName().isEmpty()) QFile::remove(closed.file.fileName());
            closed.lock->unlock();
            run = runs.erase(run);
            continue;
        }
        if (keepHolders && !closed.open.isEmpty()) {
            ++run;
            continue;
        }
        closed.onFile.release();
        // Its file goes with it; one still holding a claim (a release that failed) is left
        // unlocked, so the next run to look takes that claim back.
        closed.file.close();
        closed.open.isEmpty() ? closed.beside.remove() : closed.beside.close();
        run = runs.erase(run);
    }
}

std::shared_ptr<Run> runOf(const QString& key) {
    if (auto found = runs.find(key); found != runs.end()) return found.value();
    // However the program ends, a run file of its own holding nothing is not left behind.
    static const bool onQuit = (QUBRAseam::atQuit(&LedgerClaimJournal::programEnding), true);
    (void)onQuit;
    static int started = 0;
    auto run = std::make_shared<Run>();
    run->folder = folderOf(key);
    run->base = QStringLiteral("%1-%2-%3")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QDateTime::currentMSecsSinceEpoch())
                    .arg(++started);
    QDir().mkpath(run->folder);
    if (!QUBRAdbFLGrealSQL || !openBeside(*run)) {
        run->lock = std::make_unique<QLockFile>(run->folder + run->base + QStringLiteral(".lock"));
        run->lock->setStaleLockTime(0);
        if (run->lock->tryLock(0)) {
            run->file.setFileName(run->folder + run->base + QStringLiteral(".claims"));
            if (!run->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) run->file.setFileName(QString());
        }
    }
    runs.insert(key, run);
    return run;
}

QString codesText(const QList<qint32>& codes) {
    QStringList texts;
    texts.reserve(codes.size());
    for (qint32 code : codes) texts << QString::number(code);
    return texts.join(u',');
}

qint64 connectionId() {
    if (QUBRAdbFLGrealSQL) return 0;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelect(QStringLiteral("select connection_id()"));
    return rs.ok() && rs.RecordCount() > 0 ? rs.IdxField(1).IntegerValue() : 0;
}

void writeLine(Run& run, const QString& line) {
    if (!run.file.isOpen()) return;
    run.file.write((line + u'\n').toUtf8());
    run.file.flush();
}

// The journal written afresh with what the run holds now.
void rewriteOpen(Run& run) {
    for (auto entry = run.open.cbegin(); entry != run.open.cend(); ++entry) {
        const qsizetype tab = entry.key().indexOf(u'\t');
        writeLine(run, QStringLiteral("+\t%1\t0\t%2\t%3")
                           .arg(entry.key().left(tab), entry.key().mid(tab + 1),
                                codesText(QList<qint32>(entry->cbegin(), entry->cend()))));
    }
}

// What an ended run's journal still holds: claims by "table\tstamp", and its connections,
// each with the marks its server sessions held (an id is given out again after a restart;
// empty where none was written down).
struct Left {
    QHash<QString, QSet<qint32>> claims;
    QHash<qint64, QStringList> connections;
};

Left readJournal(const QString& path) {
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    static const QRegularExpression mark(QStringLiteral("^talvex_session_[0-9a-f]{32}$"));
    Left left;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return left;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(raw).trimmed().split(u'\t');
        const bool taken = f.size() == 5 && f[0] == QLatin1String("+");
        const bool given = f.size() == 4 && f[0] == QLatin1String("-");
        if (f.size() == 2 && f[0] == QLatin1String("s")) {
            // A session about to claim rows: "id:mark".
            bool number = false;
            const qint64 id = f[1].section(u':', 0, 0).toLongLong(&number);
            const QString sessionMark = f[1].section(u':', 1);
            if (number && id > 0 && mark.match(sessionMark).hasMatch() && !left.connections[id].contains(sessionMark))
                left.connections[id] << sessionMark;
            continue;
        }
        if (!taken && !given) continue;
        const QString& when = f[taken ? 3 : 2];
        if (stampSet(f[1]).isEmpty() || !stamp.match(when).hasMatch()) continue;
        QSet<qint32>& codes = left.claims[f[1] + u'\t' + when];
        for (const QString& text : f.last().split(u',', Qt::SkipEmptyParts)) {
            bool number = false;
            const qint32 code = text.toInt(&number);
            if (!number) continue;
            taken ? void(codes.insert(code)) : void(codes.remove(code));
        }
        if (taken) {
            // "id", or "id:mark".
            bool number = false;
            const qint64 id = f[2].section(u':', 0, 0).toLongLong(&number);
            QString sessionMark = f[2].section(u':', 1);
            if (!mark.match(sessionMark).hasMatch()) sessionMark.clear();
            if (number && id > 0 && !left.connections[id].contains(sessionMark)) left.connections[id] << sessionMark;
        }
    }
    return left;
}

// Ends the sessions of an ended run that the server says by their marks are that run's own
// (nobody awaits what they do: their units are rolled back, the rows they hold let go). The
// ids to wait for: those ended, and those known by their ids alone; empty when the server
// cannot say (`answered` false).
QVariantList endOwnLeft(const QHash<qint64, QStringList>& sessions, bool& answered) {
    answered = true;
    QVariantList ids;
    for (auto s = sessions.cbegin(); s != sessions.cend(); ++s) {
        bool waited = s.value().contains(QString());  // a session known by its id alone
        for (const QString& mark : s.value()) {
            if (mark.isEmpty()) continue;
            const QUBRArecordSet holder = QUBRA_SYS_DBsqlSelectP(QStringLiteral("select IS_USED_LOCK(?)"), {mark});
            if (!holder.ok() || holder.RecordCount() == 0) {
                answered = false;
                return {};
            }
            if (holder.IdxField(1).isNull() || holder.IdxField(1).IntegerValue() != s.key()) continue;
            // A session that ended by itself meanwhile refuses the KILL: whether it has gone
            // is what the wait that follows asks, either way.
            QUBRA_SYS_DBsqlExecute(QStringLiteral("KILL CONNECTION %1").arg(s.key())).ignore();
            waited = true;
            // The ended run's lease connection, left on the server with it.
            if (const qint64 lease = QUBRAsessionLease::holderOf(s.key());
                lease > 0 && !ids.contains(lease)) {
                // One gone by itself meanwhile refuses the KILL, and is ended all the same.
                QUBRA_SYS_DBsqlExecute(QStringLiteral("KILL CONNECTION %1").arg(lease)).ignore();
                ids << lease;
            }
        }
        if (waited) ids << s.key();
    }
    return ids;
}

// Whether the ended run's connections are all gone from the server: a statement it sent
// before it died may still be running, and its writes must not land after the rebuild. Its
// own sessions are ended first, and waited for only while the server rolls them back; one
// whose mark no session holds is gone, whoever holds its id now.
bool connectionsGone(const QHash<qint64, QStringList>& sessions, int waitMs) {
    if (sessions.isEmpty() || QUBRAdbFLGrealSQL) return true;
    bool answered = false;
    const QVariantList bound = endOwnLeft(sessions, answered);
    if (!answered) return false;
    if (bound.isEmpty()) return true;
    const QString sql = QStringLiteral("select count(*) from information_schema.processlist where id in ") +
                        QUBRAplaceholders(bound.size());
    QElapsedTimer waited;
    waited.start();
    std::optional<QUBRAwindowWait> answering;  // (at a start: the window system answered meanwhile)
    for (;;) {
        const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(sql, bound);
        if (rs.ok() && rs.RecordCount() > 0 && rs.IdxField(1).IntegerValue() == 0) return true;
        if (!rs.ok() || waited.elapsed() >= waitMs) return false;
        QUBRAwindowWait::pause(answering, 50, QUBRAwindowWait::Keys::Refused);
    }
}

// The rows of `codes` that still carry `stamp` made a claim that aged out where they are
// marked, and free where they are not.
QUBRAresult takeBack(const QString& table, const QString& stamp, const QList<qint32>& codes, qint64& rows) {
    const QString set = stampSet(table);
    for (qsizetype from = 0; from < codes.size(); from += kCodesPerStatement) {
        const QList<qint32> part = codes.mid(from, kCodesPerStatement);
        QVariantList in;
        for (qint32 code : part) in << code;
        const QString where =
            QStringLiteral(" where X_updateDateStart=? and U_CODE in ") + QUBRAplaceholders(part.size());
        QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table + QStringLiteral(" set ") + set + where +
                QStringLiteral(" and X_updateDate>?"),
            QVariantList{LedgerClaimJournal::kTakenBack, stamp} + in + QVariantList{kFree});
        if (done.failed()) return done;
        rows += QUBRAlastRowsAffected();
        done =
            QUBRA_SYS_DBsqlExecuteP(QStringLiteral("update ") + table + QStringLiteral(" set ") + set + where,
                                    QVariantList{kFree, stamp} + in);
        if (done.failed()) return done;
        rows += QUBRAlastRowsAffected();
    }
    return {};
}

// Every claim of the local file, when no other run has it open.
QUBRAresult takeBackEvery(qint64& rows) {
    for (const QString& table : {MSTcust::tableSchema().table(), MSTprod::tableSchema().table()}) {
        const QString set = stampSet(table);
        QUBRAresult done = QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table + QStringLiteral(" set ") + set +
                QStringLiteral(" where X_updateDateStart>? and X_updateDateStart<>? and X_updateDate>?"),
            {LedgerClaimJournal::kTakenBack, kFree, LedgerClaimJournal::kTakenBack, kFree});
        if (done.failed()) return done;
        rows += QUBRAlastRowsAffected();
        done = QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("update ") + table + QStringLiteral(" set ") + set +
                QStringLiteral(" where X_updateDateStart>? and (X_updateDate is null or X_updateDate<=?)"),
            {kFree, kFree, kFree});
        if (done.failed()) return done;
        rows += QUBRAlastRowsAffected();
    }
    return {};
}

// What the runs of the local file `dataFile` that have ended (their files beside it no
// longer locked) still hold, taken back where the rows still carry the stamps written
// down, and their files removed. A claim that a live run's journal holds under the same
// stamp stays its own: the live journals are read inside the unit, which no claim of
// theirs gets past unrecorded (each is written down before its commit).
QUBRAresult takeBackEnded(const QString& dataFile, const QString& own, qint64& rows) {
    const QDir folder = QFileInfo(dataFile).absoluteDir();
    const QString ownName = QFileInfo(own).fileName();
    QStringList live;
    QList<std::pair<QString, int>> ended;  // path, and the open file that holds its lock
    const auto closeEnded = qScopeGuard([&] {
        for (const auto& [path, fd] : ended) ::close(fd);
    });
    for (const QString& name : folder.entryList({runFilePattern(dataFile)}, QDir::Files | QDir::Hidden)) {
        if (name == ownName) continue;
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (lockByte(fd, F_RDLCK)) {
            ended.append({path, fd});
            continue;
        }
        // Held by its run; or the lock says nothing (a share without locks): alive for all we know.
        ::close(fd);
        live << path;
    }
    if (ended.isEmpty()) return {};
    const QUBRAresult done = QUBRAasOneUnit([&] {
        QHash<QString, QSet<qint32>> kept;
        for (const QString& path : live) {
            const Left left = readJournal(path);
            for (auto claim = left.claims.cbegin(); claim != left.claims.cend(); ++claim)
                kept[claim.key()].unite(claim.value());
        }
        for (const auto& [path, fd] : ended) {
            const Left left = readJournal(path);
            for (auto claim = left.claims.cbegin(); claim != left.claims.cend(); ++claim) {
                const QSet<qint32> codes = claim.value() - kept.value(claim.key());
                if (codes.isEmpty()) continue;
                const qsizetype tab = claim.key().indexOf(u'\t');
                if (QUBRAresult taken = takeBack(claim.key().left(tab), claim.key().mid(tab + 1),
                                                 QList<qint32>(codes.cbegin(), codes.cend()), rows);
                    taken.failed())
                    return taken;
            }
        }
        return QUBRAresult();
    });
    if (done.ok())
        for (const auto& [path, fd] : ended) QFile::remove(path);
    return done;
}

}  // namespace

void LedgerClaimJournal::held(const QString& table, const QString& stamp, const QList<qint32>& codes) {
    if (codes.isEmpty()) return;
    const QString key = companyKey();
    const qint64 connection = connectionId();
    // With its session's mark, by which the next start knows the session as this run's.
    const QUBRAserverSession& session = QUBRAserverSession::ofThisThread();
    const QString sessionText = session.id == connection && connection > 0 && !session.mark.isEmpty()
                                    ? QStringLiteral("%1:%2").arg(connection).arg(session.mark)
                                    : QString::number(connection);
    QMutexLocker locked(&mutex);
    const std::shared_ptr<Run> run = runOf(key);
    // A run that holds claims shows that it has the file open (the program's start took
    // the lock before any pass; this is for a run that never went through it).
    if (QUBRAdbFLGrealSQL && run->onFile.hold() == FileOpenLock::Hold::None)
        run->onFile.take(dataFileName(), 0, false);
    // A run file someone removed is made again, with what this run holds already.
    if (run->beside.fd() >= 0 && !run->beside.stillThere() && openBeside(*run)) {
        run->sessions.clear();
        rewriteOpen(*run);
    }
    writeLine(*run,
              QStringLiteral("+\t%1\t%2\t%3\t%4").arg(table, sessionText, stamp, codesText(codes)));
    QSet<qint32>& open = run->open[table + u'\t' + stamp];
    for (qint32 code : codes) open.insert(code);
}

void LedgerClaimJournal::claiming() {
    if (QUBRAdbFLGrealSQL) return;
    const QUBRAserverSession& session = QUBRAserverSession::ofThisThread();
    if (session.id <= 0 || session.mark.isEmpty()) return;
    const QString text = QStringLiteral("%1:%2").arg(session.id).arg(session.mark);
    const QString key = companyKey();
    QMutexLocker locked(&mutex);
    const std::shared_ptr<Run> run = runOf(key);
    if (run->sessions.contains(text)) return;
    run->sessions.insert(text);
    writeLine(*run, QStringLiteral("s\t") + text);
}

void LedgerClaimJournal::letGo(const QString& table, const QString& stamp, const QList<qint32>& codes) {
    if (codes.isEmpty()) return;
    const QString key = companyKey();
    QMutexLocker locked(&mutex);
    const auto found = runs.find(key);
    if (found == runs.end()) return;
    Run& run = *found.value();
    const auto entry = run.open.find(table + u'\t' + stamp);
    if (entry == run.open.end()) return;
    QList<qint32> recorded;
    for (qint32 code : codes)
        if (entry->remove(code)) recorded << code;
    if (entry->isEmpty()) run.open.erase(entry);
    if (run.open.isEmpty()) {
        // Nothing held: the journal starts afresh, so it never grows with the day's passes.
        if (run.file.isOpen() && run.file.resize(0)) run.file.seek(0);
        run.sessions.clear();
        return;
    }
    if (!recorded.isEmpty())
        writeLine(run, QStringLiteral("-\t%1\t%2\t%3").arg(table, stamp, codesText(recorded)));
}

void LedgerClaimJournal::endLeftSessions() {
    if (QUBRAdbFLGrealSQL) return;
    QUBRAsilenceErrors quiet;  // the start-up goes on; the sessions are ended at the take-back
    const QString folder = folderOf(companyKey());
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.claims")}, QDir::Files)) {
        const QString base = name.chopped(7);
        QLockFile lock(folder + base + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) continue;  // its run is alive (this one's own among them)
        bool answered = false;
        endOwnLeft(readJournal(folder + name).connections, answered);
    }
}

QUBRAresult LedgerClaimJournal::takeBackLeftClaims(int waitMs) {
    QUBRAsilenceErrors quiet;  // the start-up goes on; left claims then age out
    const QString key = companyKey();
    std::shared_ptr<Run> own;
    FileOpenLock::Hold onFile = FileOpenLock::Hold::None;
    QString ownBeside;
    {
        QMutexLocker locked(&mutex);
        own = runOf(key);  // from now on this run counts as alive to the others
        if (QUBRAdbFLGrealSQL) onFile = own->onFile.take(dataFileName(), waitMs, true);
        ownBeside = own->beside.path();
    }
    // Held alone only while the claims are taken back: another start waits that long.
    const auto shareAfter = qScopeGuard([&] {
        QMutexLocker locked(&mutex);
        own->onFile.share();
    });
    QUBRAresult result;
    qint64 rows = 0;
    bool othersAlive = false;
    const QDir folder(own->folder);
    for (const QString& name : folder.entryList({QStringLiteral("*.claims")}, QDir::Files)) {
        const QString base = name.chopped(7);
        if (base == own->base) continue;
        // Free, or left by a process that no longer runs: that run has ended.
        QLockFile lock(own->folder + base + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) {
            othersAlive = true;
            continue;
        }
        const QString journal = own->folder + base + QStringLiteral(".claims");
        const Left left = readJournal(journal);
        if (!connectionsGone(left.connections, waitMs)) {
            othersAlive = true;
            continue;  // the journal stays for the next start
        }
        const QUBRAresult done = QUBRAasOneUnit([&] {
            for (auto claim = left.claims.cbegin(); claim != left.claims.cend(); ++claim) {
                const qsizetype tab = claim.key().indexOf(u'\t');
                QList<qint32> codes(claim.value().cbegin(), claim.value().cend());
                if (QUBRAresult taken =
                        takeBack(claim.key().left(tab), claim.key().mid(tab + 1), codes, rows);
                    taken.failed())
                    return taken;
            }
            return QUBRAresult();
        });
        result &= done;
        if (done.failed()) continue;
        QFile::remove(journal);
    }
    if (QUBRAdbFLGrealSQL) result &= takeBackEnded(dataFileName(), ownBeside, rows);
    // Only when no other run has the file open, from whatever settings folder.
    if (result.ok() && QUBRAdbFLGrealSQL && !othersAlive && onFile == FileOpenLock::Hold::Alone)
        result &= QUBRAasOneUnit([&] { return takeBackEvery(rows); });
    if (result.failed()) return result;
    return QUBRAresult::withKey(rows);
}

QUBRAresult LedgerClaimJournal::takeBackEndedRuns() {
    if (!QUBRAdbFLGrealSQL) return QUBRAresult::withKey(0);
    QUBRAsilenceErrors quiet;  // the pass goes on; left claims then age out
    QString own;
    {
        QMutexLocker locked(&mutex);
        if (const auto found = runs.find(companyKey()); found != runs.end())
            own = found.value()->beside.path();
    }
    qint64 rows = 0;
    const QUBRAresult done = takeBackEnded(dataFileName(), own, rows);
    return done.failed() ? done : QUBRAresult::withKey(rows);
}

void LedgerClaimJournal::companyClosed() {
    QMutexLocker locked(&mutex);
    for (const std::shared_ptr<Run>& run : std::as_const(runs)) run->onFile.release();
    closeRuns(false);
}

QString LedgerClaimJournal::settingsFolderOfCompany() {
    return folderOf(companyKey());
}

void LedgerClaimJournal::programEnding() {
    QMutexLocker locked(&mutex);
    closeRuns(true);
}

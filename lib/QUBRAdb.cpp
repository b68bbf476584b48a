#include "lib/QUBRAdb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sqlite3.h>

#include "lib/MSTqubraZIP.h"
#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAkeptSelect.h"
#include "lib/QUBRAlocalStatement.h"
#include "lib/QUBRAdbInternal.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAserverSession.h"
#include "lib/QUBRAsqlText.h"
#include "lib/QUBRAstatementWatch.h"
#include "lib/QUBRAwindowWait.h"

DruntimeDefSys QUBRAruntimeDefSys;
QString QUBRAnwIPaddress;
bool QUBRAdbFLGrealSQL = false;
bool QUBRAdbFLGmultiCompany = false;
bool QUBRAdbFLGprocessMultiSQ = false;
MSTqubraZIP* MSTqubraZIPX = nullptr;

using namespace QUBRAdbInternal;

namespace QUBRAdbInternal {

const QString kMainConnection = QStringLiteral("talvex_main");

QMutex paramsMutex;
ConnectionParams params;
// Read on every statement, so kept outside the mutex.
std::atomic<bool> serverInUse{false};
std::atomic<int> openGeneration{0};  // 0: nothing open
std::atomic<double> reconnectSeconds{15.0};

thread_local QString threadLastError;
// The engine's code for the last failure on this thread ("2006" …), empty when it gave none.
thread_local QString threadLastCode;
// The last failure on this thread was a statement not sent: its connection was left closed by
// an earlier loss, which is in the log already.
thread_local bool threadLastUnsent = false;
// How often this thread's connection has been opened again: a statement prepared before
// belongs to a connection that is gone.
thread_local quint64 threadReopens = 0;
thread_local int threadLockWaitBounds = 0;

}  // namespace QUBRAdbInternal

namespace {

const QString kNoDate = QStringLiteral("1900-01-01 00:00:00");
std::atomic<double> selectRetrySeconds{10.0};

thread_local bool threadSilenced = false;
// Rows the last successful write on this thread matched (found rows on the server).
thread_local int threadRowsAffected = 0;
// Why this thread's connection was refused (its session set-up failed); empty when usable.
thread_local QString threadSessionError;
// While this thread's connection is being set up: its statements are bounded as the connect's
// own round trips are, its session not being one the server can be asked about.
thread_local bool threadSettingUp = false;
// The zone this thread's server session reads the server's clock in: this workstation's offset
// from UTC (seconds) when it was set, and the second (time()) it was last compared with it.
thread_local int threadZoneOffset = 0;
thread_local qint64 threadZoneCheckedAt = 0;

// This workstation's offset from UTC now, in seconds.
int workstationOffset() {
    return QDateTime::currentDateTime().offsetFromUtc();
}

// The statement that has a session read the server's clock in the zone `offset` seconds east
// of UTC ("+09:00").
QString zoneStatement(int offset) {
    const int minutes = qAbs(offset) / 60;
    return QStringLiteral("SET time_zone='%1%2:%3'")
        .arg(QChar(offset < 0 ? u'-' : u'+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

namespace QUBRAdbInternal {

QString serverDriver() {
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QMARIADB")) ? QStringLiteral("QMARIADB")
                                                                       : QStringLiteral("QMYSQL");
}

QStringList extraSessionStatements;  // tests only; guarded by paramsMutex

// Statements every new connection runs first, so each session behaves the same. The
// quoting relies on them, so a connection whose set-up did not take is not used:
// the result says why. On the server they are watched as every statement is, the line
// under them finds a dead path by itself, and the session is marked as the program's own.
QUBRAresult prepareSession(QSqlDatabase& db, bool server, const QStringList& extra, QString* engineCode) {
    if (server) {
        QUBRAserverSession::beginNew();
        QUBRAstatementWatch::watchLine(db.driver());
    }
    const QScopedValueRollback<bool> settingUp(threadSettingUp, server);
    QSqlQuery q(db);
    const auto failed = [&](const QString& statement) {
        if (engineCode) *engineCode = threadLastCode;
        return QUBRAresult::failure(statement, threadLastError);
    };
    QStringList statements;
    if (server) {
        // utf8mb4: kanji outside the BMP must save. NO_BACKSLASH_ESCAPES: a "\" in a value is just a
        // character.
        statements << QStringLiteral("SET NAMES 'utf8mb4'")
                   << QStringLiteral("SET SESSION sql_mode='NO_BACKSLASH_ESCAPES,NO_ENGINE_SUBSTITUTION'");
    } else {
        statements << QStringLiteral("PRAGMA journal_mode=WAL");
    }
    statements << extra;
    // The server's clock read in this workstation's own zone, whatever the server's global zone
    // or a driver set: the slips' numbering year, their entry times, the day of a report and
    // the change stamps that another workstation's session compares are the shop's time.
    const int offset = workstationOffset();
    if (server) statements << zoneStatement(offset);
    for (const QString& statement : statements)
        if (!QUBRAdbInternal::exec(q, statement)) return failed(statement);
    if (server) {
        threadZoneOffset = offset;
        threadZoneCheckedAt = std::time(nullptr);
    }
    if (server) {
        const QString check =
            QStringLiteral("select @@SESSION.sql_mode, @@SESSION.character_set_connection, version()");
        if (!QUBRAdbInternal::exec(q, check)) return failed(check);
        if (!q.next()) return QUBRAresult::failure(check, QStringLiteral("no row"));
        const QString mode = q.value(0).toString();
        const QString charset = q.value(1).toString();
        if (!mode.contains(QLatin1String("NO_BACKSLASH_ESCAPES")) || charset != QLatin1String("utf8mb4"))
            return QUBRAresult::failure(check, QStringLiteral("session set-up did not take (sql_mode=%1, "
                                                              "character_set_connection=%2)")
                                                   .arg(mode, charset));
        // The lists join masters to grouped reads of the lines and ledgers. On statistics
        // left behind by a bulk rewrite, MariaDB may choose to work such a grouped read out
        // again for each master row (a "lateral derived" plan): minutes instead of a
        // fraction of a second. Grouped once and joined, as the local file plans them, they
        // cost the same on any statistics. MySQL has no such plan and no such switch.
        if (q.value(2).toString().contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)) {
            const QString noSplit = QStringLiteral("SET SESSION optimizer_switch='split_materialized=off'");
            if (!QUBRAdbInternal::exec(q, noSplit)) return failed(noSplit);
        }
        if (!QUBRAserverSession::markNew(db)) return failed(QStringLiteral("GET_LOCK of the session's mark"));
    }
    return {};
}

// A set-up that lost its connection (a statement of it got no answer) leaves the connection
// closed, as a lost one: the next statement opens it again as after any loss. True then.
bool lostAtSetUp(QSqlDatabase& db, const QUBRAresult& setUp) {
    if (setUp.ok() || !connectionLost()) return false;
    threadLastError = setUp.statement() + QStringLiteral(": ") + setUp.message();
    db.close();
    return true;
}

}  // namespace QUBRAdbInternal

namespace {

// SQLite counts every allocation under one process-wide lock by default; with the
// ledger passes and a window each working on its own connection, that lock made them
// wait on each other. The counts are not used here, so they are switched off before the
// engine starts (a call after it has started changes nothing).
void configureLocalEngineOnce() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

namespace QUBRAdbInternal {

// The server's greeting is waited for as long as the connection's time-out allows (a server
// slow to greet is healthy; a reconnect counts it down). Where the program does the socket
// waits itself, the connect's round trips after the greeting (the login, the driver's own
// set-up) are bounded as short ones; the statements that follow are not: the watch bounds them.
QString serverConnectOptions(double greetingSeconds) {
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;CLIENT_FOUND_ROWS=1")
                          .arg(qMax(1, int(std::ceil(greetingSeconds))));
    if (QUBRAstatementWatch::waitsItself())
        options += QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1")
                       .arg(int(QUBRAstatementWatch::answerSeconds()));
    return options;
}

QSqlDatabase addConnection(const ConnectionParams& p, const QString& name) {
    if (!p.server) configureLocalEngineOnce();
    QSqlDatabase db = QSqlDatabase::addDatabase(p.driver, name);
    if (p.server) {
        db.setHostName(p.host);
        db.setPort(p.port);
        db.setDatabaseName(p.database);
        db.setUserName(p.user);
        db.setPassword(p.password);
        // Found rows, not changed rows: a conditional claim that writes the stamp a row
        // already holds (same second) must still count as taking it.
        db.setConnectOptions(serverConnectOptions());
    } else {
        db.setDatabaseName(p.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    }
    return db;
}

thread_local ThreadConnection threadConnection;

}  // namespace QUBRAdbInternal

namespace {

bool isServer() {
    return serverInUse.load(std::memory_order_relaxed);
}

// An outage goes into the log once when a connection is first found lost, and once
// when one is opened again, however many statements of however many threads meet it.
std::atomic<bool> outage{false};
QMutex outageMutex;
QElapsedTimer outageClock;

}  // namespace

namespace QUBRAdbInternal {

void noteOutage(const QString& why) {
    QMutexLocker lock(&outageMutex);
    if (outage.exchange(true)) return;
    outageClock.start();
    qWarning("database server connection lost: %s", qPrintable(why.trimmed()));
}

void noteConnectionBack() {
    if (!outage.load()) return;
    QMutexLocker lock(&outageMutex);
    if (!outage.exchange(false)) return;
    qWarning("database server connection back after %lld s", outageClock.elapsed() / 1000);
}

}  // namespace QUBRAdbInternal

namespace {

// The engine's code for a server that has gone away: the reconnect path takes it.
const QString kGoneCode = QStringLiteral("2006");
const QString kLostCode = QStringLiteral("2013");

// Notes the engine's message and code of `q`'s failure on this thread.
void noteFailureOf(const QSqlQuery& q) {
    const QSqlError error = q.lastError();
    threadLastError = error.text();
    threadLastCode = error.nativeErrorCode();
}

// A session of the program's own that it has given up on may hold locks that `q`'s statement
// would wait for: it is ended first, from the thread's own connection.
void endLeftBefore(const QSqlQuery& q) {
    const QSqlDriver* driver = q.driver();
    if (!(driver && driver->isOpen())) return;
    // (Only the connection already in use: none is opened or dropped here.)
    if (cachedConnection.driver() == driver) QUBRAserverSession::endLeft(cachedConnection);
}

// Runs one statement through `exec` on `q`'s connection, noting the engine's message and
// code when it fails. On the server it is watched, so that a server that stops answering
// cannot hold it; a connection that is not open (its reopen failed) is not asked at all:
// the statement fails as on a server gone away and takes the reconnect path. There, a
// statement counts as done only when its whole answer came: the driver may take a read
// whose rows were cut off for one without rows, which the client library's error tells.
template <class Exec>
bool runWatched(QSqlQuery& q, bool server, Exec exec);

// This workstation's offset from UTC, looked at once a second, changed (summer time, the zone
// set anew): the session of `driver`'s connection reads the server's clock in the new one from
// the next statement on. A set that fails is tried again the next second; a lost connection's
// new session is set up in the zone of then.
void followWorkstationZone(const QSqlDriver* driver) {
    const qint64 second = std::time(nullptr);
    if (second == threadZoneCheckedAt) return;
    threadZoneCheckedAt = second;
    const int offset = workstationOffset();
    if (offset == threadZoneOffset) return;
    QSqlQuery set(driver->createResult());
    const QString lastError = threadLastError, lastCode = threadLastCode;
    if (runWatched(set, true, [&] { return set.exec(zoneStatement(offset)); })) threadZoneOffset = offset;
    // What the statement that follows meets is its own.
    threadLastError = lastError;
    threadLastCode = lastCode;
}

template <class Exec>
bool runWatched(QSqlQuery& q, bool server, Exec exec) {
    if (server && !threadSettingUp && QUBRAserverSession::anyLeft()) endLeftBefore(q);
    threadLastCode.clear();
    threadLastUnsent = false;
    if (!server) {
        if (exec()) return true;
        noteFailureOf(q);
        return false;
    }
    const QSqlDriver* driver = q.driver();
    if (!(driver && driver->isOpen())) {
        QUBRAstatementWatch::endedUnsent();
        threadLastError = QStringLiteral("database not open");
        threadLastCode = kGoneCode;
        threadLastUnsent = true;
        return false;
    }
    // Work being ended whose statement the server left unanswered sends nothing more: each
    // statement would wait a whole greeting again, past the close's one bound. It ends on the
    // failure; what it held is taken back as a lost connection's is.
    if (QUBRAstatementWatch::givenUpHere()) {
        QUBRAstatementWatch::endedUnsent();
        threadLastError = QStringLiteral("not sent: the work is being ended");
        threadLastUnsent = true;
        return false;
    }
    if (!threadSettingUp) followWorkstationZone(driver);
    bool ok = false;
    bool cut = false;
    QElapsedTimer waited;
    waited.start();
    {
        const QUBRAstatementWatch::InFlight watch(
            driver, QUBRAserverSession::ofThisThread().mark,
            threadSettingUp ? qint64(QUBRAstatementWatch::answerSeconds() * 1000) : 0);
        ok = exec();
        cut = watch.cut();
    }
    if (ok) {
        QString text;
        const int code = QUBRAstatementWatch::clientError(driver, &text);
        if (code == 0) return true;
        threadLastError = text;
        threadLastCode = QString::number(code);
    } else {
        noteFailureOf(q);
    }
    if (cut) {
        threadLastCode = kLostCode;
        // The time it waited, whatever else the watch waited for meanwhile.
        threadLastError =
            QStringLiteral("the server did not answer for %1 s (%2)")
                .arg(QString::number(waited.elapsed() / 1000.0, 'f', 1), threadLastError.trimmed());
    }
    if (threadLastError.trimmed().isEmpty()) threadLastError = QStringLiteral("database not open");
    // A connection lost is closed at once, before its caller lets go of what it prepared on it
    // (see closeBeforeItsQueries); its next statement opens it again, as after any loss.
    if (lostCode(threadLastCode)) {
        const_cast<QSqlDriver*>(driver)->close();
        // Work being ended is not connected again: it ends here, given up, as one cut would.
        if (!cut) QUBRAstatementWatch::lostHere();
    }
    return false;
}

}  // namespace

namespace QUBRAdbInternal {

// The calling thread's connection, remembered until the next open or close.
thread_local QSqlDatabase cachedConnection;
thread_local int cachedGeneration = -1;
// Statements without rows reuse one query object per thread and connection:
// setting up a new one costs as much as running a short insert.
thread_local QSqlQuery reused;
thread_local int reusedGeneration = -1;

void reportError(const QString& headline, const QString& statement, const QString& engineMessage,
                 bool server) {
    const QString line = QStringLiteral("---------------");
    QString message;
    message += headline + u'\n';
    message += line + u'\n';
    message += QStringLiteral(
        "ご迷惑をおかけして，大変申し訳ございません。品質改善にご協力いただけると幸いです。\n");
    message += QStringLiteral("以下の内容を開発元までご連絡ください。\n");
    message += line + u'\n';
    message += QStringLiteral("(") + statement + QStringLiteral(";)\n");
    message += (server ? QStringLiteral("(MYSQL:") : QStringLiteral("(REAL:")) + engineMessage +
               QStringLiteral(")\n");
    QUBRAdialog::shared().mainLoop(QStringLiteral("DB エラー"), message, QStringLiteral("はい"), QString(),
                                   QString());
}

}  // namespace QUBRAdbInternal

namespace {

QVariant bindable(const QVariant& v, bool server) {
    // Booleans are the texts 'true'/'false' in the local file, as its statements write them.
    if (!server && v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v;
}

// The rows of `q`'s result into `rs`: false, with the failure noted, when the result ended
// on an error (its rows are not all there).
bool readAll(QSqlQuery& q, bool localFile, QUBRArecordSet& rs) {
    rs.setLocalFile(localFile);
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names << rec.fieldName(i);
    rs.setColumns(names);
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        rs.appendRow(std::move(row));
    }
    if (q.lastError().type() == QSqlError::NoError) return true;
    noteFailureOf(q);
    return false;
}

// Prepares a statement for the engine. Returns false when it must not run;
// `refused` tells a refusal (failure) from a skipped lock (success).
bool prepareStatement(const QString& sql, bool forSelect, QString& runText, QString& reportText,
                      bool& refused) {
    refused = false;
    const bool server = isServer();
    const QUBRAsqlText::Scan scan = QUBRAsqlText::scan(sql);
    if (scan.truncateWord) {
        QUBRAseam::beep();
        QUBRAmsgBox(QStringLiteral("truncate は互換性の問題で使用禁止"));
        refused = true;
        return false;
    }
    const bool rewrite = server      ? scan.create
                         : forSelect ? scan.boolean
                                     : (scan.nonAscii || scan.lock || scan.autoIncrement || scan.datetime ||
                                        (scan.boolean && scan.writes));
    if (!rewrite) {
        runText = scan.end == sql.size() ? sql : sql.left(scan.end);
        reportText = runText;
        return true;
    }
    QUBRAsqlText st(sql);
    st.stripTerminator();
    if (server) {
        st.rewriteForServer();
    } else if (forSelect) {
        st.rewriteSelectForLocalFile();
    } else if (st.rewriteForLocalFile()) {
        return false;  // table locks are the server's; the local file runs in one transaction instead
    }
    runText = st.toString();
    reportText = runText;
    return true;
}

}  // namespace

// ---- Error silencing ----

bool QUBRAdbFLGnoErrorOccured() {
    return threadSilenced;
}
void QUBRAsetNoErrorOccured(bool silenced) {
    threadSilenced = silenced;
}

QUBRAsilenceErrors::QUBRAsilenceErrors() : saved_(threadSilenced) {
    threadSilenced = true;
}
QUBRAsilenceErrors::~QUBRAsilenceErrors() {
    threadSilenced = saved_;
}

QUBRAnamedLock::QUBRAnamedLock(const QString& prefix, int waitSeconds) {
    if (QUBRAdbFLGrealSQL) {
        held_ = true;
        return;
    }
    name_ = prefix + QUBRAdbConnection().databaseName();
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select GET_LOCK(?,?)"), {name_, waitSeconds});
    held_ = rs.ok() && rs.RecordCount() == 1 && rs.IdxField(1).IntegerValue() == 1;
    server_ = held_;
}

QUBRAnamedLock::~QUBRAnamedLock() {
    if (server_) QUBRA_SYS_DBsqlSelectP(QStringLiteral("select RELEASE_LOCK(?)"), {name_});
}

// ---- Connection ----

QString QUBRAserverDatabaseName(int dbNo, bool multiCompany) {
    QString name = QStringLiteral("qubra_talvex");
    if (multiCompany) name += u'_' + QStringLiteral("%1").arg(dbNo, 2, 10, QLatin1Char('0')).right(2);
    return name;
}

QSqlDatabase QUBRAdbConnection() {
    const int generation = openGeneration.load(std::memory_order_acquire);
    if (generation != 0 && generation == cachedGeneration) return cachedConnection;
    ConnectionParams p;
    {
        QMutexLocker lock(&paramsMutex);
        p = params;
    }
    if (!p.open) return QSqlDatabase();
    if (QThread::currentThread() == p.ownerThread) {
        cachedConnection = QSqlDatabase::database(kMainConnection, false);
        cachedGeneration = p.generation;
        return cachedConnection;
    }

    if (threadConnection.generation != p.generation || threadConnection.name.isEmpty()) {
        if (!threadConnection.name.isEmpty()) {
            QSqlDatabase old = QSqlDatabase::database(threadConnection.name, false);
            closeBeforeItsQueries(old);
        }
        reused = QSqlQuery();
        reusedGeneration = -1;
        cachedConnection = QSqlDatabase();
        threadConnection.drop();
        threadConnection.name =
            QStringLiteral("talvex_thread_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
        threadConnection.generation = p.generation;
        QSqlDatabase db = addConnection(p, threadConnection.name);
        threadSessionError.clear();
        // Work the window's thread waits to end opens no connection: on a silent server the
        // greeting would hold the close a whole bound more. Its statements fail, and it ends on
        // that; the thread's next work, the hurry over, connects.
        if (p.server && QUBRAstatementWatch::hurriedHere()) {
            threadSessionError = QStringLiteral("connection not opened: the work is being ended");
            threadConnection.generation = -1;
            cachedGeneration = -1;
            cachedConnection = db;
            return cachedConnection;
        }
        // A server found silent is tried briefly: the statement then fails as lost and the
        // reconnect takes over, in attempts short enough that a hurry meanwhile is taken.
        const double greeting = QUBRAstatementWatch::serverFoundSilent()
                                    ? QUBRAstatementWatch::silentAttemptSeconds()
                                    : QUBRAstatementWatch::greetingSeconds();
        if (p.server) db.setConnectOptions(serverConnectOptions(greeting));
        if (p.server ? openWhile(db, {}, greeting) : db.open()) {
            const QUBRAresult setUp = prepareSession(db, p.server, p.extraSession);
            if (setUp.failed() && !lostAtSetUp(db, setUp)) {
                // Refused: its statements fail with the set-up's own message.
                threadSessionError = setUp.statement() + QStringLiteral(": ") + setUp.message();
                db.close();
            }
        } else {
            threadLastError = db.lastError().text();
        }
    }
    cachedConnection = QSqlDatabase::database(threadConnection.name, false);
    cachedGeneration = p.generation;
    return cachedConnection;
}

static const QString kFatal = QStringLiteral("データベースエラーが発生しました。プログラムを終了します。");

bool QUBRAserverOutageNow() {
    return outage.load();
}

void QUBRA_SYS_DBsqlCommit() {}

// ---- Statements ----

QString QUBRAsq(const QString& value) {
    QString out = value;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

QString QUBRAsq(qint64 value) {
    return u'\'' + QString::number(value) + u'\'';
}

QString QUBRA_SYS_DB_sqlRemake(const QString& sql) {
    if (!QUBRAdbFLGprocessMultiSQ) return sql;
    return sql + u';';
}

// Runs a statement, with its values bound when there are any; on failure notes the engine's message.
// `prepared`: q is prepared for runText already, and only takes the values.
static bool runQuery(QSqlQuery& q, const QString& runText, const QVariantList* values, bool server,
                     bool prepared = false) {
    threadLastCode.clear();
    if (!threadSessionError.isEmpty()) {
        threadLastError = threadSessionError;
        return false;
    }
    return runWatched(q, server, [&] {
        if (!values) return q.exec(runText);
        if (prepared) {
            for (qsizetype i = 0; i < values->size(); ++i)
                q.bindValue(int(i), bindable(values->at(i), server));
        } else {
            if (!q.prepare(runText)) return false;
            for (const QVariant& v : *values) q.addBindValue(bindable(v, server));
        }
        return q.exec();
    });
}

static const QString kNotRun = QStringLiteral(
    "エラーのため，ただいまの DB 操作は実行されませんで"
    "した。");

// A failed write: told now, or, inside a transaction, held until it has rolled back.
static QUBRAresult writeFailed(const QString& reportText, bool server) {
    if (QUBRAdbFLGnoErrorOccured()) return QUBRAresult::failure(reportText, threadLastError);
    const QUBRAresult failure = QUBRAresult::failure(reportText, threadLastError, true);
    QUBRAseam::beep();
    if (QUBRAtransaction::current() && QUBRAtransaction::current()->started()) {
        QUBRAtransaction::current()->noteFailure(failure, reportText);
    } else if (connectionLost()) {
        tellConnectionLost(false, false);
        return failure.asLostConnection(false);
    } else {
        reportError(kNotRun, reportText, threadLastError, server);
    }
    return failure;
}

// The connection went inside a transaction: the server has rolled the unit back and
// dropped its locks. The rest of the unit is refused; the guard's rollback opens the
// connection again and tells the user.
static QUBRAresult transactionLost(const QString& reportText) {
    const QUBRAresult failure = QUBRAresult::failure(reportText, threadLastError, !QUBRAdbFLGnoErrorOccured())
                                    .asLostConnection(false);
    QUBRAtransaction::current()->noteConnectionLost(failure);
    return failure;
}

// While a guard whose begin failed, or whose connection went, lives, writes on its
// thread would run outside any transaction: they are refused (it was told already). So is a
// statement that what the window system's answer let through (a queued call) would run
// while its thread's connection is waited for: it would run in the middle of the one waited
// for, or before the connection is there; the wait says what it waits for.
static bool refusedOutsideTransaction(const QString& reportText, QUBRAresult& out) {
    if (QUBRAwindowWait::refusesStatements()) {
        threadLastError = QStringLiteral("not run while the connection is waited for");
        out = QUBRAresult::failure(reportText, threadLastError, true);
        return true;
    }
    if (!QUBRAtransaction::current() || QUBRAtransaction::current()->usable()) return false;
    threadLastError = QUBRAtransaction::current()->result().message();
    const QUBRAresult& unit = QUBRAtransaction::current()->result();
    out = QUBRAresult::failure(reportText, threadLastError, unit.reported());
    if (unit.lostConnectionTold()) out = out.asLostConnection(unit.outcomeUnknown());
    return true;
}

// A write that a silent server was sent and never answered: the server may still carry it
// out, so it is not sent again (it would be done twice); the user is told that it is not known.
static QUBRAresult cutWriteTold(const QString& reportText) {
    const bool told = !QUBRAdbFLGnoErrorOccured();
    if (told) {
        QUBRAseam::beep();
        tellConnectionLost(true, true);
    }
    return QUBRAresult::failure(reportText, threadLastError, told).asLostConnection(true);
}

static QUBRAresult executeImpl(const QString& sql, const QVariantList* values) {
    QString runText, reportText;
    bool refused = false;
    if (!prepareStatement(sql, false, runText, reportText, refused))
        return refused ? QUBRAresult::failure(sql, QStringLiteral("refused")) : QUBRAresult();
    QUBRAresult notRun;
    if (refusedOutsideTransaction(reportText, notRun)) return notRun;

    const bool server = isServer();
    QSqlDatabase db = QUBRAdbConnection();
    if (reusedGeneration != cachedGeneration) {
        reused = QSqlQuery(db);
        reusedGeneration = cachedGeneration;
    }
    threadRowsAffected = 0;
    bool ok = runQuery(reused, runText, values, server);
    if (ok) threadRowsAffected = reused.numRowsAffected();
    reused.finish();
    if (ok) return {};
    if (connectionLost()) {
        if (QUBRAtransaction::current()) return transactionLost(reportText);
        const bool mayRunStill = QUBRAstatementWatch::lastWasCut();
        if (!regainOrEnd()) return writeFailed(reportText, server);
        if (mayRunStill) return cutWriteTold(reportText);
        // Alone, the statement did not run: it runs once more on the new connection.
        reused = QSqlQuery(QUBRAdbConnection());
        reusedGeneration = cachedGeneration;
        ok = runQuery(reused, runText, values, server);
        if (ok) threadRowsAffected = reused.numRowsAffected();
        reused.finish();
        if (ok) return {};
    }
    return writeFailed(reportText, server);
}

QUBRAresult QUBRA_SYS_DBsqlExecute(const QString& sql) {
    return executeImpl(sql, nullptr);
}

QUBRAresult QUBRA_SYS_DBsqlExecuteP(const QString& sql, const QVariantList& values) {
    return executeImpl(sql, &values);
}

static std::function<void(const QString&, const QVariantList&)> selectObserver;  // tests only

// How a select's rows were read: all of them, or not (the failure noted), before any was
// handed on (it can be read again) or after.
enum class Read { Whole, CutBeforeAny, CutAfterSome };

// Runs a select and hands its result to `read` (false: it did not run, or its rows did not
// all come), retrying and reporting as every select of the library does.
static bool selectImpl(const QString& sql, const QVariantList* values,
                       const std::function<Read(QSqlQuery&, bool localFile)>& read) {
    if (selectObserver) selectObserver(sql, values ? *values : QVariantList());
    QString runText, reportText;
    bool refused = false;
    if (!prepareStatement(sql, true, runText, reportText, refused)) return false;
    const bool server = isServer();
    QUBRAresult notRun;
    if (refusedOutsideTransaction(reportText, notRun)) return false;
    QElapsedTimer timer;
    timer.start();
    const qint64 deadline = qint64(selectRetrySeconds.load() * 1000);
    int reconnects = 0;
    std::optional<QUBRAbusyCursor> busy;  // from the first failure on, the retries show
    std::optional<QUBRAwindowWait> answering;
    for (;;) {
        {
            QUBRAkeptSelect select(threadConnection.kept, runText, !server, values != nullptr);
            QSqlQuery& q = select.query();
            const bool ran = runQuery(q, runText, values, server, select.prepared());
            select.ran();
            if (ran) {
                const Read end = read(q, !server);
                if (end == Read::Whole) {
                    select.keep();
                    return true;
                }
                if (end == Read::CutAfterSome) {
                    // What was handed on cannot be taken back: the select fails, as what it is.
                    if (!connectionLost()) break;
                    if (QUBRAtransaction::current())
                        transactionLost(reportText).ignore();  // the guard tells, after its rollback
                    else if (!QUBRAdbFLGnoErrorOccured())
                        tellConnectionLost(false, false);
                    return false;
                }
            }
        }
        if (connectionLost()) {
            if (QUBRAtransaction::current()) {
                transactionLost(reportText).ignore();  // the guard tells, after its rollback
                return false;
            }
            // A server that goes silent again is waited for again, a few times.
            if (reconnects == 3 || !regainOrEnd()) {
                // Told as what it is, not as a fault of the program.
                if (!QUBRAdbFLGnoErrorOccured()) tellConnectionLost(false, false);
                return false;
            }
            ++reconnects;
            continue;
        }
        // (Work being ended that the server left unanswered tries nothing again.)
        if (timer.elapsed() >= deadline || !threadSessionError.isEmpty() ||
            QUBRAstatementWatch::givenUpHere())
            break;
        // Its caller bounded the wait (a start beside another workstation's save): waiting it
        // again would be the wait that caller does not want.
        if (threadLockWaitBounds > 0 && lockWaitGivenUp()) break;
        if (!busy) busy.emplace();
        // A locked table or a dropped link may clear; wait a moment rather than hammer the engine.
        QUBRAwindowWait::pause(answering, 50);
    }
    if (!QUBRAdbFLGnoErrorOccured()) {
        // The locks go before the message, so other workstations do not wait on it.
        if (QUBRAtransaction::current()) QUBRAtransaction::current()->rollback();
        reportError(kFatal, reportText, threadLastError, server);
        QUBRA_SYS_DBclose();
        QUBRAquit(QUBRAfatalExitCode);
    }
    return false;
}

static QUBRArecordSet selectRecordSet(const QString& sql, const QVariantList* values) {
    QUBRArecordSet rs;
    const auto read = [&rs](QSqlQuery& q, bool localFile) {
        QUBRArecordSet all;
        if (!readAll(q, localFile, all)) return Read::CutBeforeAny;
        rs = std::move(all);
        return Read::Whole;
    };
    if (!selectImpl(sql, values, read)) rs.setOk(false);
    return rs;
}

QUBRArecordSet QUBRA_SYS_DBsqlSelect(const QString& sql) {
    return selectRecordSet(sql, nullptr);
}

QUBRArecordSet QUBRA_SYS_DBsqlSelectP(const QString& sql, const QVariantList& values) {
    return selectRecordSet(sql, &values);
}

bool QUBRA_SYS_DBsqlSelectRows(const QString& sql, const QVariantList& values,
                               const std::function<void(const QSqlQuery&, bool)>& row) {
    return selectImpl(sql, &values, [&row](QSqlQuery& q, bool localFile) {
        bool any = false;
        while (q.next()) {
            row(q, localFile);
            any = true;
        }
        if (q.lastError().type() == QSqlError::NoError) return Read::Whole;
        noteFailureOf(q);
        return any ? Read::CutAfterSome : Read::CutBeforeAny;
    });
}

int QUBRAlastRowsAffected() {
    return threadRowsAffected;
}

QString QUBRAplaceholders(qsizetype count) {
    QString list = QStringLiteral("(");
    for (qsizetype i = 0; i < count; ++i) list += i ? QStringLiteral(",?") : QStringLiteral("?");
    return list + u')';
}

bool QUBRAinTransaction() {
    return QUBRAtransaction::current() && QUBRAtransaction::current()->started();
}

QUBRAresult QUBRAasOneUnit(const std::function<QUBRAresult()>& work) {
    if (QUBRAinTransaction()) return work();
    QUBRAtransaction unit;
    if (!unit.started()) return unit.result();
    const QUBRAresult done = work();
    if (done.failed()) {
        unit.rollback();
        // A lost connection has been told, once, by the rollback: the caller adds nothing.
        return unit.result().lostConnectionTold() ? unit.result() : done;
    }
    return unit.commit();
}

void QUBRArefreshStatistics(const QStringList& tables) {
    // ANALYZE ends an open unit on the server: inside one it is not run.
    if (!isServer() || tables.isEmpty() || QUBRAinTransaction()) return;
    QUBRAsilenceErrors quiet;
    QUBRA_SYS_DBsqlSelect(QStringLiteral("analyze table ") + tables.join(u','));
}

void QUBRAsetSelectObserverForTesting(std::function<void(const QString&, const QVariantList&)> observer) {
    selectObserver = std::move(observer);
}

qint64 QUBRAlastInsertId() {
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    const bool server = isServer();
    const QString statement =
        server ? QStringLiteral("select LAST_INSERT_ID()") : QStringLiteral("select last_insert_rowid()");
    if (runWatched(q, server, [&] { return q.exec(statement); }) && q.next()) return q.value(0).toLongLong();
    // Asked inside the unit that made the row: a connection lost here has lost the unit too.
    // The unit's guard holds the loss and tells it after its rollback; the caller sees no key.
    if (connectionLost() && QUBRAtransaction::current()) transactionLost(statement).ignore();
    return 0;
}

QString QUBRAlastErrorText() {
    return threadLastError;
}

void QUBRAsetSelectRetrySeconds(double seconds) {
    selectRetrySeconds = seconds;
}

void QUBRAsetReconnectSeconds(double seconds) {
    reconnectSeconds = seconds;
}

namespace {
std::atomic<int> idleConnectionMs{10000};
}  // namespace

int QUBRAidleConnectionMs() {
    return idleConnectionMs.load();
}

void QUBRAsetIdleConnectionMs(int ms) {
    idleConnectionMs = ms;
}

void QUBRAsetExtraSessionStatementsForTesting(const QStringList& statements) {
    QMutexLocker lock(&paramsMutex);
    extraSessionStatements = statements;
    params.extraSession = statements;
}

QString QUBRAdecordCR(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("<QUBRARET>"), QStringLiteral("\r"), Qt::CaseInsensitive);
    out.replace(QStringLiteral("<QUBRASQ>"), QStringLiteral("'"), Qt::CaseInsensitive);
    return out;
}

QString QUBRAcnvBooleanToStr(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
bool QUBRAcnvStrToBoolean(const QString& text) {
    return text == QLatin1String("1");
}
QString QUBRAcnvBooleanToNameStr(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// ---- Prepared statements ----

struct QUBRApreparedStatement::Impl {
    QSqlQuery query;
    // On the local file the library binds the values itself (QUBRAlocalStatement).
    std::unique_ptr<QUBRAlocalStatement> local;
    QString runText;
    QString reportText;
    bool server = false;
    bool valid = false;
    // The connection it was prepared on: this thread's of that open, opened again so often.
    int generation = -1;
    quint64 reopens = 0;

    // Prepared on this thread's connection now: on the server a round trip, watched as every
    // one is.
    bool prepareHere() {
        query = QSqlQuery(QUBRAdbConnection());
        generation = cachedGeneration;
        reopens = threadReopens;
        valid = runWatched(query, server, [this] { return query.prepare(runText); });
        return valid;
    }
    // Run on the server with `values`, prepared again first where its connection has been
    // opened again since (a statement prepared on the one before is gone with it). `sent`:
    // the statement itself was sent, not only its prepare.
    bool runOnServer(const QVariantList& values, bool& sent) {
        sent = false;
        if (!(valid && generation == cachedGeneration && reopens == threadReopens) && !prepareHere())
            return false;
        for (int i = 0; i < values.size(); ++i) query.bindValue(i, bindable(values[i], true));
        sent = true;
        return runWatched(query, true, [this] { return query.exec(); });
    }
};

QUBRApreparedStatement::QUBRApreparedStatement(const QString& sql) : d_(new Impl) {
    bool refused = false;
    d_->server = isServer();
    const QSqlDatabase db = QUBRAdbConnection();
    threadLastError.clear();
    if (!prepareStatement(sql, false, d_->runText, d_->reportText, refused)) return;
    if (!threadSessionError.isEmpty()) {
        threadLastError = threadSessionError;
        return;
    }
    if (!d_->server) {
        QString error;
        d_->local = QUBRAlocalStatement::prepare(db, d_->runText, error);
        if (d_->local) {
            d_->valid = true;
        } else if (!error.isEmpty()) {
            threadLastError = error;
        } else {
            d_->query = QSqlQuery(db);
            d_->valid = d_->query.prepare(d_->runText);
            if (!d_->valid) threadLastError = d_->query.lastError().text();
        }
        return;
    }
    if (d_->prepareHere() || !connectionLost()) return;  // a fault is told when it is run
    // The connection went at the prepare. Inside a unit the unit went with it: its guard tells,
    // once, after its rollback. Alone, nothing was done: it is prepared on the connection
    // opened again.
    if (QUBRAtransaction::current())
        transactionLost(d_->reportText).ignore();  // held by the guard; exec() is refused
    else if (regainOrEnd())
        d_->prepareHere();
}

QUBRApreparedStatement::~QUBRApreparedStatement() {
    delete d_;
}

bool QUBRApreparedStatement::valid() const {
    return d_->valid;
}

QUBRAresult QUBRApreparedStatement::exec(const QVariantList& values) {
    QUBRAresult notRun;
    if (refusedOutsideTransaction(d_->reportText, notRun)) return notRun;
    if (d_->local) {
        threadLastCode.clear();
        if (d_->local->exec(values, threadLastError, threadLastCode)) return {};
    } else if (!d_->server) {
        if (d_->valid) {
            for (int i = 0; i < values.size(); ++i) d_->query.bindValue(i, bindable(values[i], false));
            if (runWatched(d_->query, false, [this] { return d_->query.exec(); })) return {};
        }
    } else {
        bool sent = false;
        if (d_->runOnServer(values, sent)) return {};
        if (connectionLost()) {
            if (QUBRAtransaction::current()) return transactionLost(d_->reportText);
            const bool mayRunStill = sent && QUBRAstatementWatch::lastWasCut();
            if (!regainOrEnd()) return writeFailed(d_->reportText, d_->server);
            if (mayRunStill) return cutWriteTold(d_->reportText);
            // Alone, it did not run: prepared again on the new connection, it runs once more.
            if (d_->runOnServer(values, sent)) return {};
        }
    }
    return writeFailed(d_->reportText, d_->server);
}

qint64 QUBRApreparedStatement::lastInsertId() const {
    if (d_->local) return d_->local->lastInsertId();
    return d_->valid ? d_->query.lastInsertId().toLongLong() : 0;
}

int QUBRApreparedStatement::rowsAffected() const {
    if (d_->local) return d_->local->rowsAffected();
    return d_->valid ? d_->query.numRowsAffected() : -1;
}

// ---- What the parts of the library beside the connection share ----

namespace QUBRAdbInternal {

bool server() {
    return isServer();
}

bool exec(QSqlQuery& q, const QString& statement) {
    const QSqlDriver* driver = q.driver();
    // Asked of the connection itself: a company's session set-up runs before it is in use.
    const bool onServer = driver && driver->dbmsType() == QSqlDriver::MySqlServer;
    return runWatched(q, onServer, [&] { return q.exec(statement); });
}

QString& lastError() {
    return threadLastError;
}

QString& lastCode() {
    return threadLastCode;
}

bool lockWaitGivenUp() {
    // ER_LOCK_WAIT_TIMEOUT, for a table's lock as for a row's.
    return server() && threadLastCode == QLatin1String("1205");
}

const QString& sessionError() {
    return threadSessionError;
}

void reportNotRun(const QString& statement, const QString& engineMessage, bool server) {
    reportError(kNotRun, statement, engineMessage, server);
}

}  // namespace QUBRAdbInternal

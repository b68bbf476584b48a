#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

#include "lib/DruntimeDefSys.h"
#include "lib/QUBRArecordSet.h"
#include "lib/QUBRAresult.h"
#include "lib/QUBRAtransaction.h"

class MSTqubraZIP;
class QSqlQuery;

// ---- Module state of the library ----
extern DruntimeDefSys QUBRAruntimeDefSys;
extern QString QUBRAnwIPaddress;       // this workstation's address; page setups are keyed by it
extern bool QUBRAdbFLGrealSQL;         // true while the local file engine is in use
extern bool QUBRAdbFLGmultiCompany;    // the server database name carries the database number
extern bool QUBRAdbFLGprocessMultiSQ;  // statement rewriting is on (after the first open)
extern MSTqubraZIP* MSTqubraZIPX;      // the postal-code table object of the open database

// The error-silencing flag belongs to the calling thread only.
bool QUBRAdbFLGnoErrorOccured();
void QUBRAsetNoErrorOccured(bool silenced);

// Silences database error reports on this thread for its lifetime, then restores.
class QUBRAsilenceErrors {
public:
    QUBRAsilenceErrors();
    ~QUBRAsilenceErrors();
    QUBRAsilenceErrors(const QUBRAsilenceErrors&) = delete;
    QUBRAsilenceErrors& operator=(const QUBRAsilenceErrors&) = delete;

private:
    bool saved_;
};

// Holds a named lock of the server (GET_LOCK, released with the guard or the connection)
// on this thread's connection for its lifetime; `prefix` + the company database's name
// is the lock's name. On the local file there is none to take: held() is true there,
// since its own write transactions keep workstations apart.
class QUBRAnamedLock {
public:
    QUBRAnamedLock(const QString& prefix, int waitSeconds);
    ~QUBRAnamedLock();
    QUBRAnamedLock(const QUBRAnamedLock&) = delete;
    QUBRAnamedLock& operator=(const QUBRAnamedLock&) = delete;
    bool held() const { return held_; }

private:
    QString name_;
    bool held_ = false;
    bool server_ = false;
};

// ---- Connection ----
void QUBRA_SYS_DBopen();
// The same, but a server company whose server greets no connection within the greeting's time
// (silent: an outage on the line) is told and left closed: false, for the person to choose again.
[[nodiscard]] bool QUBRA_SYS_DBopenUnlessServerSilent();
void QUBRA_SYS_DBclose();
void QUBRA_SYS_DBsqlCommit();
bool QUBRAdbIsOpen();
// The connection of the calling thread (a worker thread gets its own, opened on first use).
QSqlDatabase QUBRAdbConnection();
// A worker thread's work is over: its own connection is closed now, on it, before it says it
// has ended. Left to the thread's own end, the close would run after whoever waits for it has
// gone on, and at the program's end after the database layer has gone.
void QUBRAdbEndThreadConnection();
// The server's connection has been found lost and not yet opened again: the outage is
// in the log already (once, with its end), so what fails meanwhile need not be.
bool QUBRAserverOutageNow();
// Name of the server database for a database number ("qubra_talvex_07").
QString QUBRAserverDatabaseName(int dbNo, bool multiCompany);

// ---- Statements ----
// A value as an SQL literal: quotes around it, inner quotes doubled.
QString QUBRAsq(const QString& value);
QString QUBRAsq(qint64 value);

QString QUBRA_SYS_DB_sqlRemake(const QString& sql);
// Runs a statement. A failure (or a refusal) is reported to the user unless errors
// are silenced; inside a transaction the report waits until it has rolled back.
QUBRAresult QUBRA_SYS_DBsqlExecute(const QString& sql);
// "(?,?,…)" with `count` placeholders, for "in" lists bound value by value.
QString QUBRAplaceholders(qsizetype count);
// With "?" placeholders and bound values.
QUBRAresult QUBRA_SYS_DBsqlExecuteP(const QString& sql, const QVariantList& values);
QUBRArecordSet QUBRA_SYS_DBsqlSelect(const QString& sql);
QUBRArecordSet QUBRA_SYS_DBsqlSelectP(const QString& sql, const QVariantList& values);
// The same select with each row handed to `row` as the driver reads it (with whether the
// company is the local file), for readers that keep the values in a form of their own.
// False when it did not run, or when its result ended before all its rows came (those
// handed on are not the whole result).
bool QUBRA_SYS_DBsqlSelectRows(const QString& sql, const QVariantList& values,
                               const std::function<void(const QSqlQuery&, bool localFile)>& row);
// Key of the row the last insert on this thread's connection created.
qint64 QUBRAlastInsertId();
// Rows the last successful write on this thread matched (on the server: found rows,
// also those it left as they were).
int QUBRAlastRowsAffected();
// The engine's message for the last failed statement on this thread.
QString QUBRAlastErrorText();
// A unit (QUBRAtransaction) is open on this thread: statements now run inside it.
bool QUBRAinTransaction();
// Runs `work` as one unit: committed when it succeeds, rolled back when it fails. Inside
// a unit already open on this thread it simply runs there.
QUBRAresult QUBRAasOneUnit(const std::function<QUBRAresult()>& work);
// After a bulk rewrite (a full ledger rebuild, a restore, a repair): the server's plan
// statistics of `tables` read again now, not whenever its background update comes to
// them, so the next plans are made for the rows that are there. Nothing on the local
// file, nor inside a unit of work. Nothing to tell on a failure: it changes no data, and
// the lists stay right, planned on the older statistics until the server's own update.
void QUBRArefreshStatistics(const QStringList& tables);
// Tests: every select (as the caller wrote it, with its values) is shown to `observer`
// before it runs, on the calling thread. Empty to stop.
void QUBRAsetSelectObserverForTesting(std::function<void(const QString&, const QVariantList&)> observer);

// Tests: `hook` runs on the committing thread just before a unit's COMMIT is sent. Empty to stop.
void QUBRAsetBeforeCommitForTesting(std::function<void()> hook);

// How long a failing select is retried before it is reported (seconds).
void QUBRAsetSelectRetrySeconds(double seconds);
// How long a lost server connection is tried again before the user is asked (seconds).
void QUBRAsetReconnectSeconds(double seconds);
// How long (ms) a connection kept open for its thread's next work (a kept worker's, the
// statement watch's look-up's) may go unused before it is closed: a server counts every open
// connection against its limits, and a line's router may drop one idle for long without a
// word to either end. (Tests shorten it.)
int QUBRAidleConnectionMs();
void QUBRAsetIdleConnectionMs(int ms);
// Tests: statements every new connection runs after its own set-up, to show what a
// connection whose set-up fails does (the session's zone is set after them, as after a
// driver's own). Empty again for normal use.
void QUBRAsetExtraSessionStatementsForTesting(const QStringList& statements);

QString QUBRAdecordCR(const QString& text);
QString QUBRAcnvBooleanToStr(bool b);
bool QUBRAcnvStrToBoolean(const QString& text);
QString QUBRAcnvBooleanToNameStr(bool b);

// One statement prepared once and run many times with bound values (bulk loads).
// Runs on the connection of the thread that created it.
class QUBRApreparedStatement {
public:
    explicit QUBRApreparedStatement(const QString& sql);
    ~QUBRApreparedStatement();
    QUBRApreparedStatement(const QUBRApreparedStatement&) = delete;
    QUBRApreparedStatement& operator=(const QUBRApreparedStatement&) = delete;

    bool valid() const;
    // Reported like any other statement unless silenced.
    QUBRAresult exec(const QVariantList& values);
    // Key of the row the last exec inserted, from the driver without another statement.
    qint64 lastInsertId() const;
    // Rows the last exec changed, -1 when unknown.
    int rowsAffected() const;

private:
    struct Impl;
    Impl* d_;
};

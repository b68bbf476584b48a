#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lib/QUBRAresult.h"

// Holds a transaction on the calling thread's connection, with the named tables
// locked on the server (SET autocommit=0; LOCK TABLES ...; ... COMMIT; UNLOCK
// TABLES: for writing, and `readLockedTables` for reading) and an immediate
// transaction on the local file. Without a successful commit() it rolls back; the
// lock is released on every path.
//
// One opened while another is open on the thread joins it: it begins nothing and
// commits nothing, its statements belong to the outer unit, and the outer one's
// commit or rollback ends them together. A joined one that is not committed (or fails)
// makes the whole unit roll back. The outer unit's lock lists must name every table
// of the joined one's (a write lock for each of its writes): a table missing is a
// programming error (QUBRAseam::programmingError), and the unit is refused.
//
// Failures are told to the user once, after the rollback has released the locks:
// a statement that fails inside the transaction is not reported at once but held
// until the rollback, so other workstations never wait on a dialog. A failed begin
// or lock is reported at once; while such a guard lives, writes on its thread are
// refused, so nothing is written outside the transaction by mistake.
class QUBRAtransaction {
public:
    explicit QUBRAtransaction(const QStringList& writeLockedTables = {},
                              const QStringList& readLockedTables = {});
    ~QUBRAtransaction();
    QUBRAtransaction(const QUBRAtransaction&) = delete;
    QUBRAtransaction& operator=(const QUBRAtransaction&) = delete;

    bool started() const { return started_; }
    // Part of a unit opened before it on this thread.
    bool joined() const { return root_ != nullptr; }
    // Started and its connection still there: statements may run in it.
    bool usable() const;
    // The begin and every reported statement inside so far: the first failure.
    const QUBRAresult& result() const { return root_ ? root_->result_ : result_; }
    // Commits only when the begin and every statement inside succeeded; otherwise,
    // or when the commit itself fails, rolls back and returns the failure. A joined
    // one only answers whether the unit has failed so far.
    QUBRAresult commit();
    void rollback();

    // Whether the unit's work is in the database: true or false, or nullopt when that cannot
    // be told. Asked when the connection went after the COMMIT had been sent, once the
    // connection is open again; commit() then succeeds if it is, and the user is told
    // plainly that nothing was done if it is not. On a part, the check is the unit's.
    using CommitCheck = std::function<std::optional<bool>()>;
    void setCommitCheck(CommitCheck check);
    // Asks `check` under read locks on `tables`, which wait until a session that held them
    // for the work in question has ended (so a COMMIT it was still carrying out is done),
    // at most `lockWaitSeconds`; errors are not told. nullopt when the locks or a read fail.
    static std::optional<bool> askCommitted(const QStringList& tables, const CommitCheck& check,
                                            int lockWaitSeconds = 10);
    // Tells the user that an earlier write (`verb`: 保存, 登録) of what is on screen whose
    // outcome was unknown still cannot be told, so this one was not done. Returns a failure
    // that says it was told.
    static QUBRAresult tellStillUnknown(const QString& verb);
    // The check of a unit that added one row: the row of key `key` in `table` is there with
    // `column` (the number the unit gave it) equal to `value`.
    static CommitCheck rowIsThere(const QString& table, qint64 key, const QString& column,
                                  const QVariant& value);

    // The library's: a statement failed inside this transaction.
    void noteFailure(const QUBRAresult& failure, const QString& reportText);
    // The library's: the server ended the session, and with it this unit.
    void noteConnectionLost(const QUBRAresult& failure);
    // The innermost unit alive on this thread, or none.
    static QUBRAtransaction* current();

    // How long the server keeps a unit's session that stays idle (its program dead or cut
    // off) before it ends it, rolling the unit back and letting go of its locks. While the
    // unit's thread waits on the person (its events run: a question in a save), the session
    // is sent a statement every keepBusyEveryMs, so a live unit is never idle that long; one
    // whose thread is stopped or busy for that long without a statement loses its unit, told.
    static constexpr int idleEndsSeconds = 15;
    static constexpr int keepBusyEveryMs = 2000;
    // Sends the unit open on this thread's server connection, if any, the statement that keeps
    // it busy: called every keepBusyEveryMs by what waits on this thread without running its
    // events (a worker whose question is shown on the window's thread).
    static void keepThisThreadsUnitBusy();

private:
    bool begin(QString& step);
    void join(QUBRAtransaction* root, const QStringList& writeLockedTables,
              const QStringList& readLockedTables);
    void finish();
    void keepBusy();

    QUBRAtransaction* root_ = nullptr;  // the unit joined
    std::unique_ptr<QTimer> keepBusy_;  // while the unit is open on the server
    QStringList writeLocked_, readLocked_;
    bool started_ = false;
    bool finished_ = false;
    bool locked_ = false;
    bool server_ = false;
    QUBRAresult result_;
    QString heldReport_;  // the statement of the failure to show after the rollback
    bool reportHeld_ = false;
    bool lost_ = false;
    bool lostTold_ = false;
    bool commitUnknown_ = false;  // the COMMIT was sent, and no answer came back
    bool committedAfterAll_ = false;
    std::vector<CommitCheck> checks_;
};

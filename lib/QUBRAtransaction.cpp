#include "lib/QUBRAtransaction.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include "lib/QUBRAbusyCursor.h"
#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"
#include "lib/QUBRAdialog.h"
#include "lib/QUBRAnoLockWait.h"
#include "lib/QUBRAseam.h"
#include "lib/QUBRAstatementWatch.h"

namespace db = QUBRAdbInternal;

namespace {

// The innermost transaction guard alive on this thread.
thread_local QUBRAtransaction* innermost = nullptr;

// A unit's session on the server is ended by the server itself once it has been idle for
// QUBRAtransaction::idleEndsSeconds: a workstation that dies in a save (power lost, cable
// pulled) lets go of its locks then, whatever account it and the others use (another
// account's session cannot be ended by this one's programs). The server's own idle time
// comes back once the unit is over.
const QString kBeginUnit =
    QStringLiteral("SET autocommit=0, wait_timeout=%1").arg(QUBRAtransaction::idleEndsSeconds);
const QString kEndUnit = QStringLiteral("SET autocommit=1, wait_timeout=DEFAULT");

QMutex beforeCommitMutex;
std::function<void()> beforeCommit;  // tests only; read by every thread that commits

}  // namespace

void QUBRAsetBeforeCommitForTesting(std::function<void()> hook) {
    QMutexLocker lock(&beforeCommitMutex);
    beforeCommit = std::move(hook);
}

QUBRAtransaction* QUBRAtransaction::current() {
    return innermost;
}

QUBRAtransaction::QUBRAtransaction(const QStringList& writeLockedTables, const QStringList& readLockedTables)
    : server_(db::server()) {
    // A unit is already open on this connection: a second begin would fail on the local
    // file and commit the open work on the server (LOCK TABLES does), so this one joins it.
    if (innermost) {
        join(innermost, writeLockedTables, readLockedTables);
        return;
    }
    innermost = this;
    writeLocked_ = writeLockedTables;
    readLocked_ = readLockedTables;
    QString step;
    bool ok = false;
    // A connection found lost at the begin (a workstation left idle overnight) is opened
    // again and the begin tried once more: nothing of the unit has run yet.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ok = begin(step);
        if (ok || !db::connectionLost() || attempt > 0) break;
        if (!db::regainConnection()) {
            finish();
            if (db::onOwnerThread() && !db::askingAboutOutage() && !db::endingForAClose())
                db::connectionGoneForGood();
            break;
        }
    }
    if (ok) {
        started_ = true;
        if (server_) keepBusy();
        return;
    }
    if (db::lastError().trimmed().isEmpty()) db::lastError() = QStringLiteral("database not open");
    result_ = QUBRAresult::failure(step, db::lastError(), !QUBRAdbFLGnoErrorOccured());
    finished_ = true;
    if (result_.reported()) {
        QUBRAseam::beep();
        if (db::connectionLost()) {
            db::tellConnectionLost(false, false);
            result_ = result_.asLostConnection(false);
        } else {
            db::reportNotRun(step, db::lastError(), server_);
        }
    }
}

void QUBRAtransaction::join(QUBRAtransaction* root, const QStringList& writeLockedTables,
                            const QStringList& readLockedTables) {
    root_ = root;
    // A unit whose begin failed (told already) or whose connection went refuses this part too.
    if (!root->usable() || root->finished_) {
        finished_ = true;
        return;
    }
    QStringList missing;
    for (const QString& t : writeLockedTables)
        if (!root->writeLocked_.contains(t)) missing << t + QStringLiteral(" WRITE");
    for (const QString& t : readLockedTables)
        if (!root->writeLocked_.contains(t) && !root->readLocked_.contains(t))
            missing << t + QStringLiteral(" READ");
    if (missing.isEmpty()) {
        started_ = true;
        return;
    }
    // Run on, the part would write tables that no lock keeps other workstations from.
    finished_ = true;
    const QString step = QStringLiteral("LOCK TABLES ") + missing.join(u',');
    const QString what =
        QStringLiteral("the unit open on this connection does not lock ") + missing.join(u',');
    QUBRAseam::programmingError(what);
    const bool told = !QUBRAdbFLGnoErrorOccured();
    const QUBRAresult refused = QUBRAresult::failure(step, what, told);
    if (told) {
        QUBRAseam::beep();
        root->noteFailure(refused, step);
    } else if (root->result_.ok()) {
        root->result_ = refused;
    }
}

bool QUBRAtransaction::usable() const {
    if (root_) return started_ && !finished_ && root_->usable();
    return started_ && !lost_;
}

bool QUBRAtransaction::begin(QString& step) {
    // The lock may wait up to half a minute behind another workstation's write.
    QUBRAbusyCursor busy;
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    db::lastCode().clear();
    if (!db::sessionError().isEmpty()) {
        step = QStringLiteral("BEGIN");
        db::lastError() = db::sessionError();
        return false;
    }
    const auto run = [&] { return db::exec(q, step); };
    if (!server_) {
        step = QStringLiteral("BEGIN IMMEDIATE");
        return run();
    }
    step = kBeginUnit;
    if (!run()) return false;
    if (writeLocked_.isEmpty() && readLocked_.isEmpty()) return true;
    QStringList parts;
    for (const QString& t : writeLocked_) parts << t + QStringLiteral(" WRITE");
    for (const QString& t : readLocked_)
        if (!writeLocked_.contains(t)) parts << t + QStringLiteral(" READ");
    step = QStringLiteral("LOCK TABLES ") + parts.join(u',');
    if (run()) {
        locked_ = true;
        return true;
    }
    const QString error = db::lastError(), code = db::lastCode();
    QSqlQuery reset(db);
    db::exec(reset, kEndUnit);
    db::lastError() = error;
    db::lastCode() = code;
    return false;
}

void QUBRAtransaction::noteConnectionLost(const QUBRAresult& failure) {
    if (!lost_) {
        lost_ = true;
        if (result_.ok()) result_ = failure;
        // What is told after the rollback is the lost connection, not a statement's error.
        reportHeld_ = false;
        lostTold_ = failure.reported();
    }
}

QUBRAtransaction::~QUBRAtransaction() {
    if (started_ && !finished_) rollback();
    finish();
}

void QUBRAtransaction::finish() {
    keepBusy_.reset();
    if (innermost == this) innermost = nullptr;
}

void QUBRAtransaction::keepBusy() {
    // Only a thread whose events run can wait on the person inside a unit (a question in a
    // save); the timer fires only then, never inside a statement of the thread's own.
    if (!QThread::currentThread()->eventDispatcher()) return;
    keepBusy_ = std::make_unique<QTimer>();
    keepBusy_->setInterval(keepBusyEveryMs);
    QObject::connect(keepBusy_.get(), &QTimer::timeout, [] { keepThisThreadsUnitBusy(); });
    keepBusy_->start();
}

void QUBRAtransaction::keepThisThreadsUnitBusy() {
    const QUBRAtransaction* unit = innermost;
    if (!unit || !unit->server_ || !unit->usable()) return;
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    // (A lost connection is found by the unit's next statement, which tells it.)
    db::exec(q, QStringLiteral("do 0"));
}

void QUBRAtransaction::setCommitCheck(CommitCheck check) {
    if (root_)
        root_->setCommitCheck(std::move(check));
    else
        checks_.push_back(std::move(check));
}

std::optional<bool> QUBRAtransaction::askCommitted(const QStringList& tables, const CommitCheck& check,
                                                   int lockWaitSeconds) {
    QUBRAsilenceErrors quiet;
    // The bound is set on the connection the check runs on: one that had gone is opened
    // again first, or the new one would wait on the locks without end.
    if (!QUBRA_SYS_DBsqlSelect(QStringLiteral("select 1")).ok()) return std::nullopt;
    QUBRAnoLockWait bounded(lockWaitSeconds);
    QStringList locked = tables;
    locked.removeDuplicates();
    QUBRAtransaction read({}, locked);
    if (!read.started()) return std::nullopt;
    const std::optional<bool> answer = check();
    if (!read.result().ok()) return std::nullopt;
    read.rollback();
    return answer;
}

QUBRAresult QUBRAtransaction::tellStillUnknown(const QString& verb) {
    const QString text =
        QStringLiteral(
            "前回の%1が行われたかどうか，まだ確かめられません。\n"
            "二重に%1しないよう，今回は%1しませんでした。しばらくしてからもう一度%1してください。")
            .arg(verb);
    QUBRAseam::beep();
    QUBRAdialog::shared().mainLoop(QStringLiteral("接続エラー"), text, QStringLiteral("はい"), QString(),
                                   QString());
    return QUBRAresult::failure(QString(), text, true).asLostConnection(true);
}

QUBRAtransaction::CommitCheck QUBRAtransaction::rowIsThere(const QString& table, qint64 key,
                                                           const QString& column, const QVariant& value) {
    return [table, key, column, value]() -> std::optional<bool> {
        const QUBRArecordSet rs =
            QUBRA_SYS_DBsqlSelectP(QStringLiteral("select count(*) from ") + table +
                                       QStringLiteral(" where U_CODE=? and ") + column + QStringLiteral("=?"),
                                   {key, value});
        if (!rs.ok()) return std::nullopt;
        return rs.IdxField(1).IntegerValue() == 1;
    };
}

void QUBRAtransaction::noteFailure(const QUBRAresult& failure, const QString& reportText) {
    if (result_.ok()) result_ = failure;
    if (!reportHeld_) {
        reportHeld_ = true;
        heldReport_ = reportText;
    }
}

QUBRAresult QUBRAtransaction::commit() {
    if (!started_ || finished_)
        return result().failed()
                   ? result()
                   : QUBRAresult::failure(QStringLiteral("COMMIT"), QStringLiteral("no transaction"));
    if (root_) {
        // The outer unit commits; a part only says whether the unit still can.
        finished_ = true;
        return root_->result_;
    }
    if (result_.failed()) {
        rollback();
        return result_;
    }
    QSqlDatabase db = QUBRAdbConnection();
    QSqlQuery q(db);
    std::function<void()> hook;
    {
        QMutexLocker lock(&beforeCommitMutex);
        hook = beforeCommit;
    }
    if (hook) hook();
    if (!db::exec(q, QStringLiteral("COMMIT"))) {
        if (db::connectionLost()) {
            // A silent server was sent the COMMIT: it may still carry it out. One that went away
            // may have done it first; a unit that can check is settled whichever it was.
            commitUnknown_ = QUBRAstatementWatch::lastWasCut() || !checks_.empty();
            noteConnectionLost(
                QUBRAresult::failure(QStringLiteral("COMMIT"), db::lastError(), !QUBRAdbFLGnoErrorOccured())
                    .asLostConnection(false));
            rollback();
            if (committedAfterAll_) {
                result_ = QUBRAresult();
                return result_;
            }
            result_ = result_.asLostConnection(commitUnknown_);
            return result_;
        }
        if (db::lastError().trimmed().isEmpty()) db::lastError() = QStringLiteral("database not open");
        const bool told = !QUBRAdbFLGnoErrorOccured();
        const QUBRAresult failure = QUBRAresult::failure(QStringLiteral("COMMIT"), db::lastError(), told);
        if (told) {
            QUBRAseam::beep();
            noteFailure(failure, QStringLiteral("COMMIT"));
        } else {
            result_ = failure;
        }
        rollback();
        return result_;
    }
    finished_ = true;
    if (server_) {
        if (locked_) db::exec(q, QStringLiteral("UNLOCK TABLES"));
        db::exec(q, kEndUnit);
    }
    finish();
    return {};
}

void QUBRAtransaction::rollback() {
    if (!started_ || finished_) return;
    finished_ = true;
    if (root_) {
        // The part's statements cannot be undone on their own: the whole unit goes.
        if (root_->result_.ok())
            root_->result_ =
                QUBRAresult::failure(QStringLiteral("ROLLBACK"), QStringLiteral("a joined unit rolled back"));
        return;
    }
    if (lost_) {
        // The server has undone the unit and released its locks with the session.
        finish();
        // (While the box about the outage waits, it is what opens the connection again.)
        const bool back = !db::askingAboutOutage() && db::reopenThisThread();
        if (back && commitUnknown_ && !checks_.empty()) {
            const std::optional<bool> done = askCommitted(writeLocked_ + readLocked_, [this] {
                std::optional<bool> all;
                for (const CommitCheck& check : checks_) {
                    const std::optional<bool> one = check();
                    if (!one || (all && *all != *one)) return std::optional<bool>();
                    all = one;
                }
                return all;
            });
            if (done) {
                commitUnknown_ = false;
                committedAfterAll_ = *done;
            }
        }
        // Done after all: what the user asked for has happened, and there is nothing to tell.
        if (lostTold_ && !committedAfterAll_) db::tellConnectionLost(back, commitUnknown_);
        return;
    }
    {
        QSqlDatabase db = QUBRAdbConnection();
        QSqlQuery q(db);
        const auto run = [&](const QString& statement) { db::exec(q, statement); };
        run(QStringLiteral("ROLLBACK"));
        if (server_) {
            if (locked_) run(QStringLiteral("UNLOCK TABLES"));
            run(kEndUnit);
        }
    }
    finish();
    // Only now, with the locks released, is the user told.
    if (reportHeld_) {
        reportHeld_ = false;
        db::reportNotRun(heldReport_, result_.message(), server_);
    }
}

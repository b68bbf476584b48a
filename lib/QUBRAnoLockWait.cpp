/*
 * Bounds the lock waits of the connection for as long as the object lives. The constructor reads
 * the waits in force, sets the new ones and keeps in restore_ the statement that brings the old
 * ones back, which the destructor runs.
 */
#include "lib/QUBRAnoLockWait.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAdbInternal.h"

QUBRAnoLockWait::QUBRAnoLockWait(int seconds) {
    QSqlDatabase db = QUBRAdbConnection();
    if (!db.isOpen()) return;
    QSqlQuery q(db);
    // Round trips to the server, watched as every one is.
    const auto run = [&q](const QString& statement) { return QUBRAdbInternal::exec(q, statement); };
    if (QUBRAdbFLGrealSQL) {
        if (!run(QStringLiteral("PRAGMA busy_timeout")) || !q.next()) return;
        const QString restore = QStringLiteral("PRAGMA busy_timeout=%1").arg(q.value(0).toLongLong());
        if (run(QStringLiteral("PRAGMA busy_timeout=%1").arg(qint64(seconds) * 1000))) restore_ << restore;
        return;
    }
    if (!run(QStringLiteral("select @@SESSION.innodb_lock_wait_timeout, @@SESSION.lock_wait_timeout")) ||
        !q.next())
        return;
    // Built from the values in force now, so an object made inside another's life gives back the
    // outer one's bound.
    const QString restore = QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1, lock_wait_timeout=%2")
                                .arg(q.value(0).toLongLong())
                                .arg(q.value(1).toLongLong());
    if (run(QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1, lock_wait_timeout=%1").arg(seconds))) {
        restore_ << restore;
        serverBound_ = true;
        ++QUBRAdbInternal::threadLockWaitBounds;
    }
}

QUBRAnoLockWait::~QUBRAnoLockWait() {
    // Lowered before the connection is looked at, so the count comes back even when that has
    // closed meanwhile.
    if (serverBound_) --QUBRAdbInternal::threadLockWaitBounds;
    QSqlDatabase db = QUBRAdbConnection();
    if (!db.isOpen()) return;
    QSqlQuery q(db);
    for (const QString& statement : restore_) QUBRAdbInternal::exec(q, statement);
}

bool QUBRAnoLockWait::lastFailureWasTheBound() {
    return QUBRAdbInternal::lockWaitGivenUp();
}

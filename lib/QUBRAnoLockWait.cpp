#include "lib/QUBRAnoLockWait.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "lib/QUBRAdb.h"

QUBRAnoLockWait::QUBRAnoLockWait(int seconds) {
    QSqlDatabase db = QUBRAdbConnection();
    if (!db.isOpen()) return;
    QSqlQuery q(db);
    if (QUBRAdbFLGrealSQL) {
        if (!q.exec(QStringLiteral("PRAGMA busy_timeout")) || !q.next()) return;
        const QString restore = QStringLiteral("PRAGMA busy_timeout=%1").arg(q.value(0).toLongLong());
        if (q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(qint64(seconds) * 1000))) restore_ << restore;
        return;
    }
    if (!q.exec(QStringLiteral("select @@SESSION.innodb_lock_wait_timeout, @@SESSION.lock_wait_timeout")) ||
        !q.next())
        return;
    const QString restore = QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1, lock_wait_timeout=%2")
                                .arg(q.value(0).toLongLong())
                                .arg(q.value(1).toLongLong());
    if (q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1, lock_wait_timeout=%1").arg(seconds)))
        restore_ << restore;
}

QUBRAnoLockWait::~QUBRAnoLockWait() {
    QSqlDatabase db = QUBRAdbConnection();
    if (!db.isOpen()) return;
    QSqlQuery q(db);
    for (const QString& statement : restore_) q.exec(statement);
}

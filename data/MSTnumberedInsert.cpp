/*
 * Inserts a row under the next free number of its scope, holding one write lock from reading the
 * highest number to the commit.
 */
#include "data/MSTnumberedInsert.h"

#include "data/MSTtableBase.h"
#include "lib/QUBRAdb.h"

QUBRAresult MSTinsertNumbered(MSTtableBase& table, const QString& numberColumn, const QString& scope,
                              const QVariantList& scopeValues, const QString& columns, QVariantList values) {
    const QString name = table.schema().table();
    QUBRAtransaction lock({name, QStringLiteral("TBLqubraZIP")});
    if (!lock.started()) return lock.result();
    QString select = QStringLiteral("select max(") + numberColumn + QStringLiteral(") from ") + name;
    if (!scope.isEmpty()) select += QStringLiteral(" where ") + scope;
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(select, scopeValues);
    if (!rs.ok()) {
        lock.rollback();
        // A lost connection has been told, once, by the unit's rollback.
        if (lock.result().lostConnectionTold()) return lock.result();
        return QUBRAresult::failure(select, QUBRAlastErrorText());
    }
    const QUBRAfield highest = rs.RecordCount() > 0 ? rs.IdxField(1) : QUBRAfield();
    // Without rows in scope max() gives NULL and the number is 1; a highest number of 7 gives 8.
    // It is appended last, matching the column added last to the insert.
    values << (highest.isNull() ? qint64(1) : highest.IntegerValue() + 1);
    const QUBRAresult inserted = table.insertDataP(columns + u',' + numberColumn, values);
    if (inserted.failed()) return lock.commit();
    const qint64 key = QUBRAlastInsertId();
    // The check looks for the new row by key and number, and values.last() is that number, so
    // nothing may be appended after it.
    lock.setCommitCheck(QUBRAtransaction::rowIsThere(name, key, numberColumn, values.last()));
    QUBRAresult done = lock.commit();
    if (done.failed()) return done;
    return QUBRAresult::withKey(key);
}

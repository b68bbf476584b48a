/*
 * Turns a table, a column list and a condition into one select and runs it in one of three ways.
 * loadFile and loadFileP keep the result in resultRs, while loadRowsP passes the rows to a
 * callback one by one. All three overwrite resultRs and recordCount, so a search's result lasts
 * only until the next search on the same object.
 */
#include "lib/FLbaseSQL.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"

static QString buildSelect(const QString& table, const QString& columns, const QString& condition) {
    if (table.isEmpty()) {
        QUBRAmsgBox(QStringLiteral("テーブル名が指定されていません（FLbaseSQL）"));
        QUBRAquit(QUBRAfatalExitCode);
    }
    QString sql = QStringLiteral("select ") + (columns.isEmpty() ? QStringLiteral("*") : columns) +
                  QStringLiteral(" from ") + table;
    // The condition brings its own keyword: table "T", no columns and "where a=?" give "select *
    // from T where a=?".
    if (!condition.isEmpty()) sql += u' ' + condition;
    return sql;
}

void FLbaseSQL::loadFile(const QString& table, const QString& columns, const QString& condition) {
    resultRs = QUBRA_SYS_DBsqlSelect(buildSelect(table, columns, condition));
    recordCount = resultRs.RecordCount();
}

void FLbaseSQL::loadFileP(const QString& table, const QString& columns, const QString& condition,
                          const QVariantList& values) {
    resultRs = QUBRA_SYS_DBsqlSelectP(buildSelect(table, columns, condition), values);
    recordCount = resultRs.RecordCount();
}

void FLbaseSQL::loadRowsP(const QString& table, const QString& columns, const QString& condition,
                          const QVariantList& values,
                          const std::function<void(const QSqlQuery&, bool localFile)>& row) {
    // Cleared first: with no rows the lambda is not called, and the previous search's column names
    // would remain.
    resultRs = QUBRArecordSet();
    recordCount = 0;
    bool first = true;
    const bool ran = QUBRA_SYS_DBsqlSelectRows(buildSelect(table, columns, condition), values,
                                               [&](const QSqlQuery& q, bool localFile) {
                                                   if (first) {
                                                       first = false;
                                                       const QSqlRecord rec = q.record();
                                                       QStringList names;
                                                       names.reserve(rec.count());
                                                       for (int i = 0; i < rec.count(); ++i)
                                                           names << rec.fieldName(i);
                                                       resultRs.setColumns(names);
                                                       resultRs.setLocalFile(localFile);
                                                   }
                                                   row(q, localFile);
                                                   // Counted after the callback returns: while the
                                                   // third row is handled, recordCount is still 2.
                                                   ++recordCount;
                                               });
    // Set only once the select has ended, so searchFailed() cannot be relied on inside the
    // callback.
    resultRs.setOk(ran);
}

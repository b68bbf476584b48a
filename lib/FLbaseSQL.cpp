#include "lib/FLbaseSQL.h"

#include "lib/QUBRAdb.h"
#include "lib/QUBRAseam.h"

static QString buildSelect(const QString& table, const QString& columns, const QString& condition) {
    if (table.isEmpty()) {
        QUBRAmsgBox(QStringLiteral("テーブル名が指定されていません（FLbaseSQL）"));
        QUBRAquit(QUBRAfatalExitCode);
    }
    QString sql = QStringLiteral("select ") + (columns.isEmpty() ? QStringLiteral("*") : columns) +
                  QStringLiteral(" from ") + table;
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

#pragma once

#include <QString>
#include <QStringList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAquery.h"

// The engine's plan for a statement, one line a step, read as the library runs the
// statement (rewritten and bound): on the local file the details of EXPLAIN QUERY PLAN
// ("SEARCH TBLhead USING INDEX IDX_HEAD_DCAT_DATE1 (Dcat=? AND date1>? AND date1<?)"),
// on the server one line per row of EXPLAIN: "table type key".
inline QStringList queryPlan(const QUBRAstatement& s, bool server) {
    const QUBRArecordSet rs = QUBRA_SYS_DBsqlSelectP(
        (server ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + s.sql, s.values);
    QStringList plan;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        auto field = [&](const char* name) {
            const int c = rs.columnIndex(QString::fromLatin1(name));
            return c < 0 ? QString() : QUBRAfield(row[c], rs.localFile()).StringValue();
        };
        plan << (server ? field("table") + u' ' + field("type") + u' ' + field("key") : field("detail"));
    }
    return plan;
}

// True when the plan reads `table` through `index` (a search on it, not a whole scan).
inline bool readsThrough(const QStringList& plan, const QString& table, const QString& index, bool server) {
    for (const QString& step : plan) {
        if (server) {
            const QStringList parts = step.split(u' ');
            if (parts.value(0) == table && parts.value(2) == index &&
                parts.value(1) != QLatin1String("ALL") && parts.value(1) != QLatin1String("index"))
                return true;
        } else if (step.startsWith(QStringLiteral("SEARCH ") + table + u' ') &&
                   (step.contains(QStringLiteral("USING INDEX ") + index + u' ') ||
                    step.contains(QStringLiteral("USING COVERING INDEX ") + index + u' '))) {
            return true;
        }
    }
    return false;
}

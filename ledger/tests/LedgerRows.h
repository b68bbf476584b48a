#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <functional>
#include <vector>

#include "data/MSTschema.h"
#include "ledger/LedgerMonth.h"
#include "lib/QUBRAdb.h"
#include "testsupport/ResultAssertions.h"

// A ledger table's rows compared between two rebuilds from the same stored rows.
namespace LedgerRows {
// The columns of a ledger table as its declaration gives them, but the time stamps.
inline QVector<MSTschema::Column> figureColumns(const MSTschema& schema) {
    QVector<MSTschema::Column> columns;
    for (const MSTschema::Column& c : schema.columns())
        if (c.kind != MSTkind::DateTime) columns << c;
    return columns;
}

inline QUBRArecordSet readRows(const MSTschema& schema) {
    QStringList names;
    for (const MSTschema::Column& c : figureColumns(schema)) names << c.name;
    return QUBRA_SYS_DBsqlSelect(QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") +
                                 schema.table());
}

// Every row of a ledger table but its time stamps, sorted; a row the rebuild created is
// known by its figures (the one-by-one rebuild itself creates the rows of a ledger
// without slips earlier on the server, where it writes the others together at the end).
inline std::vector<QString> ledgerRows(const MSTschema& schema, qint64 lastSeeded) {
    const QVector<MSTschema::Column> columns = figureColumns(schema);
    const QUBRArecordSet rs = readRows(schema);
    std::vector<QString> rows;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        QString row;
        for (int c = 0; c < columns.size(); ++c) {
            const QUBRAfield f(rs.row(i)[c], rs.localFile());
            if (columns[c].name == QStringLiteral("U_CODE"))
                row += f.IntegerValue() <= lastSeeded ? f.StringValue() : QStringLiteral("new");
            else if (f.isNull())
                row += QStringLiteral("|null");
            else if (columns[c].kind == MSTkind::Boolean)
                row += u'|' + QString::number(f.BooleanValue());
            else
                row += u'|' + QString::number(f.IntegerValue());
        }
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The table's rows as read, written back after the table was emptied.
inline void putBackRows(const MSTschema& schema, const QUBRArecordSet& rows) {
    const QVector<MSTschema::Column> columns = figureColumns(schema);
    QStringList names;
    for (const MSTschema::Column& c : columns) names << c.name;
    requireDone(QUBRA_SYS_DBsqlExecute(QStringLiteral("delete from ") + schema.table()));
    for (int i = 0; i < rows.RecordCount(); ++i) {
        QVariantList values;
        for (int c = 0; c < columns.size(); ++c) {
            const QUBRAfield f(rows.row(i)[c], rows.localFile());
            values << (f.isNull()                            ? QVariant()
                       : columns[c].kind == MSTkind::Boolean ? QVariant(f.BooleanValue())
                                                             : QVariant(f.IntegerValue()));
        }
        requireDone(QUBRA_SYS_DBsqlExecuteP(
            QStringLiteral("insert into ") + schema.table() + QStringLiteral(" (") + names.join(u',') +
                QStringLiteral(") values ") + QUBRAplaceholders(columns.size()),
            values));
    }
}

// The ledgers of `codes` rebuilt one by one and set-based from the same stored rows.
inline void expectSameRows(const MSTschema& schema, const QList<qint32>& codes,
                           const std::function<QUBRAresult(const QList<LedgerItem>&)>& oneByOne,
                           const std::function<QUBRAresult(const QList<qint32>&)>& setBased) {
    const QUBRArecordSet seeded = readRows(schema);
    const QUBRArecordSet top =
        QUBRA_SYS_DBsqlSelect(QStringLiteral("select max(U_CODE) from ") + schema.table());
    const qint64 last = top.RecordCount() > 0 ? top.IdxField(1).IntegerValue() : 0;
    QList<LedgerItem> items;
    for (qint32 code : codes) items.append({code, 190201});
    ASSERT_DONE(oneByOne(items));
    const std::vector<QString> expected = ledgerRows(schema, last);
    putBackRows(schema, seeded);
    ASSERT_DONE(setBased(codes));
    EXPECT_EQ(ledgerRows(schema, last), expected) << schema.table().toStdString();
}
}  // namespace LedgerRows

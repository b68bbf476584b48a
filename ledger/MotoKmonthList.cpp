/*
 * Reads a counterpart's stored month rows for one column group and builds a newest-first list with
 * the missing months filled in. The month walk gets the keys in query order, and its slots point
 * back into the stored rows by index. Balances carry from older to newer months, so the list is
 * reversed last.
 */
#include "ledger/MotoKmonthList.h"

#include <algorithm>

#include "ledger/LedgerMonthWalk.h"
#include "lib/QUBRAdb.h"

QVector<MotoKmonthList::Stored> MotoKmonthList::stored(qint32 custU_CODE, MotoKgroup group) {
    const QUBRArecordSet rs =
        QUBRA_SYS_DBsqlSelectP(QStringLiteral("select U_CODE,targetYM,") + group.columnList() +
                                   QStringLiteral(" from TBLmotoK where custU_CODE=? "
                                                  "order by targetYM,U_CODE"),
                               {custU_CODE});
    QVector<Stored> out;
    out.reserve(rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const auto& r = rs.row(i);
        const auto f = [&](int c) { return QUBRAfield(r.value(c), rs.localFile()); };
        const auto money = [&](int c) { return f(c).CurrencyValue(); };
        // Filled by position: the group's column list must yield its eight columns in field order,
        // before to finalBalance.
        out.append({qint32(f(0).IntegerValue()), f(1).IntegerValue(), money(2), f(3).BooleanValue(), money(4),
                    money(5), money(6), money(7), money(8), money(9)});
    }
    return out;
}

QVector<MotoKmonthList::Row> MotoKmonthList::build(const QVector<Stored>& rows, int limitYM) {
    QVector<qint64> keys;
    keys.reserve(rows.size());
    for (const Stored& s : rows) keys.append(s.targetYM);
    const QVector<LedgerMonthWalk::Slot> months = LedgerMonthWalk::walk(keys, limitYM);
    QVector<Row> out;
    out.reserve(months.size());
    QUBRAcurrency carried;
    // Oldest first for the carry, newest first in the result.
    for (const LedgerMonthWalk::Slot& m : months) {
        Row row;
        if (m.stored >= 0) {
            static_cast<Stored&>(row) = rows[m.stored];
        } else {
            // After a month closing at 500, a gap month shows 500 in all three balances and passes
            // 500 on.
            row.before = row.balance = row.finalBalance = carried;
        }
        // Set for gap months too; key 202403 gives year 2024, month 3.
        row.targetYM = m.key;
        row.year = m.key / 100;
        row.month = m.key % 100;
        carried = row.finalBalance;
        out.append(row);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QVector<MotoKmonthList::Row> MotoKmonthList::load(qint32 custU_CODE, MotoKgroup group) {
    return build(stored(custU_CODE, group), LedgerMonthWalk::limitMonth());
}

/*
 * Calculates the multi-month customer table in three steps: the sums are read by month, customers
 * without figures are dropped unless all are wanted, and the rest pass through the scratch table,
 * which puts them in order. The result is then rebuilt as a CategoryTable. Every failure returns
 * before out is assigned.
 */
#include "stats/CustomerTable.h"

#include "data/MSTprintTEMP.h"
#include "lib/QUBRAdb.h"
#include "stats/CustomerSums.h"

namespace {

// True when the row has sales or gross profit in some month of the run.
bool hasFigures(const QUBRAresultTable& t, const QUBRAresultRow& row, int months) {
    // Months are tested one by one and not by the period's sum, so a customer with 1000 in one
    // month and -1000 in another is kept.
    for (int j = 1; j <= months; ++j)
        for (QStringView v : {u"price", u"profit"})
            if (t.amount(row, t.columnIndex(QUBRAmonthColumns::columnName(v, j))) != QUBRAcurrency())
                return true;
    return false;
}

}  // namespace

QUBRAresult CustomerTable::calculate(int firstYM, int months, int sort, bool showAll, CategoryTable& out) {
    const SlipSums sums = CustomerSums::salesMonths(QUBRAmonthColumns(firstYM, months));
    bool ok = false;
    QUBRAresultTable table = sums.monthTable(&ok);
    if (!ok) return QUBRAresult::failure(sums.statement().sql, QUBRAlastErrorText(), !QUBRAdbFLGnoErrorOccured());
    if (!showAll) {
        QUBRAresultTable kept(table.columns());
        for (const QUBRAresultRow& row : table.rows())
            if (hasFigures(table, row, months)) kept.appendRow(row);
        table = std::move(kept);
    }
    MSTprintTEMP scratch;
    const QUBRAresult done = scratch.run(table, CategoryTable::order(sort, months));
    if (!done.ok()) return done;
    out = CategoryTable::fromScratch(scratch.dat, firstYM, months, sort);
    // Names are copied by position, which relies on out.lines and scratch.dat having the same
    // order.
    for (int i = 0; i < out.lines.size(); ++i) out.lines[i].name = scratch.dat[i].prodNAME;
    return done;
}

/*
 * Turns the multi-month category sums into a table with one line per category and a line of
 * totals. calculate() runs the sums through the scratch table in the sequence order() names, and
 * fromScratch() copies the rows read back and adds up the totals on the way. Each line holds
 * months + 1 places, the last for the whole period. Neither function checks its input, so the
 * month count has to satisfy accepts() beforehand.
 */
#include "stats/CategoryTable.h"

#include "data/MSTprintTEMP.h"
#include "lib/QUBRAmonthColumns.h"
#include "stats/CategorySums.h"

namespace {

using Group = QUBRAcurrency DMSTprintTEMP::*;

// The scratch table's column groups 01 to 13: amount, gross profit, quantity.
struct Groups {
    Group price, profit, count;
};
// Place j holds the fields numbered j + 1. With 3 months, places 0 to 2 are the months and place
// 3, price04, is the period. Twelve months use all 13 entries, so a larger count would index past
// the end.
constexpr Groups kGroups[] = {
    {&DMSTprintTEMP::price01, &DMSTprintTEMP::profit01, &DMSTprintTEMP::count01},
    {&DMSTprintTEMP::price02, &DMSTprintTEMP::profit02, &DMSTprintTEMP::count02},
    {&DMSTprintTEMP::price03, &DMSTprintTEMP::profit03, &DMSTprintTEMP::count03},
    {&DMSTprintTEMP::price04, &DMSTprintTEMP::profit04, &DMSTprintTEMP::count04},
    {&DMSTprintTEMP::price05, &DMSTprintTEMP::profit05, &DMSTprintTEMP::count05},
    {&DMSTprintTEMP::price06, &DMSTprintTEMP::profit06, &DMSTprintTEMP::count06},
    {&DMSTprintTEMP::price07, &DMSTprintTEMP::profit07, &DMSTprintTEMP::count07},
    {&DMSTprintTEMP::price08, &DMSTprintTEMP::profit08, &DMSTprintTEMP::count08},
    {&DMSTprintTEMP::price09, &DMSTprintTEMP::profit09, &DMSTprintTEMP::count09},
    {&DMSTprintTEMP::price10, &DMSTprintTEMP::profit10, &DMSTprintTEMP::count10},
    {&DMSTprintTEMP::price11, &DMSTprintTEMP::profit11, &DMSTprintTEMP::count11},
    {&DMSTprintTEMP::price12, &DMSTprintTEMP::profit12, &DMSTprintTEMP::count12},
    {&DMSTprintTEMP::price13, &DMSTprintTEMP::profit13, &DMSTprintTEMP::count13},
};

// fill() with a size also resizes the vector, which makes every index below `columns` valid for
// the additions in fromScratch().
CategoryTable::Line zeros(int columns) {
    CategoryTable::Line l;
    l.sell.fill(QUBRAcurrency(), columns);
    l.profit.fill(QUBRAcurrency(), columns);
    l.count.fill(QUBRAcurrency(), columns);
    return l;
}

}  // namespace

int CategoryTable::ymAt(int i) const {
    return QUBRAmonthColumns(firstYM, months).ymAt(i);
}

QString CategoryTable::order(int sort, int months) {
    // The period's group comes right after the last month's, so its number is months + 1: a
    // 3-month table is sorted by group 4.
    const QString period = QUBRAmonthColumns::columnName(u"", months + 1);
    switch (sort) {
        case BySales:
            return QStringLiteral("price") + period + QStringLiteral(" desc,U_CODE");
        case ByProfit:
            return QStringLiteral("profit") + period + QStringLiteral(" desc,U_CODE");
        case ByCount:
            return QStringLiteral("count") + period + QStringLiteral(" desc,U_CODE");
        // Takes ByCategory and also any value outside the enum.
        default:
            return QStringLiteral("U_CODE");
    }
}

bool CategoryTable::accepts(int year, int month, int months) {
    // Only the start month is bounded by the year 2100; twelve months from 210012 are accepted and
    // end in 210111.
    return year >= 2000 && year <= 2100 && month >= 1 && month <= 12 && months >= 1 && months <= 12;
}

QUBRAresult CategoryTable::calculate(int firstYM, int months, int sort, CategoryTable& out) {
    MSTprintTEMP scratch;
    const QUBRAresult done =
        CategorySums::salesMonths(QUBRAmonthColumns(firstYM, months)).monthRun(scratch, order(sort, months));
    // scratch.dat is read only after monthRun() has succeeded.
    if (done.ok()) out = fromScratch(scratch.dat, firstYM, months, sort);
    return done;
}

CategoryTable CategoryTable::fromScratch(const QVector<DMSTprintTEMP>& rows, int firstYM, int months,
                                         int sort) {
    CategoryTable t;
    t.firstYM = firstYM;
    t.months = months;
    // The sort is merely recorded; the lines keep the sequence in which the rows arrive.
    t.sort = sort;
    t.total = zeros(months + 1);
    for (const DMSTprintTEMP& r : rows) {
        Line l = zeros(months + 1);
        l.name = r.prodCatNAME;
        // The bound is inclusive to take in the period column. Its total adds the rows' own period
        // figures and is not derived from the month totals.
        for (int j = 0; j <= months; ++j) {
            const Groups& g = kGroups[j];
            l.sell[j] = r.*g.price;
            l.profit[j] = r.*g.profit;
            l.count[j] = r.*g.count;
            t.total.sell[j] += l.sell[j];
            t.total.profit[j] += l.profit[j];
            t.total.count[j] += l.count[j];
        }
        t.lines << l;
    }
    return t;
}

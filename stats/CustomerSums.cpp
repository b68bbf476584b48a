/*
 * Builds the grouped selects that sum slip headers per customer or supplier, for one month or a
 * run of months. byCustomer() sets up the join from customers to slips; monthList() adds the name
 * columns, the flag filter, the order and the period; the public methods add their measures.
 * sales() and purchases() also run the select and return rows.
 */
#include "stats/CustomerSums.h"

#include "lib/QUBRAformat.h"
#include "stats/CategorySums.h"

namespace {

using C = QUBRAcolumn;

// Every customer row, its slips found by their header's customer.
SlipSums byCustomer(std::function<bool(const SlipKindTraits&)> kinds) {
    SlipSums sums(SlipSumRows::Heads, std::move(kinds));
    sums.master(u"TBLcust", u"TBLhead.cust1U_CODE");
    return sums;
}

// Splits targetYM by hundreds: 202413 becomes 202400 + 12 = 202412, and 202400 becomes 202401. The
// flag is the name of a TBLcust column and goes into the SQL as it stands, so it must come from
// code and not from input.
SlipSums monthList(std::function<bool(const SlipKindTraits&)> kinds, int targetYM, QStringView flag,
                   QStringView heading) {
    // A month number out of range is held to 1 .. 12, as the date of its first day is.
    const QUBRAmonthColumns m(targetYM / 100 * 100 + qBound(1, targetYM % 100, 12), 1);
    SlipSums sums = byCustomer(std::move(kinds));
    sums.masterColumn(C::shown(u"U_CODE", u"U_CODE").from(u"TBLcust.U_CODE").whole().wide(u"0").unsorted())
        .masterColumn(C::shown(u"name", heading).from(u"TBLcust.name"))
        .whereMaster(QStringLiteral("TBLcust.") + flag.toString() + QStringLiteral(" is true"))
        .orderBy(u"TBLcust.yomikana,TBLcust.name,TBLcust.U_CODE")
        .period(m.from(), m.until());
    return sums;
}

// missing() supplies the 0 for a customer who has no sum in the period.
C amount(QStringView name, QStringView heading, QStringView source) {
    return C::shown(name, heading).from(source).amount(QUBRAformat::kWhole).wide(u"100").counted().missing(
        u"0");
}

bool sale(const SlipKindTraits& t) {
    return t.kind == SlipKind::Sale;
}

}  // namespace

SlipSums CustomerSums::monthlySales(int targetYM) {
    SlipSums sums = monthList(sale, targetYM, u"URflag", u"得意先");
    sums.measure(amount(u"price", u"売上", u"TBLhead.price1"))
        .measure(amount(u"profit", u"粗利", u"TBLhead.X_profit"));
    return sums;
}

QUBRAquery CustomerSums::salesQuery() {
    // The month is arbitrary, because only the columns are taken and they are the same for every
    // month.
    QVector<QUBRAcolumn> columns = monthlySales(200001).query().columns();
    // 2 and 3 are the positions of price and profit after U_CODE and name. A master column added
    // in monthList() would shift them, here and in the filter of sales().
    columns << CategorySums::rateColumn(2, 3);
    return QUBRAquery(columns);
}

SlipSums CustomerSums::monthlyPurchases(int targetYM) {
    SlipSums sums = monthList([](const SlipKindTraits& t) { return t.kind == SlipKind::Purchase; }, targetYM,
                              u"SHflag", u"仕入先");
    sums.measure(amount(u"price", u"仕入", u"TBLhead.price1"));
    return sums;
}

// Without showAll rows are dropped in two steps. withRowsOnly() leaves out customers without slips
// in the select; the loop below then leaves out those whose slips cancel out, such as sales of
// 1000 and -1000 with profits that also sum to zero.
QUBRAresultTable CustomerSums::sales(int targetYM, bool showAll, bool* ok) {
    SlipSums sums = monthlySales(targetYM);
    // Customers without slips in the month have no figures to show.
    if (!showAll) sums.withRowsOnly();
    const QUBRArecordSet rs = sums.statement().select();
    // ok is taken from the record set before the rows are read, and the pointer may be null.
    if (ok) *ok = rs.ok();
    const QUBRAresultTable all = salesQuery().read(rs);
    if (showAll) return all;
    QUBRAresultTable shown(all.columns());
    for (const QUBRAresultRow& row : all.rows())
        if (all.amount(row, 2) != QUBRAcurrency() || all.amount(row, 3) != QUBRAcurrency()) shown.appendRow(row);
    return shown;
}

QUBRAresultTable CustomerSums::purchases(int targetYM, bool* ok) {
    return monthlyPurchases(targetYM).run(ok);
}

// Unlike monthList() this sets no flag filter, so every row of TBLcust takes part whatever its
// URflag.
SlipSums CustomerSums::salesMonths(const QUBRAmonthColumns& span) {
    SlipSums sums = byCustomer(sale);
    // A customer whose branch is gone still takes part, after those of the branches.
    sums.masterJoin(u"left join TBLshiten on TBLshiten.U_CODE=TBLcust.shitenU_CODE")
        .masterColumn(C::carried(u"custCODE").from(u"TBLcust.U_CODE").whole())
        .masterColumn(C::shown(u"prodNAME", u"得意先").from(u"TBLcust.name"))
        .measure(C::shown(u"price", u"売上").from(u"TBLhead.price1").amount(QUBRAformat::kWhole).counted())
        .measure(C::shown(u"profit", u"粗利").from(u"TBLhead.X_profit").amount(QUBRAformat::kWhole).counted())
        .orderBy(u"TBLcust.yomikana,TBLcust.name,TBLshiten.no,TBLcust.NoInShiten,TBLcust.U_CODE")
        .months(span);
    return sums;
}

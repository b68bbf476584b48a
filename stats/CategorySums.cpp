/*
 * Builds the sums per product category as SlipSums definitions and works out the profit rate.
 * byCategory() sets the master table and the join, monthList() adds code, name and period, and the
 * public functions add their measures and order. sales() selects with monthlySales() but reads the
 * rows through salesQuery(), which has the rate as an extra column; purchases() needs no such step
 * and runs its sums directly.
 */
#include "stats/CategorySums.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRArate.h"

namespace {

using C = QUBRAcolumn;

bool sale(const SlipKindTraits& t) {
    return t.kind == SlipKind::Sale;
}

bool purchase(const SlipKindTraits& t) {
    return t.kind == SlipKind::Purchase;
}

// Integer division cuts the month off and the bounded one is added back: 202413 becomes 202400 +
// 12 = 202412, and 202400 becomes 202401.
QUBRAmonthColumns month(int targetYM) {
    // A month number out of range is held to 1 .. 12, as the date of its first day is.
    return QUBRAmonthColumns(targetYM / 100 * 100 + qBound(1, targetYM % 100, 12), 1);
}

// Every category, its lines found through their product's main category.
SlipSums byCategory(SlipSumRows rows, std::function<bool(const SlipKindTraits&)> kinds) {
    SlipSums sums(rows, std::move(kinds));
    sums.master(u"TBLcatProd", u"TBLprod.PcatU_CODE")
        .rowJoin(u"join TBLprod on TBLprod.U_CODE=TBLmeisai.prodU_CODE");
    return sums;
}

// Every category of a month's list: its hidden code and its name.
SlipSums monthList(SlipSumRows rows, std::function<bool(const SlipKindTraits&)> kinds, int targetYM) {
    const QUBRAmonthColumns m = month(targetYM);
    SlipSums sums = byCategory(rows, std::move(kinds));
    // Code and name are declared before any measure, so the measures start at column 2;
    // salesQuery() relies on these positions.
    sums.masterColumn(C::shown(u"U_CODE", u"U_CODE").from(u"TBLcatProd.U_CODE").whole().wide(u"0").unsorted())
        .masterColumn(C::shown(u"name", u"商品分類").from(u"TBLcatProd.name"))
        .period(m.from(), m.until());
    return sums;
}

// Shared by the two monthly lists only; salesMonths() spells out its own measures without the
// width and the missing text, so a change here does not reach it.
C amount(QStringView name, QStringView heading, QStringView source) {
    return C::shown(name, heading)
        .from(source)
        .amount(QUBRAformat::kWhole)
        .wide(u"100")
        .counted()
        .missing(u"0");
}

}  // namespace

SlipSums CategorySums::monthlySales(int targetYM) {
    SlipSums sums = monthList(SlipSumRows::Lines, sale, targetYM);
    sums.measure(amount(u"price", u"売上", u"TBLmeisai.prodPrice"))
        .measure(amount(u"profit", u"粗利", u"TBLmeisai.X_profit"))
        .orderBy(u"TBLcatProd.no,TBLcatProd.U_CODE");
    return sums;
}

QUBRAquery CategorySums::salesQuery() {
    // Only the column definitions are used, and they are the same whatever month is passed;
    // nothing is selected here.
    QVector<QUBRAcolumn> columns = monthlySales(200001).query().columns();
    // Places follow the order of declaration: U_CODE 0, name 1, price 2, profit 3. The rate is
    // appended as 4, where CategoryMonthWindow writes its total.
    const int price = 2, profit = 3;
    columns << rateColumn(price, profit);
    return QUBRAquery(columns);
}

SlipSums CategorySums::monthlyPurchases(int targetYM) {
    SlipSums sums = monthList(SlipSumRows::LinesByHead, purchase, targetYM);
    sums.measure(amount(u"price", u"仕入", u"TBLmeisai.prodPrice"))
        .orderBy(u"TBLcatProd.no,TBLcatProd.U_CODE,TBLcatProd.name");
    return sums;
}

QUBRAresultTable CategorySums::sales(int targetYM, bool* ok) {
    const QUBRArecordSet rs = monthlySales(targetYM).statement().select();
    // The rows are read whether or not the select succeeded, so `ok` is what tells a caller of a
    // failure.
    if (ok) *ok = rs.ok();
    return salesQuery().read(rs);
}

QUBRAresultTable CategorySums::purchases(int targetYM, bool* ok) {
    return monthlyPurchases(targetYM).run(ok);
}

SlipSums CategorySums::salesMonths(const QUBRAmonthColumns& span) {
    // Starts from byCategory() and not monthList(), because the span given to months() takes the
    // place of a single period.
    SlipSums sums = byCategory(SlipSumRows::Lines, sale);
    // The key keeps two categories of one name apart.
    sums.masterColumn(C::carried(u"catCODE").from(u"TBLcatProd.U_CODE").whole())
        .masterColumn(C::shown(u"prodCatNAME", u"商品分類").from(u"TBLcatProd.name"))
        .measure(
            C::shown(u"price", u"売上").from(u"TBLmeisai.prodPrice").amount(QUBRAformat::kWhole).counted())
        .measure(
            C::shown(u"profit", u"粗利").from(u"TBLmeisai.X_profit").amount(QUBRAformat::kWhole).counted())
        .measure(
            C::shown(u"count", u"数量").from(u"TBLmeisai.prodCount").amount(QUBRAformat::kWhole).counted())
        .orderBy(u"TBLcatProd.no,TBLcatProd.U_CODE")
        .months(span);
    return sums;
}

// The two arguments are column positions, captured by value because the function stored in the
// column outlives this call.
QUBRAcolumn CategorySums::rateColumn(int price, int profit) {
    return C::shown(u"rate", u"粗利率")
        .amount(kRatePattern)
        .wide(u"50")
        .missing(kNoRate)
        .computed([price, profit](const QUBRAresultRow& row) -> QVariant {
            // A null cell counts as a zero amount, so the rate can be asked for on every row.
            const auto exact = [&](int c) {
                return row.value(c).isNull() ? QUBRAcurrency() : row.value(c).value<QUBRAcurrency>();
            };
            const std::optional<qint64> r = QUBRArate::rounded(exact(profit), exact(price));
            // The empty variant leaves the cell to the missing text set above. Otherwise the value
            // is whole percent: profit 30 on sales 120 gives 25.
            return r ? QVariant::fromValue(QUBRAcurrency::fromWhole(*r)) : QVariant();
        });
}

// Mind the order: profit comes first here, while rateColumn() takes the price column first. Both
// use the same rounding and pattern, so a total reads like its rows.
QString CategorySums::rateText(QUBRAcurrency profit, QUBRAcurrency sales) {
    return QUBRArate::text(QUBRArate::rounded(profit, sales), kRatePattern, kNoRate.toString());
}

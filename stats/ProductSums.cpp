/*
 * Declares the month's grouped sums of sale lines per product, reads them into rows with whole-yen
 * amounts, and adds those rows up for a totals row. monthlySales declares the select, and
 * listQuery takes its columns from there and appends the rate, so the select and the list share
 * one column order. sales runs the select and cuts the amounts; totals and totalsRow then work
 * from the finished rows alone. No state is kept between calls.
 */
#include "stats/ProductSums.h"

#include "lib/QUBRAformat.h"
#include "lib/QUBRAmonthColumns.h"
#include "lib/QUBRArate.h"
#include "stats/CategorySums.h"

namespace {

using C = QUBRAcolumn;

// Positions of the cells in a row, in the order monthlySales declares its columns and measures,
// with the rate that listQuery appends last. A column added or moved there must move here too.
enum Column { Code, CatName, Name, Count, Price, Profit, Rate };

QUBRAcurrency exact(const QVariant& v) {
    return v.isNull() ? QUBRAcurrency() : v.value<QUBRAcurrency>();
}

C figure(QStringView name, QStringView heading, QStringView source, QStringView pattern, QStringView width) {
    return C::shown(name, heading).from(source).amount(pattern).wide(width).counted().missing(u"0");
}

}  // namespace

// The period is one month: 201113 is taken as 201112, and 201100 as 201101. A category of 0 or
// below sets no condition.
SlipSums ProductSums::monthlySales(int targetYM, bool allProducts, int category) {
    // A month number out of range is held to 1 .. 12, as the date of its first day is.
    const QUBRAmonthColumns m(targetYM / 100 * 100 + qBound(1, targetYM % 100, 12), 1);
    SlipSums sums(SlipSumRows::Lines, [](const SlipKindTraits& t) { return t.kind == SlipKind::Sale; });
    sums.master(u"TBLprod", u"TBLmeisai.prodU_CODE")
        .masterJoin(u"left join TBLcatProd on TBLcatProd.U_CODE=TBLprod.PcatU_CODE")
        .masterColumn(C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").unsorted())
        .masterColumn(C::shown(u"catName", u"分類").from(u"TBLcatProd.name").wide(u"100"))
        .masterColumn(C::shown(u"name", u"商品名").from(u"TBLprod.name"))
        .measure(figure(u"count", u"数量", u"TBLmeisai.prodCount", kCountPattern, u"60"))
        .measure(figure(u"price", u"売上", u"TBLmeisai.prodPrice", kAmountPattern, u"100"))
        .measure(figure(u"profit", u"粗利", u"TBLmeisai.X_profit", kAmountPattern, u"100"))
        .period(m.from(), m.until())
        .orderBy(u"TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.U_CODE");
    if (!allProducts) sums.withRowsOnly();
    if (category > 0) sums.whereMaster(u"TBLprod.PcatU_CODE=?", {category});
    return sums;
}

QUBRAquery ProductSums::listQuery() {
    // Only the column declarations are used here, so the month and choices passed are placeholders
    // and no select runs.
    QVector<QUBRAcolumn> columns = monthlySales(200001, true, 0).query().columns();
    columns << C::shown(u"rate", u"粗利率")
                   .amount(CategorySums::kRatePattern)
                   .wide(u"60")
                   .missing(CategorySums::kNoRate)
                   .computed([](const QUBRAresultRow& row) -> QVariant {
                       // Without a rate the cell stays empty and shows as kNoRate.
                       const std::optional<qint64> r =
                           QUBRArate::rounded(exact(row[Profit]), exact(row[Price]));
                       return r ? QVariant::fromValue(QUBRAcurrency::fromWhole(*r)) : QVariant();
                   });
    return QUBRAquery(columns);
}

QUBRAcurrency ProductSums::toWhole(QUBRAcurrency v) {
    return QUBRAcurrency::fromWhole(v.wholePart());
}

QUBRAresultTable ProductSums::sales(int targetYM, bool allProducts, int category, bool* ok) {
    const QUBRArecordSet rs = monthlySales(targetYM, allProducts, category).statement().select();
    if (ok) *ok = rs.ok();
    const QUBRAresultTable read = listQuery().read(rs);
    // Sales and gross profit are whole yen, cut toward zero; a product without lines reads 0.
    QUBRAresultTable rows(read.columns());
    rows.reserve(read.rowCount());
    for (QUBRAresultRow row : read.rows()) {
        // The quantity keeps its fraction; only an empty sum is replaced, by 0.
        row[Count] = QVariant::fromValue(exact(row[Count]));
        row[Price] = QVariant::fromValue(toWhole(exact(row[Price])));
        row[Profit] = QVariant::fromValue(toWhole(exact(row[Profit])));
        rows.appendRow(std::move(row));
    }
    return rows;
}

ProductSums::Totals ProductSums::totals(const QUBRAresultTable& rows) {
    Totals t;
    QUBRAcurrency count;
    for (const QUBRAresultRow& row : rows.rows()) {
        // The cut comes after each row, so fractions do not add up across rows: quantities 1.5 and
        // 1.5 give 1, then 2.5 cut to 2, not 3.
        count = toWhole(count + exact(row[Count]));
        t.sell += exact(row[Price]);
        t.profit += exact(row[Profit]);
    }
    // A count past the range stays past it as a whole figure, which the formatter tells.
    t.count = count.wholePart();
    return t;
}

// The rate is taken from the totals, not averaged over the rows: profits of 50 on 100 and 0 on 300
// make 50 on 400, not the mean of 50 % and 0 %.
QStringList ProductSums::totalsRow(const QUBRAresultTable& rows) {
    const Totals t = totals(rows);
    return {
        QUBRAformat::number(QUBRAcurrency::fromWhole(rows.rowCount()), kCountPattern) + QStringLiteral(" 件"),
        QUBRAformat::number(QUBRAcurrency::fromWhole(t.count), kCountPattern) + QStringLiteral(" 個"),
        QUBRAformat::number(t.sell, kAmountPattern), QUBRAformat::number(t.profit, kAmountPattern),
        CategorySums::rateText(t.profit, t.sell)};
}

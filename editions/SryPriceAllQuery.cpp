/*
 * Lists the stored process prices through one select whose column list comes from the same
 * definitions that describe the shown columns. The statement fixes joins and order, and running it
 * changes just the price of each row after reading. Sorting by price therefore uses the stored
 * value, fraction included.
 */
#include "editions/SryPriceAllQuery.h"

namespace {

using C = QUBRAcolumn;
// No digit is always written: 0 shows as an empty cell. A diameter keeps its decimals.
constexpr QStringView kWhole = u"#,###,###;-#,###,###";
constexpr QStringView kDecimals = u"#,###,##0.####;-#,###,##0.####";

// The order here must match the enum Column, since run() reaches the price by its position. A
// column put in before it in only one of the two places would make run() cut another value.
QVector<QUBRAcolumn> columns() {
    QVector<QUBRAcolumn> c = {
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLsryPrice.U_CODE").whole().wide(u"0"),
        C::shown(u"product", u"品名").from(u"TBLprod.name"),
        C::shown(u"condition1", u"条件1").from(u"c1.name").wide(u"80"),
        C::shown(u"condition2", u"条件2").from(u"c2.name").wide(u"80"),
        C::shown(u"condition3", u"条件3").from(u"c3.name").wide(u"80"),
        C::shown(u"process", u"工事名").from(u"TBLsryProcessName.name").wide(u"80"),
        C::shown(u"hakei", u"刃径")
            .from(u"TBLsryPrice.hakei")
            .amount(kWhole, kDecimals)
            .wide(u"40")
            .editing(),
        C::shown(u"price", u"金額").from(u"TBLsryPrice.price").amount(kWhole).wide(u"80").editing(),
    };
    for (QUBRAcolumn& col : c) col.sortable = false;  // the rows keep the statement's order
    return c;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
const QUBRAquery& SryPriceAllQuery::query() {
    static const QUBRAquery q(columns());
    return q;
}

QUBRAstatement SryPriceAllQuery::statement() {
    return {QStringLiteral("select ") + query().selectList() +
            QStringLiteral(
                " from TBLsryPrice left join TBLprod on TBLsryPrice.prodU_CODE=TBLprod.U_CODE"
                " left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                " left join TBLsryProcessName on TBLsryPrice.processNameU_CODE=TBLsryProcessName.U_CODE"
                " left join TBLsryCondition c1 on TBLsryProcessName.condition1U_CODE=c1.U_CODE"
                " left join TBLsryCondition c2 on TBLsryProcessName.condition2U_CODE=c2.U_CODE"
                " left join TBLsryCondition c3 on TBLsryProcessName.condition3U_CODE=c3.U_CODE"
                " order by TBLcatProd.no,TBLprod.kataban,TBLsryProcessName.condition1U_CODE,"
                "TBLsryProcessName.condition2U_CODE,TBLsryProcessName.condition3U_CODE,TBLsryProcessName.no,"
                "TBLsryPrice.hakei,TBLsryPrice.price")};
}

QUBRAresultTable SryPriceAllQuery::run() {
    return query().run(statement(), [](QUBRAresultRow& r) {
        // The price in whole yen, the fraction cut off toward zero.
        const QUBRAcurrency price = r[Price].value<QUBRAcurrency>();
        // The integer division drops the fraction: 1234.56 gives 1234 and -1.5 gives -1. Only the
        // row in memory changes, not the table.
        r[Price] = QVariant::fromValue(QUBRAcurrency::fromWhole(price.units() / QUBRAcurrency::kScale));
    });
}

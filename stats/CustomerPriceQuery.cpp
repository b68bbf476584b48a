/*
 * Defines the columns and the SQL for listing customers' own prices, either all prices of one
 * customer or all prices of one product. Each statement takes its select list from the matching
 * query, so the columns selected and the columns described cannot drift apart. The customer or
 * product code is bound as a parameter and not written into the SQL.
 */
#include "stats/CustomerPriceQuery.h"

#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

// Selected to identify the row, but given width 0.
C key() {
    return C::shown(u"U_CODE", u"U_CODE").from(u"TBLprice.U_CODE").whole().wide(u"0").aligned(3).unsorted();
}

C modified() {
    return C::shown(u"DATEmodify", u"(更新日)")
        .from(u"TBLprice.DATEmodify")
        .date(QUBRAformat::kDate)
        .wide(u"90")
        .aligned(1);
}

// Whole prices without decimals, any other with two; shown whole however long.
C price() {
    return C::shown(u"price", u"売価")
        .from(u"TBLprice.price")
        .amount(QUBRAformat::kWhole, QUBRAformat::kTwoDecimals)
        .wide(u"100");
}

}  // namespace

const QUBRAquery& CustomerPriceQuery::byCustomer() {
    // The column order must follow the ByCustomer enum, whose values serve as column indexes.
    static const QUBRAquery q({key(), modified(),
                               C::shown(u"catName", u"分類").from(u"TBLcatProd.name").wide(u"130"),
                               C::shown(u"prodName", u"商品名").from(u"TBLprod.name"), price()});
    return q;
}

QUBRAstatement CustomerPriceQuery::byCustomerStatement(int custU_CODE) {
    // Ordering ends with the price row's own key, so that rows equal in all other terms still come
    // in a fixed order.
    return {
        QStringLiteral("select ") + byCustomer().selectList() +
            QStringLiteral(" from TBLprice left join TBLprod on TBLprice.U_CODEp=TBLprod.U_CODE"
                           " left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE"
                           " where TBLprice.U_CODEc=?"
                           " order by TBLcatProd.no,TBLprod.X_shortProdNum,TBLprod.U_CODE,TBLprice.U_CODE"),
        {custU_CODE}};
}

const QUBRAquery& CustomerPriceQuery::byProduct() {
    // Here the order must follow the ByProduct enum.
    static const QUBRAquery q(
        {key(), modified(), C::shown(u"custName", u"得意先名").from(u"TBLcust.name"), price()});
    return q;
}

QUBRAstatement CustomerPriceQuery::byProductStatement(int prodU_CODE) {
    return {QStringLiteral("select ") + byProduct().selectList() +
                QStringLiteral(" from TBLprice left join TBLcust on TBLprice.U_CODEc=TBLcust.U_CODE"
                               " where TBLprice.U_CODEp=?"
                               " order by TBLcust.yomikana,TBLcust.name,TBLcust.U_CODE,TBLprice.U_CODE"),
            {prodU_CODE}};
}

/*
 * Reads the products with their category names into a table for ticking. The column definitions
 * are built once, on first use, and run takes its select list from them, so the SQL and the result
 * columns cannot drift apart.
 */
#include "stock/ProdCheckListQuery.h"

namespace {
using C = QUBRAcolumn;
}  // namespace

const QUBRAquery& ProdCheckListQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").unsorted(),
        C::shown(u"catName", u"分類").from(u"TBLcatProd.name").wide(u"120"),
        C::shown(u"kataban", u"型番").from(u"TBLprod.kataban").wide(u"120"),
        C::shown(u"name", u"品名").from(u"TBLprod.name").wide(u"*"),
        C::shown(u"CHK", u"CHK").flag().wide(u"40").aligned(2).unsorted(),
    });
    return q;
}

QUBRAresultTable ProdCheckListQuery::run() {
    // CHK names no table source; the row callback fills it through this index.
    static const int check = query().column(u"CHK");
    // A missing category number sorts first on both engines.
    return query().run(
        {QStringLiteral("select ") + query().selectList() +
         QStringLiteral(" from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE "
                        "order by TBLcatProd.no,TBLprod.kataban,TBLprod.yomikana,TBLprod.U_CODE")},
        [](QUBRAresultRow& row) { row[check] = false; });
}

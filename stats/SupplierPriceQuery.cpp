/*
 * Builds the statement that finds what each product last cost from one supplier. query() describes
 * the result's columns and statement() wraps the SQL around them; the column sources name L,
 * TBLprod and TBLcatProd, so they resolve only inside the from clause written there.
 */
#include "stats/SupplierPriceQuery.h"

#include "data/SlipKindTraits.h"
#include "lib/QUBRAformat.h"

namespace {

using C = QUBRAcolumn;

}  // namespace

// The column description is built on the first call and shared by later ones. Its order is that of
// the header's Column enum, so a column added or moved here has to change there too.
const QUBRAquery& SupplierPriceQuery::query() {
    static const QUBRAquery q({
        C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").aligned(3).unsorted(),
        C::shown(u"X_Ddate", u"(取引日)").from(u"L.X_Ddate").date(QUBRAformat::kDate).wide(u"90").aligned(1),
        C::shown(u"catName", u"分類").from(u"TBLcatProd.name").wide(u"130"),
        C::shown(u"prodName", u"商品名").from(u"TBLprod.name"),
        C::shown(u"prodTanka", u"仕入金額")
            .from(u"L.prodTanka")
            .amount(QUBRAformat::kTwoDecimals)
            .wide(u"100")
            .unsorted(),
    });
    return q;
}

// The ranking sits in an inner select because a where clause cannot test a row_number() of its own
// level. Of lines dated 5 April (key 7), 5 April (key 9) and 2 March, key 9 gets rn 1 and alone is
// kept.
QUBRAstatement SupplierPriceQuery::statement(int supplierU_CODE) {
    // The supplier's purchase lines are found through the index of supplier and kind;
    // each product's latest one is numbered 1.
    return {
        QStringLiteral("select ") + query().selectList() +
            QStringLiteral(
                " from (select TBLmeisai.prodU_CODE,TBLmeisai.X_Ddate,TBLmeisai.prodTanka,row_number() over "
                "(partition by TBLmeisai.prodU_CODE order by TBLmeisai.X_Ddate desc,TBLmeisai.U_CODE "
                "desc) rn from TBLmeisai where TBLmeisai.custU_CODE=? and ") +
            SlipKindTraits::sqlMatch(u"TBLmeisai.X_Dcat",
                                     [](const SlipKindTraits& t) { return t.kind == SlipKind::Purchase; }) +
            QStringLiteral(") L join TBLprod on TBLprod.U_CODE=L.prodU_CODE join TBLcatProd on "
                           "TBLprod.PcatU_CODE=TBLcatProd.U_CODE where L.rn=1 order by "
                           "TBLprod.X_shortProdNum,L.X_Ddate desc,TBLprod.U_CODE"),
        {supplierU_CODE}};
}

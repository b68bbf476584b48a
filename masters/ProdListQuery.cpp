/*
 * Reads the product master list in run(), whole or narrowed by a search text, or a single product
 * in one(). Both use the columns of query() and the joins of from(), and differ in the where part.
 * one() also sets the shownAgain flag on its row, and the computed columns of query() test that
 * flag to choose what they show.
 */
#include "masters/ProdListQuery.h"

#include <QVariantList>

#include "lib/QUBRAdb.h"
#include "lib/QUBRAlike.h"
#include "controls/ProdLookupQuery.h"

namespace {

using C = QUBRAcolumn;
constexpr QStringView kPrice = u"###,###,##0.00;-###,###,##0.00";

C price(QStringView name, QStringView heading) {
    return C::shown(name, heading).amount(kPrice).wide(u"95");
}

QString from() {
    // Both texts make the same two left joins, so a product without a category or supplier is
    // still listed; they differ in the parentheses around the first join.
    return QUBRAdbFLGrealSQL
               ? QStringLiteral(
                     " from TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE  left join "
                     "TBLcust on TBLprod.ScustU_CODE=TBLcust.U_CODE ")
               : QStringLiteral(
                     " from (TBLprod left join TBLcatProd on TBLprod.PcatU_CODE=TBLcatProd.U_CODE) left join "
                     "TBLcust on TBLprod.ScustU_CODE=TBLcust.U_CODE ");
}

}  // namespace

const QUBRAquery& ProdListQuery::query() {
    static const QUBRAquery q = [] {
        QUBRAquery q({
            C::shown(u"U_CODE", u"U_CODE").from(u"TBLprod.U_CODE").whole().wide(u"0").unsorted(),
            C::shown(u"category", u"分類").from(u"TBLcatProd.name").wide(u"120"),
            C::shown(u"X_shortProdNum", u"番号").from(u"TBLprod.X_shortProdNum").wide(u"80"),
            C::shown(u"kataban", u"型番").from(u"TBLprod.kataban").wide(u"120"),
            C::shown(u"name", u"品名").from(u"TBLprod.name").wide(u"200"),
            price(u"Uprice1", u"定価").from(u"TBLprod.Uprice1"),
            price(u"Uprice2", u"売価").from(u"TBLprod.Uprice2"),
            price(u"Sprice", u"原価").from(u"TBLprod.Sprice"),
            C::shown(u"supplier", u"仕入先").from(u"TBLcust.name").wide(u"120"),
            C::carried(u"FLGretire").from(u"TBLprod.FLGretire").flag(),
            C::carried(u"categoryU_CODE").from(u"TBLcatProd.U_CODE").whole().missing(u"-"),
            C::carried(u"supplierU_CODE").from(u"TBLcust.U_CODE").whole().missing(u"-"),
            // Set on a row shown again after an edit (one()).
            C::carried(u"shownAgain").flag(),
        });
        // The indexes are found once and captured by value, because the lambdas outlive this
        // block.
        const int name = q.column(u"name"), retired = q.column(u"FLGretire"), again = q.column(u"shownAgain"),
                  category = q.column(u"category"), categoryCode = q.column(u"categoryU_CODE"),
                  supplier = q.column(u"supplier"), supplierCode = q.column(u"supplierU_CODE");
        q.computing(u"name", [=](const QUBRAresultRow& r) {
            // A retired product's name gets the mark in front, except on a row from one(), which
            // shows the bare name.
            return r[retired].toBool() && !r[again].toBool()
                       ? QVariant(ProdLookupQuery::retiredMark() + r[name].toString())
                       : r[name];
        });
        // What a row shown again cannot read is "-".
        const auto orDash = [again](int text, int code) {
            // A null code shows that the left join found no row, which an empty name alone would
            // not tell. Rows from run() do not have the flag set and show the text as read.
            return [=](const QUBRAresultRow& r) {
                return r[again].toBool() && r[code].isNull() ? QVariant(QStringLiteral("-")) : r[text];
            };
        };
        q.computing(u"category", orDash(category, categoryCode));
        q.computing(u"supplier", orDash(supplier, supplierCode));
        return q;
    }();
    return q;
}

QUBRAresultTable ProdListQuery::run(const QString& searchText) {
    QString sql = QStringLiteral("select ") + query().selectList() + from();
    QVariantList values;
    // Without a search condition no where part is added, and every product is listed.
    if (const QString found = QUBRAlikeSearch(QStringLiteral("TBLprod.X_searchStr"), searchText, values);
        !found.isEmpty())
        sql += QStringLiteral(" where ") + found;
    sql += QStringLiteral(" order by TBLcatProd.no,TBLprod.NoInPCAT,TBLprod.yomikana,TBLprod.U_CODE");
    return query().run(QUBRAstatement{sql, values});
}

QUBRAresultTable ProdListQuery::one(int U_CODE) {
    const int again = query().column(u"shownAgain");
    // The row callback sets the flag on the fetched row, since that column has no database source.
    return query().run(QUBRAstatement{QStringLiteral("select ") + query().selectList() + from() +
                                          QStringLiteral(" where TBLprod.U_CODE=?"),
                                      {U_CODE}},
                       [again](QUBRAresultRow& r) { r[again] = true; });
}
